// The refusal of the dialect adapter: the statement holds an Oracle construct
// that the adapter does not translate. Nothing of the statement has run.
#pragma once

#include <string>

#include "platform/rtl/Exceptions.h"

namespace sql {

class EUnsupportedSql : public rtl::EDatabaseError {
public:
    // `construct` names what was refused ("ROWNUM", "outer join (+)", ...).
    EUnsupportedSql(const std::string& construct, const std::string& statement)
        : rtl::EDatabaseError("Unsupported Oracle SQL: " + construct + " in statement: " + statement),
          construct_(construct), statement_(statement) {}

    const std::string& Construct() const { return construct_; }
    const std::string& Statement() const { return statement_; }

private:
    std::string construct_;
    std::string statement_;
};

}  // namespace sql

// The refusal of the dialect adapter: the statement holds an Oracle construct
// that the adapter does not translate. Nothing of the statement has run.
#pragma once

#include <string>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/sql/SecretMask.h"

namespace sql {

class EUnsupportedSql : public rtl::EDatabaseError {
public:
    // `construct` names what was refused ("ROWNUM", "outer join (+)", ...).
    // Both are kept with the statement's passwords masked (SecretMask.h);
    // the message quotes the statement up to kMostMessageBytes in all.
    EUnsupportedSql(const std::string& construct, const std::string& statement)
        : EUnsupportedSql(MaskReport(construct, statement)) {}

    const std::string& Construct() const { return construct_; }
    const std::string& Statement() const { return statement_; }

private:
    explicit EUnsupportedSql(MaskedReport masked)
        : rtl::EDatabaseError(
              BoundedMessage("Unsupported Oracle SQL: " + masked.message + " in statement: " + masked.statement)),
          construct_(std::move(masked.message)), statement_(std::move(masked.statement)) {}

    std::string construct_;
    std::string statement_;
};

}  // namespace sql

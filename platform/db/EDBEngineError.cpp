// Typed errors of the database layer.
#include "platform/db/EDBEngineError.h"

#include <cstdio>

namespace db {

namespace {

std::string OracleText(int code, const std::string& message) {
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    return prefix + message;
}

}  // namespace

EServerError::EServerError(int oraCode, const std::string& message)
    : rtl::Exception(OracleText(oraCode, message)), code_(oraCode) {}

}  // namespace db

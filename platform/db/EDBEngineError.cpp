// Typed errors of the database layer.
#include "platform/db/EDBEngineError.h"

#include <cstdio>
#include <utility>

namespace db {

namespace {

// Builds "ORA-" plus the code zero-padded to five digits, then ": " and the message; 20001 gives
// "ORA-20001: ...", 942 gives "ORA-00942: ...". Any int fits in the 24-byte prefix.
std::string OracleText(int code, const std::string& message) {
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    return prefix + message;
}

}  // namespace

// Masks the passwords in both message and statement first, then delegates to the private
// constructor.
EDBEngineError::EDBEngineError(int errorCode, const std::string& message, const std::string& statement,
                               const std::vector<std::string>& statementSecrets)
    : EDBEngineError(errorCode, sql::MaskReport(message, statement, statementSecrets)) {}

// Moves the masked statement into the field.
EDBEngineError::EDBEngineError(int errorCode, sql::MaskedReport masked)
    : rtl::EDatabaseError(masked.message), errorCode_(errorCode), statement_(std::move(masked.statement)) {}

EServerError::EServerError(int oraCode, const std::string& message)
    : rtl::Exception(OracleText(oraCode, message)), code_(oraCode) {}

}  // namespace db

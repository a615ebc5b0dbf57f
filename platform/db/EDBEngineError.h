// Typed errors of the database layer.
//
// EDBEngineError is what every failing statement raises: it carries the
// engine's code (an SQLite result code, or the ORA number a server routine
// raised), the engine's message and the statement as the system wrote it
// (Oracle form), passwords masked. Its message is the engine's message, e.g.
// "ORA-20001: Empresa não permitida" or "no such table: KELVO.XYZ".
#pragma once

#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/sql/SecretMask.h"

namespace db {

class EDBEngineError : public rtl::EDatabaseError {
public:
    // The statement's passwords are masked in both the statement and the
    // message (SecretMask.h): neither is ever shown with one. A statement
    // that comes masked already brings the passwords it held in
    // `statementSecrets` (sql::Translation::secrets).
    EDBEngineError(int errorCode, const std::string& message, const std::string& statement,
                   const std::vector<std::string>& statementSecrets = {});

    // SQLite extended result code, or the positive ORA number (20001, 2289...).
    int ErrorCode() const { return errorCode_; }
    // True when the code is an ORA number raised by the server side.
    bool IsServerError() const { return errorCode_ >= 1000; }
    const std::string& Statement() const { return statement_; }

private:
    EDBEngineError(int errorCode, sql::MaskedReport masked);

    int errorCode_;
    std::string statement_;
};

// A commit that failed in a way that leaves its outcome unknown: the engine
// reported an error after it may have stored the work, and what it stored
// could not be read back. Message: "não foi possível confirmar a gravação:
// <the engine's message>". A retry of the same save finds out first
// (Connection::CommitStored) and does not write the changes twice.
class ECommitUnconfirmed : public EDBEngineError {
public:
    ECommitUnconfirmed(int errorCode, const std::string& engineMessage, const std::string& statement)
        : EDBEngineError(errorCode, "não foi possível confirmar a gravação: " + engineMessage, statement) {}
};

// Thrown by server routines (and the layer's own server objects) to raise an
// Oracle error. The message shown is "ORA-<code, five digits>: <message>".
class EServerError : public rtl::Exception {
public:
    EServerError(int oraCode, const std::string& message);
    int Code() const { return code_; }

private:
    int code_;
};

// The host freed the connection that a database was attached to. What the
// user reads; nothing runs on the database until the host attaches one again.
class EConnectionClosed : public rtl::EDatabaseError {
public:
    EConnectionClosed() : rtl::EDatabaseError("A conexão com o banco de dados foi fechada pelo sistema principal.") {}
};

// The host passed a connection that is not open (one it freed already):
// nothing is attached to it. What the user reads.
class EConnectionNotOpen : public rtl::EDatabaseError {
public:
    EConnectionNotOpen()
        : rtl::EDatabaseError(
              "O sistema principal passou uma conexão com o banco de dados que não está aberta (já foi fechada). "
              "Conecte-se de novo ao banco de dados no sistema principal e tente outra vez.") {}
};

// A misuse of the components (a field that does not exist, a data set not in
// edit mode, a database that is not connected).
class EDatabaseUsage : public rtl::EDatabaseError {
    using rtl::EDatabaseError::EDatabaseError;
};

}  // namespace db

// ReadOnlyScope: while it lives, the connection runs reading statements only.
//
// Some statements hold text that a user composed (a list window's filter
// criterion is the user's own SQL condition). Such a statement runs inside a
// read-only scope: the engine's authorizer allows, when a statement is
// prepared, reading tables and views and calling functions, and refuses
// everything else (writes, ATTACH/DETACH, PRAGMA, transactions and
// savepoints, schema changes, loading extensions), and the statement must be
// one SELECT with nothing after it. The layer's own server state follows the
// same rule: a sequence cannot be advanced, a role cannot be set and a server
// procedure cannot be called from inside the scope. Every refusal is an
// EDBEngineError whose message says what was refused, e.g.
// "Read-only statement: DELETE on KELVO.TESTE_GRUPO is not allowed".
//
//   {
//       db::ReadOnlyScope readOnly(connection);
//       query.Open();  // a SELECT runs; anything else is refused when prepared
//   }
//
// TQuery::SetStatementReadOnly opens a query inside such a scope. Scopes nest;
// the outermost one removes the authorizer again (also when it ends by an
// exception).
#pragma once

namespace db {

class Connection;

class ReadOnlyScope {
public:
    explicit ReadOnlyScope(Connection& connection);
    ~ReadOnlyScope();
    ReadOnlyScope(const ReadOnlyScope&) = delete;
    ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

private:
    Connection& connection_;
};

}  // namespace db

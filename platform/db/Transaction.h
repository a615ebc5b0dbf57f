// A transaction of a TDatabase as a scope: rolled back unless committed.
//
// It starts one when none is active; Commit commits whatever transaction is
// active (also one the caller had started), and leaving the scope without
// Commit rolls back whatever is active. This is the save protocol of the
// edit windows:
//
//   db::Transaction t(database);
//   query.ApplyUpdates();
//   t.Commit();
//   query.CommitUpdates();
#pragma once

namespace db {

class TDatabase;

class Transaction {
public:
    explicit Transaction(TDatabase& database);
    ~Transaction();  // never throws
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    TDatabase& database_;
    bool done_ = false;
};

}  // namespace db

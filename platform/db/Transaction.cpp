// Transaction scopes.
#include "platform/db/Transaction.h"

#include "platform/db/TDatabase.h"

namespace db {

Transaction::Transaction(TDatabase& database) : database_(database) {
    if (!database_.InTransaction()) database_.StartTransaction();
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        if (database_.InTransaction()) database_.Rollback();
    } catch (...) {
        // The engine ends a transaction it cannot roll back by itself.
    }
}

void Transaction::Commit() {
    done_ = true;  // a failed commit leaves no transaction to roll back
    if (database_.InTransaction()) database_.Commit();
}

}  // namespace db

// CommitToken: the name of one transaction's commit among all the commits of
// the connections that share a server.
//
// A writing transaction leaves its token in the bookkeeping when it commits
// (Connection::EndTransaction), so that a commit whose outcome could not be
// confirmed can be told stored or not later. Counts alone repeat from one
// connection to the next (each counts its transactions from 1), so a token
// is the pair of the connection's session and that count: a data set that
// applied on one connection and is retried on another never has its token
// taken for one of the other connection's own.
#pragma once

#include <cstdint>

namespace db {

struct CommitToken {
    int64_t session = 0;  // the connection's row of main.KELVO_COMMIT_TOKEN
    int64_t count = 0;    // the transaction's number on that connection; 0: no token

    explicit operator bool() const { return count != 0; }
    bool operator==(const CommitToken&) const = default;
};

}  // namespace db

// Named databases and the session that lists them.
#include "platform/db/TDatabase.h"

#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/EDBEngineError.h"
#include "platform/db/TQuery.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/LibraryLifetime.h"

namespace db {

TDatabase::TDatabase(rtl::TComponent* owner) : rtl::TComponent(owner) { Session().AddDatabase(this); }

TDatabase::~TDatabase() {
    BeginDestroy();
    try {
        Close();
    } catch (...) {
        // Closing a data set runs handlers; a destructor never throws.
    }
    // Close may have stopped at a handler's error before letting go.
    ReleaseHandle();
    for (TQuery* q : dataSets_) q->database_ = nullptr;
    Session().RemoveDatabase(this);
}

void TDatabase::SetDatabaseName(std::string name) { databaseName_ = std::move(name); }

void TDatabase::AttachHandle(Connection* handle) {
    Connection::CheckOpen(handle);
    if (owned_) Close();
    ReleaseHandle();
    handle_ = handle;
    connectionLost_ = false;
    if (handle_) handle_->AddHolder(this);
}

void TDatabase::DetachHandle() {
    if (!HandleAttached()) return;
    CloseDataSets();
    ReleaseHandle();
}

// Lets the connection go without closing anything: an attached one hears no
// more of this database, a self-made one is freed.
void TDatabase::ReleaseHandle() {
    if (handle_ && !owned_) handle_->RemoveHolder(this);
    handle_ = nullptr;
    owned_ = false;
    ownConnection_.reset();
}

void TDatabase::ConnectionClosing(Connection& connection) noexcept {
    if (&connection != handle_ || owned_) return;
    // Nothing runs on a connection that is going away: no BeforeDisconnect,
    // and the data sets keep their rows (the connection's end lets their
    // statements go). Connecting by itself instead would put the library's
    // windows on a session the host did not set up.
    handle_ = nullptr;
    connectionLost_ = true;
}

void TDatabase::Open() {
    if (Connected()) return;
    if (connectionLost_) throw EConnectionClosed();
    ownConnection_ = CreateConnection(params_);
    handle_ = ownConnection_.get();
    owned_ = true;
    if (AfterConnect) {
        try {
            AfterConnect(this);
        } catch (...) {
            // A half set-up session (no role, no company) must not be used:
            // the next query connects and runs the step again.
            Close();
            throw;
        }
    }
}

void TDatabase::Close() {
    if (!Connected()) return;
    if (BeforeDisconnect) BeforeDisconnect(this);
    CloseDataSets();
    ReleaseHandle();
}

void TDatabase::CloseDataSets() {
    std::vector<TQuery*> open = dataSets_;
    for (TQuery* q : open) q->Close();
}

void TDatabase::AddDataSet(TQuery* query) {
    if (std::find(dataSets_.begin(), dataSets_.end(), query) == dataSets_.end()) dataSets_.push_back(query);
}

void TDatabase::RemoveDataSet(TQuery* query) { std::erase(dataSets_, query); }

Connection& TDatabase::CheckConnected() const {
    if (!handle_ && connectionLost_) throw EConnectionClosed();
    if (!handle_) throw EDatabaseUsage("Database '" + databaseName_ + "' is not connected");
    return *handle_;
}

bool TDatabase::InTransaction() const { return handle_ && handle_->InTransaction(); }
void TDatabase::StartTransaction() { CheckConnected().Begin(); }
void TDatabase::Commit() { CheckConnected().Commit(); }
void TDatabase::Rollback() { CheckConnected().Rollback(); }

TDatabase* TSession::FindDatabase(std::string_view name) const {
    for (TDatabase* d : databases_)
        if (rtl::SameText(d->DatabaseName(), name)) return d;
    return nullptr;
}

void TSession::AddDatabase(TDatabase* database) { databases_.push_back(database); }

void TSession::RemoveDatabase(TDatabase* database) { std::erase(databases_, database); }

TSession& Session() {
    static rtl::LibraryLifetime<TSession> session;
    return *session;
}

}  // namespace db

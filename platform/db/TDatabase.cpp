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
    for (TQuery* q : dataSets_) q->database_ = nullptr;
    Session().RemoveDatabase(this);
}

void TDatabase::SetDatabaseName(std::string name) { databaseName_ = std::move(name); }

void TDatabase::AttachHandle(Connection* handle) {
    if (owned_) Close();
    handle_ = handle;
    owned_ = false;
}

void TDatabase::DetachHandle() {
    if (!HandleAttached()) return;
    CloseDataSets();
    handle_ = nullptr;
}

void TDatabase::Open() {
    if (Connected()) return;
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
    handle_ = nullptr;
    owned_ = false;
    ownConnection_.reset();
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

// TDatabase: the named database that queries find through DatabaseName.
//
// It either attaches to a connection it does not own (the host's handle,
// AttachHandle) or connects by itself (Open with no handle attached): then the
// connection factory (Connection.h) opens a connection from Params, and only in
// that case AfterConnect runs. A failing AfterConnect closes the connection
// again and raises.
//
// The host may free its connection while it is attached: the database then
// forgets it (ConnectionHolder.h), its open data sets keep the rows they read,
// and everything that needs the connection, connecting by itself included,
// raises EConnectionClosed until a handle is attached again.
//
//   TDatabase database;  database.SetDatabaseName("Data_Base");
//   database.AttachHandle(hostConnection);   // no AfterConnect
//   database.DetachHandle();                 // the connection stays open for the host
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/ConnectionHolder.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/StringList.h"

namespace db {

class Connection;
class TQuery;

class TDatabase : public rtl::TComponent, private ConnectionHolder {
public:
    using DatabaseEvent = std::function<void(TDatabase* sender)>;

    explicit TDatabase(rtl::TComponent* owner = nullptr);
    ~TDatabase() override;

    // Registered with the session under this name (compared without case).
    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string name);
    const std::string& DriverName() const { return driverName_; }
    void SetDriverName(std::string name) { driverName_ = std::move(name); }
    bool LoginPrompt() const { return loginPrompt_; }
    void SetLoginPrompt(bool on) { loginPrompt_ = on; }
    rtl::TStringList& Params() { return params_; }
    const rtl::TStringList& Params() const { return params_; }

    // Attaching closes a connection this object had made itself (a handle
    // that is no open connection is refused first, EConnectionNotOpen); detaching
    // closes the attached data sets and leaves the handle's connection open.
    void AttachHandle(Connection* handle);
    void DetachHandle();
    bool HandleAttached() const { return handle_ != nullptr && !owned_; }

    // True from the host's freeing of the attached connection until the
    // next AttachHandle.
    bool ConnectionLost() const { return connectionLost_; }

    // Connects by itself unless connected or attached (see above);
    // EConnectionClosed when the host freed the handle it had attached.
    void Open();
    // Closes the data sets; drops a self-made connection, detaches a handle.
    void Close();
    bool Connected() const { return handle_ != nullptr; }
    void SetConnected(bool on) { on ? Open() : Close(); }
    // The connection in use (nullptr when not connected).
    Connection* Handle() const { return handle_; }

    // The open queries running on this database.
    int DataSetCount() const { return static_cast<int>(dataSets_.size()); }
    TQuery* DataSets(int index) const { return dataSets_.at(static_cast<size_t>(index)); }
    void CloseDataSets();

    // Transactions of the connection; EDatabaseUsage when not connected.
    bool InTransaction() const;
    void StartTransaction();
    void Commit();
    void Rollback();

    DatabaseEvent AfterConnect;
    DatabaseEvent BeforeDisconnect;

private:
    friend class TQuery;
    void AddDataSet(TQuery* query);
    void RemoveDataSet(TQuery* query);
    Connection& CheckConnected() const;
    void ConnectionClosing(Connection& connection) noexcept override;
    void ReleaseHandle();

    std::string databaseName_;
    std::string driverName_;
    bool loginPrompt_ = true;
    rtl::TStringList params_;
    Connection* handle_ = nullptr;
    std::unique_ptr<Connection> ownConnection_;
    bool owned_ = false;
    bool connectionLost_ = false;
    std::vector<TQuery*> dataSets_;
};

// The process-wide list of databases ("Default" session).
class TSession {
public:
    // The database registered under that name (without case), or nullptr.
    TDatabase* FindDatabase(std::string_view name) const;
    const std::vector<TDatabase*>& Databases() const { return databases_; }

    void AddDatabase(TDatabase* database);
    void RemoveDatabase(TDatabase* database);

private:
    std::vector<TDatabase*> databases_;
};

TSession& Session();

}  // namespace db

// A stand-in server with the host's schema in a fresh folder, its database
// "Data_Base" attached, and a test table KELVO.TESTE_GRUPO with a cached-update
// query on it; an application object that owns the windows.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/hostschema/EngineSql.h"
#include "platform/hostschema/HostSchema.h"
#include "platform/rtl/Application.h"
#include "tests/support/TempFolder.h"

namespace formstest {

class ServerFixture : public ::testing::Test {
protected:
    // Each step needs the one before it: the folder, the host-schema connection, the test table,
    // the "Data_Base" database, and then the application that owns the query.
    void SetUp() override {
        temp_ = std::make_unique<testsupport::TempFolder>("kelvo-forms");
        folder_ = temp_->Path();
        connection_ = hostschema::OpenServer(folder_, "TESTER");
        connection_->ExecuteScript(R"sql(
            CREATE TABLE KELVO.TESTE_GRUPO (CODIGO INTEGER PRIMARY KEY, DESCRICAO TEXT NOT NULL);
            INSERT INTO KELVO.TESTE_GRUPO VALUES (1, 'Normal');
            INSERT INTO KELVO.TESTE_GRUPO VALUES (2, 'Reduzido');
        )sql");
        database_ = std::make_unique<db::TDatabase>();
        database_->SetDatabaseName("Data_Base");
        database_->AttachHandle(connection_.get());
        app_ = std::make_unique<rtl::TApplication>();
        // Exceptions reported to the application are kept as message text in errors_, so tests can
        // inspect them.
        app_->SetOnException([this](rtl::TComponent*, const std::exception& e) { errors_.push_back(e.what()); });
        // query_ and update_ are held raw, with app_ passed as their owner. They reach the server
        // through the "Data_Base" name set above.
        query_ = new db::TQuery(app_.get());
        query_->SetDatabaseName("Data_Base");
        query_->SQL().Add("select codigo, descricao from kelvo.teste_grupo order by codigo");
        query_->SetCachedUpdates(true);
        update_ = new db::TUpdateSQL(app_.get());
        update_->InsertSQL().Add("insert into kelvo.teste_grupo (codigo, descricao) values (:codigo, :descricao)");
        // :OLD_codigo binds the row's original key, so an edit finds the stored row; ModifySQL
        // changes only descricao.
        update_->ModifySQL().Add("update kelvo.teste_grupo set descricao = :descricao where codigo = :OLD_codigo");
        update_->DeleteSQL().Add("delete from kelvo.teste_grupo where codigo = :OLD_codigo");
        // With cached updates on, edits stay in the query until applied, and the update object's
        // statements then write them.
        query_->SetUpdateObject(update_);
        query_->Open();
    }
    // app_ goes first, so the components it owns are gone before the database and connection they
    // use.
    void TearDown() override {
        app_.reset();
        database_.reset();
        connection_.reset();
        temp_.reset();
    }
    // What the server holds, read on the engine directly.
    rtl::Variant Stored(const std::string& sql) { return hostschema::QueryValue(connection_->Raw(), sql); }
    // Runs a statement on the raw connection, bypassing the query and its cache.
    void Engine(const std::string& sql) { hostschema::ExecuteStatement(connection_->Raw(), sql); }

    std::unique_ptr<testsupport::TempFolder> temp_;
    std::string folder_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::TDatabase> database_;
    std::unique_ptr<rtl::TApplication> app_;
    db::TQuery* query_ = nullptr;
    db::TUpdateSQL* update_ = nullptr;
    std::vector<std::string> errors_;
};

}  // namespace formstest

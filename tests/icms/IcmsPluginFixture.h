// The ICMS windows on a stand-in server with the ICMS demo rows: the plug-in
// started (LibInit) and given the connection (DBSync), as the host does, with
// the application's unhandled errors collected instead of shown and a
// scripted user answering dialogs and playing modal windows.
//
// The rows are seeded once per test program; each test works on a copy.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Application.h"
#include "library/LibraryMain.h"
#include "icms/U_Grupo_Icms.h"
#include "platform/db/Connection.h"
#include "platform/hostschema/EngineSql.h"
#include "platform/hostschema/HostSchema.h"
#include "platform/hostschema/icms/IcmsDemoSeed.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"
#include "tests/support/TempFolder.h"

namespace icmstest {

class IcmsPluginFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (Template()) return;
        auto folder = std::make_unique<testsupport::TempFolder>("kelvo-icms");
        hostschema::SeedIcmsDemo(*hostschema::OpenServer(folder->Path(), "TESTER"));
        Template() = std::move(folder);
    }

    void SetUp() override {
        temp_ = std::make_unique<testsupport::TempFolder>("kelvo-icms");
        folder_ = temp_->Path();
        for (const auto& file : std::filesystem::directory_iterator(Template()->Path()))
            std::filesystem::copy(file.path(), folder_ / file.path().filename());
        connection_ = hostschema::OpenServer(folder_.string(), "TESTER");
        host::CreateApplication();
        library::LibInit();
        library::DBSync(connection_.get());
        host::Application()->SetOnException(
            [this](rtl::TComponent*, const std::exception& e) { errors_.push_back(e.what()); });
        scope_ = std::make_unique<ui::ScopedResponder>(user_);
    }
    void TearDown() override {
        if (icms::F_Grupo_Icms) icms::F_Grupo_Icms->Free();
        scope_.reset();
        library::LibExit();
        host::FreeApplication();
        connection_.reset();
        temp_.reset();
    }

    // The texts of the dialogs and message boxes asked so far, in order
    // (modal windows left out).
    std::vector<std::string> Dialogs() const {
        std::vector<std::string> texts;
        for (const ui::ScriptedResponder::Record& record : user_.Log())
            if (record.request.kind != ui::DialogRequest::Kind::ModalForm) texts.push_back(record.request.text);
        return texts;
    }
    // What the server holds, read on the engine directly.
    rtl::Variant Stored(const std::string& sql) { return hostschema::QueryValue(connection_->Raw(), sql); }
    long long Count(const std::string& where) {
        return Stored("SELECT COUNT(*) FROM KELVO_VEN.ITEM_GRUPO_ICMS WHERE " + where).AsInteger();
    }
    void Engine(const std::string& sql) { hostschema::ExecuteStatement(connection_->Raw(), sql); }

    std::unique_ptr<testsupport::TempFolder> temp_;
    std::filesystem::path folder_;
    std::unique_ptr<db::Connection> connection_;
    ui::ScriptedResponder user_;
    std::unique_ptr<ui::ScopedResponder> scope_;
    std::vector<std::string> errors_;

private:
    // The seeded server every test copies, removed when the program ends.
    static std::unique_ptr<testsupport::TempFolder>& Template() {
        static std::unique_ptr<testsupport::TempFolder> folder;
        return folder;
    }
};

}  // namespace icmstest

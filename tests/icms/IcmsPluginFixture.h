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
#include "host/LibraryMain.h"
#include "icms/U_Grupo_Icms.h"
#include "platform/db/Connection.h"
#include "platform/hostschema/EngineSql.h"
#include "platform/hostschema/HostSchema.h"
#include "platform/hostschema/icms/IcmsDemoSeed.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"

namespace icmstest {

class IcmsPluginFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Template().empty()) return;
        std::string folder = MakeFolder();
        hostschema::SeedIcmsDemo(*hostschema::OpenServer(folder, "TESTER"));
        Template() = folder;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Template(), ignored);
        });
    }

    void SetUp() override {
        folder_ = MakeFolder();
        for (const auto& file : std::filesystem::directory_iterator(Template()))
            std::filesystem::copy(file.path(), folder_ / file.path().filename());
        connection_ = hostschema::OpenServer(folder_.string(), "TESTER");
        host::CreateApplication();
        host::LibInit();
        host::DBSync(connection_.get());
        host::Application()->SetOnException(
            [this](rtl::TComponent*, const std::exception& e) { errors_.push_back(e.what()); });
        scope_ = std::make_unique<ui::ScopedResponder>(user_);
    }
    void TearDown() override {
        if (icms::F_Grupo_Icms) icms::F_Grupo_Icms->Free();
        scope_.reset();
        host::LibExit();
        host::FreeApplication();
        connection_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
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

    std::filesystem::path folder_;
    std::unique_ptr<db::Connection> connection_;
    ui::ScriptedResponder user_;
    std::unique_ptr<ui::ScopedResponder> scope_;
    std::vector<std::string> errors_;

private:
    static std::string& Template() {
        static std::string folder;
        return folder;
    }
    static std::string MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvo-icms-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a test folder");
        return pattern;
    }
};

}  // namespace icmstest

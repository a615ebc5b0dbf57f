// The group windows on a stand-in server with the ICMS demo rows: the
// plug-in started (LibInit) and given the connection (DBSync), as the host
// does, with the application's unhandled errors collected instead of shown
// and a scripted user answering dialogs and playing modal windows.
//
// The demo groups: sequence 1 code 10 "Carnes bovinas resfriadas" (rules 1
// to 5), 2 code 20 (rules 6, 7), 3 code 30 "Combustíveis" (rule 8: DE,
// category 1, nature 5.102, CST 015, rate 1.3721; rule 9). Category 2 is
// inactive.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/Application.h"
#include "host/LibraryMain.h"
#include "icms/U_Grupo_Icms.h"
#include "icms/U_Grupo_Icms_Detalhe.h"
#include "platform/db/Connection.h"
#include "platform/hostschema/EngineSql.h"
#include "platform/hostschema/HostSchema.h"
#include "platform/hostschema/icms/IcmsDemoSeed.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"

namespace icmstest {

class GrupoIcmsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvo-icms-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        connection_ = hostschema::OpenServer(folder_, "TESTER");
        hostschema::SeedIcmsDemo(*connection_);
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

    // The group list, shown as the export shows it without waiting.
    icms::TF_Grupo_Icms& OpenList() {
        icms::F_Grupo_Icms = ui::CreateForm<icms::TF_Grupo_Icms>(host::Application());
        icms::F_Grupo_Icms->ShowForm();
        return *icms::F_Grupo_Icms;
    }
    // Opens the detail window on the list's row (0-based) and plays it.
    void AlterGroup(int row, std::function<void(icms::TF_Grupo_Icms_Detalhe&)> player) {
        icms::TF_Grupo_Icms& list = *icms::F_Grupo_Icms;
        list.DBGrid1->ClickRow(row);
        user_.Play([player](ui::TForm& form) { player(dynamic_cast<icms::TF_Grupo_Icms_Detalhe&>(form)); });
        ui::user::Click(*list.B_Altera);
    }

    // The texts of the dialogs and message boxes asked so far, in order.
    std::vector<std::string> Messages() const {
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

    std::string folder_;
    std::unique_ptr<db::Connection> connection_;
    ui::ScriptedResponder user_;
    std::unique_ptr<ui::ScopedResponder> scope_;
    std::vector<std::string> errors_;
};

}  // namespace icmstest

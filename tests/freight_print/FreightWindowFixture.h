// A freight-bill window on a server folder holding the companies, the freight
// tables and the demo bills, attached as "Data_Base", listing company 1's
// ("Kelvo Distribuidora de Alimentos Ltda") bills of March and April 2024
// that are pending or printed:
//
//   row 0: 1234 (05/03)  row 1: 1235 (12/03)  row 2: 1236 (01/03, printed)  row 3: 1237 (02/04)
//
// Printing changes no bill, so the tests of a suite share one server; each
// test has a window of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/TDatabase.h"
#include "platform/hostschema/SchemaPart.h"
#include "platform/hostschema/freight/FreightDemoSeed.h"
#include "platform/hostschema/freight/SchemaFreight.h"
#include "platform/hostwin/TF_Fretes_CTRC.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"
#include "tests/support/TempFolder.h"

namespace freight_print::testing {

class FreightWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Folder() = std::make_unique<testsupport::TempFolder>("kelvo-freight");
        Connection() = db::Connection::Open(Folder()->Path(), "KELVO_APP");
        Connection()->Begin();  // one commit, not one per statement
        for (const hostschema::SchemaPart* part : hostschema::SchemaParts())
            if (part->name == "Frame") Connection()->ExecuteScript(part->ddl);
        Connection()->ExecuteScript(
            "INSERT INTO KELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES"
            " (1, 'Kelvo Distribuidora de Alimentos Ltda'), (2, 'Frigorífico Pantanal S.A.');");
        Connection()->ExecuteScript(hostschema::kSchemaFreight.ddl);
        hostschema::SeedFreightDemo(*Connection());
        Connection()->Commit();
        Database() = std::make_unique<db::TDatabase>();
        Database()->SetDatabaseName("Data_Base");
        Database()->AttachHandle(Connection().get());
    }

    static void TearDownTestSuite() {
        Database().reset();
        Connection().reset();
        Folder().reset();
    }

    void SetUp() override {
        window = ui::CreateForm<hostwin::TF_Fretes_CTRC>(nullptr);
        window->DBLookupComboBox1->SetKeyValue(1);
        window->cbImpressos->SetChecked(true);
        window->AdrockDateTimeEdit1->SetDate(rtl::EncodeDate(2024, 3, 1));
        window->AdrockDateTimeEdit2->SetDate(rtl::EncodeDate(2024, 4, 30));
        window->AtualizaFretes();
        window->Q_Fretes->AfterOpen = [this](db::TDataSet*) { ++listReads; };
    }

    void TearDown() override { delete window; }

    // Ticks grid rows (0-based) with Ctrl+click, in the order given.
    void Tick(std::initializer_list<int> rows) {
        for (int row : rows) window->DBGrid1->ClickRow(row, ui::ssCtrl);
    }

    hostwin::TF_Fretes_CTRC* window = nullptr;
    int listReads = 0;  // bill list opened since the fixture read it

private:
    static std::unique_ptr<testsupport::TempFolder>& Folder() {
        static std::unique_ptr<testsupport::TempFolder> folder;
        return folder;
    }
    static std::unique_ptr<db::Connection>& Connection() { static std::unique_ptr<db::Connection> c; return c; }
    static std::unique_ptr<db::TDatabase>& Database() { static std::unique_ptr<db::TDatabase> d; return d; }
};

}  // namespace freight_print::testing

// A derived edit window and a fixture for the tests of the two edit base
// windows (TF_DetailGrid2 and its translated twin TF_DetailGrid5), on the
// stand-in server's test table with its cached-update query.
#pragma once

#include <string>
#include <vector>

#include "forms/C_Global_Form.h"
#include "host/TDataModule_Library.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/User.h"
#include "tests/support/FormServerFixture.h"

namespace formstest {

// The code and description of a group bound to MainTable, and a grid of the
// groups on a query of the window's own. It records OnCommit and counts the
// showings.
template <class Base>
class TestEditWindow : public Base {
public:
    explicit TestEditWindow(rtl::TComponent* owner) : Base(owner) {
        DS_Teste = new db::TDataSource(this);
        DBEditCodigo = forms::MakeControl<ui::TDBEdit>(this, "DBEditCodigo", this);
        DBEditCodigo->SetDataSource(DS_Teste);
        DBEditCodigo->SetDataField("CODIGO");
        DBEditCodigo->SetBounds(8, 50, 80, 21);
        DBEditDescricao = forms::MakeControl<ui::TDBEdit>(this, "DBEditDescricao", this);
        DBEditDescricao->SetDataSource(DS_Teste);
        DBEditDescricao->SetDataField("DESCRICAO");
        DBEditDescricao->SetBounds(96, 50, 200, 21);
        Q_Lista = new db::TQuery(this);
        Q_Lista->SetDatabaseName("Data_Base");
        DS_Lista = new db::TDataSource(this);
        DS_Lista->SetDataSet(Q_Lista);
        DBGrid1 = forms::MakeControl<ui::TDBGrid>(this, "DBGrid1", this);
        DBGrid1->SetBounds(0, 90, 300, 150);
        DBGrid1->SetDataSource(DS_Lista);
        DBGrid1->AddColumn("CODIGO", "Código");
        DBGrid1->AddColumn("DESCRICAO", "Descrição");
    }
    void FormCreate(rtl::TComponent* sender) override {
        Base::FormCreate(sender);
        this->OnCommit = [this](bool deleting) { commits.push_back(deleting); };
    }
    void FormShow(rtl::TComponent* sender) override {
        DS_Teste->SetDataSet(this->MainTable);
        this->FirstTabField = DBEditDescricao;
        Base::FormShow(sender);
        ++shows;
    }
    db::TDataSource* DS_Teste;
    ui::TDBEdit* DBEditCodigo;
    ui::TDBEdit* DBEditDescricao;
    db::TQuery* Q_Lista;
    db::TDataSource* DS_Lista;
    ui::TDBGrid* DBGrid1;
    std::vector<bool> commits;
    int shows = 0;
};

// The server, the shared data module (whose language dispatcher the windows
// follow; the fixture's database stays the one named "Data_Base") and one
// test window owned by the application.
template <class Window>
class EditWindowFixture : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        host::DataModule_Library = new host::TDataModule_Library(nullptr);
        window_ = ui::CreateForm<Window>(app_.get());
    }
    void TearDown() override {
        delete host::DataModule_Library;
        host::DataModule_Library = nullptr;
        ServerFixture::TearDown();
    }
    std::string Description(int code) {
        return Stored("SELECT DESCRICAO FROM KELVO.TESTE_GRUPO WHERE CODIGO = " + std::to_string(code)).AsString();
    }
    int Rows() { return static_cast<int>(Stored("SELECT COUNT(*) FROM KELVO.TESTE_GRUPO").AsInteger()); }
    // The texts of the message dialogs asked so far (modal windows left out).
    std::vector<std::string> Questions() const {
        std::vector<std::string> texts;
        for (const auto& record : user_.Log())
            if (record.request.kind == ui::DialogRequest::Kind::MessageDlg) texts.push_back(record.request.text);
        return texts;
    }

    Window* window_ = nullptr;
    ui::ScriptedResponder user_;
};

}  // namespace formstest

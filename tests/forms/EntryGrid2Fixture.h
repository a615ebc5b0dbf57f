// A list window on a few hundred rows of the stand-in server, driven as a
// user would: a derived TF_EntryGrid2 with its grid and cached-update query,
// and helpers that play the filter window.
#pragma once

#include <functional>
#include <string>

#include "forms/C_EntryGrid2.h"
#include "forms/C_FiltroGlobal.h"
#include "forms/C_Global_Form.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/ui/User.h"
#include "tests/support/FormServerFixture.h"

namespace formstest {

// Rows 1 to 300: "Item 001"...; row 7 is "O'Brien" and row 8 "d'Ávila";
// VALOR is half the code, DATA is day 45000 + the code (day 45001 is
// 16/03/2023). Every update of a row is logged, to show what was written.
inline constexpr int kListRows = 300;

class TF_Lista : public forms::TF_EntryGrid2 {
public:
    explicit TF_Lista(rtl::TComponent* owner) : TF_EntryGrid2(owner) {
        SetCaption("Grupos de Teste");
        Q_Lista = new db::TQuery(this);
        Q_Lista->SetName("Q_Lista");
        Q_Lista->SetDatabaseName("Data_Base");
        Q_Lista->SQL().Add("select codigo, descricao, valor, data from kelvo.teste_lista order by codigo");
        Q_Lista->SetCachedUpdates(true);
        U_Lista = new db::TUpdateSQL(this);
        U_Lista->ModifySQL().Add("update kelvo.teste_lista set descricao = :descricao where codigo = :OLD_codigo");
        Q_Lista->SetUpdateObject(U_Lista);
        DS_Lista = new db::TDataSource(this);
        DS_Lista->SetDataSet(Q_Lista);
        DBGrid1 = forms::MakeControl<ui::TDBGrid>(this, "DBGrid1", this);
        DBGrid1->SetDataSource(DS_Lista);
        DBGrid1->SetBounds(0, 40, 600, 360);
        DBGrid1->SetTabStop(true);
        for (const char* field : {"CODIGO", "DESCRICAO", "VALOR", "DATA"}) DBGrid1->AddColumn(field, field, 100);
        DBGrid1->OnTitleClick = [this](ui::TColumn* column) { OnCliqueTitulo(column); };
    }
    void FormCreate(rtl::TComponent* sender) override {
        TF_EntryGrid2::FormCreate(sender);
        MainTable = Q_Lista;
    }
    void B_NovoClick(rtl::TComponent* sender) override {
        TF_EntryGrid2::B_NovoClick(sender);
        ++novos;
    }
    db::TQuery* Q_Lista;
    db::TUpdateSQL* U_Lista;
    db::TDataSource* DS_Lista;
    ui::TDBGrid* DBGrid1;
    int novos = 0;
};

class EntryGrid2Fixture : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        connection_->ExecuteScript(R"sql(
            CREATE TABLE KELVO.TESTE_LISTA (CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(60), VALOR NUMBER, DATA DATE);
            WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300)
                INSERT INTO KELVO.TESTE_LISTA SELECT I, printf('Item %03d', I), I / 2.0, 45000 + I FROM N;
            UPDATE KELVO.TESTE_LISTA SET DESCRICAO = 'O''Brien' WHERE CODIGO = 7;
            UPDATE KELVO.TESTE_LISTA SET DESCRICAO = 'd''Ávila' WHERE CODIGO = 8;
            CREATE TABLE KELVO.TESTE_LISTA_LOG (CODIGO INTEGER);
            CREATE TRIGGER KELVO.TESTE_LISTA_ALTERADA AFTER UPDATE ON TESTE_LISTA
                BEGIN INSERT INTO TESTE_LISTA_LOG VALUES (NEW.CODIGO); END;
        )sql");
        connection_->CreateSequence("KELVO.SEQ_TESTE_LISTA", 1);
        window_ = ui::CreateForm<TF_Lista>(app_.get());
        scope_ = std::make_unique<ui::ScopedResponder>(user_);
    }
    void TearDown() override {
        scope_.reset();
        ServerFixture::TearDown();
    }

    // Everything a refused filter must leave as it was: the rows, the
    // update log, the sequence and the attached databases.
    std::string ServerState() {
        return Stored("SELECT (SELECT COUNT(*) || '/' || SUM(VALOR) || '/' || MAX(DESCRICAO) FROM KELVO.TESTE_LISTA) "
                      "|| ' ' || (SELECT COUNT(*) FROM KELVO.TESTE_LISTA_LOG) || ' ' || "
                      "(SELECT NEXT_VALUE FROM main.KELVO_SEQUENCE WHERE NAME = 'KELVO.SEQ_TESTE_LISTA') || ' ' || "
                      "(SELECT COUNT(*) FROM pragma_database_list)")
            .AsString();
    }

    // Picks an item of a list box with the keys, as the user would.
    static void Pick(ui::TForm& form, ui::TListBox& list, const std::string& item) {
        ui::user::Focus(list);
        ui::user::Press(form, ui::VK_HOME);
        for (int i = 0; i < list.Items().Count() && list.Items()[list.ItemIndex()] != item; ++i)
            ui::user::Press(form, ui::VK_DOWN);
        ASSERT_EQ(list.Items()[list.ItemIndex()], item);
    }
    // Types a criterion into the filter window's memo, in place of the one shown.
    static void TypeCriterion(forms::TF_FiltroGlobal& filter, const std::string& criterion) {
        ui::user::Click(*filter.SpeedButton1);  // "&Limpar"
        ui::user::Focus(*filter.MemoWhere);
        ui::user::Type(filter, criterion);
    }
    // Clicks B_Filtro and plays the filter window.
    void Filter(const std::function<void(forms::TF_FiltroGlobal&)>& play) {
        user_.Play([play](ui::TForm& form) { play(static_cast<forms::TF_FiltroGlobal&>(form)); });
        ui::user::Click(*window_->B_Filtro);
    }
    // The codes the list shows, in order.
    std::vector<int> Codes() const {
        std::vector<int> codes;
        db::TQuery& q = *window_->Q_Lista;
        if (!q.Active()) return codes;
        for (q.First(); !q.Eof(); q.Next()) codes.push_back(static_cast<int>(q.FieldByName("CODIGO")->AsInteger()));
        return codes;
    }

    TF_Lista* window_ = nullptr;
    ui::ScriptedResponder user_;
    std::unique_ptr<ui::ScopedResponder> scope_;
};

}  // namespace formstest

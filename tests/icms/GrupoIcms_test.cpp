// The group list and group detail windows driven as a user would: creating
// a group, the duplicate-code check, saving a new group before its first
// rule (and never giving the rule to another group), deleting rules, and the
// rules' update statements with their defaults.
#include "icms/U_Grupo_Icms.h"

#include "forms/C_EntryGrid2.h"
#include "icms/U_Grupo_Icms_Detalhe.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "platform/db/TDatabase.h"
#include "tests/icms/GrupoIcmsFixture.h"

namespace {

using icms::TF_Grupo_Icms_Detalhe;
using namespace ui;

class GrupoIcms : public icmstest::GrupoIcmsFixture {
protected:
    // Types a new group's code and description into the detail window.
    static void TypeGroup(TF_Grupo_Icms_Detalhe& detail, const std::string& code, const std::string& description) {
        EXPECT_EQ(detail.ActiveControl(), detail.DBEdit1);
        user::Type(detail, code);
        user::Focus(*detail.DBEdit2);
        user::Type(detail, description);
    }
};

TEST_F(GrupoIcms, CreatesAGroupFromTheNewButton) {
    icms::TF_Grupo_Icms& list = OpenList();
    EXPECT_EQ(list.DBGrid1->RowCount(), 3);
    user_.Play([](TForm& form) {
        auto& detail = dynamic_cast<TF_Grupo_Icms_Detalhe&>(form);
        EXPECT_EQ(detail.DBGrid1->RowCount(), 0);  // a new group has no rules
        TypeGroup(detail, "40", "Laticínios");
        user::Click(*detail.B_Grava);
    });
    user::Click(*list.B_Novo);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Stored("SELECT DESCRICAO FROM KELVO_VEN.GRUPO_ICMS WHERE CODIGO_GRUPO_ICMS = 40").AsString(), "Laticínios");
}

// A description typed past what its column holds (VARCHAR2(60)) stops at
// 60 characters, and the group is saved with them.
TEST_F(GrupoIcms, ADescriptionStopsAtItsColumnsWidth) {
    icms::TF_Grupo_Icms& list = OpenList();
    std::string typed;
    for (int i = 0; i < 73; ++i) typed += static_cast<char>('a' + i % 26);
    user_.Play([&](TForm& form) {
        auto& detail = dynamic_cast<TF_Grupo_Icms_Detalhe&>(form);
        TypeGroup(detail, "41", typed);
        EXPECT_EQ(detail.DBEdit2->TextLength(), 60);
        user::Click(*detail.B_Grava);
    });
    user::Click(*list.B_Novo);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Stored("SELECT DESCRICAO FROM KELVO_VEN.GRUPO_ICMS WHERE CODIGO_GRUPO_ICMS = 41").AsString(),
              typed.substr(0, 60));
}

// The rules grid shows the rates with the display formats the rules query
// gives them: two to ten decimals for the rate, four for the reduction.
TEST_F(GrupoIcms, TheRulesGridShowsTheRatesFormats) {
    OpenList();
    AlterGroup(0, [](TF_Grupo_Icms_Detalhe& detail) {
        ASSERT_TRUE(detail.Q_Item_Grupo_Icms->Locate("SEQUENCIAL_ITEM_GRUPO_ICMS", rtl::Variant(1)));
        const int row = detail.DBGrid1->CurrentRow();
        EXPECT_EQ(detail.DBGrid1->CellText(row, 5), "12,00");
        EXPECT_EQ(detail.DBGrid1->CellText(row, 6), "41,6670");
        EXPECT_EQ(detail.FormatoExibicao("ALIQUOTA"), ",0.00########");
        user::Press(detail, VK_ESCAPE);
    });
    OpenList();
    AlterGroup(2, [](TF_Grupo_Icms_Detalhe& detail) {
        ASSERT_TRUE(detail.Q_Item_Grupo_Icms->Locate("SEQUENCIAL_ITEM_GRUPO_ICMS", rtl::Variant(8)));
        EXPECT_EQ(detail.DBGrid1->CellText(detail.DBGrid1->CurrentRow(), 5), "1,3721");  // an ad rem value
        user::Press(detail, VK_ESCAPE);
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A post of a group that fails commits the cached-update log and lets the
// error go on, the action left as it was.
TEST_F(GrupoIcms, AFailedPostCommitsTheCacheAndRaises) {
    icms::TF_Grupo_Icms& list = OpenList();
    db::TQuery& groups = *list.Q_Grupo_Icms;
    ASSERT_TRUE(groups.OnPostError);
    groups.Edit();
    groups.FieldByName("DESCRICAO")->SetValue(rtl::Variant("Alterada"));
    groups.Post();
    ASSERT_TRUE(groups.UpdatesPending());
    db::TDataAction action = db::TDataAction::Fail;
    groups.OnPostError(&groups, rtl::Exception("recusado"), action);
    EXPECT_FALSE(groups.UpdatesPending());
    EXPECT_EQ(action, db::TDataAction::Fail);
}

// A rule typed into the item window is saved in the group it was added to,
// its destination trimmed and in upper case.
TEST_F(GrupoIcms, AddsARuleThroughTheItemWindow) {
    OpenList();
    AlterGroup(1, [this](TF_Grupo_Icms_Detalhe& detail) {
        user_.Play([](TForm& item) {
            auto edit = [&item](const char* name) -> TWinControl& {
                return dynamic_cast<TWinControl&>(*item.FindComponent(name));
            };
            user::Focus(edit("DBEdit4"));
            user::Type(item, " ms");
            user::Focus(edit("DBEdit1"));
            user::Type(item, "1");
            user::Focus(edit("DBEdit2"));
            user::Type(item, "6,102");
            user::Focus(edit("DBEdit3"));
            user::Type(item, "000");
            user::Focus(edit("DBEdit5"));
            user::Type(item, "12");
            user::Click(dynamic_cast<TControl&>(*item.FindComponent("B_Grava")));
        });
        user::Click(*detail.b_adiciona);
        EXPECT_EQ(detail.DBGrid1->RowCount(), 3);
        user::Press(detail, VK_ESCAPE);
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(user_.Done());
    EXPECT_EQ(Count("SEQUENCIAL_GRUPO_ICMS = 2 AND DESTINO = 'MS' AND SEQUENCIAL_CATEGORIA_PEDIDO = 1 "
                    "AND CODIGO_NATUREZA_OPERACAO = 6.102 AND CODIGO_SITUACAO_TRIBUTARIA = '000' AND ALIQUOTA = 12"),
              1);
}

TEST_F(GrupoIcms, RefusesANewGroupWhoseCodeExists) {
    icms::TF_Grupo_Icms& list = OpenList();
    user_.Play([](TForm& form) {
        auto& detail = dynamic_cast<TF_Grupo_Icms_Detalhe&>(form);
        TypeGroup(detail, "20", "Outro grupo");
        user::Click(*detail.B_Grava);
        EXPECT_TRUE(detail.Showing());  // the post was aborted silently
        EXPECT_EQ(detail.MainTable->State(), db::TDataSetState::Insert);
        user::Press(detail, VK_ESCAPE);
    });
    user_.Answer(mrOk);  // the message
    user_.Answer(mrNo);  // discard the typed group
    user::Click(*list.B_Novo);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Dialogs(), (std::vector<std::string>{
                                      "Atenção já existe Grupo de ICMS com o código 20 ! Por favor verifique",
                                      "Dados alterados. Deseja gravar o registro?"}));
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO_VEN.GRUPO_ICMS").AsInteger(), 3);
}

TEST_F(GrupoIcms, PrintsTheGridOfTheWindow) {
    icms::TF_Grupo_Icms& list = OpenList();
    forms::TListagemOrigem printed;
    forms::TImprimeListagem previous =
        forms::SetImprimeListagem([&printed](const forms::TListagemOrigem& origem) { printed = origem; });
    user::Click(*list.B_Print);
    forms::SetImprimeListagem(previous);
    EXPECT_EQ(printed.Grid, list.DBGrid1);
    EXPECT_EQ(printed.Titulo, "Listagem Grupo Icms");
}

// "A&diciona" on a group typed in and never saved: the group is saved and
// found again, and the item window opens on a new rule of that group with
// the detail window's defaults.
TEST_F(GrupoIcms, SavesANewGroupBeforeItsFirstRule) {
    icms::TF_Grupo_Icms& list = OpenList();
    db::TQuery* rule = nullptr;
    rtl::Variant ruleGroup;
    std::vector<std::pair<std::string, rtl::Variant>> defaults;
    user_.Play([&](TForm& form) {
        auto& detail = dynamic_cast<TF_Grupo_Icms_Detalhe&>(form);
        TypeGroup(detail, "40", "Laticínios");
        user::Click(*detail.b_adiciona);
        EXPECT_EQ(detail.MainTable->State(), db::TDataSetState::Edit);
        EXPECT_EQ(detail.MainTable->FieldByName("CODIGO_GRUPO_ICMS")->AsInteger(), 40);
        user::Press(detail, VK_ESCAPE);
    });
    user_.Play([&](TForm& form) {
        rule = icms::F_Grupo_Icms_Detalhe->Q_Item_Grupo_Icms;
        EXPECT_EQ(icms::F_Grupo_Icms_Item, &form);
        EXPECT_EQ(rule->State(), db::TDataSetState::Insert);
        ruleGroup = rule->FieldByName("SEQUENCIAL_GRUPO_ICMS")->Value();
        for (const char* field :
             {"SEQUENCIAL_ITEM_GRUPO_ICMS", "ALIQUOTA", "MOTREDADREM", "TIPO_FUNDO_POBREZA_DIFAL",
              "TIPO_DOCUMENTO_ICMSST_ANTEC", "FORMA_DIFAL_NAO_CONTRIBUINTE", "FORMA_DIFAL_CONSUMIDOR_FINAL", "REDUCAO",
              "GERA_COMISSAO", "CALCULA_ICMSST_RETIDO_ANT", "POSSUI_EXCEC_SIMPLES_NACIONAL", "ICMS_DIFERIDO",
              "DEDUZ_FECP_BASE_COFINS", "ALIQUOTA_FUNDEINFRA", "ADREMICMSRET", "ALIQUOTA_DESTINO",
              "NAO_UTILIZAR_PAUTA_ICMS_ST", "MARGEM_LUCRO", "DESTINO"})
            defaults.emplace_back(field, rule->FieldByName(field)->Value());
        user::Press(form, VK_ESCAPE);
    });
    user_.Answer(mrNo);  // discard the new rule
    user::Click(*list.B_Novo);
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    ASSERT_TRUE(user_.Done());

    const rtl::Variant key = Stored("SELECT SEQUENCIAL_GRUPO_ICMS FROM KELVO_VEN.GRUPO_ICMS WHERE CODIGO_GRUPO_ICMS = 40");
    ASSERT_FALSE(key.IsNull());
    EXPECT_EQ(ruleGroup.AsInteger(), key.AsInteger());
    // The defaults of a new rule; the rest starts empty.
    const std::vector<std::pair<std::string, rtl::Variant>> expected = {
        {"SEQUENCIAL_ITEM_GRUPO_ICMS", 1000}, {"ALIQUOTA", rtl::Variant()}, {"MOTREDADREM", 9},
        {"TIPO_FUNDO_POBREZA_DIFAL", "G"}, {"TIPO_DOCUMENTO_ICMSST_ANTEC", "G"}, {"FORMA_DIFAL_NAO_CONTRIBUINTE", "U"},
        {"FORMA_DIFAL_CONSUMIDOR_FINAL", "N"}, {"REDUCAO", 0}, {"GERA_COMISSAO", 0}, {"CALCULA_ICMSST_RETIDO_ANT", 0},
        {"POSSUI_EXCEC_SIMPLES_NACIONAL", 0}, {"ICMS_DIFERIDO", 0}, {"DEDUZ_FECP_BASE_COFINS", 0},
        {"ALIQUOTA_FUNDEINFRA", 0}, {"ADREMICMSRET", 0}, {"ALIQUOTA_DESTINO", 0}, {"NAO_UTILIZAR_PAUTA_ICMS_ST", 0},
        {"MARGEM_LUCRO", rtl::Variant()}, {"DESTINO", rtl::Variant()}};
    ASSERT_EQ(defaults.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(defaults[i].second.AsString(), expected[i].second.AsString()) << defaults[i].first;
}

// The saved group must be the only one with its code among the listed rows
// and on the server, or the rule would go to whichever group the list shows
// first. Each row is a way the code alone fails to find the saved group.
TEST_F(GrupoIcms, ARuleNeverGoesToAnotherGroup) {
    struct Case {
        const char* name;
        const char* listedGroups;  // the list's query narrowed like a filter does, or nullptr
        bool sameCodeSavedMeanwhile;
    } cases[] = {
        {"the list is filtered and the new group is not in it", "codigo_grupo_icms < 25", false},
        {"another group got the same code meanwhile", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        icms::TF_Grupo_Icms& list = OpenList();
        if (c.listedGroups) {
            list.Q_Grupo_Icms->Close();
            list.Q_Grupo_Icms->SQL().SetText(std::string("SELECT * FROM (SELECT * FROM Kelvo_Ven.V_Grupo_Icms WHERE ") +
                                             c.listedGroups + " ORDER BY codigo_grupo_icms)");
            list.Q_Grupo_Icms->Open();
        }
        if (c.sameCodeSavedMeanwhile)
            icms::F_Grupo_Icms_Detalhe->OnCommit = [this](bool) {
                Engine("INSERT INTO KELVO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS, DESCRICAO) "
                       "VALUES (900, 40, 'Gravado por outro usuário')");
            };
        errors_.clear();
        user_.Play([&](TForm& form) {
            auto& detail = dynamic_cast<TF_Grupo_Icms_Detalhe&>(form);
            TypeGroup(detail, "40", "Laticínios");
            user::Click(*detail.b_adiciona);  // no item window: the script has none to play
            EXPECT_FALSE(detail.Showing());
        });
        user::Click(*list.B_Novo);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("não o identifica"), std::string::npos) << errors_[0];
        EXPECT_TRUE(user_.Done());
        EXPECT_EQ(Count("SEQUENCIAL_GRUPO_ICMS = 1"), 5);
        EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO_VEN.GRUPO_ICMS WHERE CODIGO_GRUPO_ICMS = 40").AsInteger(),
                  c.sameCodeSavedMeanwhile ? 2 : 1);
        Engine("DELETE FROM KELVO_VEN.GRUPO_ICMS WHERE CODIGO_GRUPO_ICMS = 40");
        icms::F_Grupo_Icms->Free();
    }
}

// Two group windows left open by the host: each edits its own groups.
TEST_F(GrupoIcms, EachOpenGroupWindowEditsItsOwnGroups) {
    icms::TF_Grupo_Icms& first = OpenList();
    first.DBGrid1->ClickRow(0);
    icms::TF_Grupo_Icms& second = OpenList();
    second.DBGrid1->ClickRow(2);
    user_.Play([&first](TForm& form) {
        auto& detail = dynamic_cast<TF_Grupo_Icms_Detalhe&>(form);
        EXPECT_EQ(detail.MainTable, first.Q_Grupo_Icms);
        EXPECT_EQ(detail.DBEdit1->Text(), "10");
        EXPECT_EQ(detail.DBGrid1->RowCount(), 5);
        user::Press(detail, VK_ESCAPE);
    });
    user::DblClick(*first.DBGrid1);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(user_.Done());
    first.Free();
}

TEST_F(GrupoIcms, DeletesARuleOnTheServerOnlyWhenConfirmed) {
    OpenList();
    AlterGroup(0, [this](TF_Grupo_Icms_Detalhe& detail) {
        EXPECT_EQ(detail.DBGrid1->RowCount(), 5);
        detail.DBGrid1->ClickRow(1);
        const long long key = detail.Q_Item_Grupo_Icms->FieldByName("SEQUENCIAL_ITEM_GRUPO_ICMS")->AsInteger();
        user_.Answer(mrNo);
        user::Click(*detail.b_exclui);
        EXPECT_EQ(Count("SEQUENCIAL_ITEM_GRUPO_ICMS = " + std::to_string(key)), 1);
        user_.Answer(mrYes);
        user::ClickMenu(*detail.Exclui1);
        EXPECT_EQ(Count("SEQUENCIAL_ITEM_GRUPO_ICMS = " + std::to_string(key)), 0);
        EXPECT_EQ(detail.DBGrid1->RowCount(), 4);
        user::Press(detail, VK_ESCAPE);
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(user_.Done());
    EXPECT_EQ(Count("SEQUENCIAL_GRUPO_ICMS = 1"), 4);
}

TEST_F(GrupoIcms, CopyNeedsExactlyOneSelectedRule) {
    OpenList();
    AlterGroup(0, [this](TF_Grupo_Icms_Detalhe& detail) {
        detail.DBGrid1->ClickRow(0);
        detail.DBGrid1->ClickRow(2, ssCtrl);
        user_.Answer(mrOk);
        user::Click(*detail.SpeedButton2);
        user::Press(detail, VK_ESCAPE);
    });
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"Selecione um registro!!!"});
}

// The rules' statements write what a rule row holds, with their defaults:
// the destination trimmed in upper case, and on a change the DIFAL forms and
// the ad rem reason when left empty. Each row: column, value stored by the
// insert, value stored by the change that empties it.
TEST_F(GrupoIcms, TheRuleStatementsStoreTheirDefaults) {
    OpenList();
    long long key = 0;
    AlterGroup(0, [&key](TF_Grupo_Icms_Detalhe& detail) {
        db::TQuery& rules = *detail.Q_Item_Grupo_Icms;
        db::TDatabase& database = *rules.Database();
        rules.Insert();
        rules.FieldByName("DESTINO")->SetValue(" ms ");
        rules.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->SetValue(1);
        rules.FieldByName("CODIGO_NATUREZA_OPERACAO")->SetValue(6.102);
        rules.FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->SetValue("000");
        rules.FieldByName("ALIQUOTA")->SetValue(12.0000000001);
        rules.FieldByName("REDUCAO_ST_ANTECIPADO")->Clear();
        rules.Post();
        key = rules.FieldByName("SEQUENCIAL_ITEM_GRUPO_ICMS")->AsInteger();
        database.StartTransaction();
        rules.ApplyUpdates();
        database.Commit();
        rules.CommitUpdates();
        rules.Edit();
        for (const char* field : {"FORMA_DIFAL_NAO_CONTRIBUINTE", "FORMA_DIFAL_CONSUMIDOR_FINAL", "MOTREDADREM",
                                  "REDUCAO_ST_ANTECIPADO", "MARGEM_LUCRO"})
            rules.FieldByName(field)->Clear();
        rules.Post();
        database.StartTransaction();
        rules.ApplyUpdates();
        database.Commit();
        rules.CommitUpdates();
        user::Press(detail, VK_ESCAPE);
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    ASSERT_NE(key, 0);
    auto stored = [&](const char* column) {
        return Stored(std::string("SELECT ") + column + " FROM KELVO_VEN.ITEM_GRUPO_ICMS WHERE "
                      "SEQUENCIAL_ITEM_GRUPO_ICMS = " + std::to_string(key));
    };
    EXPECT_EQ(stored("DESTINO").AsString(), "MS");
    EXPECT_DOUBLE_EQ(stored("ALIQUOTA").AsFloat(), 12.0000000001);
    EXPECT_DOUBLE_EQ(stored("CODIGO_NATUREZA_OPERACAO").AsFloat(), 6.102);
    EXPECT_EQ(stored("SEQUENCIAL_GRUPO_ICMS").AsInteger(), 1);
    const struct {
        const char* column;
        const char* afterChange;
    } emptied[] = {
        {"FORMA_DIFAL_NAO_CONTRIBUINTE", "U"},
        {"FORMA_DIFAL_CONSUMIDOR_FINAL", "N"},
        {"MOTREDADREM", "9"},
        {"REDUCAO_ST_ANTECIPADO", ""},  // 0 only on insert
        {"MARGEM_LUCRO", "0"},          // 0 on both
    };
    for (const auto& row : emptied) EXPECT_EQ(stored(row.column).AsString(), row.afterChange) << row.column;
}

}  // namespace

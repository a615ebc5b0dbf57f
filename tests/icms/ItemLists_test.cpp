// The three lists of a rule on the item window, driven as the user drives
// them: the added-tax window, the reference-price exception window and the
// tax-benefit window with its checks on posting and its text window.
//
// Demo rows used here (besides ItemFixture.h's): rule 3 has the added taxes
// 1 and 2 (ORDEM 1 and 2); rule 2 has no list rows; rule 1 has the sirloin
// outside the reference price and three benefits (CP of company 1 in MS, CP
// of company 2 in MT, ID without company); the fuel rule 8 has one row of
// each list and a benefit of each kind. The sequences start at 1000.
#include <functional>
#include <string>

#include "icms/U_GrupoIcmsItemProdutoPauta.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "icms/U_Grupo_Icms_Item_BeneficioFiscal.h"
#include "icms/U_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais.h"
#include "icms/U_Grupo_Icms_Item_Imposto.h"
#include "platform/hostschema/HostSchema.h"
#include "tests/icms/ItemFixture.h"

namespace {

using icms::TF_Grupo_Icms_Item;
using icms::TF_Grupo_Icms_Item_BeneficioFiscal;
using icms::TF_Grupo_Icms_Item_Imposto;
using icms::TF_GrupoIcmsItemProdutoPauta;
using namespace ui;

// Types over an edit of any window (an empty text deletes it) and leaves it.
void TypeOver(TForm& form, TCustomEdit& edit, const std::string& text) {
    user::Focus(edit);
    edit.SelectAll();
    if (text.empty()) user::Press(form, VK_DELETE);
    else user::Type(form, text);
    user::Press(form, VK_TAB);
}

void ShowTab(TF_Grupo_Icms_Item& item, TTabSheet* tab) { item.PageControl1->ClickTab(tab->PageIndex()); }

// Closes an edit window with Esc, answering No when it asks whether to save.
void CloseUnsaved(TForm& window) {
    ScriptedResponder closer;
    closer.Answer(mrNo);
    ScopedResponder scope(closer);
    user::Press(window, VK_ESCAPE);
}

class ItemLists : public icmstest::ItemFixture {
protected:
    // Plays the added-tax window opened by clicking button.
    void OnTaxWindow(TControl& button, std::function<void(TF_Grupo_Icms_Item_Imposto&)> player) {
        user_.Play([player](TForm& form) { player(dynamic_cast<TF_Grupo_Icms_Item_Imposto&>(form)); });
        user::Click(button);
    }
    void OnBenefitWindow(TControl& button, std::function<void(TF_Grupo_Icms_Item_BeneficioFiscal&)> player) {
        user_.Play([player](TForm& form) { player(dynamic_cast<TF_Grupo_Icms_Item_BeneficioFiscal&>(form)); });
        user::Click(button);
    }
    // A new benefit of the rule edited by edit, then "&Grava" (unless edit
    // saved it itself); closed unsaved when it stays open.
    void SaveNewBenefit(TF_Grupo_Icms_Item& item, const std::function<void(TF_Grupo_Icms_Item_BeneficioFiscal&)>& edit,
                        bool save = true) {
        ShowTab(item, item.TabS_BeneficioFiscal);
        OnBenefitWindow(*item.Spb_AdicionarBeneficioFiscal, [&](TF_Grupo_Icms_Item_BeneficioFiscal& window) {
            edit(window);
            if (save) user::Click(*window.B_Grava);
            if (window.Showing()) CloseUnsaved(window);
        });
    }
    void UseCompany(int company) {
        db::TQuery session;
        session.SetDatabaseName("Data_Base");
        session.SQL().Add("BEGIN KELVO.PKG_KELVO.SET_EMPRESA(" + std::to_string(company) + "); END;");
        session.ExecSQL();
    }
    long long Stored(const std::string& table, const std::string& where) {
        return IcmsPluginFixture::Stored("SELECT COUNT(*) FROM KELVO_VEN." + table + " WHERE " + where).AsInteger();
    }
};

// Two taxes added in a row get the sequence's keys and ORDEM 1 and 2, each
// applied before the next is inserted; a change and a delete reach the server
// at once, whatever happens to the rule afterwards.
TEST_F(ItemLists, AddedTaxesAreAddedChangedAndDeletedOnTheServer) {
    OnRule(1, 2, [this](TF_Grupo_Icms_Item& item) {
        ShowTab(item, item.TabImpostoAgregado);
        EXPECT_EQ(item.DBGrid1->RowCount(), 0);
        for (const char* tipo : {"5", "2"}) {
            OnTaxWindow(*item.b_adiciona, [&](TF_Grupo_Icms_Item_Imposto& window) {
                EXPECT_EQ(window.MainTable, item.Q_Imposto);
                EXPECT_EQ(window.ActiveControl(), window.DBEdit3);
                TypeOver(window, *window.DBEdit1, tipo);
                TypeOver(window, *window.DBEdit2, "3,5");
                user::Click(*window.B_Grava);
            });
        }
        // The rows stay where they were inserted until the list is read again.
        ASSERT_EQ(item.DBGrid1->RowCount(), 2);
        auto rowOf = [&item](const std::string& name) {
            for (int row = 0; row < item.DBGrid1->RowCount(); ++row)
                if (item.DBGrid1->CellText(row, 2) == name) return row;
            return -1;
        };
        ASSERT_GE(rowOf("FCP - Fundo de Combate à Pobreza"), 0);
        EXPECT_EQ(item.DBGrid1->CellText(rowOf("IPI"), 3), "3,50");
        item.DBGrid1->ClickRow(rowOf("IPI"));
        OnTaxWindow(*item.b_modifica, [](TF_Grupo_Icms_Item_Imposto& window) {
            EXPECT_EQ(window.DBText4->Caption(), "IPI");
            TypeOver(window, *window.DBEdit2, "10");
            user::Click(*window.B_Grava);
        });
        item.DBGrid1->ClickRow(rowOf("FCP - Fundo de Combate à Pobreza"));
        user_.Answer(mrYes);
        user::Click(*item.b_exclui);
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(user_.Done());
    EXPECT_EQ(Stored("ITEM_GRUPO_ICMS_IMPOSTO", "SEQUENCIAL_ITEM_GRUPO_ICMS = 2"), 1);
    EXPECT_EQ(Stored("ITEM_GRUPO_ICMS_IMPOSTO",
                     "ID_ITEM_GRUPO_ICMS_IMPOSTO = 1001 AND SEQUENCIAL_ITEM_GRUPO_ICMS = 2 AND ORDEM = 2 AND "
                     "CODIGO_TIPO_IMPOSTO = 2 AND ALIQUOTA = 10"),
              1);
}

// The item window makes the added-tax and price-list windows when it is
// created and frees them with itself. The first tax of a rule that is still
// being inserted saves the rule first and gets ORDEM 1 under its new key.
TEST_F(ItemLists, TheFirstTaxOfANewRuleSavesTheRuleFirst) {
    OnRule(1, 0, [this](TF_Grupo_Icms_Item& item) {
        ASSERT_NE(icms::F_Grupo_Icms_Item_Imposto, nullptr);
        EXPECT_EQ(icms::F_Grupo_Icms_Item_Imposto->Owner(), &item);
        EXPECT_EQ(icms::F_GrupoIcmsItemProdutoPauta->Owner(), &item);
        db::TDataSet& rule = *item.MainTable;
        ASSERT_EQ(rule.State(), db::TDataSetState::Insert);
        rule.FieldByName("DESTINO")->SetAsString("GO");
        rule.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->SetAsFloat(1);
        rule.FieldByName("CODIGO_NATUREZA_OPERACAO")->SetAsFloat(6.102);
        rule.FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->SetAsString("000");
        rule.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA")->SetAsString("Tributada integralmente");
        rule.FieldByName("ALIQUOTA")->SetAsFloat(12);
        ShowTab(item, item.TabImpostoAgregado);
        OnTaxWindow(*item.b_adiciona, [&](TF_Grupo_Icms_Item_Imposto& window) {
            EXPECT_EQ(rule.State(), db::TDataSetState::Browse);
            EXPECT_EQ(window.DBEdit3->Text(), "1");
            TypeOver(window, *window.DBEdit1, "5");
            user::Click(*window.B_Grava);
        });
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(icms::F_Grupo_Icms_Item_Imposto, nullptr);
    EXPECT_EQ(icms::F_GrupoIcmsItemProdutoPauta, nullptr);
    const rtl::Variant key =
        IcmsPluginFixture::Stored("SELECT SEQUENCIAL_ITEM_GRUPO_ICMS FROM KELVO_VEN.ITEM_GRUPO_ICMS WHERE DESTINO = 'GO'");
    ASSERT_FALSE(key.IsNull());
    EXPECT_EQ(Stored("ITEM_GRUPO_ICMS_IMPOSTO",
                     "SEQUENCIAL_ITEM_GRUPO_ICMS = " + key.AsString() + " AND ORDEM = 1 AND CODIGO_TIPO_IMPOSTO = 5"),
              1);
}

// An add that fails before it writes anything (its sequence is missing)
// leaves an empty row in the list. The next add drops it instead of posting
// it, so the new tax saves alone: posted, the empty row would fail on its
// NOT NULL key and take the new tax back with it.
TEST_F(ItemLists, AFailedAddLeavesNoEmptyTaxBehind) {
    auto rename = [this](const char* from, const char* to) {
        Engine("UPDATE main.KELVO_SEQUENCE SET NAME = '" + std::string(to) + "' WHERE NAME = '" + from + "'");
    };
    rename("KELVO_VEN.SQ_ITEM_GRUPO_ICMS_IMPOSTO", "KELVO_VEN.SQ_FORA_DE_USO");
    OnRule(1, 2, [&](TF_Grupo_Icms_Item& item) {
        ShowTab(item, item.TabImpostoAgregado);
        user::Click(*item.b_adiciona);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_.front(), "Sequence kelvo_ven.sq_item_grupo_icms_imposto não existe!");
        rename("KELVO_VEN.SQ_FORA_DE_USO", "KELVO_VEN.SQ_ITEM_GRUPO_ICMS_IMPOSTO");
        OnTaxWindow(*item.b_adiciona, [&](TF_Grupo_Icms_Item_Imposto& window) {
            TypeOver(window, *window.DBEdit1, "5");
            user::Click(*window.B_Grava);
            EXPECT_FALSE(window.Showing());
        });
        EXPECT_FALSE(item.Q_Imposto->UpdatesPending());
        EXPECT_EQ(item.DBGrid1->RowCount(), 1);
    });
    EXPECT_EQ(errors_.size(), 1u) << errors_.back();
    EXPECT_EQ(Stored("ITEM_GRUPO_ICMS_IMPOSTO", "SEQUENCIAL_ITEM_GRUPO_ICMS = 2"), 1);
    EXPECT_EQ(Stored("ITEM_GRUPO_ICMS_IMPOSTO", "SEQUENCIAL_ITEM_GRUPO_ICMS = 2 AND ORDEM = 1 AND CODIGO_TIPO_IMPOSTO = 5"), 1);
}

// The next order counts the stored taxes of the rule only.
TEST_F(ItemLists, ANewTaxFollowsTheLastStoredOrder) {
    OnRule(1, 3, [this](TF_Grupo_Icms_Item& item) {
        ShowTab(item, item.TabImpostoAgregado);
        OnTaxWindow(*item.b_adiciona, [](TF_Grupo_Icms_Item_Imposto& window) {
            EXPECT_EQ(window.DBEdit3->Text(), "3");
            EXPECT_EQ(window.MainTable->FieldByName("ID_ITEM_GRUPO_ICMS_IMPOSTO")->AsInteger(), 1000);
            CloseUnsaved(window);
        });
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A save the server refuses leaves the tax pending in the list and the window
// open on it; once the server takes it, the same row is written.
TEST_F(ItemLists, ATaxTheServerRefusesStaysPending) {
    Engine("CREATE TRIGGER KELVO_VEN.RECUSA_IMPOSTO BEFORE INSERT ON ITEM_GRUPO_ICMS_IMPOSTO "
           "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    OnRule(1, 2, [this](TF_Grupo_Icms_Item& item) {
        ShowTab(item, item.TabImpostoAgregado);
        OnTaxWindow(*item.b_adiciona, [&](TF_Grupo_Icms_Item_Imposto& window) {
            TypeOver(window, *window.DBEdit1, "5");
            user::Click(*window.B_Grava);
            EXPECT_EQ(errors_.size(), 1u);
            EXPECT_TRUE(window.Showing());
            EXPECT_TRUE(item.Q_Imposto->UpdatesPending());
            EXPECT_EQ(item.Q_Imposto->State(), db::TDataSetState::Edit);
            Engine("DROP TRIGGER KELVO_VEN.RECUSA_IMPOSTO");
            user::Click(*window.B_Grava);
            EXPECT_FALSE(window.Showing());
        });
        EXPECT_FALSE(item.Q_Imposto->UpdatesPending());
    });
    EXPECT_EQ(Stored("ITEM_GRUPO_ICMS_IMPOSTO", "SEQUENCIAL_ITEM_GRUPO_ICMS = 2 AND ORDEM = 1 AND CODIGO_TIPO_IMPOSTO = 5"), 1);
}

// The formulas are read-only, in menu colour, without KELVO_ADMIN; a holder
// of the role edits both. What is typed is stored as typed.
TEST_F(ItemLists, OnlyAdministratorsEditTheFormulas) {
    struct Case {
        const char* name;
        bool admin;
    } cases[] = {{"plain user", false}, {"administrator", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.admin) {
            hostschema::CreateUser(*connection_, connection_->UserName(), "senha");
            hostschema::CreateRole(*connection_, "KELVO_ADMIN", "senha");
            hostschema::GrantRole(*connection_, "KELVO_ADMIN", connection_->UserName());
        }
        OnRule(1, 3, [&](TF_Grupo_Icms_Item& item) {
            ShowTab(item, item.TabImpostoAgregado);
            OnTaxWindow(*item.b_modifica, [&](TF_Grupo_Icms_Item_Imposto& window) {
                for (TDBMemo* memo : {window.DBFormula, window.DBFormulaDevolucao}) {
                    EXPECT_EQ(memo->ReadOnly(), !c.admin);
                    EXPECT_EQ(memo->Color(), c.admin ? clWindow : clMenu);
                }
                if (c.admin) {
                    TypeOver(window, *window.DBFormulaDevolucao, "x' || (select 1 from dual) || 'y");
                    user::Click(*window.B_Grava);
                } else {
                    user::Press(window, VK_ESCAPE);
                }
            });
        });
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Stored("ITEM_GRUPO_ICMS_IMPOSTO", "ID_ITEM_GRUPO_ICMS_IMPOSTO = 1 AND "
                                                "FORMULA_DEVOLUCAO = 'x'' || (select 1 from dual) || ''y'"),
              1);
}

// The tax-type lookup lists the output taxes of the current company's
// country; the chosen one fills the code and its name.
TEST_F(ItemLists, TheTaxTypeLookupListsTheCountrysOutputTaxes) {
    OnRule(1, 3, [this](TF_Grupo_Icms_Item& item) {
        ShowTab(item, item.TabImpostoAgregado);
        OnTaxWindow(*item.b_modifica, [this](TF_Grupo_Icms_Item_Imposto& window) {
            int rows = 0;
            user_.Play([&rows](TForm& lookup) {
                auto& grid = dynamic_cast<TDBGrid&>(*lookup.FindComponent("DBGrid1"));
                rows = grid.RowCount();
                for (int row = 0; row < grid.RowCount(); ++row)
                    if (grid.CellText(row, 0) == "ICMS ST") grid.ClickRow(row);
                user::Click(dynamic_cast<TControl&>(*lookup.FindComponent("B_OK")));
            });
            user::Focus(*window.DBEdit1);
            user::Press(window, VK_F3);
            EXPECT_EQ(rows, 6);  // 1 to 6: import ICMS is no output tax, IVA is Paraguay's
            EXPECT_EQ(window.DBEdit1->Text(), "6");
            EXPECT_EQ(window.DBText4->Caption(), "ICMS ST");
            CloseUnsaved(window);
        });
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Products: only those of the rule's group are named and accepted; what the
// user types is compared as a value, never read as SQL.
TEST_F(ItemLists, AProductMustBelongToTheRulesGroup) {
    UseCompany(2);  // a meat packer: the "Pauta" tab is shown
    struct Case {
        const char* name;
        const char* code;
        const char* description;
        const char* refusal;  // nullptr: saved
    } cases[] = {
        {"a product of the group", "1001", "Picanha bovina resfriada (kg)", nullptr},
        {"a product of another group", "2001", "", "O produto informado não pertence a este Grupo de Icms!"},
        {"no product", "", "", "Por favor informe um produto!"},
        {"a text that would be SQL", "1' OR '1'='1", "", "O produto informado não pertence a este Grupo de Icms!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string refusal;
        OnRule(1, 2, [&](TF_Grupo_Icms_Item& item) {
            EXPECT_TRUE(item.TabProdutoPauta->TabVisible());
            ShowTab(item, item.TabProdutoPauta);
            user_.Play([&](TForm& form) {
                auto& window = dynamic_cast<TF_GrupoIcmsItemProdutoPauta&>(form);
                if (*c.code) TypeOver(window, *window.edtProduto, c.code);
                EXPECT_EQ(window.txtProduto->Caption(), c.description);
                if (c.refusal)
                    user_.AnswerWith([&refusal](const DialogRequest& request) {
                        refusal = request.caption + "|" + request.text;
                        return DialogAnswer{IDOK, "", true};
                    });
                user::Click(*window.B_Grava);
                if (window.Showing()) CloseUnsaved(window);
            });
            user::Click(*item.b_AdicionaProduto);
        });
        EXPECT_EQ(refusal, c.refusal ? std::string(".:: Advertência ::.|") + c.refusal : std::string());
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Stored("ITEM_GRUPO_ICMS_PRODUTO_PAUTA", "SEQUENCIAL_ITEM_GRUPO_ICMS = 2"), 1);
    EXPECT_EQ(Stored("ITEM_GRUPO_ICMS_PRODUTO_PAUTA",
                     "ID_ITEM_GRUPO_ICMS_PROD_PAUTA = 1000 AND SEQUENCIAL_ITEM_GRUPO_ICMS = 2 AND SEQUENCIAL_PRODUTO = 1"),
              1);
    // Deleting asks first.
    OnRule(1, 2, [this](TF_Grupo_Icms_Item& item) {
        ShowTab(item, item.TabProdutoPauta);
        EXPECT_EQ(item.DBGrid2->RowCount(), 1);
        user_.Answer(mrYes);
        user::Click(*item.b_ExcluiProduto);
        EXPECT_EQ(item.DBGrid2->RowCount(), 0);
    });
    EXPECT_EQ(Stored("ITEM_GRUPO_ICMS_PRODUTO_PAUTA", "SEQUENCIAL_ITEM_GRUPO_ICMS = 2"), 0);
}

// The benefit list: change and delete are enabled only when the rule has a
// benefit; the grid's second band shows a benefit without a state by its own
// rate and reduction.
TEST_F(ItemLists, TheBenefitListAndItsButtons) {
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        EXPECT_FALSE(item.Spb_AtualizaBeneficioFiscal->Enabled());
        EXPECT_FALSE(item.Spb_ExcluirBeneficioFiscal->Enabled());
    });
    OnRule(1, 1, [](TF_Grupo_Icms_Item& item) {
        EXPECT_TRUE(item.Spb_AtualizaBeneficioFiscal->Enabled());
        ui::TcxGridDBTableView& view = *item.View_BeneficioFiscal;
        ASSERT_EQ(view.RowCount(), 3);
        // Ordered by company, then state: the benefit without a company first.
        EXPECT_EQ(view.CellText(0, 1), "ICMS Desonerado");
        EXPECT_EQ(view.CellText(0, 3), "12,000");
        EXPECT_EQ(view.CellText(0, 4), "41,667");
        EXPECT_EQ(view.CellText(0, 5), "0,00");
        EXPECT_EQ(view.CellText(1, 3), "6,000");
        EXPECT_EQ(view.CellText(1, 4), "1,000");
        EXPECT_EQ(view.CellText(1, 5), "3,50");
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Each check on posting a new benefit of rule 2, in order: what the user
// fills in, the message, its dialog kind and where the focus goes. Presumed
// credit is configured, so the retention title is checked.
TEST_F(ItemLists, EachBenefitCheckRefusesWithItsMessageAndFocus) {
    using Fill = std::function<void(TF_Grupo_Icms_Item_BeneficioFiscal&)>;
    auto set = [](std::string assignments) -> Fill {
        return [assignments](TF_Grupo_Icms_Item_BeneficioFiscal& w) {
            db::TDataSet& row = *w.MainTable;
            size_t from = 0;
            while (from < assignments.size()) {
                size_t end = assignments.find(';', from);
                if (end == std::string::npos) end = assignments.size();
                const std::string a = assignments.substr(from, end - from);
                const size_t eq = a.find('=');
                const std::string name = a.substr(0, eq), value = a.substr(eq + 1);
                size_t used = 0;
                double number = 0;
                try {
                    number = std::stod(value, &used);
                } catch (...) {
                    used = 0;
                }
                if (value == "null") row.FieldByName(name)->Clear();
                else if (used == value.size()) row.FieldByName(name)->SetAsFloat(number);
                else row.FieldByName(name)->SetAsString(value);
                from = end + 1;
            }
            // A title asked for enables the retention edits, as the box's click does.
            if (row.FieldByName("GERAR_TITULO_PAGAR_RETENCAO")->AsString() == "1") w.DBCheckBox1->SetChecked(true);
        };
    };
    const std::string cp = "CODIGO_EMPRESA=1;UF=MS;RAZAO_SOCIAL=Kelvo;DECRETO=D1;ALIQUOTA_CREDITO_PRESUMIDO=5";
    const std::string titulo = cp + ";GERAR_TITULO_PAGAR_RETENCAO=1;ALIQUOTA_RETENCAO=2;EMPRESA_LOCAL_RETENCAO=1;"
                                    "CODIGO_ESPECIE=DAE;FORNECEDOR_RETENCAO=1;CONTA=210501";
    const std::string efd = "BENEFICIO_FISCAL=RB;CODIGO_AJUSTE=A;CODIGO_AJUSTE_APURACAO=B;ID_HISTORICO_ICMS=1;OBSERVACAO=N";
    const TMsgDlgType info = mtInformation, warning = mtWarning;
    struct Case {
        const char* name;
        std::string fill;
        std::string text;
        TMsgDlgType type;
        const char* focus;
    } cases[] = {
        {"no kind", "BENEFICIO_FISCAL=null", "O campo Benefício Fiscal deve ser informado!", info, "DBLookupComboBox1"},
        // A new benefit starts as "CP" with rates 0: the company comes first.
        {"no company before any rate", "", "O campo Empresa deve ser informado!", info, "DBLookupComboBox1"},
        {"no rate", "CODIGO_EMPRESA=1", "O valor do campo Alíquota deve ser maior que 0(zero)!", info, "DBEdit3"},
        {"rate above 100", "CODIGO_EMPRESA=1;ALIQUOTA_CREDITO_PRESUMIDO=100.01",
         "O valor do campo Alíquota não por ser maior que 100%!", info, "DBEdit3"},
        {"no decree", "CODIGO_EMPRESA=1;ALIQUOTA_CREDITO_PRESUMIDO=100", "O campo Decreto deve ser informado!", info,
         "DBEdit4"},
        {"negative cost rate", cp + ";ALIQUOTA_CUSTO_ICMS=-1",
         "O valor do campo Alíquota Custo ICMS deve ser maior que 0 (zero)!", info, "DBEdit6"},
        {"cost rate above 100", cp + ";ALIQUOTA_CUSTO_ICMS=101",
         "O valor do campo Alíquota Custo ICMS não por ser maior que 100%!", info, "DBEdit6"},
        {"title without retention rate", cp + ";GERAR_TITULO_PAGAR_RETENCAO=1",
         "O valor do campo Alíquota Retenção deve ser maior que zero(0)!", info, "DBEdit17"},
        {"retention rate above 100", cp + ";GERAR_TITULO_PAGAR_RETENCAO=1;ALIQUOTA_RETENCAO=101",
         "O valor do campo Alíquota Retenção não por ser maior que 100%!", info, "DBEdit17"},
        {"title without local company", cp + ";GERAR_TITULO_PAGAR_RETENCAO=1;ALIQUOTA_RETENCAO=2",
         "O campo Empresa Local deve ser informado!", info, "DBEdit12"},
        {"unknown local company", titulo + ";EMPRESA_LOCAL_RETENCAO=99", "Empresa Local não cadastrada.", warning,
         "DBEdit12"},
        {"no species", titulo + ";CODIGO_ESPECIE=null", "O campo Espécie deve ser informado!", info, "DBEdit13"},
        {"unknown species", titulo + ";CODIGO_ESPECIE=XX", "Espécie não cadastrada.", warning, "DBEdit13"},
        {"no supplier", titulo + ";FORNECEDOR_RETENCAO=null", "O campo Fornecedor deve ser informado!", info, "DBEdit14"},
        {"unknown supplier", titulo + ";FORNECEDOR_RETENCAO=99", "Fornecedor não cadastrado.", warning, "DBEdit14"},
        {"no account", titulo + ";CONTA=null", "O campo Conta Contábil deve ser informado!", info, "DBEdit15"},
        {"inactive account", titulo + ";CONTA=210504", "Conta Desativada!!", warning, "DBEdit15"},
        {"unknown account", titulo + ";CONTA=999", "Conta Desativada!!", warning, "DBEdit15"},
        {"account hidden from finance", titulo + ";CONTA=210505", "Conta não permitida para Financeiro!!", warning,
         "DBEdit15"},
        {"unknown cost object", titulo + ";OBJETO_CUSTO_RETENCAO=999", "Objeto de Custo não cadastrado!", warning,
         "DBEdit16"},
        {"inactive cost object", titulo + ";OBJETO_CUSTO_RETENCAO=104", "Objeto de Custo não está Ativo!", warning,
         "DBEdit16"},
        {"ID under resolution 33 without a note", "BENEFICIO_FISCAL=ID;POSSUI_RESOLUCAO_SEFAZ_33=1",
         "O campo Observação da Apuração e EFD deve ser informado!", info, "DBM_Observacao"},
        {"other kind without adjustment code", efd + ";CODIGO_AJUSTE=null",
         "O campo Código Ajuste Doc. Fiscal da Apuração e EFD deve ser informado!", info, "DBEdit1"},
        {"other kind without appraisal code", efd + ";CODIGO_AJUSTE_APURACAO=null",
         "O campo Código Ajuste Apuração ICMS da Apuração e EFD deve ser informado!", info, "DBEdit5"},
        {"other kind without history", efd + ";ID_HISTORICO_ICMS=null",
         "O campo Histórico da Apuração e EFD deve ser informado!", info, "DBEdit2"},
        {"other kind without note", efd + ";OBSERVACAO=null", "O campo Observação da Apuração e EFD deve ser informado!",
         info, "DBM_Observacao"},
        {"unknown kind", "BENEFICIO_FISCAL=XX;" + efd.substr(efd.find(';') + 1), "Benefício Fiscal não cadastrado.",
         warning, "DBLookupComboBox1"},
        {"unknown history", efd + ";ID_HISTORICO_ICMS=99", "Histórico não cadastrado.", warning, "DBEdit2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text, focus;
        TMsgDlgType type = mtCustom;
        bool editing = false;
        OnRule(1, 2, [&](TF_Grupo_Icms_Item& item) {
            SaveNewBenefit(item, [&](TF_Grupo_Icms_Item_BeneficioFiscal& window) {
                set(c.fill)(window);
                user_.AnswerWith([&](const DialogRequest& request) {
                    text = request.text;
                    type = request.type;
                    return DialogAnswer{mrOk, "", true};
                });
                user::Click(*window.B_Grava);
                focus = window.ActiveControl() ? window.ActiveControl()->Name() : "";
                editing = window.MainTable->State() == db::TDataSetState::Insert;
            }, false);
        });
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        errors_.clear();
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(focus, c.focus);
        EXPECT_TRUE(editing);
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Stored("GRUPO_ICMS_BENEFICIO_FISCAL", "SEQUENCIAL_ITEM_GRUPO_ICMS = 2"), 0);
}

// Benefits that pass the checks, with what the checks set on the way.
TEST_F(ItemLists, BenefitsThatSave) {
    struct Case {
        const char* name;
        std::function<void(db::TDataSet&)> fill;
        std::string where;
    } cases[] = {
        {"CP with an empty cost rate", [](db::TDataSet& row) {
             row.FieldByName("CODIGO_EMPRESA")->SetAsInteger(1);
             row.FieldByName("UF")->SetAsString("MS");
             row.FieldByName("DECRETO")->SetAsString("Decreto 1");
             row.FieldByName("ALIQUOTA_CREDITO_PRESUMIDO")->SetAsFloat(100);
             row.FieldByName("ALIQUOTA_CUSTO_ICMS")->Clear();
         },
         "BENEFICIO_FISCAL = 'CP' AND ALIQUOTA_CUSTO_ICMS = 0 AND ID_GRUPO_ICMS_BENEFICIO_FISCAL = 1000"},
        {"ID without resolution 33 needs nothing", [](db::TDataSet& row) {
             row.FieldByName("BENEFICIO_FISCAL")->SetAsString("ID");
         },
         "BENEFICIO_FISCAL = 'ID'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnRule(1, 2, [&](TF_Grupo_Icms_Item& item) {
            SaveNewBenefit(item, [&](TF_Grupo_Icms_Item_BeneficioFiscal& window) { c.fill(*window.MainTable); });
            EXPECT_TRUE(item.Spb_AtualizaBeneficioFiscal->Enabled());
        });
        EXPECT_EQ(Stored("GRUPO_ICMS_BENEFICIO_FISCAL", "SEQUENCIAL_ITEM_GRUPO_ICMS = 2 AND " + c.where), 1);
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A "CP" benefit is unique per rule, company and state: the same company and
// state is refused with the joined warning, another state is accepted, and
// two benefits without a state are no duplicates. Another kind is unique per
// rule.
TEST_F(ItemLists, DuplicateBenefits) {
    Engine("UPDATE KELVO.CONFIG_KELVO SET UTILIZA_CREDITO_PRESUMIDO = 0");
    Engine("INSERT INTO KELVO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL (ID_GRUPO_ICMS_BENEFICIO_FISCAL, SEQUENCIAL_ITEM_GRUPO_ICMS,"
           " CODIGO_EMPRESA, BENEFICIO_FISCAL, UF, ALIQUOTA_CREDITO_PRESUMIDO, ALIQUOTA_RETENCAO, DECRETO) VALUES"
           " (900, 2, 1, 'CP', 'MS', 5, 0, 'D'), (901, 2, 3, 'CP', NULL, 5, 0, 'D'),"
           " (902, 2, NULL, 'RB', NULL, 0, 0, NULL)");
    const std::string warning =
        "Atenção! Para o Grupo Icms \"Venda de mercadoria adquirida de terceiros (fora do estado)\", já existe "
        "Benefício Fiscal do \"Crédito Presumido\" cadastado para Empresa \"Kelvo Distribuidora de Alimentos Ltda\" "
        "e UF \"MS\".";
    struct Case {
        const char* name;
        std::string kind;
        int company;
        const char* uf;  // nullptr: none
        std::string refusal;
    } cases[] = {
        {"same company and state", "CP", 1, "MS", warning},
        {"same company, another state", "CP", 1, "MT", ""},
        {"two without a state", "CP", 3, nullptr, ""},
        {"a second RB", "RB", 0, nullptr,
         "Atenção! Para o Grupo Icms \"Venda de mercadoria adquirida de terceiros (fora do estado)\", já existe "
         "Benefício Fiscal do \"Redução de Base de Cálculo\" cadastado."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string refusal, focus;
        OnRule(1, 2, [&](TF_Grupo_Icms_Item& item) {
            SaveNewBenefit(item, [&](TF_Grupo_Icms_Item_BeneficioFiscal& window) {
                db::TDataSet& row = *window.MainTable;
                window.DBLookupComboBox1->PickFromList(rtl::Variant(c.kind));
                row.FieldByName("DECRETO")->SetAsString("D");
                row.FieldByName("ALIQUOTA_CREDITO_PRESUMIDO")->SetAsFloat(5);
                for (const char* f : {"CODIGO_AJUSTE", "CODIGO_AJUSTE_APURACAO", "OBSERVACAO"})
                    row.FieldByName(f)->SetAsString("X");
                row.FieldByName("ID_HISTORICO_ICMS")->SetAsInteger(1);
                if (c.company) row.FieldByName("CODIGO_EMPRESA")->SetAsInteger(c.company);
                row.FieldByName("RAZAO_SOCIAL")->SetAsString(c.company == 1 ? "Kelvo Distribuidora de Alimentos Ltda" : "");
                if (c.uf) row.FieldByName("UF")->SetAsString(c.uf);
                if (!c.refusal.empty())
                    user_.AnswerWith([&](const DialogRequest& request) {
                        refusal = request.text;
                        return DialogAnswer{mrOk, "", true};
                    });
                user::Click(*window.B_Grava);
                focus = window.ActiveControl() ? window.ActiveControl()->Name() : "";
            }, false);
        });
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        errors_.clear();
        EXPECT_EQ(refusal, c.refusal);
        if (!c.refusal.empty()) {
            EXPECT_EQ(focus, "DBEdit2");
        }
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Stored("GRUPO_ICMS_BENEFICIO_FISCAL", "SEQUENCIAL_ITEM_GRUPO_ICMS = 2"), 5);
}

// The panels follow the kind: "ID" shows only the kind, the SEFAZ resolution
// and the EFD panels in a window 400 high; any other kind the full 638.
TEST_F(ItemLists, ThePanelsFollowTheKind) {
    OnRule(1, 2, [this](TF_Grupo_Icms_Item& item) {
        ShowTab(item, item.TabS_BeneficioFiscal);
        OnBenefitWindow(*item.Spb_AdicionarBeneficioFiscal, [](TF_Grupo_Icms_Item_BeneficioFiscal& window) {
            struct Case {
                const char* kind;
                int height;
                bool full;
            } cases[] = {{"CP", 638, true}, {"ID", 400, false}, {"RB", 638, true}};
            for (const Case& c : cases) {
                SCOPED_TRACE(c.kind);
                window.DBLookupComboBox1->PickFromList(rtl::Variant(c.kind));
                EXPECT_EQ(window.Height(), c.height);
                EXPECT_EQ(window.Pnl_PossuiResolucao->Visible(), !c.full);
                EXPECT_EQ(window.Pnl_PossuiResolucao->Height(), c.full ? 0 : 95);
                for (ui::TPanel* panel :
                     {window.Pnl_Empresa, window.Pnl_Aliquota, window.Pnl_Descreto, window.Pnl_GeraTitulo})
                    EXPECT_EQ(panel->Visible(), c.full) << panel->Name();
                EXPECT_TRUE(window.Pnl_ApuracaoEFD->Visible());
                EXPECT_EQ(window.MainTable->FieldByName("DESCRICAO_BENEFICIO_FISCAL")->AsString(),
                          window.DBLookupComboBox1->Text());
            }
            // The EFD note's memo scrolls down through a long note.
            EXPECT_EQ(window.DBM_Observacao->ScrollBars(), ui::TScrollStyle::Vertical);
            CloseUnsaved(window);
        });
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// An existing benefit opens with its kind and company locked; the resolution
// box copies the rule's rate and reduction, and the retention box clears the
// retention when unticked.
TEST_F(ItemLists, TheBenefitBoxesFillAndClear) {
    OnRule(1, 1, [this](TF_Grupo_Icms_Item& item) {
        ShowTab(item, item.TabS_BeneficioFiscal);
        item.View_BeneficioFiscal->ClickRow(1);  // CP of company 1 in MS, with a title
        OnBenefitWindow(*item.Spb_AtualizaBeneficioFiscal, [](TF_Grupo_Icms_Item_BeneficioFiscal& window) {
            EXPECT_FALSE(window.DBLookupComboBox1->Enabled());
            EXPECT_FALSE(window.Edit_CodigoEmpresa->Enabled());
            EXPECT_TRUE(window.DBEdit12->Enabled());
            db::TDataSet& row = *window.MainTable;
            user::Click(*window.DBCheckBox1);
            EXPECT_EQ(row.FieldByName("ALIQUOTA_RETENCAO")->AsFloat(), 0);
            for (const char* f : {"EMPRESA_LOCAL_RETENCAO", "ESPECIE_RETENCAO", "CODIGO_ESPECIE", "CONTA", "NOME_OBJ_CUSTO"})
                EXPECT_TRUE(row.FieldByName(f)->IsNull()) << f;
            for (TDBEdit* edit : {window.DBEdit12, window.DBEdit13, window.DBEdit14, window.DBEdit15, window.DBEdit16,
                                  window.DBEdit17})
                EXPECT_FALSE(edit->Enabled()) << edit->Name();
            CloseUnsaved(window);
        });
        item.View_BeneficioFiscal->ClickRow(0);  // the ID benefit
        OnBenefitWindow(*item.Spb_AtualizaBeneficioFiscal, [](TF_Grupo_Icms_Item_BeneficioFiscal& window) {
            db::TDataSet& row = *window.MainTable;
            user::Click(*window.CkB_PossuiResolucao);  // unticked: the reduction goes, the rate stays
            EXPECT_EQ(row.FieldByName("REDUCAO_BENEFICIO_FISCAL")->AsFloat(), 0);
            EXPECT_EQ(row.FieldByName("ALIQUOTA_BENEFICIO_FISCAL")->AsFloat(), 12);
            row.FieldByName("ALIQUOTA_BENEFICIO_FISCAL")->Clear();
            user::Click(*window.CkB_PossuiResolucao);
            EXPECT_EQ(row.FieldByName("ALIQUOTA_BENEFICIO_FISCAL")->AsFloat(), 12);
            EXPECT_EQ(row.FieldByName("REDUCAO_BENEFICIO_FISCAL")->AsFloat(), 41.667);
            CloseUnsaved(window);
        });
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Opening a benefit shows its row and changes nothing in it: an "ID"
// benefit with the SEFAZ resolution ticked keeps its own reduction and its
// empty rate (the rule's 41.667 and 12 go in only when the user ticks the
// box), and Esc closes the window without asking whether to save.
TEST_F(ItemLists, OpeningABenefitLeavesItsRowAsStored) {
    Engine("UPDATE KELVO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL SET ALIQUOTA_BENEFICIO_FISCAL = NULL,"
           " REDUCAO_BENEFICIO_FISCAL = 10 WHERE ID_GRUPO_ICMS_BENEFICIO_FISCAL = 3");
    OnRule(1, 1, [this](TF_Grupo_Icms_Item& item) {
        ShowTab(item, item.TabS_BeneficioFiscal);
        item.View_BeneficioFiscal->ClickRow(0);  // the ID benefit
        const std::size_t asked = Dialogs().size();
        OnBenefitWindow(*item.Spb_AtualizaBeneficioFiscal, [&](TF_Grupo_Icms_Item_BeneficioFiscal& window) {
            db::TDataSet& row = *window.MainTable;
            ASSERT_EQ(row.FieldByName("ID_GRUPO_ICMS_BENEFICIO_FISCAL")->AsInteger(), 3);
            EXPECT_TRUE(window.CkB_PossuiResolucao->Checked());
            EXPECT_FALSE(window.DBCheckBox1->Checked());
            EXPECT_TRUE(row.FieldByName("ALIQUOTA_BENEFICIO_FISCAL")->IsNull());
            EXPECT_EQ(row.FieldByName("REDUCAO_BENEFICIO_FISCAL")->AsFloat(), 10);
            EXPECT_FALSE(row.Modified());
            user::Press(window, VK_ESCAPE);
            EXPECT_FALSE(window.Showing());
        });
        EXPECT_EQ(Dialogs().size(), asked);
        EXPECT_FALSE(item.Qr_BeneficioFiscal->UpdatesPending());
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Stored("GRUPO_ICMS_BENEFICIO_FISCAL", "ID_GRUPO_ICMS_BENEFICIO_FISCAL = 3 AND"
                                                    " ALIQUOTA_BENEFICIO_FISCAL IS NULL AND REDUCAO_BENEFICIO_FISCAL = 10"),
              1);
}

// Leaving the retention rate at 3 on a rule of 12% without reduction gives a
// presumed credit of 9; a code that has no row is refused in its field.
TEST_F(ItemLists, TheRetentionRateGivesThePresumedCredit) {
    OnRule(1, 2, [this](TF_Grupo_Icms_Item& item) {
        ShowTab(item, item.TabS_BeneficioFiscal);
        OnBenefitWindow(*item.Spb_AdicionarBeneficioFiscal, [this](TF_Grupo_Icms_Item_BeneficioFiscal& window) {
            db::TDataSet& row = *window.MainTable;
            user::Click(*window.DBCheckBox1);
            EXPECT_TRUE(window.DBEdit17->Enabled());
            TypeOver(window, *window.DBEdit17, "3");
            EXPECT_EQ(row.FieldByName("ALIQUOTA_CREDITO_PRESUMIDO")->AsFloat(), 9);
            user_.Answer(mrOk);
            TypeOver(window, *window.DBEdit14, "99");
            EXPECT_EQ(window.ActiveControl(), window.DBEdit14);
            EXPECT_EQ(Dialogs().back(), "Fornecedor não cadastrado.");
            TypeOver(window, *window.DBEdit14, "1");
            EXPECT_EQ(row.FieldByName("NOME_FORNECEDOR")->AsString(),
                      "Secretaria de Estado de Fazenda de Mato Grosso do Sul");
            // The company gives its name, state and the kind's formula.
            TypeOver(window, *window.Edit_CodigoEmpresa, "1");
            EXPECT_EQ(row.FieldByName("UF")->AsString(), "MS");
            EXPECT_EQ(row.FieldByName("FORMULA")->AsString(),
                      "(BASE_ICMS * ALIQUOTA_CREDITO_PRESUMIDO / 100) - VALOR_RETENCAO");
            CloseUnsaved(window);
        });
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The text window lists the notes of the other benefits of the same kind,
// each once; the chosen one replaces the note as a whole.
TEST_F(ItemLists, TheTextWindowsChoiceReplacesTheNote) {
    Engine("UPDATE KELVO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL SET OBSERVACAO = 'Nota comum' WHERE ID_GRUPO_ICMS_BENEFICIO_FISCAL = 4");
    OnRule(1, 1, [this](TF_Grupo_Icms_Item& item) {
        ShowTab(item, item.TabS_BeneficioFiscal);
        item.View_BeneficioFiscal->ClickRow(1);  // CP 1, MS
        OnBenefitWindow(*item.Spb_AtualizaBeneficioFiscal, [this](TF_Grupo_Icms_Item_BeneficioFiscal& window) {
            TypeOver(window, *window.DBM_Observacao, "rascunho");
            std::vector<std::string> notes;
            user_.Play([&notes](TForm& form) {
                auto& texts = dynamic_cast<icms::TF_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais&>(form);
                ui::TcxGridDBTableView& view = *texts.View_Formula;
                for (int row = 0; row < view.RowCount(); ++row) notes.push_back(view.CellText(row, 0));
                EXPECT_EQ(view.ShowPopupMemo(0, 0), "Crédito presumido de [ALIQUOTA]% conforme [DECRETO].");
                EXPECT_EQ(view.Columns(0)->PopupMemoWidth, 660);
                user::Click(*texts.B_Grava);
            });
            user::Click(*window.B_SubstituirVariavelDados);
            // Benefit 2 (the same note) and 4 of the other rule; this one is left out.
            EXPECT_EQ(notes, (std::vector<std::string>{"Crédito presumido de [ALIQUOTA]% conforme [DECRETO].", "Nota comum"}));
            EXPECT_EQ(window.DBM_Observacao->Text(), "Crédito presumido de [ALIQUOTA]% conforme [DECRETO].");
            user::Click(*window.B_Grava);
        });
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Stored("GRUPO_ICMS_BENEFICIO_FISCAL",
                     "ID_GRUPO_ICMS_BENEFICIO_FISCAL = 1 AND OBSERVACAO = 'Crédito presumido de [ALIQUOTA]% conforme "
                     "[DECRETO].'"),
              1);
}

// A note variable goes in at the caret, over the selection.
TEST_F(ItemLists, ANoteVariableGoesInAtTheCaret) {
    OnRule(1, 1, [this](TF_Grupo_Icms_Item& item) {
        ShowTab(item, item.TabS_BeneficioFiscal);
        item.View_BeneficioFiscal->ClickRow(1);
        OnBenefitWindow(*item.Spb_AtualizaBeneficioFiscal, [this](TF_Grupo_Icms_Item_BeneficioFiscal& window) {
            TypeOver(window, *window.DBM_Observacao, "Valor: X.");
            user::Focus(*window.DBM_Observacao);
            window.DBM_Observacao->SetSelStart(7);
            window.DBM_Observacao->SetSelLength(1);
            int rows = 0;
            user_.Play([&rows](TForm& lookup) {
                auto& grid = dynamic_cast<TDBGrid&>(*lookup.FindComponent("DBGrid1"));
                rows = grid.RowCount();
                for (int row = 0; row < grid.RowCount(); ++row)
                    if (grid.CellText(row, 0) == "[VALOR_CREDITO]") grid.ClickRow(row);
                user::Click(dynamic_cast<TControl&>(*lookup.FindComponent("B_OK")));
            });
            user::Press(window, VK_F3);
            EXPECT_EQ(rows, 3);  // the "CP" variables
            EXPECT_EQ(window.MainTable->FieldByName("OBSERVACAO")->AsString(), "Valor: [VALOR_CREDITO].");
            CloseUnsaved(window);
        });
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Deleting a benefit asks first and re-reads the list.
TEST_F(ItemLists, DeletesABenefit) {
    OnRule(3, 8, [this](TF_Grupo_Icms_Item& item) {
        ShowTab(item, item.TabS_BeneficioFiscal);
        ASSERT_EQ(item.View_BeneficioFiscal->RowCount(), 3);
        item.View_BeneficioFiscal->ClickRow(0);
        user_.Answer(mrYes);
        user::Click(*item.Spb_ExcluirBeneficioFiscal);
        EXPECT_EQ(item.View_BeneficioFiscal->RowCount(), 2);
        EXPECT_EQ(icms::F_Grupo_Icms_Item_BeneficioFiscal, nullptr);
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Stored("GRUPO_ICMS_BENEFICIO_FISCAL", "SEQUENCIAL_ITEM_GRUPO_ICMS = 8"), 2);
}

}  // namespace

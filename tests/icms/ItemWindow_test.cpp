// The rule item window opened from the group detail window as a user opens
// it: a new and an existing rule, a company outside Brazil, settings and tax
// situations that are missing, the tax situation switching the rate
// controls, saving a new rule, and a showing without a modal run.
#include <algorithm>
#include <vector>

#include "forms/C_PesquisaGlobal.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "platform/rtl/Utf8.h"
#include "platform/ui/FormPainter.h"
#include "platform/ui/StdCtrls.h"
#include "tests/icms/ItemFixture.h"

namespace {

using icms::TF_Grupo_Icms_Item;
using namespace ui;

class ItemWindow : public icmstest::ItemFixture {
protected:
    static void OpenTab(TF_Grupo_Icms_Item& item, TTabSheet* tab) { item.PageControl1->ClickTab(tab->PageIndex()); }

    // Plays the shared lookup window: picks the row whose column holds the
    // value and presses OK, or cancels when value is empty.
    void PickInLookup(const std::string& column, const std::string& value) {
        user_.Play([column, value](TForm& form) {
            auto& lookup = dynamic_cast<forms::TF_PesquisaGlobal&>(form);
            if (value.empty()) {
                user::Click(*lookup.B_Cancela);
                return;
            }
            ASSERT_TRUE(lookup.Query->Locate(column, rtl::Variant(value)));
            user::Click(*lookup.B_OK);
        });
    }
};

TEST_F(ItemWindow, OpensAnExistingRuleWithItsTabs) {
    // Rule 1 sells within the state ("DE") with an outgoing DE nature; rule 2
    // goes to another state with an interstate nature.
    struct Case {
        int regra;
        bool difal;
        bool dief;
    } cases[] = {{1, false, true}, {2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("rule " + std::to_string(c.regra));
        OnRule(1, c.regra, [&](TF_Grupo_Icms_Item& item) {
            EXPECT_EQ(item.Caption(), "Item Grupo Icms ");
            EXPECT_EQ(item.PageControl1->ActivePage(), item.TabGeral);
            EXPECT_EQ(item.PageControl1Style, icms::TTabStyle::tsTabs);
            EXPECT_TRUE(item.TabGeral->TabVisible());
            EXPECT_TRUE(item.TabImpostoAgregado->TabVisible());
            EXPECT_FALSE(item.TabProdutoPauta->TabVisible());  // not a meat packer
            EXPECT_TRUE(item.TBS_Fundersul->TabVisible());
            EXPECT_FALSE(item.TabSheet2->TabVisible());  // no anticipated substitution
            EXPECT_FALSE(item.TabSheet1->TabVisible());
            EXPECT_EQ(item.tbsDIFAL->TabVisible(), c.difal);
            EXPECT_EQ(item.tabDief->TabVisible(), c.dief);
            // An existing rule keeps its commission and stock switches.
            EXPECT_FALSE(item.AdrockDBCheckBox1->Enabled());
            EXPECT_FALSE(item.AdrockDBCheckBox4->Enabled());
            EXPECT_EQ(item.Label7->Caption(), "Situação Tributária");
            EXPECT_TRUE(item.PnlDesconto->Visible());
            EXPECT_FALSE(item.DBEditInciso->Visible());
            EXPECT_EQ(item.Height(), 666);
            if (c.dief) {
                EXPECT_EQ(item.dblkcbbOPERACAO_ST_DIEF->Text(), "1 - Saída com ICMS ST destacado na nota fiscal");
            }
        });
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        EXPECT_TRUE(Dialogs().empty());
    }
}

TEST_F(ItemWindow, ShowsOnlyTheAddedTaxesAsButtonsForACompanyAbroad) {
    Engine("UPDATE KELVO_FIS.EMPRESA SET ID_PAIS = 2 WHERE CODIGO_EMPRESA = 1");
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        EXPECT_EQ(item.PageControl1Style, icms::TTabStyle::tsButtons);
        EXPECT_FALSE(item.TabGeral->TabVisible());
        EXPECT_FALSE(item.TabImpostoAgregado->TabVisible());
        EXPECT_EQ(item.PageControl1->ActivePage(), item.TabGeral);  // made active again at the end
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(ItemWindow, ParaguayanSettingsHideThePagesAndShowTheInciso) {
    Engine("UPDATE KELVO.CONFIG_KELVO SET CODIGO_PAIS_EMPRESA = 5860");
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        EXPECT_EQ(item.Label7->Caption(), "Rubro");
        EXPECT_FALSE(item.PnlDesconto->Visible());
        EXPECT_FALSE(item.PageControl1->Visible());
        EXPECT_TRUE(item.DBEditInciso->Visible());
        EXPECT_TRUE(item.DBEditInciso->Enabled());
        EXPECT_EQ(item.Height(), 666 - item.PageControl1->Height());
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A new rule opens without a message; typed in and saved, it is stored with
// the destination upper-cased and shows in the group's rules.
TEST_F(ItemWindow, TypesANewRuleAndSavesIt) {
    OnRule(1, 0, [](TF_Grupo_Icms_Item& item) {
        EXPECT_EQ(item.MainTable->State(), db::TDataSetState::Insert);
        EXPECT_FALSE(item.tabDief->TabVisible());
        EXPECT_FALSE(item.GroupBox1->Enabled());
        EXPECT_TRUE(item.DBEdit5->Enabled());
        EXPECT_TRUE(item.DBEdit6->Enabled());
        EXPECT_TRUE(item.AdrockDBCheckBox1->Enabled());
        TypeInto(item, *item.DBEdit4, "go");
        TypeInto(item, *item.DBEdit2, "5,102");
        TypeInto(item, *item.DBEdit1, "1");
        TypeInto(item, *item.DBEdit3, "000");
        TypeInto(item, *item.DBEdit5, "12");
        Leave(item);
        EXPECT_EQ(Field(item, "DESCRICAO_DESTINO").AsString(), "Goiás");
        EXPECT_EQ(Field(item, "NOME").AsString(), "Venda de mercadoria adquirida de terceiros");
        EXPECT_EQ(Field(item, "DESCRICAO_CATEGORIA").AsString(), "Venda");
        EXPECT_TRUE(item.tabDief->TabVisible());
        user::Click(*item.B_Grava);
        EXPECT_FALSE(item.Showing());
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(Count("SEQUENCIAL_GRUPO_ICMS = 1 AND DESTINO = 'GO' AND CODIGO_SITUACAO_TRIBUTARIA = '000' AND ALIQUOTA = 12"), 1);
    EXPECT_EQ(rulesShown_, 6);
}

// A Null "utiliza_fundersul", a CST that the tax-situation table lost and a
// CST without its substitution flag stop the set-up (or the CST's exit) with
// the variant conversion error, which reaches the error window; the group
// detail window's own Null settings stop it the same way.
TEST_F(ItemWindow, StopsWithTheConversionErrorOnANullSettingOrAVanishedCst) {
    const std::string conversion = "Could not convert variant of type (Null) into type (Int64)";
    struct Case {
        const char* name;
        const char* change;
        const char* restore;
    } cases[] = {
        {"null utiliza_fundersul", "UPDATE KELVO.CONFIG_KELVO SET UTILIZA_FUNDERSUL = NULL",
         "UPDATE KELVO.CONFIG_KELVO SET UTILIZA_FUNDERSUL = 1"},
        {"vanished CST", "UPDATE KELVO_FIS.SITUACAO_TRIBUTARIA SET CODIGO_SITUACAO_TRIBUTARIA = 'X20' WHERE CODIGO_SITUACAO_TRIBUTARIA = '020'",
         "UPDATE KELVO_FIS.SITUACAO_TRIBUTARIA SET CODIGO_SITUACAO_TRIBUTARIA = '020' WHERE CODIGO_SITUACAO_TRIBUTARIA = 'X20'"},
        {"CST without substitution flag", "UPDATE KELVO_FIS.SITUACAO_TRIBUTARIA SET SUBSTITUICAO_TRIBUTARIA = NULL WHERE CODIGO_SITUACAO_TRIBUTARIA = '020'",
         "UPDATE KELVO_FIS.SITUACAO_TRIBUTARIA SET SUBSTITUICAO_TRIBUTARIA = 0 WHERE CODIGO_SITUACAO_TRIBUTARIA = '020'"},
    };
    icms::TF_Grupo_Icms& list = OpenList();
    ASSERT_TRUE(list.Q_Grupo_Icms->Locate("SEQUENCIAL_GRUPO_ICMS", rtl::Variant(1)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine(c.change);
        errors_.clear();
        user_.Play([](ui::TForm& form) {
            auto& detail = dynamic_cast<icms::TF_Grupo_Icms_Detalhe&>(form);
            ASSERT_TRUE(detail.Q_Item_Grupo_Icms->Locate("SEQUENCIAL_ITEM_GRUPO_ICMS", rtl::Variant(1)));
            ui::user::Click(*detail.b_modifica);
            EXPECT_EQ(icms::F_Grupo_Icms_Item, nullptr);
            ui::user::Click(*detail.B_Sair);
        });
        ui::user::Click(*list.B_Altera);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_.front(), conversion);
        Engine(c.restore);
    }
    // The CST's exit on a CST without the flag.
    Engine("UPDATE KELVO_FIS.SITUACAO_TRIBUTARIA SET SUBSTITUICAO_TRIBUTARIA = NULL WHERE CODIGO_SITUACAO_TRIBUTARIA = '090'");
    errors_.clear();
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        TypeInto(item, *item.DBEdit3, "090");
        Leave(item);
    });
    ASSERT_FALSE(errors_.empty());
    EXPECT_EQ(errors_.front(), conversion);
    // The detail window's own setting.
    Engine("UPDATE KELVO.CONFIG_KELVO SET PLANO_CONTAS_UNIFICADO = NULL");
    errors_.clear();
    ui::user::Click(*list.B_Altera);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_.front(), conversion);
}

namespace {

// How wide a caption is drawn: about 6 pixels a character at the windows'
// 8-point sans-serif font (the pictures' Liberation Sans draws about 5.5).
int CaptionWidth(const std::string& text) { return 6 * rtl::utf8::Length(text); }

// The visible sibling controls under parent whose extents overlap, where a
// label extends as far as its caption runs and a radio item may not be
// wider than its column; each as "first / second".
void Overlaps(ui::TWinControl& parent, std::vector<std::string>& found) {
    struct Box {
        std::string name;
        int left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        ui::TControl& c = *parent.Controls(i);
        if (!c.Visible()) continue;
        int width = c.Width();
        if (auto* label = dynamic_cast<ui::TLabel*>(&c)) width = std::max(width, CaptionWidth(label->Caption()));
        if (auto* radio = dynamic_cast<ui::TRadioGroup*>(&c)) {
            const int column = radio->Width() / std::max(1, radio->Columns());
            for (int item = 0; item < radio->Items().Count(); ++item)
                if (20 + CaptionWidth(radio->Items()[item]) > column)
                    found.push_back(radio->Name() + " cuts \"" + radio->Items()[item] + "\"");
        }
        boxes.push_back({c.Name(), c.Left(), c.Top(), c.Left() + width, c.Top() + c.Height()});
        if (auto* inner = dynamic_cast<ui::TWinControl*>(&c)) Overlaps(*inner, found);
    }
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b)
            if (boxes[a].left < boxes[b].right && boxes[b].left < boxes[a].right && boxes[a].top < boxes[b].bottom &&
                boxes[b].top < boxes[a].bottom)
                found.push_back(boxes[a].name + " / " + boxes[b].name);
}

}  // namespace

// The general tab as a fuel rule shows it (the ad rem captions, the reason
// radio, the destination percentage) and as rule 2 shows it: nothing
// overlaps, no caption is cut.
TEST_F(ItemWindow, TheGeneralTabsControlsDoNotOverlap) {
    for (int regra : {8, 9, 2}) {
        SCOPED_TRACE(regra);
        OnRule(regra == 2 ? 1 : 3, regra, [](TF_Grupo_Icms_Item& item) {
            std::vector<std::string> found;
            Overlaps(*item.TabGeral, found);
            EXPECT_EQ(found, std::vector<std::string>{});
        });
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The CST typed over rule 2 (12%) decides which rates may be entered. The
// expected states follow the demo tax situations: 040 and 041 are exempt
// (taxation type 2), 051 and 053 deferred, 060 substitution charged before,
// 010 with substitution, 015, 053 and 061 monophasic fuels.
TEST_F(ItemWindow, TheCstSwitchesRatesReductionsAndDeferral) {
    struct Case {
        const char* cst;
        bool rateEnabled;
        bool reductionEnabled;
        bool substitution;
        bool retainedBefore;
        bool deferral;
        bool exemptDiscount;
        const char* rateLabel;
        double rate;
    } cases[] = {
        {"000", true, true, false, false, false, false, "Alíquota", 12},
        {"020", true, true, false, false, false, false, "Alíquota", 12},
        {"040", true, true, false, false, false, true, "Alíquota", 0},
        {"041", true, true, false, false, false, true, "Alíquota", 0},
        {"051", true, true, false, false, true, false, "Alíquota", 12},
        {"060", true, true, true, true, false, false, "Alíquota", 12},
        {"010", true, true, true, false, false, false, "Alíquota", 12},
        {"015", false, true, false, false, false, false, "Valor ad rem ICMS", 12},
        {"053", false, false, false, false, true, false, "Valor ad rem ICMS", 12},
        {"061", false, false, false, false, false, false, "Valor ad rem ICMS", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cst);
        OnRule(1, 2, [&](TF_Grupo_Icms_Item& item) {
            TypeInto(item, *item.DBEdit3, c.cst);
            Leave(item);
            EXPECT_EQ(item.DBEdit5->Enabled(), c.rateEnabled);
            EXPECT_EQ(item.DBEdit6->Enabled(), c.reductionEnabled);
            EXPECT_EQ(item.GroupBox1->Enabled(), c.substitution);
            EXPECT_EQ(item.cxCalculaICMSRetido->Enabled(), c.retainedBefore);
            EXPECT_EQ(item.dbIcmsDiferidoGeral->Enabled(), c.deferral);
            EXPECT_EQ(item.dbcheckDescontaIcmsIsento->Enabled(), c.exemptDiscount);
            EXPECT_EQ(item.Label5->Caption(), c.rateLabel);
            EXPECT_DOUBLE_EQ(Field(item, "ALIQUOTA").AsFloat(), c.rate);
            const bool monophasic = std::string(c.rateLabel) != "Alíquota";
            EXPECT_EQ(item.Edt_AliquotaDestino->Visible(), monophasic);
            if (monophasic) {
                EXPECT_EQ(item.Edt_AliquotaDestino->Enabled(), std::string(c.cst) == "015");
                EXPECT_EQ(item.Edt_AliquotaIcmsRetido->Enabled(), std::string(c.cst) == "061");
            }
            EXPECT_EQ(item.SpB_TributacaoMonofasica->Visible(), monophasic && std::string(c.cst) != "061");
            if (std::string(c.cst) == "015") {
                EXPECT_DOUBLE_EQ(Field(item, "ALIQUOTA_DESTINO").AsFloat(), 0.3333);
            }
        });
        EXPECT_TRUE(errors_.empty()) << errors_.front();
    }
}

TEST_F(ItemWindow, RefusesACstThatTheTableDoesNotHold) {
    OnRule(1, 2, [this](TF_Grupo_Icms_Item& item) {
        user_.Answer(mrOk);
        TypeInto(item, *item.DBEdit3, "999");
        Leave(item);
        EXPECT_EQ(item.ActiveControl(), item.DBEdit3);
    });
    ASSERT_EQ(user_.Log().size(), 3u);
    EXPECT_EQ(user_.Log()[2].request.text, "Situação Tributária do ICMS informada não encontrada!");
    EXPECT_EQ(user_.Log()[2].request.type, mtError);
}

TEST_F(ItemWindow, EmptyingTheCstFreesTheRatesAndDropsTheExemptDiscount) {
    OnRule(1, 5, [](TF_Grupo_Icms_Item& item) {  // rule 5: exempt CST 040
        EXPECT_TRUE(item.dbcheckDescontaIcmsIsento->Enabled());
        TypeInto(item, *item.DBEdit3, "");
        Leave(item);
        EXPECT_TRUE(item.DBEdit5->Enabled());
        EXPECT_TRUE(item.DBEdit6->Enabled());
        EXPECT_FALSE(item.dbcheckDescontaIcmsIsento->Enabled());
        EXPECT_FALSE(item.dbcheckDescontaIcmsIsento->Checked());
        EXPECT_FALSE(item.dbIcmsDiferidoGeral->Enabled());
        EXPECT_EQ(Field(item, "DESCRICAO_SITUACAO_TRIBUTARIA").AsString(), "");
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// F3 in the destination and the tax-situation button open the shared
// lookup; the chosen code runs the field's exit; a cancelled lookup changes
// nothing.
TEST_F(ItemWindow, HeaderLookupsFillTheCodeAndRunItsExit) {
    OnRule(1, 2, [this](TF_Grupo_Icms_Item& item) {
        user::Focus(*item.DBEdit4);
        PickInLookup("Região UF", "DE");
        user::Press(item, VK_F3);
        EXPECT_EQ(Field(item, "DESTINO").AsString(), "DE");
        EXPECT_EQ(Field(item, "DESCRICAO_DESTINO").AsString(), "Dentro do Estado");
        EXPECT_FALSE(item.tbsDIFAL->TabVisible());
        PickInLookup("", "");
        user::Press(item, VK_F3);
        EXPECT_EQ(Field(item, "DESTINO").AsString(), "DE");
        PickInLookup("Situação Tributária", "060");
        user::Click(*item.b_tributaria);
        EXPECT_EQ(Field(item, "CODIGO_SITUACAO_TRIBUTARIA").AsString(), "060");
        EXPECT_TRUE(item.GroupBox1->Enabled());
        EXPECT_TRUE(item.cxCalculaICMSRetido->Enabled());
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(user_.Done());
}

// Every lookup of the window runs its statement on the server and lists
// rows; cancelling it leaves the rule as it was. (The retention buttons sit
// on a tab the user never sees and are clicked the way code clicks them.)
TEST_F(ItemWindow, EveryLookupListsRows) {
    OnRule(1, 3, [this](TF_Grupo_Icms_Item& item) {
        OpenTab(item, item.tabSimplesNacional);
        OpenTab(item, item.TabGeral);
        Field(item, "CODIGO_SITUACAO_TRIBUTARIA").SetAsString("015");
        item.AjustaRotulosAliquota("015");
        ui::TControl* buttons[] = {item.B_Pesquisa, item.b_destino, item.b_categoria, item.b_tributaria,
                                   item.SpB_TributacaoMonofasica, item.btnCSTSimplesNacional, item.btn_CST_CONSUMIDOR_FINAL,
                                   item.B_EmpresaLocal, item.B_Especie, item.B_Fornecedor, item.B_ContaContabil,
                                   item.B_Objeto_Custo, item.B_EmpresaLocalFundersul, item.B_EspecieFundersul,
                                   item.B_FornecedorFundersul, item.B_ContaContabilFundersul, item.B_ObjetoCustoFundersul};
        for (ui::TControl* button : buttons) {
            SCOPED_TRACE(button->Name());
            int rows = -1;
            user_.Play([&rows](TForm& lookup) {
                rows = dynamic_cast<TDBGrid&>(*lookup.FindComponent("DBGrid1")).RowCount();
                user::Click(dynamic_cast<TControl&>(*lookup.FindComponent("B_Cancela")));
            });
            EXPECT_NO_THROW(button->Click());
            EXPECT_GT(rows, 0);
        }
        EXPECT_EQ(Field(item, "DESTINO").AsString(), "SP");
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(user_.Done());
}

// "&Novo" saves the rule, inserts a new one with the detail window's
// defaults, sets the window up again and goes to the destination.
TEST_F(ItemWindow, NewSavesTheRuleAndStartsAnother) {
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        Field(item, "ALIQUOTA").SetAsFloat(7);
        user::Click(*item.B_Novo);
        EXPECT_EQ(item.MainTable->State(), db::TDataSetState::Insert);
        EXPECT_EQ(item.ActiveControl(), item.DBEdit4);
        EXPECT_TRUE(item.AdrockDBCheckBox1->Enabled());
        EXPECT_EQ(Field(item, "MOTREDADREM").AsInteger(), 9);
        EXPECT_EQ(item.RdG_MotivoReducao->ItemIndex(), 1);
        EXPECT_EQ(item.grpFormaDifalNaoContribuinte->ItemIndex(), 0);
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Count("SEQUENCIAL_ITEM_GRUPO_ICMS = 2 AND ALIQUOTA = 7"), 1);
}

// What a host's demo does for a picture: the detail window's rules query
// positioned on a rule, the item window shown without a modal run.
TEST_F(ItemWindow, ShowsWithoutAModalRunForAPicture) {
    icms::TF_Grupo_Icms& list = OpenList();
    ASSERT_TRUE(list.Q_Grupo_Icms->Locate("SEQUENCIAL_GRUPO_ICMS", rtl::Variant(1)));
    icms::TF_Grupo_Icms_Detalhe& detail = *icms::F_Grupo_Icms_Detalhe;
    detail.Q_Item_Grupo_Icms->Close();
    detail.Q_Item_Grupo_Icms->Open();
    ASSERT_TRUE(detail.Q_Item_Grupo_Icms->Locate("SEQUENCIAL_ITEM_GRUPO_ICMS", rtl::Variant(1)));
    icms::F_Grupo_Icms_Item = CreateForm<TF_Grupo_Icms_Item>(&detail);
    icms::F_Grupo_Icms_Item->MainTable = detail.Q_Item_Grupo_Icms;
    detail.Q_Item_Grupo_Icms->Edit();
    icms::F_Grupo_Icms_Item->ShowForm();
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(icms::F_Grupo_Icms_Item->DBText4->Caption(), "Com redução de base de cálculo");
    EXPECT_GT(RenderFormPng(*icms::F_Grupo_Icms_Item).size(), 1000u);
    icms::F_Grupo_Icms_Item->Free();
    icms::F_Grupo_Icms_Item = nullptr;
    detail.Q_Item_Grupo_Icms->Cancel();
}

}  // namespace

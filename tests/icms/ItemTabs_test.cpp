// The item window's tabs as the user meets them: the row of tabs itself
// (more tabs than it holds), DIFAL and its poverty fund, the Simples
// Nacional and final-consumer exceptions, the retention account rules (a tab
// the user never sees, whose rules the set-up still runs) and Fundersul.
#include <vector>

#include "forms/C_PesquisaGlobal2.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/FormPainter.h"
#include "platform/ui/Layout.h"
#include "tests/icms/ItemFixture.h"

namespace {

using icms::TF_Grupo_Icms_Item;
using namespace ui;

class ItemTabs : public icmstest::ItemFixture {
protected:
    static void OpenTab(TF_Grupo_Icms_Item& item, TTabSheet* tab) { item.PageControl1->ClickTab(tab->PageIndex()); }
};

// ---- the row of tabs

// A meat packer using anticipated substitution, on a rule to another state
// whose nature is an outgoing DIEF one: ten tabs, more than the row holds.
class ItemTabRow : public ItemTabs {
protected:
    void SetUp() override {
        ItemTabs::SetUp();
        Engine("UPDATE KELVO.CONFIG_KELVO SET UTILIZA_ICMS_ST_ANTECIPADO = 1");
        Engine("UPDATE KELVO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'FRIG' WHERE CODIGO_EMPRESA = 1");
        Engine("UPDATE KELVO_MAT.NATUREZA_OPERACAO SET TIPO_NATUREZA = 'DE' WHERE CODIGO_NATUREZA_OPERACAO = 6.102");
    }
    static std::vector<TTabSheet*> ShownTabs(TPageControl& pages) {
        std::vector<TTabSheet*> tabs;
        for (int i = 0; i < pages.PageCount(); ++i)
            if (pages.Pages(i)->TabVisible()) tabs.push_back(pages.Pages(i));
        return tabs;
    }
    static void ClickIn(TControl& c, const TRect& r) { user::ClickAt(c, r.left + r.width / 2, r.top + r.height / 2); }
};

// The user reaches every page by its tab, scrolling the row with its arrows
// to tabs that do not show; every page shows its controls whole and apart,
// and its tab whole while it is active.
TEST_F(ItemTabRow, EveryPageIsReachedByItsTabAndReadable) {
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        TPageControl& pages = *item.PageControl1;
        const std::vector<TTabSheet*> tabs = ShownTabs(pages);
        ASSERT_EQ(tabs.size(), 10u);
        ASSERT_TRUE(LayOutTabStrip(pages).arrows);
        for (TTabSheet* tab : tabs) {
            SCOPED_TRACE(tab->Name());
            for (int clicks = 0; clicks < 10 && !LayOutTabStrip(pages).Shows(tab->PageIndex()); ++clicks) {
                const TTabStrip strip = LayOutTabStrip(pages);
                ClickIn(pages, strip.tabs.front().pageIndex > tab->PageIndex() ? strip.scrollLeft : strip.scrollRight);
            }
            for (const TTabStrip::TTab& shown : LayOutTabStrip(pages).tabs)
                if (shown.pageIndex == tab->PageIndex()) ClickIn(pages, shown.bounds);
            ASSERT_EQ(pages.ActivePage(), tab);
            const TTabStrip strip = LayOutTabStrip(pages);
            ASSERT_TRUE(strip.Shows(tab->PageIndex()));
            for (const TTabStrip::TTab& shown : strip.tabs)
                EXPECT_GE(shown.bounds.width, TextWidthPx(pages.Pages(shown.pageIndex)->Caption(), pages.Font()));
            EXPECT_EQ(DescribeOverlaps(item), "");
            EXPECT_EQ(DescribeCutCaptions(item), "");
        }
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Ctrl+Tab in a field turns to the next page, Ctrl+Shift+Tab back, round
// the ends; the page's tab is brought into view and the focus goes along.
TEST_F(ItemTabRow, CtrlTabTurnsThePages) {
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        TPageControl& pages = *item.PageControl1;
        const std::vector<TTabSheet*> tabs = ShownTabs(pages);
        user::Focus(*item.DBEdit6);
        user::Press(item, VK_TAB, ssCtrl);
        EXPECT_EQ(pages.ActivePage(), item.TabImpostoAgregado);
        user::Press(item, VK_TAB, ssCtrl | ssShift);
        EXPECT_EQ(pages.ActivePage(), item.TabGeral);
        EXPECT_EQ(item.ActiveControl(), item.DBEdit6);
        user::Press(item, VK_TAB, ssCtrl | ssShift);
        EXPECT_EQ(pages.ActivePage(), tabs.back());
        EXPECT_EQ(pages.ActivePage(), item.tabDief);
        EXPECT_TRUE(LayOutTabStrip(pages).Shows(item.tabDief->PageIndex()));
        EXPECT_EQ(item.ActiveControl(), item.dblkcbbOPERACAO_ST_DIEF);
        user::Press(item, VK_TAB, ssCtrl);
        EXPECT_EQ(pages.ActivePage(), item.TabGeral);
        EXPECT_TRUE(LayOutTabStrip(pages).Shows(item.TabGeral->PageIndex()));
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// ---- general tab

// Checking the PIS/COFINS base exception copies the current company's four
// deductions (company 1 deducts ICMS from both bases, FECP from neither);
// unchecking zeroes them.
TEST_F(ItemTabs, ThePisCofinsExceptionCopiesTheCompanysDeductions) {
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        EXPECT_FALSE(item.DBCB_DEDUZ_ICMS_BASE_PIS->Enabled());
        user::Click(*item.DBCB_POSSUI_EXCECAO_BASE_PIS_COFINS);
        EXPECT_EQ(Field(item, "DEDUZ_ICMS_BASE_PIS").AsInteger(), 1);
        EXPECT_EQ(Field(item, "DEDUZ_ICMS_BASE_COFINS").AsInteger(), 1);
        EXPECT_EQ(Field(item, "DEDUZ_FECP_BASE_PIS").AsInteger(), 0);
        EXPECT_TRUE(item.DBCB_DEDUZ_ICMS_BASE_PIS->Enabled());
        EXPECT_TRUE(item.DBCB_DEDUZ_ICMS_BASE_PIS->Checked());
        EXPECT_TRUE(item.DBCB_DEDUZ_ICMS_BASE_COFINS->Checked());
        EXPECT_FALSE(item.DBCB_DEDUZ_FECP_BASE_PIS->Checked());
        user::Click(*item.DBCB_POSSUI_EXCECAO_BASE_PIS_COFINS);
        EXPECT_EQ(Field(item, "DEDUZ_ICMS_BASE_PIS").AsInteger(), 0);
        EXPECT_FALSE(item.DBCB_DEDUZ_ICMS_BASE_PIS->Checked());
        EXPECT_FALSE(item.DBCB_DEDUZ_ICMS_BASE_COFINS->Enabled());
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Choosing "DAE" as the anticipated substitution's document opens its code;
// "GNRE" clears and closes it again.
TEST_F(ItemTabs, TheDocumentKindSwitchesTheDaeCode) {
    Engine("UPDATE KELVO.CONFIG_KELVO SET UTILIZA_ICMS_ST_ANTECIPADO = 1");
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        OpenTab(item, item.TabSheet2);
        EXPECT_FALSE(item.DBEdit_CODIGO_DAE->Enabled());
        user::Focus(*item.cxDBRG_TipoDocumentoIcmsstAntec);
        user::Press(item, VK_RIGHT);  // "DAE"
        EXPECT_EQ(Field(item, "TIPO_DOCUMENTO_ICMSST_ANTEC").AsString(), "D");
        EXPECT_TRUE(item.DBEdit_CODIGO_DAE->Enabled());
        TypeInto(item, *item.DBEdit_CODIGO_DAE, "5029");
        user::Focus(*item.cxDBRG_TipoDocumentoIcmsstAntec);
        user::Press(item, VK_LEFT);  // "GNRE"
        EXPECT_FALSE(item.DBEdit_CODIGO_DAE->Enabled());
        EXPECT_TRUE(Field(item, "CODIGO_DAE").IsNull());
        // Leaving the destination's internal rate copies the rate as the
        // rate on the operation when that one is empty.
        Field(item, "ICMS_OPERACAO").Clear();
        TypeInto(item, *item.DBEdit20, "18");
        Leave(item);
        EXPECT_DOUBLE_EQ(Field(item, "ICMS_OPERACAO").AsFloat(), 12);
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// ---- DIFAL

TEST_F(ItemTabs, DestinationDeHidesDifalAndZeroesItsRates) {
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        EXPECT_TRUE(item.tbsDIFAL->TabVisible());
        TypeInto(item, *item.DBEdit4, "de");
        Leave(item);
        EXPECT_FALSE(item.tbsDIFAL->TabVisible());
        EXPECT_EQ(Field(item, "ALIQUOTA_INTERNA_DEST_DIFAL").AsFloat(), 0);
        EXPECT_EQ(Field(item, "TIPO_FUNDO_POBREZA_DIFAL").AsString(), "G");
        EXPECT_EQ(item.PageControl1->ActivePage(), item.TabGeral);
        EXPECT_EQ(Field(item, "DESCRICAO_DESTINO").AsString(), "Dentro do Estado");
        TypeInto(item, *item.DBEdit4, "sp");
        Leave(item);
        EXPECT_TRUE(item.tbsDIFAL->TabVisible());
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(ItemTabs, PovertyFundByNcmClearsItsRate) {
    OnRule(1, 3, [](TF_Grupo_Icms_Item& item) {  // SP, poverty fund 2%
        OpenTab(item, item.tbsDIFAL);
        EXPECT_EQ(item.rdgAliqFundoPobreza->ItemIndex(), 0);
        EXPECT_TRUE(item.edtAliquotaFundoPobreza->Visible());
        user::Focus(*item.rdgAliqFundoPobreza);
        user::Press(item, VK_DOWN);  // "por NCM"
        EXPECT_EQ(Field(item, "TIPO_FUNDO_POBREZA_DIFAL").AsString(), "P");
        EXPECT_TRUE(Field(item, "ALIQUOTA_FUNDO_POBREZA_DIFAL").IsNull());
        EXPECT_FALSE(item.edtAliquotaFundoPobreza->Visible());
        EXPECT_FALSE(item.lblPercAliquotaFundoPobreza->Visible());
        user::Press(item, VK_UP);  // "Geral" again: an empty rate
        EXPECT_TRUE(item.edtAliquotaFundoPobreza->Visible());
        EXPECT_EQ(item.edtAliquotaFundoPobreza->Text(), "");
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(ItemTabs, AnExistingRuleWithoutPovertyFundGetsTheKindGeral) {
    Engine("UPDATE KELVO_VEN.ITEM_GRUPO_ICMS SET TIPO_FUNDO_POBREZA_DIFAL = NULL, ALIQUOTA_FUNDO_POBREZA_DIFAL = NULL "
           "WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 2");
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        EXPECT_EQ(Field(item, "TIPO_FUNDO_POBREZA_DIFAL").AsString(), "G");
        EXPECT_TRUE(item.edtAliquotaFundoPobreza->Visible());
    });
}

// ---- Simples Nacional and final consumer

TEST_F(ItemTabs, TheSimplesNacionalSwitchMakesItsFieldsEditable) {
    Engine("UPDATE KELVO_FIS.SITUACAO_TRIBUTARIA SET SUBSTITUICAO_TRIBUTARIA = 0 WHERE CODIGO_SITUACAO_TRIBUTARIA = '060'");
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        OpenTab(item, item.tabSimplesNacional);
        EXPECT_TRUE(item.edtCSTSimplesNacional->ReadOnly());
        EXPECT_TRUE(item.memObsSimplesNacional->ReadOnly());
        EXPECT_FALSE(item.btnCSTSimplesNacional->Enabled());
        user::Click(*item.ckbPossuiExcecaoSimplesNacional);
        EXPECT_EQ(Field(item, "POSSUI_EXCEC_SIMPLES_NACIONAL").AsInteger(), 1);
        for (TCustomEdit* edit : {static_cast<TCustomEdit*>(item.edtCSTSimplesNacional), static_cast<TCustomEdit*>(item.edtAliquotaSimplesNacional),
                                  static_cast<TCustomEdit*>(item.memObsSimplesNacional),
                                  static_cast<TCustomEdit*>(item.edtPresumidoSimplesNacional)})
            EXPECT_FALSE(edit->ReadOnly()) << edit->Name();
        EXPECT_TRUE(item.btnCSTSimplesNacional->Enabled());
        // CST 010 carries substitution: its parameters become editable.
        TypeInto(item, *item.edtCSTSimplesNacional, "010");
        Leave(item);
        EXPECT_TRUE(item.pSubstituicaoTributaria->Enabled());
        EXPECT_FALSE(item.edtMargemSimples->ReadOnly());
        EXPECT_FALSE(item.cxICMSRetidoSimples->Enabled());
        EXPECT_EQ(Field(item, "DESCRICAO_CST_SIMPLES_NACIONAL").AsString(),
                  "Tributada e com cobrança do ICMS por substituição tributária");
        // 060 without the substitution flag only enables the panel and the
        // retained-before switch.
        TypeInto(item, *item.edtCSTSimplesNacional, "060");
        Leave(item);
        EXPECT_TRUE(item.pSubstituicaoTributaria->Enabled());
        EXPECT_TRUE(item.edtMargemSimples->ReadOnly());
        EXPECT_TRUE(item.cxICMSRetidoSimples->Enabled());
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Presumed credit of the Simples Nacional exception, computed on the
// server: rate − round(rate × reduction / 100, 2) − retention, never below 0.
TEST_F(ItemTabs, SimplesNacionalPresumedCredit) {
    struct Case {
        double aliquota;
        double reducao;
        const char* retencao;
        double presumido;
    } cases[] = {{18, 10, "3", 13.2}, {17.5, 33.33, "0", 11.67}, {12, 0, "15", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retencao);
        OnRule(1, 3, [&](TF_Grupo_Icms_Item& item) {  // rule 3 has no presumed rate of its own
            Field(item, "ALIQUOTA").SetAsFloat(c.aliquota);
            Field(item, "REDUCAO").SetAsFloat(c.reducao);
            OpenTab(item, item.tabSimplesNacional);
            TypeInto(item, *item.edtRetencaoSimplesNacional, c.retencao);
            Leave(item);
            EXPECT_NEAR(Field(item, "PRESUMIDO_SIMPLES_NACIONAL").AsFloat(), c.presumido, 1e-9);
        });
        EXPECT_TRUE(errors_.empty()) << errors_.front();
    }
}

TEST_F(ItemTabs, TheFinalConsumerTabZeroesSubstitutionTheCstDoesNotAllow) {
    Engine("UPDATE KELVO_VEN.ITEM_GRUPO_ICMS SET MARGEM_LUCRO_SSC = 30, ICMS_INTERNO_SSC = 17, "
           "CALCULA_ICMSST_RETIDO_SSC = 1 WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 2");
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {  // final-consumer CST 000
        OpenTab(item, item.tabConsumidorFinal);
        EXPECT_FALSE(item.pSubstituicaoTributariaC->Enabled());
        EXPECT_EQ(Field(item, "MARGEM_LUCRO_SSC").AsFloat(), 0);
        EXPECT_EQ(Field(item, "ICMS_INTERNO_SSC").AsFloat(), 0);
        EXPECT_EQ(Field(item, "CALCULA_ICMSST_RETIDO_SSC").AsFloat(), 0);
        EXPECT_EQ(item.edtMargemC->Color(), clBtnFace);
        // Emptying the CST disables the panel and blanks its description.
        TypeInto(item, *item.edt_CST_CONSUMIDOR_FINAL, "");
        Leave(item);
        EXPECT_FALSE(item.pSubstituicaoTributariaC->Enabled());
        EXPECT_TRUE(Field(item, "CST_CONSUMIDOR_FINAL").IsNull());
        EXPECT_EQ(Field(item, "DESCRICAO_CST_CONSUMIDOR_FINAL").AsString(), "");
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// ---- retention and presumed credit (unified chart of accounts)

TEST_F(ItemTabs, TheRetentionAccountDecidesTheCostObject) {
    Engine("UPDATE KELVO.CONFIG_KELVO SET PLANO_CONTAS_UNIFICADO = 1");
    // Account 14 (210502) has a cost centre and one cost object (102); account
    // 13 (210501) has no cost centre.
    Engine("UPDATE KELVO_VEN.ITEM_GRUPO_ICMS SET CONTA_CONTABIL_RETENCAO = 14 WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 1");
    Engine("UPDATE KELVO_VEN.ITEM_GRUPO_ICMS SET CONTA_CONTABIL_RETENCAO = 13, OBJETO_CUSTO_RETENCAO = 101 "
           "WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 2");
    OnRule(1, 1, [](TF_Grupo_Icms_Item& item) {
        EXPECT_EQ(Field(item, "OBJETO_CUSTO_RETENCAO").AsInteger(), 102);
        EXPECT_EQ(Field(item, "NOME_OBJ_CUSTO").AsString(), "Comercial");
        EXPECT_FALSE(item.DBEdit16->Enabled());
        EXPECT_FALSE(item.B_Objeto_Custo->Enabled());
    });
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        EXPECT_TRUE(Field(item, "OBJETO_CUSTO_RETENCAO").IsNull());
        EXPECT_TRUE(Field(item, "NOME_OBJ_CUSTO").IsNull());
        EXPECT_FALSE(item.DBEdit16->Enabled());
        EXPECT_EQ(item.DBEdit16->Color(), clMenu);
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// An account number that neither the company nor its branches carry sets
// the internal code to 0; the changed rule is the user's to save (without
// presumed credit, whose check would refuse that account on saving).
TEST_F(ItemTabs, AnotherCompanysRetentionAccountIsClearedAndTheUserAsked) {
    Engine("UPDATE KELVO.CONFIG_KELVO SET PLANO_CONTAS_UNIFICADO = 1, UTILIZA_CREDITO_PRESUMIDO = 0");
    Engine("INSERT INTO KELVO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, ATIVA, "
           "VISIVEL_FINANCEIRO, POSSUI_CENTRO_CUSTO) VALUES (40, 2, 220101, 'Fornecedores', 1, 1, 0)");
    Engine("UPDATE KELVO_VEN.ITEM_GRUPO_ICMS SET CONTA_CONTABIL_RETENCAO = 40 WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 2");
    OnRule(1, 2, [this](TF_Grupo_Icms_Item& item) {
        EXPECT_EQ(Field(item, "CONTA_CONTABIL_RETENCAO").AsInteger(), 0);
        user_.Answer(mrYes);
        user::Press(item, VK_ESCAPE);
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"Dados alterados. Deseja gravar o registro?"});
    EXPECT_EQ(Count("SEQUENCIAL_ITEM_GRUPO_ICMS = 2 AND CONTA_CONTABIL_RETENCAO = 0"), 1);
}

TEST_F(ItemTabs, RetentionPresumedRateAndTheTitleSwitch) {
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        Field(item, "ALIQUOTA_CREDITO_PRESUMIDO").Clear();
        Field(item, "ALIQUOTA_RETENCAO").SetAsFloat(5);
        item.DBEdit17Exit(item.DBEdit17);
        EXPECT_DOUBLE_EQ(Field(item, "ALIQUOTA_CREDITO_PRESUMIDO").AsFloat(), 7);  // 12 − 0 − 5
        Field(item, "ALIQUOTA_CREDITO_PRESUMIDO").SetAsFloat(0);
        Field(item, "ALIQUOTA_RETENCAO").SetAsFloat(13);
        item.DBEdit17Exit(item.DBEdit17);
        EXPECT_DOUBLE_EQ(Field(item, "ALIQUOTA_CREDITO_PRESUMIDO").AsFloat(), 0);
        // The title switch on, then off, clears every retention field.
        Field(item, "GERAR_TITULO_PAGAR_RETENCAO").SetAsInteger(1);
        EXPECT_TRUE(item.DBEdit12->Enabled());
        Field(item, "EMPRESA_LOCAL_RETENCAO").SetAsInteger(1);
        Field(item, "CODIGO_ESPECIE").SetAsString("DAE");
        Field(item, "GERAR_TITULO_PAGAR_RETENCAO").SetAsInteger(0);
        EXPECT_TRUE(Field(item, "EMPRESA_LOCAL_RETENCAO").IsNull());
        EXPECT_TRUE(Field(item, "CODIGO_ESPECIE").IsNull());
        EXPECT_FALSE(item.DBEdit12->Enabled());
        EXPECT_EQ(item.DBEdit12->Color(), clMenu);
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The account and cost-object exits refuse what the financial module cannot
// take (demo accounts 210504 inactive, 210505 hidden from it; cost object
// 104 closed). The tab is never shown, so the handlers run as code runs them.
TEST_F(ItemTabs, RetentionAccountAndCostObjectChecks) {
    struct Case {
        const char* field;
        double value;
        const char* message;
    } cases[] = {
        {"CONTA", 210504, "Conta Desativada!!"},
        {"CONTA", 999999, "Conta Desativada!!"},
        {"CONTA", 210505, "Conta não permitida para Financeiro!!"},
        {"OBJETO_CUSTO_RETENCAO", 104, "Objeto de Custo não está Ativo!!"},
    };
    OnRule(1, 2, [&](TF_Grupo_Icms_Item& item) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message + std::string(" ") + std::to_string(c.value));
            Field(item, c.field).SetAsFloat(c.value);
            user_.Answer(mrOk);
            auto exit = std::string(c.field) == "CONTA" ? &TF_Grupo_Icms_Item::DBEdit15Exit : &TF_Grupo_Icms_Item::DBEdit16Exit;
            EXPECT_THROW((item.*exit)(nullptr), rtl::EAbort);
            EXPECT_EQ(Dialogs().back(), c.message);
            EXPECT_EQ(user_.Log().back().request.type, mtWarning);
            Field(item, c.field).Clear();
        }
        // An active account shows its description.
        Field(item, "CONTA").SetAsFloat(210501);
        item.DBEdit15Exit(item.DBEdit15);
        EXPECT_EQ(Field(item, "NOME_CONTA_CONTABIL").AsString(), "ICMS a recolher");
    });
    EXPECT_TRUE(user_.Done());
}

// ---- Fundersul

// An empty rate stops saving with the conversion error, nothing is stored; a
// negative one is refused on leaving the field, 0 is accepted.
TEST_F(ItemTabs, TheFundersulRate) {
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        OpenTab(item, item.TBS_Fundersul);
        TypeInto(item, *item.DBE_Aliquota, "");
        user::Click(*item.B_Grava);
        EXPECT_TRUE(item.Showing());
    });
    EXPECT_EQ(errors_, std::vector<std::string>{"'' is not a valid floating point value"});
    errors_.clear();
    EXPECT_EQ(Count("SEQUENCIAL_ITEM_GRUPO_ICMS = 2 AND ALIQUOTA_FUNDERSUL IS NULL"), 0);

    OnRule(1, 2, [this](TF_Grupo_Icms_Item& item) {
        OpenTab(item, item.TBS_Fundersul);
        user_.Answer(mrOk);
        TypeInto(item, *item.DBE_Aliquota, "-0,01");
        Leave(item);
        EXPECT_EQ(item.ActiveControl(), item.DBE_Aliquota);
        TypeInto(item, *item.DBE_Aliquota, "0");
        user::Click(*item.B_Grava);
        EXPECT_FALSE(item.Showing());
    });
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"A Porcentagem da Aliquota não pode ser negativa. Verifique!"});
    EXPECT_EQ(Count("SEQUENCIAL_ITEM_GRUPO_ICMS = 2 AND ALIQUOTA_FUNDERSUL = 0"), 1);
}

// Codes that no longer exist say so when the tab is shown, not while the
// window opens on another tab.
TEST_F(ItemTabs, FundersulCodesAreCheckedWhenTheTabIsShown) {
    Engine("UPDATE KELVO_VEN.ITEM_GRUPO_ICMS SET GERAR_TITULO_PAGAR_FUNDERSUL = 1, EMPRESA_LOCAL_FUNDERSUL = 1, "
           "ESPECIE_FUNDERSUL = 99 WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 2");
    OnRule(1, 2, [this](TF_Grupo_Icms_Item& item) {
        EXPECT_TRUE(Dialogs().empty());
        EXPECT_EQ(item.LBL_DescEmpresa->Caption(), "Kelvo Distribuidora de Alimentos Ltda");
        EXPECT_EQ(item.LBL_DescEspecie->Caption(), "");
        EXPECT_TRUE(item.DBE_Especie->Enabled());
        user_.Answer(mrOk);
        OpenTab(item, item.TBS_Fundersul);
        EXPECT_EQ(item.ActiveControl(), item.DBE_Especie);
        // A species that exists shows as its code and description.
        TypeInto(item, *item.DBE_Especie, "1");
        Leave(item);
        EXPECT_EQ(item.LBL_DescEspecie->Caption(), "DAE - Documento de arrecadação estadual");
    });
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"Espécie não encontrada, por favor, verifique!"});
    EXPECT_EQ(user_.Log()[2].request.type, mtWarning);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(ItemTabs, TheFundersulTitleSwitchEnablesOrClearsTheCodes) {
    Engine("UPDATE KELVO_VEN.ITEM_GRUPO_ICMS SET GERAR_TITULO_PAGAR_FUNDERSUL = 1, EMPRESA_LOCAL_FUNDERSUL = 1, "
           "FORNECEDOR_FUNDERSUL = 2 WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 2");
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        OpenTab(item, item.TBS_Fundersul);
        EXPECT_EQ(item.LBL_DescFornecedor->Caption(), "Fundo de Desenvolvimento do Sistema Rodoviário de MS");
        user::Click(*item.DBCHK_GeraTituloPagar);  // off
        EXPECT_TRUE(Field(item, "EMPRESA_LOCAL_FUNDERSUL").IsNull());
        EXPECT_TRUE(Field(item, "FORNECEDOR_FUNDERSUL").IsNull());
        EXPECT_EQ(item.LBL_DescFornecedor->Caption(), "");
        EXPECT_FALSE(item.DBE_EmpresaLocal->Enabled());
        EXPECT_FALSE(item.B_FornecedorFundersul->Enabled());
        EXPECT_EQ(item.DBE_Fornecedor->Color(), clMenu);
        user::Click(*item.DBCHK_GeraTituloPagar);  // on again: empty and editable
        EXPECT_TRUE(item.DBE_EmpresaLocal->Enabled());
        EXPECT_EQ(item.DBE_EmpresaLocal->Color(), clWindow);
        EXPECT_TRUE(Field(item, "EMPRESA_LOCAL_FUNDERSUL").IsNull());
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The species button opens the searching lookup; the chosen key goes into
// the field and its description into the label.
TEST_F(ItemTabs, FundersulLookupWritesTheChosenCode) {
    Engine("UPDATE KELVO_VEN.ITEM_GRUPO_ICMS SET GERAR_TITULO_PAGAR_FUNDERSUL = 1 WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 2");
    OnRule(1, 2, [this](TF_Grupo_Icms_Item& item) {
        OpenTab(item, item.TBS_Fundersul);
        user_.Play([](TForm& form) {
            auto& lookup = dynamic_cast<forms::TF_PesquisaGlobal2&>(form);
            for (lookup.Query->First(); !lookup.Query->Eof(); lookup.Query->Next())
                if (lookup.Query->FieldByName("Código")->AsString() == "GNRE") break;
            ASSERT_FALSE(lookup.Query->Eof());
            user::Click(*lookup.B_OK);
        });
        user::Click(*item.B_EspecieFundersul);
        EXPECT_EQ(Field(item, "ESPECIE_FUNDERSUL").AsInteger(), 2);
        EXPECT_EQ(item.LBL_DescEspecie->Caption(), "GNRE - Guia nacional de recolhimento de tributos estaduais");
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(user_.Done());
}

}  // namespace

// The checks before a rule is posted, driven through the item window's
// "&Grava": each refusal with its own message, dialog kind and focus, in
// their fixed order, and the fields the checks adjust on a rule that saves.
#include <functional>
#include <sstream>
#include <string>

#include "icms/U_Grupo_Icms_Item.h"
#include "tests/icms/ItemFixture.h"

namespace {

using icms::TF_Grupo_Icms_Item;
using namespace ui;

using Edit = std::function<void(TF_Grupo_Icms_Item&)>;

// Sets fields of the rule row, as the user's typing would have:
// "NAME=value;..." where a value is a number, a text in apostrophes or null.
Edit Set(std::string assignments) {
    // Builds the edit as a closure over its own copy of the list. The list is split at ';', and
    // each piece is split at its first '=' into field name and value. "null" clears the field; a
    // value opening with an apostrophe loses its first and last character and is set as text;
    // anything else goes through stod and is set as a float. For example, "DESTINO=' mt '" sets
    // the text " mt ", and "IVA=-1" sets -1.0. A text value cannot itself contain ';'.
    return [assignments](TF_Grupo_Icms_Item& item) {
        std::stringstream list(assignments);
        std::string assignment;
        while (std::getline(list, assignment, ';')) {
            // Empty pieces are skipped, so a trailing ';' is harmless and Set("") changes nothing;
            // the account cases rely on that to save the row exactly as the server holds it.
            if (assignment.empty()) continue;
            const size_t equals = assignment.find('=');
            const std::string name = assignment.substr(0, equals), value = assignment.substr(equals + 1);
            db::TField& field = *item.MainTable->FieldByName(name);
            if (value == "null") field.Clear();
            else if (value.front() == '\'') field.SetAsString(value.substr(1, value.size() - 2));
            else field.SetAsFloat(std::stod(value));
        }
    };
}
// Clicks a tab first, then sets the fields.
Edit OnTab(ui::TTabSheet* TF_Grupo_Icms_Item::*tab, Edit then) {
    // The tab is named by a pointer to the item window's member. Its PageIndex is clicked as a
    // user would click it before the wrapped edit runs, so the DIFAL and Simples Nacional cases
    // edit with their own tab shown.
    return [tab, then](TF_Grupo_Icms_Item& item) {
        item.PageControl1->ClickTab((item.*tab)->PageIndex());
        then(item);
    };
}

// Adds Refuse, which plays one rule whose save must be refused, on top of the item fixture's
// OnRule.
class ItemChecks : public icmstest::ItemFixture {
protected:
    // What the refusal showed and where the focus went.
    struct Refusal {
        std::string text;
        // Stays MessageDlg unless the answering callback recorded another kind.
        DialogRequest::Kind kind = DialogRequest::Kind::MessageDlg;
        // Stays mtCustom when the request carried no type; the case table uses mtCustom to mean
        // "check the kind, not the type".
        TMsgDlgType type = mtCustom;
        // The Name of the window's active control after the refusal, or "" when there is none.
        std::string focus;
        // True when MainTable is still in Edit, that is, the refused row was neither posted nor
        // cancelled.
        bool stillEditing = false;
    };

    // Opens the rule, applies the edit, clicks "&Grava" and answers the one
    // message with OK.
    Refusal Refuse(int grupo, int regra, const Edit& edit) {
        // The refusal is filled in from inside OnRule's player, so the fields are read while the
        // item window is still open.
        Refusal refusal;
        OnRule(grupo, regra, [&](TF_Grupo_Icms_Item& item) {
            edit(item);
            // Every request is captured into refusal, so the last one asked is what gets compared.
            // A MessageBox is answered with IDOK and any other dialog with mrOk, because the two
            // kinds take different answer codes.
            user_.AnswerWith([&refusal](const DialogRequest& request) {
                refusal.text = request.text;
                refusal.kind = request.kind;
                refusal.type = request.type;
                return DialogAnswer{request.kind == DialogRequest::Kind::MessageBox ? IDOK : mrOk, "", true};
            });
            // The edits are still unposted when "&Grava" runs its checks.
            user::Click(*item.B_Grava);
            // A window that is still showing is the sign that the checks stopped the save.
            EXPECT_TRUE(item.Showing());
            refusal.focus = item.ActiveControl() ? item.ActiveControl()->Name() : "";
            refusal.stillEditing = item.MainTable->State() == db::TDataSetState::Edit;
        });
        // The scripted user must report itself done once OnRule has closed the windows. gtest
        // streams errors_.front() only when the expectation fails, that is, only when the list is
        // non-empty.
        EXPECT_TRUE(user_.Done());
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        return refusal;
    }
};

// Rule 2 (MT, CST 000, 12%, DIFAL 17%) saves as it is; each row breaks one
// check. "" as focus: the check names no control and the focus stays where
// saving left it (the reduction edit the set-up focused).
TEST_F(ItemChecks, EachCheckRefusesWithItsMessageAndFocus) {
    // Short aliases so the case table stays readable.
    const TMsgDlgType info = mtInformation, error = mtError;
    struct Case {
        const char* name;
        int regra;
        Edit edit;
        std::string text;
        TMsgDlgType type;
        // "" skips the focus comparison for that case.
        const char* focus;
    } cases[] = {
        {"inactive category", 2, Set("SEQUENCIAL_CATEGORIA_PEDIDO=2"), "Atenção! Esta categoria está desativada!", mtCustom,
         "DBEdit1"},
        {"unknown category", 2, Set("SEQUENCIAL_CATEGORIA_PEDIDO=99"), "Categoria não cadastrada!", mtCustom, "DBEdit1"},
        {"CST without description", 2, Set("DESCRICAO_SITUACAO_TRIBUTARIA=null"),
         "É necessário informar a Situação Tributária do ICMS", error, "DBEdit3"},
        {"exempt discount without its rate", 5,
         Set("DESCONTA_ICMS_ISENTO=1;ALIQUOTA_DESCONTO_ICMS_ISENTO=0"),
         "É necessário informar a Aliquota de Desconto do Icms Isento na Aba Geral! ", error, ""},
        {"retention title incomplete", 2, Set("GERAR_TITULO_PAGAR_RETENCAO=1;ALIQUOTA_RETENCAO=3"),
         "Quando marcar o campo \"Gerar Título a Pagar\" na aba Crédito Presumido, é necessário informar os campos: "
         "Alíquota Retenção, Empresa Local, Espécie, Fornecedor e Conta Contábil! ",
         error, ""},
        {"DIFAL rate above 100", 2, OnTab(&TF_Grupo_Icms_Item::tbsDIFAL, Set("ALIQUOTA_INTERNA_DEST_DIFAL=101")),
         "O valor do campo alíquota interna destino deve ser entre 0 e 100!", info, "edtAliquotaInternaDestino"},
        {"DIFAL reduction below 0", 2, OnTab(&TF_Grupo_Icms_Item::tbsDIFAL, Set("ALIQ_INT_REDUCAO_DEST_DIFAL=-1")),
         "O valor do campo alíquota interna redução destino deve ser entre 0 e 100!", info, "edtAliquotaInternaReducaoDestino"},
        {"poverty fund above 100", 2, OnTab(&TF_Grupo_Icms_Item::tbsDIFAL, Set("ALIQUOTA_FUNDO_POBREZA_DIFAL=100.5")),
         "O valor do campo alíquota fundo pobreza deve ser entre 0 e 100!", info, "edtAliquotaFundoPobreza"},
        {"destination rate below the rate", 2, OnTab(&TF_Grupo_Icms_Item::tbsDIFAL, Set("ALIQUOTA_INTERNA_DEST_DIFAL=11.99")),
         "O valor da Alíquota Interna Destino deve ser maior que o valor da Alíquota!", info, "edtAliquotaInternaDestino"},
        {"Simples Nacional without its rate", 2,
         OnTab(&TF_Grupo_Icms_Item::tabSimplesNacional, Set("POSSUI_EXCEC_SIMPLES_NACIONAL=1")),
         "Informar o Alíquota referente a Aba Simples Nacional ! ", error, "edtAliquotaSimplesNacional"},
        {"Simples Nacional without its observation", 3,
         OnTab(&TF_Grupo_Icms_Item::tabSimplesNacional, Set("OBSERVACAO_SIMPLES_NACIONAL=null")),
         "Informar o Observação referente a Aba Simples Nacional ! ", error, "memObsSimplesNacional"},
        {"DAE without its code", 2, Set("TIPO_DOCUMENTO_ICMSST_ANTEC='D'"),
         "Para o Tipo Documento DAE o Código do DAE deve ser Informado! ", error, "DBEdit_CODIGO_DAE"},
        {"monophasic 015 without ad rem", 8, Set("ALIQUOTA=0"),
         "Atenção! O campo \"Valor ad rem ICMS\" deve ser informado.", error, ""},
        {"monophasic 061 without retained ad rem", 9, Set("ADREMICMSRET=0"),
         "Atenção! O campo \"Alíquota ad rem ICMS Retido anteriormente\" deve ser informado.", error, ""},
        {"substitution without rate", 2,
         Set("CODIGO_SITUACAO_TRIBUTARIA='010';ALIQUOTA=0;ICMS_INTERNO=18"),
         "Atenção! O campo \"Aliquota\" deve ser informado.", error, ""},
        {"substitution without internal rate", 2, Set("CODIGO_SITUACAO_TRIBUTARIA='070';ICMS_INTERNO=0"),
         "Atenção! O campo \"ICMS Interno do Destino\" do grupo \"Parâmetros Substituição Tributária\" da aba \"Geral\" "
         "deve ser informado.",
         error, ""},
        // The first failing check is the one reported.
        {"inactive category before the missing rate", 2,
         Set("SEQUENCIAL_CATEGORIA_PEDIDO=2;CODIGO_SITUACAO_TRIBUTARIA='010';ALIQUOTA=0"),
         "Atenção! Esta categoria está desativada!", mtCustom, "DBEdit1"},
    };
    // All cases run on the same server copy. This works only because every case is refused and so
    // leaves rule 2 as seeded for the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rules up to 5 belong to group 1 and the rest to group 3: rule 2 opens under group 1,
        // rules 8 and 9 under group 3.
        Refusal refusal = Refuse(c.regra <= 5 ? 1 : 3, c.regra, c.edit);
        EXPECT_EQ(refusal.text, c.text);
        // A MessageBox carries no dialog type, so those refusals are checked by their kind
        // instead.
        if (c.type == mtCustom) {
            EXPECT_EQ(refusal.kind, DialogRequest::Kind::MessageBox);
        } else {
            EXPECT_EQ(refusal.type, c.type);
        }
        // *c.focus is false for "", so cases without a named focus are not compared.
        if (*c.focus) {
            EXPECT_EQ(refusal.focus, c.focus);
        }
        // Every refusal must leave the row in Edit, so the user can correct it and save again.
        EXPECT_TRUE(refusal.stillEditing);
    }
    // Nothing of it reached the server.
    EXPECT_EQ(Count("SEQUENCIAL_ITEM_GRUPO_ICMS = 2 AND SEQUENCIAL_CATEGORIA_PEDIDO = 1 AND CODIGO_SITUACAO_TRIBUTARIA = '000'"),
              1);
}

// Only the switch of PageControl1 to TabSheet2 is checked here; the message itself is answered
// with mrOk.
TEST_F(ItemChecks, TheDaeRefusalOpensTheAnticipatedSubstitutionTab) {
    OnRule(1, 2, [this](TF_Grupo_Icms_Item& item) {
        Set("TIPO_DOCUMENTO_ICMSST_ANTEC='D'")(item);
        user_.Answer(mrOk);
        user::Click(*item.B_Grava);
        // The check runs while the window is still open, right after the refusal.
        EXPECT_EQ(item.PageControl1->ActivePage(), item.TabSheet2);
    });
}

// With anticipated substitution in use, its three rules; IVA 100 with both
// rates 0 passes while no title is asked for.
TEST_F(ItemChecks, AnticipatedSubstitutionRates) {
    // Written on the server before any window is opened, so the windows opened afterwards see
    // anticipated substitution switched on.
    Engine("UPDATE KELVO.CONFIG_KELVO SET UTILIZA_ICMS_ST_ANTECIPADO = 1");
    // One shared message for the three range rules: the two rates must be 1 to 100 and IVA 0 to
    // 100.
    const std::string both =
        "Os Campos ICMS Interno do Destino e ICMS Sobre Operação da aba Substituição Tributária Antecipada , devem ser "
        "preenchidos com valor entre 1 e 100 e o campo IVA entre 0 e 100! ";
    struct Case {
        const char* name;
        Edit edit;
        std::string text;
    } cases[] = {
        {"internal rate without operation rate", Set("ICMS_INTERNO_DESTINO=18;ICMS_OPERACAO=0"),
         "Na aba Substituição Tributária Antecipada, se o campo \"ICMS Interno do Destino\" estiver preenchido, o campo "
         "\"ICMS Sobre Operação\" também deverá conter valor ! "},
        {"negative IVA", Set("IVA=-1"), both},
        {"operation rate above 100", Set("ICMS_INTERNO_DESTINO=18;ICMS_OPERACAO=101"), both},
        {"title without rates", Set("IVA=100;GERAR_TITULO_PAGAR_ICMSST_ANT=1"),
         "Quando marcar o campo \"Gerar Título a Pagar\" na aba Substituição Tributária Antecipada, é necessário informar os "
         "campos: ICMS Interno do Destino e ICMS Sobre Operação! "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the text is compared here; kind, type and focus are covered by the first test.
        EXPECT_EQ(Refuse(1, 2, c.edit).text, c.text);
    }
    // After the refusals rule 2 is still as seeded. Setting IVA=100 alone leaves both rates 0 and
    // asks for no title, so the save passes and the window closes.
    OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
        // The anticipated substitution tab is visible only because of the setting written at the
        // start of the test.
        EXPECT_TRUE(item.TabSheet2->TabVisible());
        Set("IVA=100")(item);
        user::Click(*item.B_Grava);
        EXPECT_FALSE(item.Showing());
    });
    // Exactly one row of rule 2 now holds IVA 100 on the server.
    EXPECT_EQ(Count("SEQUENCIAL_ITEM_GRUPO_ICMS = 2 AND IVA = 100"), 1);
}

// Rules that save, with what the checks changed on the way.
TEST_F(ItemChecks, AdjustsFieldsOfARuleThatSaves) {
    struct Case {
        const char* name;
        int grupo;
        int regra;
        Edit edit;
        // A condition that the saved row must meet, combined with the rule's key in Count.
        std::string where;
    } cases[] = {
        {"a DAE code under GNRE is cleared", 1, 2, Set("CODIGO_DAE='1234'"), "CODIGO_DAE IS NULL"},
        {"a leftover exempt discount is zeroed", 1, 2, Set("ALIQUOTA_DESCONTO_ICMS_ISENTO=5;DESCONTA_ICMS_ISENTO=1"),
         "ALIQUOTA_DESCONTO_ICMS_ISENTO = 0 AND DESCONTA_ICMS_ISENTO = 0"},
        {"the species code gives the species key", 1, 2, Set("CODIGO_ESPECIE='GNRE'"), "ESPECIE_RETENCAO = 2"},
        {"the destination is trimmed and upper-cased", 1, 2, Set("DESTINO=' mt '"), "DESTINO = 'MT'"},
        {"015 gets its destination percentage", 3, 8, Set("ALIQUOTA_DESTINO=0"), "ALIQUOTA_DESTINO = 0.3333"},
        {"060 needs no rate", 1, 2, Set("CODIGO_SITUACAO_TRIBUTARIA='060';ALIQUOTA=0;ALIQUOTA_INTERNA_DEST_DIFAL=0"),
         "CODIGO_SITUACAO_TRIBUTARIA = '060'"},
        {"equal DIFAL rates pass", 1, 2, Set("ALIQUOTA_INTERNA_DEST_DIFAL=12"), "ALIQUOTA_INTERNA_DEST_DIFAL = 12"},
    };
    // These cases do save, and each save stays on the server copy, so later cases on rule 2 open
    // the row with the earlier cases' changes already in it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnRule(c.grupo, c.regra, [&](TF_Grupo_Icms_Item& item) {
            c.edit(item);
            user::Click(*item.B_Grava);
            // A closed window means the checks let the rule through and the item window finished
            // on its own.
            EXPECT_FALSE(item.Showing());
        });
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        EXPECT_TRUE(user_.Done());
        // Exactly one row of the rule must match the case's condition after the save, so the check
        // fails both when the adjustment is missing and when the row is absent.
        EXPECT_EQ(Count("SEQUENCIAL_ITEM_GRUPO_ICMS = " + std::to_string(c.regra) + " AND " + c.where), 1);
    }
}

// Step 5: with the unified chart of accounts and presumed credit in use, the
// retention account of rule 2 and its cost object. Account 210503 (key 15)
// asks for a cost centre and is shared by the cost objects 101 and 103;
// 210505 (key 17) is hidden from the financial module.
class ItemChecksAccount : public ItemChecks {};

// The plain demo configuration has no unified chart of accounts, so the setting is switched on
// here before any window opens.
TEST_F(ItemChecksAccount, ThePresumedCreditAccountAndItsCostObject) {
    Engine("UPDATE KELVO.CONFIG_KELVO SET PLANO_CONTAS_UNIFICADO = 1, UTILIZA_CREDITO_PRESUMIDO = 1");
    struct Case {
        const char* name;
        const char* account;
        const char* costObject;
        std::string text;  // empty: the rule saves
    } cases[] = {
        {"a cost centre is needed", "15", "NULL", "É necessário informar o Objeto de Custo na Aba Crédito Presumido! "},
        {"the cost object is not one of the account's", "15", "102",
         "Objeto de Custo Crédito Presumido não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "},
        {"an account hidden from the financial module", "17", "NULL",
         "Conta Contábil Crédito Presumido inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
         "É necessário configurá-la no cadastro de Plano de Contas! "},
        {"an account and one of its cost objects", "15", "101", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the account key and cost object straight into rule 2 on the server, so the window
        // opens with them already set. "NULL" is spliced into the SQL as the literal NULL.
        Engine(std::string("UPDATE KELVO_VEN.ITEM_GRUPO_ICMS SET CONTA_CONTABIL_RETENCAO = ") + c.account +
               ", OBJETO_CUSTO_RETENCAO = " + c.costObject + " WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 2");
        // An empty text marks the one case that must save.
        if (c.text.empty()) {
            OnRule(1, 2, [](TF_Grupo_Icms_Item& item) {
                user::Click(*item.B_Grava);
                EXPECT_FALSE(item.Showing());
            });
            EXPECT_TRUE(errors_.empty()) << errors_.front();
            // The save keeps cost object 101 on the row.
            EXPECT_EQ(Count("SEQUENCIAL_ITEM_GRUPO_ICMS = 2 AND OBJETO_CUSTO_RETENCAO = 101"), 1);
            continue;
        }
        // Set("") makes no edit, so the refusal comes only from the values written on the server
        // above.
        Refusal refusal = Refuse(1, 2, Set(""));
        EXPECT_EQ(refusal.text, c.text);
        // All three account refusals are error dialogs, and each leaves the row in Edit.
        EXPECT_EQ(refusal.type, mtError);
        EXPECT_TRUE(refusal.stillEditing);
    }
}

}  // namespace

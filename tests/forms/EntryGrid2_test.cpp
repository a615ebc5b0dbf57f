// The list base window on a few hundred rows: rights, the filter through the
// filter window (values, refusals, what a criterion may not do), the title
// sorts, the one-row refresh and the listing hook.
#include "forms/C_EntryGrid2.h"

#include <functional>
#include <system_error>
#include <thread>

#include "platform/db/StatementWatchdog.h"
#include "tests/support/FailingThreadStart.h"
#include "tests/support/PeakResident.h"

#include "tests/forms/EntryGrid2Fixture.h"

namespace {

using namespace ui;
using formstest::kListRows;
using forms::TF_FiltroGlobal;

const std::string kFilterError = "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r";

std::vector<int> Range(int first, int last) {
    std::vector<int> codes;
    for (int i = first; first <= last ? i <= last : i >= last; first <= last ? ++i : --i) codes.push_back(i);
    return codes;
}

class EntryGrid2 : public formstest::EntryGrid2Fixture {
protected:
    // Clicks a title of the list's grid (its columns are 100 wide after the indicator).
    void ClickTitle(int column) { user::ClickAt(*window_->DBGrid1, 11 + column * 100 + 5, 5); }
    std::string Text() const { return window_->Q_Lista->Text(); }
};

TEST_F(EntryGrid2, RightsReadOnShowHideInsertUpdateAndDelete) {
    struct Case { int noInsert, noUpdate, noDelete; };
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.noInsert << c.noUpdate << c.noDelete);
        Engine("DELETE FROM KELVO.USUARIO_DIREITO");
        Engine("INSERT INTO KELVO.USUARIO_DIREITO VALUES ('TESTER', " + std::to_string(c.noInsert) + ", " +
               std::to_string(c.noUpdate) + ", " + std::to_string(c.noDelete) + ")");
        window_->Hide();
        window_->novos = 0;
        window_->ShowForm();
        EXPECT_EQ(window_->B_Novo->Enabled(), !c.noInsert);
        EXPECT_EQ(window_->Novo1->Enabled(), !c.noInsert);
        EXPECT_EQ(window_->B_Altera->Caption(), c.noUpdate ? "&Visualiza" : "&Altera");
        EXPECT_TRUE(window_->Altera1->Enabled());
        EXPECT_EQ(window_->B_Exclui->Enabled(), !c.noDelete);
        EXPECT_EQ(window_->Exclui1->Enabled(), !c.noDelete);
        user::Press(*window_, VK_INSERT);  // Novo1 clicks B_Novo only when it is enabled
        EXPECT_EQ(window_->novos, c.noInsert ? 0 : 1);
    }
    EXPECT_EQ(window_->Q_Lista->RecordCount(), kListRows);
    EXPECT_FALSE(window_->B_Print->Enabled());
}

// A right whose value is no number (a text where the server's package
// answers a number) cannot deny: it is granted, as a missing right is, and
// the user is told which right could not be read. Each row: the rights row
// stored (insert, update, delete), the right named, its text, and what the
// buttons show then.
TEST_F(EntryGrid2, AnUnreadableRightIsNamedAndGranted) {
    struct Case { const char* row; const char* right; const char* text; bool novo; const char* altera; bool exclui; };
    const Case cases[] = {
        {"'sim', 1, 1", "NO_INSERT", "sim", true, "&Visualiza", false},
        {"1, 'x', 1", "NO_UPDATE", "x", false, "&Altera", false},
        {"0, 1, 'não'", "NO_DELETE", "não", true, "&Visualiza", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        Engine("DELETE FROM KELVO.USUARIO_DIREITO");
        Engine(std::string("INSERT INTO KELVO.USUARIO_DIREITO VALUES ('TESTER', ") + c.row + ")");
        user_.Answer(mrOk);
        window_->Hide();
        window_->ShowForm();
        ASSERT_TRUE(user_.Done());
        const DialogRequest& told = user_.Log().back().request;
        EXPECT_EQ(told.text, std::string("Não foi possível ler o direito ") + c.right + " do usuário: o valor \"" +
                                 c.text +
                                 "\" não é um número. Ele vale como não definido, isto é, o acesso é permitido. "
                                 "Peça ao administrador do sistema que corrija os direitos do usuário.");
        EXPECT_EQ(told.type, mtWarning);
        EXPECT_EQ(window_->B_Novo->Enabled(), c.novo);
        EXPECT_EQ(window_->B_Altera->Caption(), c.altera);
        EXPECT_EQ(window_->B_Exclui->Enabled(), c.exclui);
    }
}

// Values typed into the operator buttons' input boxes become literals of
// the column's kind; the criterion is then run by the list.
TEST_F(EntryGrid2, OperatorButtonsWriteValuesAsLiteralsOfTheColumnsKind) {
    struct Case { const char* button; const char* field; const char* typed; const char* term; std::vector<int> codes; };
    const Case cases[] = {
        {"B_Igual", "DESCRICAO", "O'Brien", " \"DESCRICAO\" = 'O''Brien'", {7}},
        {"B_Contendo", "DESCRICAO", " d'Á ", " \"DESCRICAO\" like '%d''Á%'", {8}},
        {"B_IniciadoPor", "DESCRICAO", "Item 29", " \"DESCRICAO\" like 'Item 29%'", Range(290, 299)},
        {"B_FinalizadoPor", "DESCRICAO", "'); delete from kelvo.teste_lista; --", " \"DESCRICAO\" like "
         "'%''); delete from kelvo.teste_lista; --'", {}},
        {"B_MaiorIgual", "VALOR", "149.5", " \"VALOR\" >= 149.5", {299, 300}},
        {"B_Menor", "CODIGO", "-3", " \"CODIGO\" < -3", {}},
        {"B_MenorIgual", "DATA", "17/03/2023", " \"DATA\" <= TO_DATE('17/03/2023', 'DD-MM-YYYY')", {1, 2}},
        // Columns of other kinds take the value as typed: it is the user's
        // own condition, like anything typed into the criterion.
        {"B_Igual", "CODIGO", "299 OR \"CODIGO\" = 3", " \"CODIGO\" = 299 OR \"CODIGO\" = 3", {3, 299}},
        {"B_Maior", "VALOR", " 149.5e0 ", " \"VALOR\" >  149.5e0 ", {300}},
        {"B_Menor", "CODIGO", "trunc(2.5)", " \"CODIGO\" < trunc(2.5)", {1}},
    };
    window_->ShowForm();
    const std::string before = ServerState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Filter([&](TF_FiltroGlobal& filter) {
            user::Click(*filter.SpeedButton1);
            Pick(filter, *filter.ListFieldWhere, c.field);
            user_.AnswerText(c.typed);
            user::Click(*static_cast<TSpeedButton*>(filter.FindComponent(c.button)));
            EXPECT_EQ(filter.MemoWhere->Text(), c.term);
            user::Click(*filter.B_OK);
        });
        EXPECT_EQ(Codes(), c.codes);
        EXPECT_EQ(window_->ULTIMO_CRITERIO_Filtro, c.term);
    }
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(user_.Done());
    EXPECT_EQ(ServerState(), before);
}

// A date column's value must be a date.
TEST_F(EntryGrid2, AValueThatIsNoDateIsRefusedAndNothingIsAdded) {
    struct Case { const char* field; const char* typed; const char* message; };
    const std::string date = "Data Inválida!\n\rEstilo válido : DD/MM/AAAA";
    const Case cases[] = {
        {"DATA", "31/02/2023", date.c_str()},
        {"DATA", "2023-03-17", date.c_str()},
        {"DATA", "1/1/2023') OR (1 = 1", date.c_str()},
    };
    window_->ShowForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Filter([&](TF_FiltroGlobal& filter) {
            Pick(filter, *filter.ListFieldWhere, c.field);
            user_.AnswerText(c.typed);
            user_.Answer(mrOk);
            user::Click(*filter.B_Igual);
            EXPECT_EQ(filter.MemoWhere->Text(), "");
            EXPECT_EQ(user_.AskedTexts().back(), c.message);
            user::Click(*filter.B_Cancela);
        });
    }
    EXPECT_EQ(Codes(), Range(1, kListRows));
}

// The criterion is the user's own SQL, but it only ever runs inside one
// read-only SELECT: what would write, attach or add a statement is refused
// by the filter window's test and nothing on the server changes.
TEST_F(EntryGrid2, ACriterionThatWritesAttachesOrAddsAStatementIsRefused) {
    const char* criteria[] = {
        "1 = 1) X; DELETE FROM KELVO.TESTE_LISTA; SELECT * FROM (SELECT 1 FROM DUAL) X WHERE (1 = 1",
        "\"CODIGO\" = 1); DROP TABLE KELVO.TESTE_LISTA; --",
        "1 = 1) X; ATTACH DATABASE 'intruso.db' AS INTRUSO; SELECT * FROM (SELECT 1 FROM DUAL) X WHERE (1 = 1",
        "1 = 1) X; UPDATE KELVO.TESTE_LISTA SET VALOR = 0; --",
        "1 = 1) X; PRAGMA KELVO.journal_mode = WAL; --",
        "load_extension('/tmp/intruso') IS NULL",
        "(SELECT COUNT(*) FROM pragma_table_info('TESTE_LISTA')) > 0",
    };
    window_->ShowForm();
    const std::string before = ServerState();
    const std::string text = Text();
    for (const char* criterion : criteria) {
        SCOPED_TRACE(criterion);
        Filter([&](TF_FiltroGlobal& filter) {
            TypeCriterion(filter, criterion);
            user_.Answer(mrOk);
            user::Click(*filter.B_OK);
            EXPECT_TRUE(filter.Showing());
            EXPECT_EQ(user_.AskedTexts().back().rfind(kFilterError, 0), 0u) << user_.AskedTexts().back();
            user::Click(*filter.B_Cancela);
        });
        EXPECT_EQ(Text(), text);
        EXPECT_EQ(window_->ULTIMO_CRITERIO_Filtro, "");
    }
    EXPECT_EQ(ServerState(), before);
    EXPECT_EQ(Codes(), Range(1, kListRows));
    EXPECT_FALSE(connection_->ReadOnly());
}

// A criterion calls only functions whose one call costs a few passes over
// its arguments, so that the filter's time bound holds: the dialect's Oracle
// functions, LIKE, SYSDATE and USER. Anything else is refused by the window
// with its name before anything runs: the engine's other functions (one
// json_patch compares every key of one object with every key of the other,
// far past the bound), its GLOB, and server routines and sequences, written
// with or without parentheses, which the adapter turns into calls.
TEST_F(EntryGrid2, ACriterionCallsOnlyFunctionsWhoseCostTheBoundHolds) {
    struct Case { const char* criterion; const char* reason; };
    const Case cases[] = {
        {"json_patch('{\"a\":1}', '{\"b\":2}') IS NOT NULL", "O critério não pode chamar a função json_patch."},
        {"\"json_patch\"('{}', '{}') IS NOT NULL", "O critério não pode chamar a função json_patch."},
        {"LENGTH(printf('%.*c', 2000000000, 'x')) > 0", "O critério não pode chamar a função printf."},
        {"NVL(format('%d', \"CODIGO\"), 'x') = 'x'", "O critério não pode chamar a função format."},
        {"\"VALOR\" > abs(json_array_length('[1]'))", "O critério não pode chamar a função json_array_length."},
        {"count(*) OVER (PARTITION BY \"VALOR\") > 1", "O critério não pode usar funções de janela (OVER)."},
        {"upper(\"DESCRICAO\") OVER () = 'X'", "O critério não pode usar funções de janela (OVER)."},
        {"\"CODIGO\" IN json_each('[1, 2]')", "O critério não pode chamar a função json_each."},
        {"count(*) > 0", "O critério não pode chamar a função count."},
        {"\"DESCRICAO\" GLOB 'Item*'", "O critério não pode usar o operador GLOB."},
        {"\"CODIGO\" < kelvo.seq_teste_lista.nextval", "O critério não pode usar a sequência KELVO.SEQ_TESTE_LISTA."},
        {"kelvo_call('KELVO.PKG_KELVO.SET_EMPRESA', \"CODIGO\") IS NULL",
         "O critério não pode chamar a rotina do servidor KELVO.PKG_KELVO.SET_EMPRESA."},
        {"kelvo.pkg_erro.mensagem_erro('ORA-00001') = 'Registro já cadastrado.'",
         "O critério não pode chamar a rotina do servidor KELVO.PKG_ERRO.MENSAGEM_ERRO."},
        {"NVL(kelvo.pkg_kelvo.get_NO_INSERT, 0) = 0",
         "O critério não pode chamar a rotina do servidor KELVO.PKG_KELVO.GET_NO_INSERT."},
        {"kelvo_set_role('R', \"DESCRICAO\") IS NULL", "O critério não pode chamar a função kelvo_set_role."},
    };
    Engine("INSERT INTO KELVO.USUARIO_DIREITO VALUES ('OUTRO', 1, 1, 1)");
    window_->ShowForm();
    const std::string before = ServerState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criterion);
        Filter([&](TF_FiltroGlobal& filter) {
            TypeCriterion(filter, c.criterion);
            user_.Answer(mrOk);
            user::Click(*filter.B_OK);
            EXPECT_TRUE(filter.Showing());
            EXPECT_EQ(user_.AskedTexts().back(), kFilterError + c.reason);
            user::Click(*filter.B_Cancela);
        });
    }
    EXPECT_EQ(ServerState(), before);
    EXPECT_FALSE(connection_->RoleEnabled("R"));
    EXPECT_EQ(Codes(), Range(1, kListRows));
    // The functions on the list serve, in any case, as do LIKE, CAST with a
    // size, SYSDATE and USER.
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, "nvl(upper(\"DESCRICAO\"), 'X') LIKE 'ITEM 02_' AND \"DATA\" < SYSDATE AND "
                              "USER = 'TESTER' AND \"CODIGO\" <> CAST(TRUNC(\"VALOR\") AS NUMBER(10)) AND "
                              "\"DATA\" >= TO_DATE('01/01/2000', 'DD/MM/YYYY') AND SUBSTR(\"DESCRICAO\", 6) <> '029'");
        user::Click(*filter.B_OK);
    });
    EXPECT_EQ(Codes(), Range(20, 28));
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(user_.Done());
}

// The engine's functions whose cost their arguments bound serve a criterion
// as they did before the criterion's calls were checked, with the engine's
// answers (VALOR is half the code, DATA the day 45000 + the code, 45001
// being 16/03/2023, which is julian day 2415018.5 + 45001).
TEST_F(EntryGrid2, TheEnginesBoundedFunctionsServeACriterion) {
    struct Case { const char* criterion; std::vector<int> codes; };
    const Case cases[] = {
        {"LENGTH(\"DESCRICAO\") < 8", {7, 8}},  // d'Ávila: characters, not bytes
        {"ABS(\"CODIGO\" - 5) <= 1", {4, 5, 6}},
        {"COALESCE(NULLIF(\"CODIGO\", 3), 0) = 0 OR IFNULL(NULL, \"CODIGO\") = 9 OR IIF(\"CODIGO\" = 10, 1, 0) = 1",
         {3, 9, 10}},
        {"CEIL(\"VALOR\") = 2", {3, 4}},
        {"FLOOR(\"VALOR\") = 1", {2, 3}},
        {"POWER(\"CODIGO\", 2) = 144 OR POW(2, 6) = \"CODIGO\"", {12, 64}},
        {"MAX(\"CODIGO\", 298) = \"CODIGO\" OR MIN(\"CODIGO\", 2) = \"CODIGO\"", {1, 2, 298, 299, 300}},
        {"SQRT(\"CODIGO\") = 4 OR LOG10(\"CODIGO\") = 2 OR LOG2(\"CODIGO\") = 5 OR ROUND(LOG(3, \"CODIGO\"), 9) = 5 OR "
         "ROUND(EXP(LN(\"CODIGO\")), 6) = 200 OR ROUND(LOG(\"CODIGO\"), 6) = 1 OR CEILING(\"VALOR\") = 120",
         {10, 16, 32, 100, 200, 239, 240, 243}},
        {"\"CODIGO\" = 31 AND ROUND(DEGREES(ATAN2(\"CODIGO\", \"CODIGO\"))) = 45 AND ROUND(RADIANS(180), 9) = "
         "ROUND(PI(), 9)",
         {31}},
        {"\"CODIGO\" = 32 AND SIN(0) = 0 AND COS(0) = 1 AND TAN(0) = 0 AND ASIN(0) = 0 AND ACOS(1) = 0 AND "
         "ATAN(0) = 0 AND SINH(0) = 0 AND COSH(0) = 1 AND TANH(0) = 0 AND ASINH(0) = 0 AND ACOSH(1) = 0 AND "
         "ATANH(0) = 0",
         {32}},
        {"HEX(\"CODIGO\") = '3135' OR QUOTE(\"DESCRICAO\") = '''Item 011''' OR CHAR(73, 116) || 'em 013' = \"DESCRICAO\"",
         {11, 13, 15}},
        {"UNICODE(SUBSTRING(\"DESCRICAO\", 1, 1)) = 100 OR SOUNDEX(\"DESCRICAO\") = SOUNDEX('Obrien')", {7, 8}},
        {"TYPEOF(\"VALOR\") = 'integer' AND \"CODIGO\" < 5 AND SUBTYPE(\"VALOR\") = 0", {2, 4}},
        {"LIKELY(\"CODIGO\" = 21) OR UNLIKELY(\"CODIGO\" = 22) OR LIKELIHOOD(\"CODIGO\" = 23, 0.5)", {21, 22, 23}},
        {"LENGTH(ZEROBLOB(\"CODIGO\")) = 40 OR LENGTH(RANDOMBLOB(\"CODIGO\")) = 41 OR RANDOM() IS NULL", {40, 41}},
        {"DATE(\"DATA\" + 2415018.5) = '2023-03-16' OR DATETIME(\"DATA\" + 2415018.5) = '2023-03-19 00:00:00'",
         {1, 4}},
        {"TIME(\"DATA\" + 2415018.5) = '00:00:00' AND \"CODIGO\" = 5 OR JULIANDAY('2023-03-22') = \"DATA\" + 2415018.5",
         {5, 7}},
        {"UNIXEPOCH('2023-03-23') = (\"DATA\" - 25569) * 86400", {8}},
        {"\"CODIGO\" = 50 AND JULIANDAY(CURRENT_TIMESTAMP) > 2460000 AND CURRENT_DATE > '2023' AND "
         "CURRENT_TIME IS NOT NULL",
         {50}},
        {"\"CODIGO\" = 60 AND CHANGES() >= 0 AND TOTAL_CHANGES() >= 0 AND LAST_INSERT_ROWID() >= 0 AND "
         "SQLITE_VERSION() LIKE '3.%' AND SQLITE_SOURCE_ID() IS NOT NULL AND "
         "SQLITE_COMPILEOPTION_USED('THREADSAFE') IN (0, 1) AND SQLITE_COMPILEOPTION_GET(0) IS NOT NULL",
         {60}},
    };
    window_->ShowForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criterion);
        errors_.clear();
        Filter([&](TF_FiltroGlobal& filter) {
            filter.MemoWhere->SetText(c.criterion);
            user::Click(*filter.B_OK);
        });
        EXPECT_EQ(errors_, std::vector<std::string>{});
        EXPECT_EQ(Codes(), c.codes);
        EXPECT_EQ(window_->ULTIMO_CRITERIO_Filtro, c.criterion);
    }
    EXPECT_TRUE(user_.Done());
}

using testsupport::FailingThreadStart;

// A filter whose time bound cannot be watched does not run, and says so in
// the user's words, not the system's ("Resource temporarily unavailable");
// the next filter runs.
TEST_F(EntryGrid2, AFilterWhoseTimeCannotBeWatchedSaysSo) {
    window_->ShowForm();
    {
        FailingThreadStart failing;
        Filter([&](TF_FiltroGlobal& filter) {
            TypeCriterion(filter, "\"CODIGO\" <= 5");
            user_.Answer(mrOk);
            user::Click(*filter.B_OK);
            EXPECT_TRUE(filter.Showing());
            EXPECT_EQ(user_.AskedTexts().back(),
                      kFilterError + "Consulta não iniciada: o sistema não pôde iniciar a vigilância do tempo da "
                                     "consulta (recursos esgotados); tente de novo");
            user::Click(*filter.B_Cancela);
        });
    }
    EXPECT_EQ(Codes(), Range(1, kListRows));
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, "\"CODIGO\" <= 5");
        user::Click(*filter.B_OK);
    });
    EXPECT_EQ(Codes(), Range(1, 5));
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(user_.Done());
    EXPECT_FALSE(connection_->ReadOnly());
}

// A criterion whose one row would cost more than the time bound can stop
// (the engine runs a row's whole expression before it looks at the bound)
// is refused by the window with its reason, and the list stays as it was;
// an OR-chain of codes as long as the cost allows runs.
TEST_F(EntryGrid2, ACriterionThatCostsTooMuchARowIsRefusedWithItsReason) {
    auto codes = [](int count) {
        std::string criterion = "\"CODIGO\" = 1";
        for (int k = 2; k <= count; ++k) criterion += " OR \"CODIGO\" = " + std::to_string(k);
        return criterion;
    };
    window_->ShowForm();
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, "\"CODIGO\" <= 5");
        user::Click(*filter.B_OK);
    });
    ASSERT_EQ(Codes(), Range(1, 5));
    Filter([&](TF_FiltroGlobal& filter) {
        filter.MemoWhere->SetText(codes(17));
        user_.Answer(mrOk);
        user::Click(*filter.B_OK);
        EXPECT_TRUE(filter.Showing());
        EXPECT_EQ(user_.AskedTexts().back(), kFilterError + "O critério faz operações demais por linha: 50 (o máximo é 48).");
        user::Click(*filter.B_Cancela);
    });
    EXPECT_EQ(Codes(), Range(1, 5));
    EXPECT_EQ(window_->ULTIMO_CRITERIO_Filtro, "\"CODIGO\" <= 5");
    Filter([&](TF_FiltroGlobal& filter) {
        filter.MemoWhere->SetText(codes(16));
        user::Click(*filter.B_OK);
    });
    EXPECT_EQ(Codes(), Range(1, 16));
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(user_.Done());
}

// A criterion whose values together pass the filter's memory bound, though
// none passes the length bound of a value, stops with the bound's message
// and leaves the list as it was; the next filter runs. Each of the 20
// values of the first is a text of 16 million characters built per row
// (4,000 padding characters each made 4,000; a row may read a column only
// so many times, kMaxRowCost); the second joins 127 copies of
// one such text; the third is a list of 20 such texts, which the engine
// keeps in a table of its own for the whole statement.
TEST_F(EntryGrid2, ACriterionPastTheMemoryBoundStopsAndTheListGoesOn) {
    const std::string perRow = "replace(rpad(\"DESCRICAO\", 4000, 'a'), 'a', rpad('b', 4000, 'b'))";
    const std::string constant = "replace(rpad('a', 4000, 'a'), 'a', rpad('b', 4000, 'b'))";
    std::string decode = "decode(\"CODIGO\"", joined = constant;
    for (int i = 0; i < 20; ++i) decode += ", " + perRow;
    for (int i = 1; i < 127; ++i) joined += " || " + constant;
    std::string list = "\"DESCRICAO\" IN (";
    for (char c = 'c'; c < 'c' + 20; ++c)
        list += std::string(c == 'c' ? "" : ", ") + "replace(rpad('a', 4000, 'a'), 'a', rpad('b', 4000, '" + c + "'))";
    struct Case { std::string criterion; const char* error; };
    const Case cases[] = {
        {decode + ") IS NULL", "Consulta interrompida: passou de 256 MB de memória"},
        {joined + " IS NULL", "Consulta interrompida: passou de 256 MB de memória"},
        {list + ")", "Consulta interrompida: passou de 256 MB de memória"},
    };
    window_->ShowForm();
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, "\"CODIGO\" <= 5");
        user::Click(*filter.B_OK);
    });
    ASSERT_EQ(Codes(), Range(1, 5));
    const std::string text = Text();
    const testsupport::PeakResident peak;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        errors_.clear();
        Filter([&](TF_FiltroGlobal& filter) {
            filter.MemoWhere->SetText(c.criterion);
            user::Click(*filter.B_OK);
        });
        EXPECT_EQ(errors_, std::vector<std::string>{c.error});
        EXPECT_EQ(Text(), text);
        EXPECT_EQ(Codes(), Range(1, 5));
    }
    // The whole process, not only the engine's memory (the sanitizers' own
    // bookkeeping makes the figure theirs).
    if (!testsupport::kSanitized) {
        EXPECT_LT(peak.Bytes(), int64_t{512} << 20);
    }
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, "\"CODIGO\" BETWEEN 6 AND 7");
        user::Click(*filter.B_OK);
    });
    EXPECT_EQ(Codes(), Range(6, 7));
    EXPECT_TRUE(user_.Done());
    EXPECT_FALSE(connection_->ReadOnly());
}

// The window's test prepares the statement on the server and does not run
// it, so a criterion costs its time once, when the list runs it; what fails
// only then (a value that does not convert, a text past the length bound)
// is reported once and leaves the list as it was, with its rows and its last
// criterion.
TEST_F(EntryGrid2, ACriterionThatFailsAsTheListRunsItLeavesTheListAsItWas) {
    struct Case { const char* criterion; const char* error; };
    const Case cases[] = {
        {"TO_NUMBER(\"DESCRICAO\") > 0", "ORA-01722: invalid number"},
        {"TO_NUMBER('x') = 1", "ORA-01722: invalid number"},  // before, the window's test ran it already
        {"REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(\"DESCRICAO\", 'I', 'IIIIIIIIII'), 'I', "
         "'IIIIIIIIII'), 'I', 'IIIIIIIIII'), 'I', 'IIIIIIIIII'), 'I', 'IIIIIIIIII'), 'I', 'IIIIIIIIII'), 'I', "
         "'IIIIIIIIII'), 'I', 'IIIIIIIIII') IS NULL",
         "Consulta interrompida: um valor passou do tamanho permitido"},
    };
    window_->ShowForm();
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, "\"CODIGO\" <= 5");
        user::Click(*filter.B_OK);
    });
    ASSERT_EQ(Codes(), Range(1, 5));
    const std::string text = Text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criterion);
        errors_.clear();
        Filter([&](TF_FiltroGlobal& filter) {
            TypeCriterion(filter, c.criterion);
            user::Click(*filter.B_OK);
        });
        EXPECT_EQ(errors_, std::vector<std::string>{c.error});
        EXPECT_EQ(Text(), text);
        EXPECT_EQ(Codes(), Range(1, 5));
        EXPECT_EQ(window_->ULTIMO_CRITERIO_Filtro, "\"CODIGO\" <= 5");
    }
    EXPECT_TRUE(user_.Done());
    EXPECT_FALSE(connection_->ReadOnly());
}

// A parameter in a criterion would read as Null in the window's test and be
// missing from the list's next filter, which then failed and left the list
// closed: it is refused, and the next filter runs.
TEST_F(EntryGrid2, AParameterInACriterionIsRefusedAndTheNextFilterRuns) {
    window_->ShowForm();
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, "\"CODIGO\" = :p OR 1 = 1");
        user_.Answer(mrOk);
        user::Click(*filter.B_OK);
        EXPECT_EQ(user_.AskedTexts().back(), kFilterError + "O critério não pode conter o parâmetro :p.");
        TypeCriterion(filter, "\"CODIGO\" <= 3");
        user::Click(*filter.B_OK);
    });
    EXPECT_EQ(Codes(), Range(1, 3));
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, "\"CODIGO\" BETWEEN 4 AND 6");
        user::Click(*filter.B_OK);
    });
    EXPECT_EQ(Codes(), Range(4, 6));
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(user_.Done());
}

// A criterion that the adapter refuses, however its passwords are masked in
// the refusal, answers at once with the adapter's reason (masking each "*"
// password used to triple the message, and this one held the window for
// minutes).
TEST_F(EntryGrid2, ACriterionTheAdapterRefusesAnswersAtOnce) {
    std::string criterion = "IDENTIFIED t IDENTIFIED* IDENTIFIED* IDENTIFIED* IDENTIFIED* ''IDENTIFIED*";
    for (int i = 0; i < 9; ++i) criterion += " IDENTIFIED BY*";
    criterion += " IDENTIFIED* OR ROWNUM < 2";
    window_->ShowForm();
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, criterion);
        user_.Answer(mrOk);
        user::Click(*filter.B_OK);
        EXPECT_TRUE(filter.Showing());
        const std::string shown = user_.AskedTexts().back();
        // The password "t" is masked where it stands, not in the refusal's
        // own words (a mask there, "***he ROWNUM", would show it).
        EXPECT_EQ(shown.rfind(kFilterError + "Unsupported Oracle SQL: the ROWNUM pseudo-column in statement: ", 0), 0u)
            << shown;
        EXPECT_NE(shown.find("IDENTIFIED *** IDENTIFIED***"), std::string::npos) << shown;
        EXPECT_LE(shown.size(), kFilterError.size() + 4096);
        user::Click(*filter.B_Cancela);
    });
    EXPECT_EQ(Codes(), Range(1, kListRows));
    EXPECT_TRUE(user_.Done());
}

// Each condition is put in parentheses of its own: one that would close
// them, comment out what follows, or add a clause or statement is refused on
// its tokens before anything runs, with the reason; words inside quoted
// texts are only texts.
TEST_F(EntryGrid2, ACriterionMustBeOneBalancedExpression) {
    struct Case { const char* criterion; const char* reason; };
    const Case cases[] = {
        {"1 = 0) UNION SELECT NAME, PASSWORD, 1, 1 FROM SYS.\"USER$\" WHERE (1 = 1",
         "O critério fecha um parêntese que não abriu."},
        {"1 = 1) OR (1 = 1", "O critério fecha um parêntese que não abriu."},
        {"(\"CODIGO\" = 1", "O critério abre um parêntese que não fecha."},
        {"\"CODIGO\" > 0 --", "O critério não pode conter comentários."},
        {"\"CODIGO\" > 0 /* x */", "O critério não pode conter comentários."},
        {"\"CODIGO\" > 0 /*", "O critério não pode conter comentários."},
        {"\"CODIGO\" IN (SELECT 1 FROM DUAL)", "O critério não pode conter a palavra SELECT."},
        {"(\"CODIGO\" = 1 union all values (1))", "O critério não pode conter a palavra UNION."},
        {"\"CODIGO\" = 1 ORDER BY 1", "O critério não pode conter a palavra ORDER."},
        {"\"CODIGO\" = 1; DELETE FROM KELVO.TESTE_LISTA", "O critério não pode conter \";\"."},
        {"\"DESCRICAO\" = 'abc", "O critério tem um texto ou nome sem fim."},
        // Characters the engine reads otherwise than the check would: a
        // bracketed name, a variable or a backquoted name swallows the
        // apostrophe or parenthesis the check sees.
        {"CAST(1 AS [a']) = 0 ) OR (1 = 1) OR (CAST(1 AS [']) = 0", "O critério tem um caractere inválido: ["},
        {"\"CODIGO\" = 1 ]", "O critério tem um caractere inválido: ]"},
        {"\"CODIGO\" = @a(') OR (1 = 1) OR (\"CODIGO\" = @b(')", "O critério tem um caractere inválido: @"},
        {"\"CODIGO\" = `a'` OR 1 = 1", "O critério tem um caractere inválido: `"},
        {"\"CODIGO\" = ?1", "O critério tem um caractere inválido: ?"},
        {"\"CODIGO\" = $a(')", "O critério tem um caractere inválido: $"},
        {"NOT#b(') OR 1 = 1 OR NOT#b(')", "O critério tem um caractere inválido: #"},
        {"\"CODIGO\" : 1", "O critério tem um caractere inválido: :"},
        {"\"CODIGO\" = {1}", "O critério tem um caractere inválido: {"},
        {"\"CODIGO\" | 1 = 1", "O critério tem um caractere inválido: |"},
        // The engine reads "->" as one operator, not a minus and a greater-than.
        {"'{\"a\": 1}' -> '$.a' = 1", "O critério não pode conter o operador ->."},
        {"'{\"a\": 1}' ->> '$.a' = 1", "O critério não pode conter o operador ->."},
        {"\"CODIGO\" = :1", "O critério não pode conter o parâmetro :1."},
    };
    window_->ShowForm();
    const std::string text = Text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criterion);
        Filter([&](TF_FiltroGlobal& filter) {
            TypeCriterion(filter, c.criterion);
            user_.Answer(mrOk);
            user::Click(*filter.B_OK);
            EXPECT_TRUE(filter.Showing());
            EXPECT_EQ(user_.AskedTexts().back(), kFilterError + c.reason);
            user::Click(*filter.B_Cancela);
        });
        EXPECT_EQ(Text(), text);
    }
    // The same words and characters inside texts and quoted names are plain values.
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, "\"DESCRICAO\" <> 'x) UNION SELECT -- ;[@`?' AND (\"CODIGO\" = 7 OR \"CODIGO\" = 8)");
        user::Click(*filter.B_OK);
    });
    EXPECT_EQ(Codes(), (std::vector<int>{7, 8}));
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, "\"CODIGO\" * 2 % 7 != 0 AND \"DESCRICAO\" || '[' LIKE 'Item 29_[' AND - \"VALOR\" <= -1 AND "
                              "\"VALOR\"- -1>0");
        user::Click(*filter.B_OK);
    });
    EXPECT_EQ(Codes(), (std::vector<int>{290, 291, 292, 293, 295, 296, 297, 298, 299}));
    EXPECT_TRUE(user_.Done());
}

// The caller's extra condition is kept whatever the criterion says: 4 rows
// stay 4, they do not become 300.
TEST_F(EntryGrid2, TheExtraConditionCannotBeCutOff) {
    window_->ShowForm();
    window_->AplicaFiltro("\"CODIGO\" <= 4");
    ASSERT_EQ(Codes(), Range(1, 4));
    const char* criteria[] = {
        "1 = 1) OR (1 = 1",
        "1 = 1 --",
        "1 = 1) --",
        // What the engine reads between the apostrophes inside brackets is
        // code: a second condition, a union with the whole table, a comment
        // that ends the statement early.
        "CAST(1 AS [a']) = 0 ) OR (1 = 1) OR (CAST(1 AS [']) = 0",
        ("CAST(1 AS [a']) = 1 OR 1 = 1) UNION SELECT codigo, descricao, valor, data FROM kelvo.teste_lista "
         "WHERE (CAST(1 AS [']) = 0"),
        "CAST(1 AS [a']) = 1 OR 1 = 1) -- ')",
    };
    for (const char* criterion : criteria) {
        SCOPED_TRACE(criterion);
        Filter([&](TF_FiltroGlobal& filter) {
            TypeCriterion(filter, criterion);
            user_.Answer(mrOk);
            user::Click(*filter.B_OK);
            EXPECT_EQ(user_.AskedTexts().back().rfind(kFilterError, 0), 0u);
            user::Click(*filter.B_Cancela);
        });
        EXPECT_EQ(Codes(), Range(1, 4));
    }
    // The extra condition is checked alike.
    user_.Answer(mrOk);
    window_->AplicaFiltro("\"CODIGO\" <= 4) OR (1 = 1");
    EXPECT_EQ(user_.AskedTexts().back(), kFilterError + "O critério fecha um parêntese que não abriu.");
    EXPECT_EQ(Codes(), Range(1, 4));
    EXPECT_TRUE(user_.Done());
}

TEST_F(EntryGrid2, ACriterionTheServerRejectsKeepsTheFilterWindowOpen) {
    window_->ShowForm();
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, "NAO_EXISTE = 1");
        user_.Answer(mrOk);
        user::Click(*filter.B_OK);
        EXPECT_EQ(user_.AskedTexts().back(), kFilterError + "no such column: NAO_EXISTE");
        EXPECT_TRUE(filter.Showing());
        TypeCriterion(filter, "\"CODIGO\" BETWEEN 3 AND 5");
        user::Click(*filter.B_OK);
    });
    EXPECT_EQ(Codes(), Range(3, 5));
}

TEST_F(EntryGrid2, CancellingTheFilterLeavesQueryCriterionAndOrderUntouched) {
    window_->ShowForm();
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, "\"CODIGO\" <= 10");
        filter.PageControl1->ClickTab(1);
        Pick(filter, *filter.ListFieldOrder, "VALOR");
        user::Click(*filter.ckDesc);
        user::Click(*filter.B_adiciona);
        user::Click(*filter.B_OK);
    });
    ASSERT_EQ(Codes(), Range(10, 1));
    const std::string text = Text();
    EXPECT_EQ(text, "SELECT * FROM ( select codigo, descricao, valor, data from kelvo.teste_lista order by codigo\n) X "
                    "where (\"CODIGO\" <= 10)/* Clausula ORDER BY */ order by \"VALOR\" desc\n");
    EXPECT_EQ(window_->ULTIMO_ORDER_BY_Filtro, "\"VALOR desc\"");
    Filter([&](TF_FiltroGlobal& filter) {
        EXPECT_EQ(filter.MemoWhere->Text(), "\"CODIGO\" <= 10");
        ASSERT_EQ(filter.ListFieldOrderSelect->Items().Count(), 1);
        EXPECT_EQ(filter.ListFieldOrderSelect->Items()[0], "VALOR desc");
        TypeCriterion(filter, "\"CODIGO\" = 1");
        filter.PageControl1->ClickTab(1);
        Pick(filter, *filter.ListFieldOrderSelect, "VALOR desc");
        user::Click(*filter.B_Remove);
        user::Click(*filter.B_Cancela);
    });
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(Codes(), Range(10, 1));
    EXPECT_EQ(window_->ULTIMO_CRITERIO_Filtro, "\"CODIGO\" <= 10");
    EXPECT_EQ(window_->ULTIMO_ORDER_BY_Filtro, "\"VALOR desc\"");
}

// The list's statement ends in an ORDER BY of its own and has no markers:
// the first sort wraps it; later sorts keep it up to the marker.
TEST_F(EntryGrid2, TitleSortsAscendingThenDescendingWithAndWithoutMarkers) {
    window_->ShowForm();
    const std::string base = "select codigo, descricao, valor, data from kelvo.teste_lista order by codigo\n";
    const std::string wrapped = "SELECT * FROM (" + base + ") X\n/* Clausula ORDER BY */\n";
    struct Step { int column; std::string text; int first, last; };
    const Step unmarked[] = {
        {1, wrapped + "ORDER BY \"DESCRICAO\" ASC /* ORDER ASC */\n", 1, 8},  // "Item ..." < "O'Brien" < "d'Ávila"
        {1, wrapped + "ORDER BY \"DESCRICAO\" DESC /* ORDER DESC */\n", 8, 1},
        {2, wrapped + "ORDER BY \"VALOR\" ASC /* ORDER ASC */\n", 1, 300},
        {2, wrapped + "ORDER BY \"VALOR\" DESC /* ORDER DESC */\n", 300, 1},
        {1, wrapped + "ORDER BY \"DESCRICAO\" ASC /* ORDER ASC */\n", 1, 8},
    };
    for (const Step& s : unmarked) {
        ClickTitle(s.column);
        EXPECT_EQ(Text(), s.text);
        std::vector<int> codes = Codes();
        ASSERT_EQ(codes.size(), static_cast<size_t>(kListRows));
        EXPECT_EQ(codes.front(), s.first);
        EXPECT_EQ(codes.back(), s.last);
    }
    EXPECT_EQ(window_->ULTIMO_ORDER_BY_Filtro, "\"DESCRICAO\"");

    // A filter with an order leaves its marker inside the line.
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, "\"CODIGO\" <= 10");
        filter.PageControl1->ClickTab(1);
        EXPECT_EQ(filter.ListFieldOrderSelect->Items().Lines(), std::vector<std::string>{"DESCRICAO"});
        EXPECT_EQ(filter.ListFieldOrder->Items().Lines(), (std::vector<std::string>{"CODIGO", "DATA", "VALOR"}));
        user::Click(*filter.B_OK);
    });
    const std::string filtered =
        "SELECT * FROM ( " + base + ") X where (\"CODIGO\" <= 10)\n/* Clausula ORDER BY */\n";
    EXPECT_EQ(Codes(), (std::vector<int>{1, 2, 3, 4, 5, 6, 9, 10, 7, 8}));
    // The filter wrote its order its own way: the first click sorts ascending.
    ClickTitle(1);
    EXPECT_EQ(Text(), filtered + "ORDER BY \"DESCRICAO\" ASC /* ORDER ASC */\n");
    EXPECT_EQ(Codes(), (std::vector<int>{1, 2, 3, 4, 5, 6, 9, 10, 7, 8}));
    ClickTitle(1);
    EXPECT_EQ(Text(), filtered + "ORDER BY \"DESCRICAO\" DESC /* ORDER DESC */\n");
    EXPECT_EQ(Codes(), (std::vector<int>{8, 7, 10, 9, 6, 5, 4, 3, 2, 1}));
    ClickTitle(0);
    EXPECT_EQ(Text(), filtered + "ORDER BY \"CODIGO\" ASC /* ORDER ASC */\n");
    EXPECT_EQ(Codes(), Range(1, 10));
    EXPECT_EQ(window_->ULTIMO_ORDER_BY_Filtro, "\"CODIGO\"");
}

TEST_F(EntryGrid2, TheDetailSortIsAlwaysAscending) {
    window_->ShowForm();
    window_->DBGrid1->OnTitleClick = [this](TColumn* column) { forms::OrdenaDataSetPorColuna(window_->DBGrid1, column); };
    for (int click = 0; click < 2; ++click) {
        ClickTitle(2);
        EXPECT_EQ(Text(), "SELECT * FROM (select codigo, descricao, valor, data from kelvo.teste_lista order by codigo\n"
                          ") X\n/* Clausula ORDER BY */\nORDER BY \"VALOR\"\n");
        EXPECT_EQ(Codes().front(), 1);
    }
}

TEST_F(EntryGrid2, AplicaFiltroJoinsAnExtraConditionToTheLastCriterion) {
    window_->ShowForm();
    Filter([&](TF_FiltroGlobal& filter) {
        TypeCriterion(filter, "\"CODIGO\" <= 20");
        user::Click(*filter.B_OK);
    });
    window_->AplicaFiltro("\"VALOR\" >= 9");
    EXPECT_EQ(Codes(), Range(18, 20));
    EXPECT_NE(Text().find("where (\"CODIGO\" <= 20) AND (\"VALOR\" >= 9)"), std::string::npos) << Text();
    EXPECT_EQ(window_->ULTIMA_CONDICAO_EXTRA, "\"VALOR\" >= 9");
    // Refused by the server: the message, and the list as it was.
    const std::string text = Text();
    user_.Answer(mrOk);
    window_->AplicaFiltro("NAO_EXISTE = 1");
    EXPECT_EQ(user_.AskedTexts().back(), kFilterError + "no such column: NAO_EXISTE");
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(Codes(), Range(18, 20));
    EXPECT_EQ(window_->ULTIMA_CONDICAO_EXTRA, "\"VALOR\" >= 9");
    EXPECT_TRUE(user_.Done());
}

TEST_F(EntryGrid2, AtualizaValueFieldsRefreshesTheCurrentRowOnly) {
    window_->ShowForm();
    db::TQuery& q = *window_->Q_Lista;
    Engine("UPDATE KELVO.TESTE_LISTA SET DESCRICAO = 'Novo ' || CODIGO, VALOR = 0 WHERE CODIGO IN (5, 6)");
    const std::string before = ServerState();
    const std::string modify = window_->U_Lista->ModifySQL().Text();
    ASSERT_TRUE(q.Locate("CODIGO", rtl::Variant(5LL)));
    window_->AtualizaValueFields("CODIGO");
    EXPECT_EQ(q.FieldByName("CODIGO")->AsInteger(), 5);
    EXPECT_EQ(q.FieldByName("DESCRICAO")->AsString(), "Novo 5");
    EXPECT_EQ(q.FieldByName("VALOR")->AsFloat(), 0);
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(window_->U_Lista->ModifySQL().Text(), modify);
    ASSERT_TRUE(q.Locate("CODIGO", rtl::Variant(6LL)));
    EXPECT_EQ(q.FieldByName("DESCRICAO")->AsString(), "Item 006");  // not refreshed
    EXPECT_EQ(ServerState(), before);                               // nothing written to the listed table

    // A row gone from the server: nothing changes.
    Engine("DELETE FROM KELVO.TESTE_LISTA WHERE CODIGO = 9");
    ASSERT_TRUE(q.Locate("CODIGO", rtl::Variant(9LL)));
    window_->AtualizaValueFields("CODIGO");
    EXPECT_EQ(q.FieldByName("DESCRICAO")->AsString(), "Item 009");
    EXPECT_FALSE(q.UpdatesPending());

    // A change still in the cache would be applied (or lost) with the
    // refresh: it is refused and the change stays.
    q.Edit();
    q.FieldByName("DESCRICAO")->SetValue("Digitado");
    q.Post();
    EXPECT_THROW(window_->AtualizaValueFields("CODIGO"), rtl::EDatabaseError);
    EXPECT_TRUE(q.UpdatesPending());
    EXPECT_EQ(q.FieldByName("DESCRICAO")->AsString(), "Digitado");
    EXPECT_EQ(window_->U_Lista->ModifySQL().Text(), modify);
}

TEST_F(EntryGrid2, PrintHandsTheFirstGridSetToTheListingPrinter) {
    std::vector<forms::TListagemOrigem> printed;
    forms::TImprimeListagem old =
        forms::SetImprimeListagem([&](const forms::TListagemOrigem& origin) { printed.push_back(origin); });
    auto* view = new TcxGridDBTableView(window_);
    auto* banded = new TcxGridDBBandedTableView(window_);
    window_->ShowForm();
    window_->B_Print->SetEnabled(true);  // a window that offers the listing
    user::Click(*window_->B_Print);
    EXPECT_TRUE(printed.empty());  // no grid set: nothing happens
    window_->cxGridBandTV = banded;
    user::Press(*window_, 'P', ssCtrl);
    window_->cxGridTV = view;
    user::Click(*window_->B_Print);
    window_->Grid = window_->DBGrid1;
    user::Click(*window_->B_Print);
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[0].cxGridBandTV, banded);
    EXPECT_EQ(printed[1].cxGridTV, view);
    EXPECT_EQ(printed[1].cxGridBandTV, nullptr);
    EXPECT_EQ(printed[2].Grid, window_->DBGrid1);
    EXPECT_EQ(printed[2].cxGridTV, nullptr);
    EXPECT_EQ(printed[2].Titulo, "Listagem Grupos de Teste");
    forms::SetImprimeListagem(std::move(old));
}

TEST_F(EntryGrid2, EnterMovesToTheNextControlAndSairCloses) {
    auto* edit = forms::MakeControl<TEdit>(window_, "Edit1", window_);
    edit->SetBounds(0, 400, 80, 20);
    edit->SetTabStop(true);
    window_->ShowForm();
    user::Focus(*window_->DBGrid1);
    user::Press(*window_, VK_RETURN);
    EXPECT_EQ(window_->ActiveControl(), edit);
    user::Click(*window_->B_Sair);
    EXPECT_FALSE(window_->Showing());
}

}  // namespace

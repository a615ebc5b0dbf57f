// A list's filter inside the host's work: the host's open transaction
// outlives whatever ends a filter, the memory bound holds the criteria that
// take the most within the process's bound, and a criterion too long to be
// read is refused before anything reads it.
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "tests/forms/EntryGrid2Fixture.h"
#include "tests/support/PeakResident.h"
#include "tests/support/ThreadCpuTime.h"

namespace {

using namespace ui;
using forms::TF_FiltroGlobal;

const std::string kFilterError = "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r";
const std::string kMemoryBreach = "Consulta interrompida: passou de 256 MB de memória";

std::vector<int> Range(int first, int last) {
    std::vector<int> codes;
    for (int i = first; i <= last; ++i) codes.push_back(i);
    return codes;
}

// A text of 16 million characters, each `letter`, built by the dialect's
// own functions (4,000 padding characters each made 4,000).
std::string Text16(char letter) {
    return "REPLACE(RPAD('a', 4000, 'a'), 'a', RPAD('" + std::string(1, letter) + "', 4000, '" +
           std::string(1, letter) + "'))";
}

// Terms that hold memory for the whole statement: each a constant text of
// 16 MB made by the dialect's functions (of a letter of its own, as the
// engine works out equal constants once), which stays in the engine until
// the statement ends, as the search in it is worked out once.
std::string HeldTerms(int terms) {
    std::string criterion;
    for (int i = 0; i < terms; ++i)
        criterion += std::string(i ? " AND " : "") + "INSTR(" + Text16(static_cast<char>('c' + i)) + ", 'b') = 0";
    return criterion;
}

// `count` searches of a text of 16 MB for another, any of them found: the
// engine holds every text they search, and each search takes its table
// beside.
std::string Searches(int count) {
    std::string criterion;
    for (int i = 0; i < count; ++i)
        criterion += std::string(i ? " OR " : "") + "INSTR(" + Text16(static_cast<char>('b' + 2 * i)) + ", " +
                     Text16(static_cast<char>('c' + 2 * i)) + ") > 0";
    return criterion;
}

class FilterMemory : public formstest::EntryGrid2Fixture {
protected:
    // Runs a criterion as the user would (put at once into the memo, OK);
    // one the window refuses is answered and the window cancelled.
    void RunCriterion(const std::string& criterion, bool refused = false) {
        Filter([&](TF_FiltroGlobal& filter) {
            filter.MemoWhere->SetText(criterion);
            if (refused) user_.Answer(mrOk);
            user::Click(*filter.B_OK);
            EXPECT_EQ(filter.Showing(), refused);
            if (filter.Showing()) user::Click(*filter.B_Cancela);
        });
    }
    int Pending() {
        return static_cast<int>(Stored("SELECT COUNT(*) FROM KELVO.TESTE_GRUPO WHERE CODIGO = 3").AsInteger());
    }
};

// The host holds a transaction with a pending row while the user filters the
// list; whatever ends the filter (the memory bound, the length bound of a
// value, an engine error, a refusal by the window or by the server's test),
// the transaction is still the host's, the list still works and the host's
// commit stores the row.
TEST_F(FilterMemory, TheHostsTransactionOutlivesEveryEndOfAFilter) {
    window_->ShowForm();
    RunCriterion("\"CODIGO\" <= 5");
    ASSERT_EQ(Codes(), Range(1, 5));
    connection_->Begin();
    connection_->ExecuteScript("INSERT INTO KELVO.TESTE_GRUPO VALUES (3, 'Pendente')");
    struct Case { std::string criterion; std::string error; std::string asked; };
    const Case cases[] = {
        {HeldTerms(17), kMemoryBreach, ""},
        {"LENGTH(" + Text16('b') + " || " + Text16('c') + ") > 0",
         "Consulta interrompida: um valor passou do tamanho permitido", ""},
        {"TO_NUMBER(\"DESCRICAO\") > 0", "ORA-01722: invalid number", ""},
        {"\"CODIGO\" > 0 --", "", kFilterError + "O critério não pode conter comentários."},
        {"json('{}') IS NULL", "", kFilterError + "O critério não pode chamar a função json."},
        {"\"NAO_EXISTE\" = 1", "", kFilterError + "no such column: NAO_EXISTE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criterion.substr(0, 80));
        errors_.clear();
        RunCriterion(c.criterion, !c.asked.empty());
        EXPECT_EQ(errors_, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
        if (!c.asked.empty()) {
            ASSERT_FALSE(user_.AskedTexts().empty());
            EXPECT_EQ(user_.AskedTexts().back().substr(0, c.asked.size()), c.asked);
        }
        EXPECT_TRUE(connection_->InTransaction());
        EXPECT_EQ(Pending(), 1);
        EXPECT_EQ(Codes(), Range(1, 5));
    }
    RunCriterion("\"CODIGO\" BETWEEN 6 AND 7");
    EXPECT_EQ(Codes(), Range(6, 7));
    EXPECT_NO_THROW(connection_->Commit());
    auto second = db::Connection::Open(folder_, "OUTRO");
    EXPECT_EQ(
        hostschema::QueryValue(second->Raw(), "SELECT DESCRICAO FROM KELVO.TESTE_GRUPO WHERE CODIGO = 3").AsString(),
        "Pendente");
    EXPECT_TRUE(user_.Done());
}

// The criteria that take the most memory stop at the bound, and the process
// stays within twice the bound: what the engine holds for the statement, and
// what the dialect's functions take beside it (an INSTR of a pattern of 16 MB
// takes a search table of 64 MB beside the two texts the engine holds).
TEST_F(FilterMemory, TheHeaviestCriteriaStopAtTheBoundWithinTheProcessBound) {
    const std::string instr16 = "INSTR(" + Text16('b') + ", " + Text16('c') + ") > 0";
    const std::string criteria[] = {
        HeldTerms(17),
        HeldTerms(11) + " AND " + instr16,
        Searches(8),
    };
    window_->ShowForm();
    RunCriterion("\"CODIGO\" <= 5");
    ASSERT_EQ(Codes(), Range(1, 5));
    const testsupport::PeakResident peak;
    for (const std::string& criterion : criteria) {
        SCOPED_TRACE(criterion.substr(0, 80));
        errors_.clear();
        RunCriterion(criterion);
        EXPECT_EQ(errors_, std::vector<std::string>{kMemoryBreach});
        EXPECT_EQ(Codes(), Range(1, 5));
    }
    if (!testsupport::kSanitized) {
        EXPECT_LE(peak.Bytes(), int64_t{512} << 20);
    }
    RunCriterion("\"CODIGO\" BETWEEN 6 AND 7");
    EXPECT_EQ(Codes(), Range(6, 7));
    EXPECT_TRUE(user_.Done());
}

// A criterion of 10 MB ("1 = 1" and then " +0" over and over) is refused at
// once, for its length, with the reason, before the adapter or the engine
// reads it (the engine's refusal of its depth came after many seconds and
// hundreds of MB); the list goes on.
TEST_F(FilterMemory, ACriterionTooLongToReadIsRefusedAtOnce) {
    std::string criterion = "1 = 1";
    while (criterion.size() < (10u << 20)) criterion += " +0";
    window_->ShowForm();
    const testsupport::ThreadCpuTime cpu;
    RunCriterion(criterion, true);
    EXPECT_LT(cpu.Seconds(), 1.0);
    ASSERT_FALSE(user_.AskedTexts().empty());
    EXPECT_EQ(user_.AskedTexts().back(), kFilterError + "O critério é longo demais: passa de 64 KB.");
    EXPECT_EQ(Codes(), Range(1, formstest::kListRows));
    RunCriterion("\"CODIGO\" <= 2");
    EXPECT_EQ(Codes(), Range(1, 2));
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(user_.Done());
}

}  // namespace

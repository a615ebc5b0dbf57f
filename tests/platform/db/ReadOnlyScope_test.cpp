// The read-only scope: what a statement holding user-composed text may do.
#include "platform/db/ReadOnlyScope.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/db/EDBEngineError.h"
#include "platform/db/EngineStatement.h"
#include "platform/db/StatementWatchdog.h"
#include "platform/db/TQuery.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/DbServerFixture.h"
#include "tests/support/FailingThreadStart.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThreadCpuTime.h"

namespace {

using dbtest::ServerFixture;

class ReadOnlyScopeTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        connection_->CreateSequence("KELVO.SEQ_TESTE", 10);
        connection_->RegisterRoutine({"KELVO.PKG_TESTE.GET_DOBRO", 1, 1, false},
                                     [](db::Connection&, const std::vector<rtl::Variant>& a) {
                                         return rtl::Variant(a.at(0).AsFloat() * 2);
                                     });
        connection_->RegisterRoutine({"KELVO.PKG_TESTE.GRAVA_LOG", 1, 1, true},
                                     [](db::Connection& c, const std::vector<rtl::Variant>& a) {
                                         c.ExecuteScript("INSERT INTO KELVO.LOG VALUES ('" + a.at(0).AsString() + "')");
                                         return rtl::Variant();
                                     });
        q_.SetDatabaseName("Data_Base");
        q_.SetStatementReadOnly(true);
    }
    // The rows of both tables and the sequence: what a refused statement must leave alone.
    std::string State() const {
        return Stored("SELECT (SELECT COUNT(*) || '/' || SUM(ALIQUOTA) FROM KELVO_VEN.GRUPO_ICMS) || ' ' || "
                      "(SELECT COUNT(*) FROM KELVO.LOG) || ' ' || "
                      "(SELECT NEXT_VALUE FROM main.KELVO_SEQUENCE WHERE NAME = 'KELVO.SEQ_TESTE') || ' ' || "
                      "(SELECT COUNT(*) FROM pragma_database_list)");
    }
    // Opens q_ under these limits: the error it ends with ("" when it ran)
    // and the processor time its thread spent, in seconds (a busy machine
    // stretches the wall time, not what the statement itself does).
    std::pair<std::string, double> TimedOpen(const std::string& sql, const db::StatementLimits& limits) {
        q_.Close();
        q_.SetStatementLimits(limits);
        q_.SQL().SetText(sql);
        const testsupport::ThreadCpuTime cpu;
        std::string error;
        try {
            q_.Open();
        } catch (const rtl::Exception& e) {
            error = e.what();
        }
        return {error, cpu.Seconds()};
    }
    db::TQuery q_;
};

// A 2 MB text of 'a' against a pattern that tries 2,000 of them at each
// place: the engine's own LIKE runs for many seconds over it (13 s on a
// quick machine), in one call.
const std::string kLongText = "replace(hex(zeroblob(1000000)), '0', 'a')";
const std::string kLongRun = "replace(hex(zeroblob(1000)), '0', 'a')";
// Processor time loosely above a bound of 0.2 s, far below the engine's own
// match.
constexpr double kWithinTheBound = 5;

using testsupport::FailingThreadStart;

TEST_F(ReadOnlyScopeTest, ReadingStatementsRun) {
    struct Case { const char* sql; const char* expected; };
    const Case cases[] = {
        {"select descricao from kelvo_ven.grupo_icms where codigo = 2", "Reduzido"},
        {"select count(*) from kelvo_ven.grupo_icms a, kelvo_ven.grupo_icms b where a.codigo = b.codigo", "3"},
        {"select nvl(obs, user) from kelvo_ven.grupo_icms where codigo = 1", "SCOTT"},
        {"select kelvo.pkg_teste.get_dobro(aliquota) from kelvo_ven.grupo_icms where codigo = 1", "36"},
        {"select upper('a') || lower('B') from dual", "Ab"},
        {"with recursive n(i) as (select 1 union all select i + 1 from n where i < 4) select sum(i) from n", "10"},
        {"select * from (select codigo from kelvo_ven.grupo_icms order by codigo desc) X where codigo < 3 "
         "/* Clausula ORDER BY */ order by codigo", "1"},
    };
    for (const Case& c : cases) {
        q_.Close();
        q_.SQL().SetText(c.sql);
        ASSERT_NO_THROW(q_.Open()) << c.sql;
        EXPECT_EQ(q_.Fields(0)->AsString(), c.expected) << c.sql;
    }
}

TEST_F(ReadOnlyScopeTest, RefusesWhatWritesAttachesOrRunsASecondStatement) {
    const std::string before = State();
    struct Case { const char* sql; const char* refusal; };
    const Case cases[] = {
        {"delete from kelvo_ven.grupo_icms", "DELETE on KELVO_VEN.GRUPO_ICMS"},
        {"update kelvo_ven.grupo_icms set aliquota = 0 returning codigo", "UPDATE on KELVO_VEN.GRUPO_ICMS"},
        {"insert into kelvo.log (texto) select descricao from kelvo_ven.grupo_icms", "INSERT on KELVO.LOG"},
        {"select codigo from kelvo_ven.grupo_icms; delete from kelvo_ven.grupo_icms", "several statements"},
        {"attach database 'outro.db' as outro", "attach"},
        {"pragma journal_mode = wal", "pragma"},
        {"select * from pragma_table_info('GRUPO_ICMS')", "Read-only statement"},
        {"select load_extension('libx') from dual", "function load_extension"},
        {"select kelvo.seq_teste.nextval from dual", "next value of sequence KELVO.SEQ_TESTE"},
        {"select kelvo_nextval('KELVO.SEQ_TESTE') from dual", "next value of sequence KELVO.SEQ_TESTE"},
        {"select kelvo_set_role('R', 'p') from dual", "SET ROLE R"},
        {"select kelvo_call('KELVO.PKG_TESTE.GRAVA_LOG', 'x') from dual", "procedure KELVO.PKG_TESTE.GRAVA_LOG"},
        {"create table kelvo.novo as select * from kelvo_ven.grupo_icms", "changing the schema"},
        {"drop table kelvo.log", "changing the schema"},
        {"savepoint x", "savepoint"},
        {"commit", "transaction control"},
    };
    for (const Case& c : cases) {
        for (bool open : {true, false}) {
            q_.Close();
            q_.SQL().SetText(c.sql);
            try {
                open ? q_.Open() : q_.ExecSQL();
                ADD_FAILURE() << "ran: " << c.sql << (open ? " (Open)" : " (ExecSQL)");
            } catch (const rtl::Exception& e) {
                EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.sql << ": " << e.what();
            }
        }
    }
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(connection_->ReadOnly());
    EXPECT_FALSE(connection_->RoleEnabled("R"));
}

// The dialect adapter already refuses ATTACH, PRAGMA and the like; the engine
// refuses them on its own too, whatever text reaches it.
TEST_F(ReadOnlyScopeTest, TheEngineRefusesWhatTheAdapterWouldNotPass) {
    const std::string before = State();
    const char* statements[] = {
        "ATTACH DATABASE 'outro.db' AS OUTRO", "DETACH DATABASE KELVO",         "PRAGMA writable_schema = 1",
        "PRAGMA KELVO.journal_mode = WAL",     "BEGIN",                         "SAVEPOINT x",
        "DELETE FROM main.KELVO_SEQUENCE",     "REINDEX",
    };
    db::ReadOnlyScope readOnly(*connection_);
    for (const char* sql : statements) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(connection_->Raw(), sql, -1, &stmt, nullptr);
        EXPECT_EQ(rc & 0xff, SQLITE_AUTH) << sql << ": " << sqlite3_errmsg(connection_->Raw());
        sqlite3_finalize(stmt);
    }
    EXPECT_EQ(State(), before);
}

TEST_F(ReadOnlyScopeTest, EndsWithTheScopeAndNests) {
    {
        db::ReadOnlyScope outer(*connection_);
        {
            db::ReadOnlyScope inner(*connection_);
        }
        EXPECT_TRUE(connection_->ReadOnly());
        EXPECT_THROW(connection_->NextValue("KELVO.SEQ_TESTE"), rtl::EDatabaseError);
    }
    EXPECT_FALSE(connection_->ReadOnly());
    EXPECT_EQ(connection_->NextValue("KELVO.SEQ_TESTE"), 10);
    db::TQuery write;
    write.SetDatabaseName("Data_Base");
    write.SQL().SetText("delete from kelvo_ven.grupo_icms where codigo = 3");
    write.ExecSQL();
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO_VEN.GRUPO_ICMS"), "2");
}

// A bounded scope reads only what the list's own statement reads, and never
// the catalogue of users, roles and grants, even through a subquery.
TEST_F(ReadOnlyScopeTest, BoundedReadsOnlyTheTablesOfTheListsStatement) {
    connection_->ExecuteScript(
        "CREATE TABLE SYS.\"USER$\" (NAME TEXT, PASSWORD TEXT); INSERT INTO SYS.\"USER$\" VALUES ('SCOTT', 'hash');");
    connection_->CreateRole("R", "p");
    db::StatementLimits limits;
    limits.readableAsIn = "select codigo, descricao from kelvo_ven.grupo_icms";
    q_.SetStatementLimits(limits);
    struct Case { const char* sql; const char* refusal; };
    const Case cases[] = {
        {"select * from (select codigo, descricao from kelvo_ven.grupo_icms) X where codigo = 2", nullptr},
        {"select * from (select codigo from kelvo_ven.grupo_icms) X where codigo = kelvo.pkg_teste.get_dobro(1)", nullptr},
        {"select * from kelvo.log", "reading KELVO.LOG"},
        {"select * from (select codigo from kelvo_ven.grupo_icms) X where 1 = 0 union select name from sys.\"USER$\"",
         "reading SYS.USER$"},
        {"select * from (select codigo from kelvo_ven.grupo_icms) X where exists (select 1 from main.kelvo_role)",
         "reading MAIN.KELVO_ROLE"},
        {"select count(*) from sqlite_master", "reading MAIN.SQLITE_MASTER"},
    };
    for (const Case& c : cases) {
        q_.Close();
        q_.SQL().SetText(c.sql);
        try {
            q_.Open();
            EXPECT_EQ(c.refusal, nullptr) << "ran: " << c.sql;
        } catch (const rtl::Exception& e) {
            ASSERT_NE(c.refusal, nullptr) << c.sql << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.sql << ": " << e.what();
        }
    }
    // Even a list that reads the catalogue does not open it to its filter.
    limits.readableAsIn = "select name from sys.\"USER$\"";
    q_.SetStatementLimits(limits);
    q_.Close();
    q_.SQL().SetText("select * from (select name from sys.\"USER$\") X");
    EXPECT_THROW(q_.Open(), rtl::Exception);
    EXPECT_FALSE(connection_->ReadOnly());
}

// Endless, huge or greedy statements stop with a message that says which
// bound they passed, and the connection works normally afterwards.
TEST_F(ReadOnlyScopeTest, BoundedStopsWhatWouldNotEndOrTakesTooMuch) {
    struct Case { const char* sql; double seconds; int64_t memory; int value; const char* message; };
    const Case cases[] = {
        {"with recursive n(i) as (select 1 union all select i + 1 from n) select count(*) from n", 0.2, 0, 0,
         "Consulta interrompida: passou de 0.2 segundos"},
        {"select count(*) from kelvo_ven.grupo_icms a, kelvo_ven.grupo_icms b, kelvo_ven.grupo_icms c, "
         "(with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000000) select i from n)",
         0.2, 0, 0, "Consulta interrompida: passou de 0.2 segundos"},
        {"with recursive n(i) as (select 1 union all select i + 1 from n) "
         "select length(group_concat(hex(randomblob(100)))) from n", 600, 8 << 20, 0,
         "Consulta interrompida: passou de 8 MB de memória"},
        {"select length(randomblob(200000000)) from dual", 0, 0, 1 << 20,
         "Consulta interrompida: um valor passou do tamanho permitido"},
        // One call of these runs on for as long as its precision says,
        // whatever the length bound: they are refused when prepared.
        {"select length(printf('%.*c', 200000000, 'x')) from dual", 30, 0, 16 << 20,
         "Read-only statement: function printf is not allowed"},
        {"select length(format('%.*c', 200000000, 'x')) from dual", 0, 0, 16 << 20,
         "Read-only statement: function format is not allowed"},
    };
    for (const Case& c : cases) {
        db::StatementLimits limits;
        limits.seconds = c.seconds;
        limits.memoryBytes = c.memory;
        limits.valueBytes = c.value;
        q_.SetStatementLimits(limits);
        q_.Close();
        q_.SQL().SetText(c.sql);
        try {
            q_.Open();
            ADD_FAILURE() << "ran: " << c.sql;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.sql;
        }
    }
    EXPECT_FALSE(connection_->ReadOnly());
    // The engine's heap limit went with the last scope.
    EXPECT_EQ(sqlite3_hard_heap_limit64(-1), 0);
    EXPECT_EQ(sqlite3_soft_heap_limit64(-1), 0);
    q_.SetStatementLimits({});
    q_.Close();
    q_.SQL().SetText("select length(randomblob(20000000)) from dual");
    q_.Open();
    EXPECT_EQ(q_.Fields(0)->AsString(), "20000000");
}

// One call of LIKE or GLOB over a text of some MB can cost its length times
// the pattern's; the time bound stops LIKE inside that call, refuses the
// engine's GLOB, which it could not stop, and a trim set as long as its text
// costs no more than the two.
TEST_F(ReadOnlyScopeTest, TheTimeBoundHoldsInsideOneLongMatch) {
    const std::string text = kLongText, run = kLongRun;
    const std::string stopped = "Consulta interrompida: passou de 0.2 segundos";
    const std::string refused = "Read-only statement: function glob is not allowed";
    const std::pair<std::string, std::string> cases[] = {
        {"select count(*) from dual where " + text + " like '%' || " + run + " || 'b'", stopped},
        {"select count(*) from dual where " + text + " like '%' || " + run + " || '!%' escape '!'", stopped},
        {"select count(*) from dual where " + text + " glob '*' || " + run + " || 'b'", refused},
        {"select count(*) from dual where " + text + " glob '*' || replace(" + run + ", 'a', '[a]') || 'b'", refused},
    };
    db::StatementLimits limits;
    limits.seconds = 0.2;
    for (const auto& [sql, message] : cases) {
        const auto [error, seconds] = TimedOpen(sql, limits);
        EXPECT_EQ(error, message) << sql;
        EXPECT_LT(seconds, kWithinTheBound) << sql;
    }
    limits.seconds = 30;
    q_.SetStatementLimits(limits);
    q_.Close();
    q_.SQL().SetText("select nvl(trim(" + text + ", replace(" + text + ", 'a', 'b') || 'a'), 'vazio') from dual");
    q_.Open();
    EXPECT_EQ(q_.Fields(0)->AsString(), "vazio");
    // The same matches unbounded, and a short one, still answer.
    q_.SetStatementLimits({});
    q_.Close();
    q_.SQL().SetText("select count(*) from kelvo_ven.grupo_icms where descricao like 'Red%' or descricao glob 'I*o'");
    q_.Open();
    EXPECT_EQ(q_.Fields(0)->AsString(), "2");
}

// The engine's PRAGMA case_sensitive_like puts the engine's own LIKE in force
// for the whole connection: run before a bounded scope it changes nothing of
// the scope's stop, and inside one it is refused.
TEST_F(ReadOnlyScopeTest, TheStopInsideOneMatchHoldsWhateverPragmaRan) {
    const std::string sql = "select count(*) from dual where " + kLongText + " like '%' || " + kLongRun + " || 'b'";
    db::StatementLimits limits;
    limits.seconds = 0.2;
    for (const char* pragma : {"PRAGMA case_sensitive_like = ON", "PRAGMA case_sensitive_like = OFF"}) {
        connection_->ExecuteScript(pragma);
        const auto [error, seconds] = TimedOpen(sql, limits);
        EXPECT_EQ(error, "Consulta interrompida: passou de 0.2 segundos") << pragma;
        EXPECT_LT(seconds, kWithinTheBound) << pragma;
    }
    // The connection's LIKE still tells capitals from small letters.
    EXPECT_EQ(TimedOpen("select count(*) from kelvo_ven.grupo_icms where descricao like 'red%'", {}).first, "");
    EXPECT_EQ(q_.Fields(0)->AsString(), "0");
    {
        db::ReadOnlyScope bounded(*connection_, limits);
        EXPECT_EQ(sqlite3_exec(connection_->Raw(), "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr),
                  SQLITE_AUTH);
        const std::string engineSql = connection_->Dialect().Translate(sql).statements.at(0).sql;
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(connection_->Raw(), engineSql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
        const testsupport::ThreadCpuTime cpu;
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_INTERRUPT);
        EXPECT_LT(cpu.Seconds(), kWithinTheBound);
        sqlite3_finalize(stmt);
    }
}

// A bounded scope that cannot begin (the list's statement does not prepare,
// the watchdog's thread cannot start, another statement is still running so
// that the LIKE cannot change) leaves nothing of itself on the connection:
// no length bound, no progress check, no bounds for the next scope to trip
// over, and the engine's LIKE with its index use.
TEST_F(ReadOnlyScopeTest, ABoundedScopeThatCannotBeginLeavesNothingBehind) {
    connection_->ExecuteScript("CREATE INDEX KELVO_VEN.GRUPO_ICMS_DESCRICAO ON GRUPO_ICMS (DESCRICAO)");
    enum class Cause { ListDoesNotPrepare, NoThread, StatementRunning };
    for (const Cause cause : {Cause::ListDoesNotPrepare, Cause::NoThread, Cause::StatementRunning}) {
        SCOPED_TRACE(static_cast<int>(cause));
        db::StatementLimits limits;
        limits.readableAsIn = cause == Cause::ListDoesNotPrepare ? "select codigo from kelvo_ven.nao_existe"
                                                                 : "select codigo from kelvo_ven.grupo_icms";
        limits.seconds = 0.2;
        limits.memoryBytes = 64 << 20;
        limits.valueBytes = 1 << 20;
        sqlite3_stmt* running = nullptr;
        {
            std::optional<FailingThreadStart> failing;
            if (cause == Cause::NoThread) failing.emplace();
            if (cause == Cause::StatementRunning) {
                ASSERT_EQ(sqlite3_prepare_v2(connection_->Raw(), "SELECT CODIGO FROM KELVO_VEN.GRUPO_ICMS", -1,
                                             &running, nullptr),
                          SQLITE_OK);
                ASSERT_EQ(sqlite3_step(running), SQLITE_ROW);
            }
            q_.Close();
            q_.SetStatementLimits(limits);
            q_.SQL().SetText("select * from (select codigo from kelvo_ven.grupo_icms) X");
            if (cause == Cause::NoThread) {
                try {
                    q_.Open();
                    ADD_FAILURE() << "opened without its watchdog";
                } catch (const db::EDBEngineError& e) {
                    ADD_FAILURE() << e.what();
                } catch (const rtl::EDatabaseError& e) {
                    EXPECT_EQ(std::string(e.what()).rfind("Consulta não iniciada: ", 0), 0u) << e.what();
                }
            } else {
                EXPECT_THROW(q_.Open(), db::EDBEngineError);
            }
        }
        sqlite3_finalize(running);
        EXPECT_FALSE(connection_->ReadOnly());
        EXPECT_EQ(connection_->LimitBreach(), "");
        EXPECT_EQ(sqlite3_hard_heap_limit64(-1), 0);
        EXPECT_EQ(sqlite3_soft_heap_limit64(-1), 0);
        // Unbounded statements: values past the length bound, writes, and
        // the engine's LIKE through the index.
        db::TQuery plain;
        plain.SetDatabaseName("Data_Base");
        plain.SQL().SetText("select length(randomblob(2000000)) from dual");
        ASSERT_NO_THROW(plain.Open());
        EXPECT_EQ(plain.Fields(0)->AsString(), "2000000");
        EXPECT_NO_THROW(connection_->ExecuteScript("INSERT INTO KELVO.LOG VALUES ('ainda grava')"));
        sqlite3_stmt* plan = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(connection_->Raw(),
                                     "EXPLAIN QUERY PLAN SELECT CODIGO FROM KELVO_VEN.GRUPO_ICMS WHERE DESCRICAO LIKE 'R%'",
                                     -1, &plan, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(plan), SQLITE_ROW);
        EXPECT_NE(std::string(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3))).find("GRUPO_ICMS_DESCRICAO"),
                  std::string::npos);
        sqlite3_finalize(plan);
        // The next bounded scopes hold their own bounds.
        limits.readableAsIn = "select codigo from kelvo_ven.grupo_icms";
        EXPECT_EQ(TimedOpen("select * from kelvo.log", limits).first,
                  "Read-only statement: reading KELVO.LOG is not allowed");
        limits.readableAsIn.clear();
        EXPECT_EQ(TimedOpen("with recursive n(i) as (select 1 union all select i + 1 from n) select count(*) from n",
                            limits)
                      .first,
                  "Consulta interrompida: passou de 0.2 segundos");
        EXPECT_EQ(TimedOpen("select length(randomblob(2000000)) from dual", limits).first,
                  "Consulta interrompida: um valor passou do tamanho permitido");
        EXPECT_FALSE(connection_->ReadOnly());
    }
}

// A server routine's own statements meet the scope's bounds: bounded to the
// list's tables, the routine cannot read another one for the statement.
TEST_F(ReadOnlyScopeTest, BoundedServerRoutinesReadOnlyTheStatementsTables) {
    connection_->ExecuteScript("INSERT INTO KELVO.LOG VALUES ('segredo')");
    connection_->RegisterRoutine({"KELVO.PKG_TESTE.LE_LOG", 0, 0, false},
                                 [](db::Connection& c, const std::vector<rtl::Variant>&) {
                                     sqlite3_stmt* stmt = nullptr;
                                     if (sqlite3_prepare_v2(c.Raw(), "SELECT MAX(TEXTO) FROM KELVO.LOG", -1, &stmt,
                                                            nullptr) != SQLITE_OK) {
                                         sqlite3_finalize(stmt);
                                         throw rtl::Exception(sqlite3_errmsg(c.Raw()));
                                     }
                                     std::string text;
                                     if (sqlite3_step(stmt) == SQLITE_ROW)
                                         text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                                     sqlite3_finalize(stmt);
                                     return rtl::Variant(text);
                                 });
    struct Case { const char* listStatement; const char* refusal; };
    const Case cases[] = {
        {"select codigo from kelvo_ven.grupo_icms", "Read-only statement: reading KELVO.LOG is not allowed"},
        {"select codigo from kelvo_ven.grupo_icms, kelvo.log", nullptr},
        {"", nullptr},  // read-only, but not bound to a list's tables
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listStatement);
        db::StatementLimits limits;
        limits.readableAsIn = c.listStatement;
        q_.SetStatementLimits(limits);
        q_.Close();
        q_.SQL().SetText("select * from (select codigo from kelvo_ven.grupo_icms) X "
                         "where kelvo.pkg_teste.le_log = 'segredo'");
        try {
            q_.Open();
            EXPECT_EQ(c.refusal, nullptr);
            EXPECT_EQ(q_.RecordCount(), 3);
        } catch (const rtl::Exception& e) {
            ASSERT_NE(c.refusal, nullptr) << e.what();
            EXPECT_EQ(std::string(e.what()), c.refusal);
        }
    }
    EXPECT_FALSE(connection_->ReadOnly());
}

// The engine checks its progress only every so many instructions, so one
// slow call per row could carry a statement far past its time bound; the
// watchdog stops it at the next row after the deadline. (A row costs a few
// dozen instructions here, so without the watchdog the first check would
// come only after some fifty rows.) The first call lasts until the deadline
// has passed, however long a busy machine takes to get there; then no other
// call may begin, but for one that began as the watchdog was stopping the
// engine.
TEST_F(ReadOnlyScopeTest, TheTimeBoundHoldsAgainstOneSlowCallPerRow) {
    int calls = 0;
    connection_->RegisterRoutine(
        {"KELVO.PKG_TESTE.DEMORA", 1, 1, false}, [&calls](db::Connection& c, const std::vector<rtl::Variant>&) {
            if (calls++ > 0) return rtl::Variant(0LL);
            // Without a watchdog there is no flag: the deadline is 1 s after the scope began.
            const std::atomic<bool>* deadline = db::ReadOnlyScope::DeadlineFlag(c);
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
            while (deadline ? !deadline->load() : std::chrono::steady_clock::now() < until) {
            }
            return rtl::Variant(0LL);
        });
    db::StatementLimits limits;
    limits.seconds = 1;
    q_.SetStatementLimits(limits);
    q_.SQL().SetText("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) "
                     "select count(*) from n where kelvo.pkg_teste.demora(i) = 0");
    try {
        q_.Open();
        ADD_FAILURE() << "ran to its end";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Consulta interrompida: passou de 1 segundos");
    }
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, 2);
    // Nothing of the interrupt is left for the statements after it.
    q_.SetStatementLimits({});
    q_.Close();
    q_.SQL().SetText("select count(*) from kelvo_ven.grupo_icms");
    q_.Open();
    EXPECT_EQ(q_.Fields(0)->AsString(), "3");
}

// Terms that hold memory for the whole statement: each constant blob and its
// hex text, 3 x `bytes` in all, stay in the engine until the statement ends.
std::string HeldTerms(int terms, int bytes) {
    std::string sql;
    for (int i = 0; i < terms; ++i)
        sql += std::string(i ? " and " : "") + "length(hex(zeroblob(" + std::to_string(bytes + i) + "))) > 0";
    return sql;
}

// One filter's statement on `connection`, as a list runs it (its bounds,
// read-only): the first column of its first row, or the error it ended with.
std::string RunFilter(db::Connection& connection, const std::string& oracleSql) {
    try {
        db::ReadOnlyScope bounded(connection, db::FilterLimits(""));
        const auto translation = connection.Dialect().TranslateShared(oracleSql);
        db::EngineStatement statement(connection, translation->statements.at(0), *translation);
        return statement.Step() ? statement.Column(0).AsString() : "no row";
    } catch (const std::exception& e) {
        return e.what();
    }
}

// The caller's transaction, with its pending row, outlives a filter however
// the filter ends, and its commit stores the row. (A statement that ends
// with a failed allocation makes the engine roll back the whole transaction
// even when the statement only reads; the memory bound used to end so.)
TEST_F(ReadOnlyScopeTest, TheCallersTransactionOutlivesEveryEndOfAFilter) {
    const std::string list = "select codigo, descricao from kelvo_ven.grupo_icms";
    struct Case { std::string criterion; double seconds; const char* message; };
    const Case cases[] = {
        {HeldTerms(17, 5300000), 30, "Consulta interrompida: passou de 256 MB de memória"},
        {"(select count(*) from kelvo_ven.grupo_icms a, kelvo_ven.grupo_icms b, kelvo_ven.grupo_icms c, "
         "kelvo_ven.grupo_icms d, kelvo_ven.grupo_icms e, kelvo_ven.grupo_icms f, kelvo_ven.grupo_icms g, "
         "kelvo_ven.grupo_icms h, kelvo_ven.grupo_icms i, kelvo_ven.grupo_icms j, kelvo_ven.grupo_icms k, "
         "kelvo_ven.grupo_icms l, kelvo_ven.grupo_icms m, kelvo_ven.grupo_icms n, kelvo_ven.grupo_icms o) > 0",
         0.2, "Consulta interrompida: passou de 0.2 segundos"},
        {"length(randomblob(20000000)) > 0", 30, "Consulta interrompida: um valor passou do tamanho permitido"},
        {"to_number('x') = 1", 30, "ORA-01722: invalid number"},
        {"exists (select 1 from kelvo.log)", 30, "Read-only statement: reading KELVO.LOG is not allowed"},
    };
    connection_->Begin();
    connection_->ExecuteScript("INSERT INTO KELVO.LOG VALUES ('pendente')");
    db::TQuery pending;
    pending.SetDatabaseName("Data_Base");
    pending.SQL().SetText("select count(*) from kelvo.log where texto = 'pendente'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        db::StatementLimits limits = db::FilterLimits(list);
        limits.seconds = c.seconds;
        EXPECT_EQ(TimedOpen("select * from (" + list + ") X where (" + c.criterion + ")", limits).first, c.message);
        EXPECT_TRUE(connection_->InTransaction());
        pending.Close();
        pending.Open();
        EXPECT_EQ(pending.Fields(0)->AsString(), "1");
    }
    EXPECT_EQ(TimedOpen("select descricao from (" + list + ") X where (codigo = 2)", db::FilterLimits(list)).first, "");
    EXPECT_EQ(q_.Fields(0)->AsString(), "Reduzido");
    EXPECT_NO_THROW(connection_->Commit());
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO.LOG WHERE TEXTO = 'pendente'"), "1");
}

// While a filter holds some 180 MB, the host's own value of 100 MB, on its
// own database on another thread, is stored: the filter's bound is its own.
TEST_F(ReadOnlyScopeTest, TheHostsWorkOnAnotherThreadIsNotTheFilters) {
    const testsupport::TempFolder hostFolder("kelvo-host");
    std::string hostEnded = "not run";
    int64_t heldMeanwhile = 0;
    const int64_t before = sqlite3_memory_used();
    connection_->RegisterRoutine({"KELVO.PKG_TESTE.TRABALHO_DO_HOST", 0, 0, false},
                                 [&](db::Connection&, const std::vector<rtl::Variant>&) {
                                     heldMeanwhile = sqlite3_memory_used() - before;
                                     std::thread host([&] {
                                         try {
                                             auto own = db::Connection::Open(hostFolder.Path(), "host");
                                             own->ExecuteScript("CREATE TABLE KELVO.GRANDE (V BLOB); "
                                                                "INSERT INTO KELVO.GRANDE VALUES (randomblob(100000000))");
                                             hostEnded = "stored";
                                         } catch (const std::exception& e) {
                                             hostEnded = e.what();
                                         }
                                     });
                                     host.join();
                                     return rtl::Variant(0LL);
                                 });
    const auto [error, seconds] = TimedOpen(
        "select count(*) from dual where " + HeldTerms(12, 5300000) + " and kelvo.pkg_teste.trabalho_do_host = 0",
        db::FilterLimits(""));
    EXPECT_EQ(error, "");
    EXPECT_EQ(hostEnded, "stored");
    EXPECT_GT(heldMeanwhile, int64_t{180} << 20);
    auto reread = db::Connection::Open(hostFolder.Path(), "host");
    EXPECT_EQ(RunFilter(*reread, "select length(v) from kelvo.grande"), "100000000");
}

// The host goes on with its own connection on a thread of its own, straight
// through the engine, while filters on that connection pass their time and
// memory bounds: each filter stops at its bound, and every statement of the
// host's runs, none refused, stopped or freed under it. (Its statements end
// in one step each: one left half-run would keep a filter from beginning,
// which changes the connection's LIKE.)
TEST_F(ReadOnlyScopeTest, TheHostsOwnStatementsOnTheSameConnectionAreNotStopped) {
    const char* const hostStatements[] = {
        "INSERT INTO KELVO.LOG (TEXTO) SELECT 'host ' || DESCRICAO FROM KELVO_VEN.GRUPO_ICMS WHERE DESCRICAO LIKE 'R%'",
        "UPDATE KELVO.LOG SET TEXTO = TEXTO || '.' WHERE TEXTO LIKE 'host%'",
        "DELETE FROM KELVO.LOG WHERE TEXTO LIKE 'host%'",
    };
    std::atomic<bool> filtering{true};
    int ran = 0;
    std::vector<std::string> failed;
    std::thread host([&] {
        sqlite3* raw = connection_->Raw();
        for (; filtering.load() || ran < 3000; ++ran) {
            const char* sql = hostStatements[ran % 3];
            sqlite3_stmt* stmt = nullptr;
            int rc = sqlite3_prepare_v2(raw, sql, -1, &stmt, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE && failed.size() < 5) failed.push_back(std::string(sql) + ": " + sqlite3_errstr(rc));
        }
    });
    struct Filter { const char* sql; double seconds; int64_t memory; const char* stop; };
    const Filter filters[] = {
        {"with recursive n(i) as (select 1 union all select i + 1 from n) select count(*) from n", 0.05, 0,
         "Consulta interrompida: passou de 0.05 segundos"},
        {"with recursive n(i) as (select 1 union all select i + 1 from n) "
         "select length(group_concat(hex(randomblob(100)))) from n", 600, 8 << 20,
         "Consulta interrompida: passou de 8 MB de memória"},
    };
    for (int round = 0; round < 20; ++round) {
        for (const Filter& f : filters) {
            db::StatementLimits limits;
            limits.seconds = f.seconds;
            limits.memoryBytes = f.memory;
            EXPECT_EQ(TimedOpen(f.sql, limits).first, f.stop) << "round " << round;
        }
    }
    filtering = false;
    host.join();
    EXPECT_EQ(failed, std::vector<std::string>{}) << ran << " statements of the host's";
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO.LOG WHERE TEXTO LIKE 'host%'"), ran % 3 == 0 ? "0" : "1");
}

// A filter of some 180 MB runs to its end while a filter of some 75 MB of
// another window (another connection, another thread) holds its memory.
TEST_F(ReadOnlyScopeTest, AFilterOnAnotherThreadIsNotThisFiltersMemory) {
    std::string otherEnded = "not run";
    int64_t heldMeanwhile = 0;
    const auto second = OpenSecond();  // opened first: opening writes the connection's bookkeeping
    const int64_t before = sqlite3_memory_used();
    connection_->RegisterRoutine({"KELVO.PKG_TESTE.OUTRA_JANELA", 0, 0, false},
                                 [&](db::Connection&, const std::vector<rtl::Variant>&) {
                                     heldMeanwhile = sqlite3_memory_used() - before;
                                     std::thread other([&] {
                                         otherEnded = RunFilter(
                                             *second, "select count(*) from dual where " + HeldTerms(12, 5300000));
                                     });
                                     other.join();
                                     return rtl::Variant(0LL);
                                 });
    EXPECT_EQ(RunFilter(*connection_, "select count(*) from dual where " + HeldTerms(5, 5300000) +
                                          " and kelvo.pkg_teste.outra_janela = 0"),
              "1");
    EXPECT_EQ(otherEnded, "1");
    EXPECT_GT(heldMeanwhile, int64_t{70} << 20);
}

}  // namespace

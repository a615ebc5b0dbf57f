// The stand-in server: log-on, per-connection package state, rights, error
// texts, inconsistencies and the connection factory, exercised through the
// database layer as the system's statements reach them.
#include "platform/hostschema/HostSchema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/db/EDBEngineError.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/hostschema/EngineSql.h"
#include "platform/hostschema/ServerSession.h"
#include "tests/support/TempServer.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempServer;

// Tests the server layer by logging on, opening connections and running statements, some through
// the query layer and some straight against the SQLite engine. The fixture opens one connection
// from a temporary server and attaches its handle to a TDatabase named "Server_Test". TQuery
// objects that name "server_test" then run on that connection, so the name lookup does not depend
// on case. Ask and Run go through the query layer and Engine bypasses it. Tests that need a second
// logon call server_.Connect again and check that per-connection state stays apart. The destructor
// detaches the handle while the connection is still alive.
class HostSchemaTest : public ::testing::Test {
protected:
    // The initializer list calls server_.Connect(), which works only because server_ is declared
    // before connection_ and so is constructed first. The database is then named and given this
    // connection's handle, so every query that names it reaches this one logon.
    HostSchemaTest() : connection_(server_.Connect()) {
        database_.SetDatabaseName("Server_Test");
        database_.AttachHandle(connection_.get());
    }
    // The detach runs in the destructor body, before any member is destroyed, so database_ lets go
    // of the handle while connection_ still exists.
    ~HostSchemaTest() override { database_.DetachHandle(); }

    // The first column of the statement's first row, as the system reads it.
    rtl::Variant Ask(const std::string& sql) {
        db::TQuery q;
        q.SetDatabaseName("server_test");
        q.SQL().Add(sql);
        q.Open();
        // An empty result gives a null Variant instead of failing, and the IsNull checks in the
        // tests rely on that.
        return q.IsEmpty() ? rtl::Variant() : q.Fields(0)->Value();
    }
    // Setting up rows: plain engine statements, bypassing the dialect.
    void Engine(const std::string& sql) { hostschema::ExecuteStatement(connection_->Raw(), sql); }
    // ExecSQL runs statements that return no rows, such as anonymous BEGIN ... END blocks and
    // dialect writes.
    void Run(const std::string& sql) {
        db::TQuery q;
        q.SetDatabaseName("server_test");
        q.SQL().Add(sql);
        q.ExecSQL();
    }

    // Declaration order matters: members are built in this order and destroyed in reverse, so the
    // server outlives the connection and the connection outlives the database that points at it.
    TempServer server_;
    std::unique_ptr<db::Connection> connection_;
    db::TDatabase database_;
};

TEST_F(HostSchemaTest, LogOnChecksServerUserAndPassword) {
    // The user is given in lower case and still logs on. The factory test later reads the stored
    // name back in upper case.
    EXPECT_NO_THROW(hostschema::LogOn(server_.Folder(), "tester", TempServer::kPassword));
    // Each case gives the engine error code the logon must raise. A wrong password, an unknown
    // user and a role's name all give the same 1017, and a folder with no server gives 12154.
    struct Case {
        const char* name;
        std::string folder, user, password;
        int code;
    } cases[] = {
        {"wrong password", server_.Folder(), TempServer::kUser, "nope", 1017},
        {"unknown user", server_.Folder(), "NOBODY", TempServer::kPassword, 1017},
        {"a role is no user", server_.Folder(), "KELVO_USER", TempServer::kRolePassword, 1017},
        {"no server there", server_.Folder() + "/missing", TempServer::kUser, TempServer::kPassword, 12154},
    };
    // A logon that succeeds fails the case. Only EDBEngineError is caught, so any other exception
    // type ends the whole test.
    for (const auto& c : cases) {
        try {
            hostschema::LogOn(c.folder, c.user, c.password);
            ADD_FAILURE() << c.name << ": logged on";
        } catch (const db::EDBEngineError& error) {
            // The case name follows each mismatch, so a failure shows which of the four cases
            // broke.
            EXPECT_EQ(error.ErrorCode(), c.code) << c.name;
        }
    }
}

// A second open of the fixture's already-installed folder must leave the seed as it was: 3
// companies and the single dual row, not 6 and 2.
TEST_F(HostSchemaTest, ReopeningInstallsNothingTwice) {
    auto again = hostschema::OpenServer(server_.Folder(), TempServer::kUser);
    EXPECT_EQ(hostschema::QueryValue(again->Raw(), "select count(*) from kelvo_fis.empresa").AsInteger(), 3);
    EXPECT_EQ(hostschema::QueryValue(again->Raw(), "select count(*) from kelvo.dual").AsInteger(), 1);
    // The first NextValue on the new connection is still 1, so reopening did not run the sequence
    // forward.
    EXPECT_EQ(again->NextValue("KELVO.SEQ_KELVO_SESSION"), 1);
}

// The company reads null until SET_EMPRESA runs on this connection, and then it reads 2.
TEST_F(HostSchemaTest, CurrentCompanyBelongsToOneConnection) {
    EXPECT_TRUE(Ask("select KELVO.PKG_KELVO.Get_Empresa EMPRESA from dual").IsNull());
    Run("BEGIN KELVO.PKG_KELVO.SET_EMPRESA(2); END;");
    EXPECT_EQ(Ask("select KELVO.PKG_KELVO.Get_Empresa EMPRESA from dual").AsInteger(), 2);

    auto other = server_.Connect();
    // A fresh connection to the same server still reads null, so the value lives with the
    // connection and not in the shared files. CallRoutine with no arguments reaches the same
    // function without SQL.
    EXPECT_TRUE(other->CallRoutine("KELVO.PKG_KELVO.GET_EMPRESA", {}).IsNull());
}

// The session table holds each logon's own rows: what one writes, changes
// or deletes, the other neither sees nor touches.
TEST_F(HostSchemaTest, SessionRowsBelongToTheirLogon) {
    auto other = server_.Connect();
    // rowsOf lists what a connection sees as "name=value" pairs joined by commas in n_value order.
    // group_concat over no rows gives null, and the last check relies on that.
    auto rowsOf = [](db::Connection& c) {
        return hostschema::QueryValue(c.Raw(), "select group_concat(name || '=' || c_value, ',') from "
                                               "(select * from kelvo.kelvo_session order by n_value)");
    };
    Run("insert into kelvo.kelvo_session (name, n_value, c_value) values ('A', 1, 'mine')");
    Run("insert into kelvo.kelvo_session (name, n_value, c_value) values ('B', 2, 'mine')");
    hostschema::ExecuteStatement(other->Raw(),
                                 "insert into kelvo.kelvo_session (name, n_value, c_value) values ('A', 1, 'theirs')");
    // Both connections insert a row named 'A', yet this one counts 2, not 3.
    EXPECT_EQ(Ask("select count(*) from kelvo.kelvo_session").AsInteger(), 2);

    Run("update kelvo.kelvo_session set c_value = 'changed' where name = 'A'");
    Run("delete kelvo.kelvo_session where name = 'B'");
    // The update and delete reach only this logon's rows, so the other's 'A' keeps its value.
    EXPECT_EQ(rowsOf(*connection_).AsString(), "A=changed");
    EXPECT_EQ(rowsOf(*other).AsString(), "A=theirs");

    // Emptying the other logon's table leaves this one's row in place.
    hostschema::ExecuteStatement(other->Raw(), "delete from kelvo.kelvo_session");
    EXPECT_EQ(rowsOf(*connection_).AsString(), "A=changed");
    EXPECT_TRUE(rowsOf(*other).IsNull());
}

// DBSync reads and deletes every session row its logon left: the steps the
// deletion takes grow as the rows do, not as their square (each row found
// again by its values through an index, whatever the number of rows).
TEST_F(HostSchemaTest, DeletingSessionRowsTakesStepsInProportionToThem) {
    // stepsToDelete inserts rows straight through the engine with a recursive CTE, named '*BDE*P1'
    // and up. It then prepares and steps the delete itself so the step counter of that one
    // statement can be read. Every row matches the LIKE pattern, so each call ends with an empty
    // table and the next call starts from zero.
    auto stepsToDelete = [&](int rows) {
        Engine("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
               ") INSERT INTO KELVO.KELVO_SESSION (NAME, N_VALUE, C_VALUE) SELECT '*BDE*P' || i, i, 'v' || i FROM n");
        sqlite3_stmt* stmt = nullptr;
        // Passing -1 makes SQLite read the SQL up to its terminating NUL.
        EXPECT_EQ(sqlite3_prepare_v2(connection_->Raw(), "DELETE FROM KELVO.KELVO_SESSION WHERE NAME LIKE '*BDE*%'",
                                     -1, &stmt, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        // SQLITE_STMTSTATUS_VM_STEP counts the virtual-machine steps the delete took. It must be
        // read before finalize, and the 0 leaves the counter as it is.
        const int steps = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 0);
        sqlite3_finalize(stmt);
        EXPECT_EQ(Ask("select count(*) from kelvo.kelvo_session").AsInteger(), 0) << rows;
        return steps;
    };
    // A linear delete gives a ratio near 2 between 2,000 and 1,000 rows, and a quadratic one gives
    // near 4. For example, 50,000 steps against 100,000 passes and against 200,000 fails.
    const double few = stepsToDelete(1000);
    const double twice = stepsToDelete(2000);
    // The limit of 2.5 leaves room above the linear 2 and stays well below the quadratic 4.
    EXPECT_LT(twice / few, 2.5) << few << " steps for 1,000 rows, " << twice << " for 2,000";
}

// A server made when every logon shared one session table gets the table
// of each logon's own rows when it is opened again.
TEST(HostSchemaUpgrade, ASharedSessionTableIsReplaced) {
    TempServer server;
    {
        // Rebuilds the older layout: the view becomes one plain table shared by all, holding one
        // row. Removing the 'Session' record from main.HOSTSCHEMA_PART marks the part as not
        // installed. The block closes this connection before the new ones open.
        auto old = hostschema::OpenServer(server.Folder(), TempServer::kUser);
        old->ExecuteScript(
            "DROP VIEW KELVO.KELVO_SESSION;"
            "CREATE TABLE KELVO.KELVO_SESSION (NAME TEXT NOT NULL, N_VALUE NUMERIC, C_VALUE TEXT);"
            "INSERT INTO KELVO.KELVO_SESSION VALUES ('*BDE*LANGUAGE', 1, '3');"
            "DELETE FROM main.HOSTSCHEMA_PART WHERE NAME = 'Session';");
    }
    // Both new connections start at zero rows, so the old shared row was dropped with the table.
    auto one = server.Connect();
    auto two = server.Connect();
    EXPECT_EQ(hostschema::QueryValue(one->Raw(), "select count(*) from kelvo.kelvo_session").AsInteger(), 0);
    hostschema::ExecuteStatement(one->Raw(), "insert into kelvo.kelvo_session values ('X', 1, 'one')");
    EXPECT_EQ(hostschema::QueryValue(one->Raw(), "select count(*) from kelvo.kelvo_session").AsInteger(), 1);
    // Connection two still counts 0 after one's insert, so the replacement keeps rows per logon.
    EXPECT_EQ(hostschema::QueryValue(two->Raw(), "select count(*) from kelvo.kelvo_session").AsInteger(), 0);
}

// With no row for the user every right reads null. Once a row for TESTER exists, each function
// returns its column as stored.
TEST_F(HostSchemaTest, RightsAreDeniedOnlyByTheUsersRow) {
    EXPECT_TRUE(Ask("select kelvo.pkg_kelvo.get_NO_UPDATE from dual").IsNull());
    // The insert bypasses the dialect. The user is written in upper case, as the logon stores it,
    // and no_delete is stored as a SQL null, which comes back null.
    Engine("insert into kelvo.usuario_direito (usuario, no_insert, no_update, no_delete) values ('TESTER', 0, 1, null)");
    EXPECT_EQ(Ask("select kelvo.pkg_kelvo.get_NO_INSERT from dual").AsInteger(), 0);
    EXPECT_EQ(Ask("select kelvo.pkg_kelvo.get_NO_UPDATE from dual").AsInteger(), 1);
    EXPECT_TRUE(Ask("select kelvo.pkg_kelvo.get_NO_DELETE from dual").IsNull());
}

// The first case expects only the message text after the code, with the second line dropped. The
// unique-constraint error maps to a fixed sentence, and any other text, with or without a code
// prefix, passes through unchanged.
TEST_F(HostSchemaTest, ErrorTextsForTheUser) {
    struct Case {
        std::string technical, shown;
    } cases[] = {
        {"ORA-20001: Empresa não permitida\nORA-06512: at line 1", "Empresa não permitida"},
        {"ORA-00001: unique constraint (KELVO.PK_X) violated", "Registro já cadastrado."},
        {"ORA-00942: table or view does not exist", "ORA-00942: table or view does not exist"},
        {"no such table: KELVO.XYZ", "no such table: KELVO.XYZ"},
    };
    // Each case opens its own query, so no state from the previous parameter carries over.
    for (const auto& c : cases) {
        db::TQuery q;
        q.SetDatabaseName("server_test");
        q.SQL().Add("select kelvo.pkg_erro.mensagem_erro(:1) mensagem from dual");
        // The parameter named "1" matches the :1 placeholder in the statement.
        q.ParamByName("1").SetAsString(c.technical);
        q.Open();
        EXPECT_EQ(q.FieldByName("mensagem")->AsString(), c.shown) << c.technical;
    }
}

// The pending row goes in through the engine, and grava_inconsistencia then leaves exactly one
// recorded row.
TEST_F(HostSchemaTest, InconsistenciesAreRecordedThenCleared) {
    Engine("insert into kelvo_fis.inconsistencia_pendente (codigo_empresa, chave, especie, descricao_erro) "
        "values (1, 10, 'NF', 'Conta sem contrapartida')");
    Run("BEGIN  KELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(Ask("select count(*) from kelvo_fis.inconsistencia_contabilizacao").AsInteger(), 1);
    // The block holds a package call and a dialect delete without FROM. Both run in one ExecSQL.
    Run("BEGIN  KELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(Ask("select count(*) from kelvo_fis.inconsistencia_contabilizacao").AsInteger(), 0);
    // The delete in the block names only the recorded table, yet the pending table also ends
    // empty.
    EXPECT_EQ(Ask("select count(*) from kelvo_fis.inconsistencia_pendente").AsInteger(), 0);
}

// Session(*connection_) exposes this connection's own state. The flag turns true only after
// SET_NLS_PARAMETERS runs through the query layer.
TEST_F(HostSchemaTest, NlsSetUpIsRememberedForTheSession) {
    EXPECT_FALSE(hostschema::Session(*connection_).nlsSet);
    Run("BEGIN KELVO.SET_NLS_PARAMETERS; END;");
    EXPECT_TRUE(hostschema::Session(*connection_).nlsSet);
}

// The fixture's user sees two permitted companies.
TEST_F(HostSchemaTest, PermittedCompaniesAreTheConnectedUsers) {
    EXPECT_EQ(Ask("select count(*) from kelvo.empresas_permitidas").AsInteger(), 2);
    Engine("insert into kelvo.usuario_empresa (usuario, codigo_empresa) values ('OTHER', 3)");
    // A link row for another user does not show company 3 to this user.
    EXPECT_EQ(Ask("select count(*) from kelvo.empresas_permitidas where codigo_empresa = 3").AsInteger(), 0);
}

// The parameters are "NAME=value" entries. The made connection reports the user name in upper case
// even though it was given in lower case.
TEST_F(HostSchemaTest, FactoryLogsOnWithTheParameters) {
    rtl::TStringList params = {"SERVER NAME=" + server_.Folder(), "USER NAME=tester",
                               std::string("PASSWORD=") + TempServer::kPassword};
    auto made = db::CreateConnection(params);
    EXPECT_EQ(made->UserName(), "TESTER");
    // SetValue replaces the PASSWORD entry in place, so only the password differs in the second
    // attempt.
    params.SetValue("PASSWORD", "wrong");
    EXPECT_THROW(db::CreateConnection(params), db::EDBEngineError);
    // With no server name or password the error is EDatabaseError, a different type from the logon
    // failure above.
    EXPECT_THROW(db::CreateConnection({"USER NAME=tester"}), rtl::EDatabaseError);
}

// The server's files hold the password hashes: folder and files are the
// owner's alone even under a umask that keeps nothing back, and the
// process's umask is left as it was.
TEST(HostSchemaFiles, TheServersFolderAndFilesAreTheOwnersAlone) {
    // The server folder is a path inside the temporary folder, not yet created, so OpenServer
    // creates it under the cleared umask.
    testsupport::TempFolder base("kelvo-modes");
    const std::string folder = base.File("server");
    // umask(0) lets every file be created with whatever mode the code asks for, so anything wider
    // than 0600 or 0700 would show here. The call returns the previous mask, which is kept to
    // restore it.
    const mode_t before = ::umask(0);
    {
        auto connection = hostschema::OpenServer(folder, "SCOTT");
        hostschema::CreateUser(*connection, "SCOTT", "tiger");
        // An open transaction with a write forces a journal file to exist, so its mode is checked
        // along with the database files.
        connection->Begin();
        hostschema::ExecuteStatement(connection->Raw(), "CREATE TABLE KELVO.T (A)");
        // The journal exists while the transaction is open, and is the owner's too.
        int journals = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            struct stat info {};
            ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u) << entry.path();
            // ends_with needs C++20.
            if (entry.path().filename().string().ends_with("-journal")) ++journals;
        }
        EXPECT_GE(journals, 1) << "no journal in " << folder;
        connection->Commit();
    }
    // umask(before) restores the old mask and returns the one in force. That one must still be 0,
    // so opening the server left the process's mask unchanged.
    EXPECT_EQ(::umask(before), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << entry.path();
        ++files;
    }
    // The count runs after commit and after the connection closes, so it covers only files that
    // stay.
    EXPECT_EQ(files, 8);  // main.db and the seven schemas
}

}  // namespace

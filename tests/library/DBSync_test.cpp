// Adopting the host's session: the connection, the parameters it left in the
// session table and its language.
#include <gtest/gtest.h>

#include "library/LibraryMain.h"
#include "host/U_KELVO.h"
#include "platform/db/EDBEngineError.h"
#include "platform/hostschema/ServerSession.h"
#include "tests/support/LibraryFixture.h"

namespace {

// Each test gets a library fixture plus its own logon, host_, on the fixture's server; the rows it
// leaves and the DBSync calls all go through that logon.
class DBSyncTest : public testing_support::LibraryFixture {
protected:
    // server_ comes from the base fixture, so it is built before host_ connects to it.
    DBSyncTest() : host_(server_.Connect()) {}

    // A session row the host left; a null value is a null c_value.
    struct Row {
        const char* name;
        // Goes to N_VALUE; DBSync adopts rows in ascending order of it, as the first test's
        // expected parameter lines show.
        double order;
        const char* value;
    };
    using Rows = std::vector<Row>;

    // Leaves the rows, committed.
    void LeaveRows(const Rows& rows) {
        // One INSERT per row; a null value binds an empty Variant, so C_VALUE is NULL and the
        // parameter comes out with nothing after its "=", as "EMPTY=".
        for (const Row& row : rows)
            Engine(*host_, "INSERT INTO KELVO.KELVO_SESSION (NAME, N_VALUE, C_VALUE) VALUES (?1, ?2, ?3)",
                   {rtl::Variant(row.name), rtl::Variant(row.order), row.value ? rtl::Variant(row.value) : rtl::Variant()});
    }

    // Tests compare Database1().Handle() against this pointer to tell that the library adopted
    // this logon and no other.
    std::unique_ptr<db::Connection> host_;
};

TEST_F(DBSyncTest, AdoptsRowsInOrderAndDeletesThemInTheHostsTransaction) {
    // Only names with the *BDE* prefix are adopted: ULTIMO_MODULO stays, so five rows leave one
    // behind. Sorted by N_VALUE (10, 20, 25, 30) the other four give the order expected below.
    LeaveRows({{"ULTIMO_MODULO", 0, "VENDAS"},
               {"*BDE*LANGUAGE", 30, "3"},
               {"*BDE*SERVER NAME", 10, "KELVO"},
               {"*BDE*EMPTY", 25, nullptr},
               {"*BDE*USER NAME", 20, "TESTER"}});
    // The transaction is opened first so the deletes DBSync makes fall into it; the rollback below
    // brings the four rows back.
    host_->Begin();

    library::DBSync(host_.get());

    EXPECT_EQ(Database1().Params().Lines(),
              (std::vector<std::string>{"SERVER NAME=KELVO", "USER NAME=TESTER", "EMPTY=", "LANGUAGE=3"}));
    EXPECT_EQ(Database1().Handle(), host_.get());
    EXPECT_TRUE(Database1().HandleAttached());
    EXPECT_EQ(ActiveLanguage(), 3);
    EXPECT_EQ(SessionRows(*host_), 0);
    EXPECT_EQ(Engine(*host_, "SELECT COUNT(*) FROM KELVO.KELVO_SESSION").AsInteger(), 1) << "the host's own row stays";
    ASSERT_TRUE(host_->InTransaction()) << "DBSync commits nothing";

    host_->Rollback();
    EXPECT_EQ(SessionRows(*host_), 4);
}

TEST_F(DBSyncTest, LanguageFallsBackToPortuguese) {
    struct Case {
        const char* name;
        Rows rows;
        int language;
    } cases[] = {
        {"no rows", {}, 1},
        {"missing", {{"*BDE*USER NAME", 1, "TESTER"}}, 1},
        {"letters", {{"*BDE*LANGUAGE", 1, "EN"}}, 1},
        {"empty", {{"*BDE*LANGUAGE", 1, nullptr}}, 1},
        {"Spanish", {{"*BDE*language", 1, "2"}}, 2},
        {"zero", {{"*BDE*LANGUAGE", 1, "0"}}, 1},
        {"beyond the three", {{"*BDE*LANGUAGE", 1, "4"}}, 1},
        {"negative", {{"*BDE*LANGUAGE", 1, "-2"}}, 1},
        {"beyond an int", {{"*BDE*LANGUAGE", 1, "4294967298"}}, 1},
        {"duplicated: the first in n_value order wins",
         {{"*BDE*LANG*BDE*UAGE", 2, "2"}, {"*BDE*LANGUAGE", 1, "3"}}, 3},
    };
    for (const auto& c : cases) {
        // Language is set to 2 before each case, so a case expecting 1 shows that the fallback set
        // it rather than leaving what was there.
        host::DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(2);
        LeaveRows(c.rows);
        library::DBSync(host_.get());
        EXPECT_EQ(ActiveLanguage(), c.language) << c.name;
        // Every row becomes a parameter even when its language is refused; a count matching this
        // case's rows alone shows the previous case's rows were deleted and its parameters
        // replaced.
        EXPECT_EQ(Database1().Params().Count(), static_cast<int>(c.rows.size())) << c.name;
        EXPECT_EQ(Database1().Handle(), host_.get()) << c.name;
    }
}

// A value is one parameter whatever it holds: its line breaks begin no
// parameter of their own, so a user name cannot set the language or a
// password.
TEST_F(DBSyncTest, AValueWithLineBreaksIsOneParameter) {
    for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(lineBreak));
        const std::string name = std::string("PROBE") + lineBreak + "LANGUAGE=3" + lineBreak + "PASSWORD=injected";
        // Two rows: the user name with its line breaks, then SERVER NAME, which must still follow
        // as the second line.
        LeaveRows({{"*BDE*USER NAME", 1, name.c_str()}, {"*BDE*SERVER NAME", 2, "KELVO"}});

        library::DBSync(host_.get());

        EXPECT_EQ(Database1().Params().Lines(), (std::vector<std::string>{"USER NAME=" + name, "SERVER NAME=KELVO"}));
        EXPECT_EQ(Database1().Params().Values("USER NAME"), name);
        EXPECT_EQ(Database1().Params().IndexOfName("PASSWORD"), -1);
        // 1 here means the LANGUAGE=3 inside the user name's value set nothing.
        EXPECT_EQ(ActiveLanguage(), 1);
    }
}

// Two logons of the host on one server: each DBSync adopts and deletes the
// rows its own logon left, and sees none of the other's.
TEST_F(DBSyncTest, EachLogonAdoptsOnlyItsOwnRows) {
    auto other = server_.Connect();
    // The other logon's rows go in through its own connection, so host_'s DBSync must neither
    // adopt nor delete them.
    Engine(*other, "INSERT INTO KELVO.KELVO_SESSION (NAME, N_VALUE, C_VALUE) VALUES "
                   "('*BDE*LANGUAGE', 1, '2'), ('*BDE*USER NAME', 2, 'OTHER')");
    LeaveRows({{"*BDE*LANGUAGE", 1, "3"}});

    library::DBSync(host_.get());
    EXPECT_EQ(Database1().Params().Lines(), (std::vector<std::string>{"LANGUAGE=3"}));
    EXPECT_EQ(ActiveLanguage(), 3);
    EXPECT_EQ(SessionRows(*other), 2) << "the other logon's rows stay, unseen";
    EXPECT_EQ(SessionRows(*host_), 0);

    library::DBSync(other.get());
    EXPECT_EQ(Database1().Params().Lines(), (std::vector<std::string>{"LANGUAGE=2", "USER NAME=OTHER"}));
    EXPECT_EQ(ActiveLanguage(), 2);
    EXPECT_EQ(SessionRows(*other), 0);
}

TEST_F(DBSyncTest, AttachingRunsNoAfterConnect) {
    // A company is left in the session, yet after attaching no role is on, no NLS is set and the
    // current company is still 0.
    LeaveRows({{"*BDE*DEFAULT COMPANY", 1, "3"}});
    library::DBSync(host_.get());
    EXPECT_FALSE(host_->RoleEnabled("KELVO_USER"));
    EXPECT_FALSE(hostschema::Session(*host_).nlsSet);
    EXPECT_EQ(host::EmpresaAtual(), rtl::Variant(0));
}

TEST_F(DBSyncTest, QueriesRunOnTheHostsConnectionAfterwards) {
    // The company is set in the host's session before DBSync; reading 2 afterwards shows the
    // library's queries run in that same session.
    host_->CallRoutine("KELVO.PKG_KELVO.SET_EMPRESA", {rtl::Variant(2)});
    library::DBSync(host_.get());
    EXPECT_EQ(host::EmpresaAtual(), rtl::Variant(2));
}

// A handle the host freed already is refused with what to do, and the
// library stays on the connection it had.
TEST_F(DBSyncTest, AFreedHandleIsRefused) {
    // host_ is adopted first so there is a connection for the refused call to leave in place.
    library::DBSync(host_.get());
    auto freed = server_.Connect();
    db::Connection* const address = freed.get();
    // address still holds the pointer after the connection is destroyed; DBSync must find it not
    // open and throw EConnectionNotOpen.
    freed.reset();
    try {
        library::DBSync(address);
        ADD_FAILURE() << "adopted a freed handle";
    } catch (const db::EConnectionNotOpen& e) {
        EXPECT_STREQ(e.what(),
                     "O sistema principal passou uma conexão com o banco de dados que não está aberta (já foi "
                     "fechada). Conecte-se de novo ao banco de dados no sistema principal e tente outra vez.");
    }
    EXPECT_EQ(Database1().Handle(), host_.get());
    EXPECT_EQ(host::EmpresaAtual(), rtl::Variant(0)) << "queries still run on the host's connection";
}

}  // namespace

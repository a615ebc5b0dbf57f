// The server side of the connection: schemas, clock, user, sequences,
// roles, routines and transactions, reached through Oracle statements.
#include "platform/db/Connection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

#include "platform/db/EDBEngineError.h"
#include "platform/db/TQuery.h"
#include "platform/rtl/Application.h"
#include "platform/sql/EUnsupportedSql.h"
#include "tests/platform/db/FaultyVfs.h"
#include "tests/support/DbServerFixture.h"

namespace {

using dbtest::ServerFixture;

class ConnectionTest : public ServerFixture {
protected:
    // The first column of the first row of an Oracle statement.
    rtl::Variant Value(const std::string& oracleSql) {
        db::TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL().SetText(oracleSql);
        q.Open();
        return q.Fields(0)->Value();
    }
    void Exec(const std::string& oracleSql) {
        db::TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL().SetText(oracleSql);
        q.ExecSQL();
    }
    // The engine error an Oracle statement raises.
    db::EDBEngineError ErrorOf(const std::string& oracleSql) {
        try {
            Exec(oracleSql);
        } catch (const db::EDBEngineError& e) {
            return e;
        }
        return db::EDBEngineError(0, "no error", oracleSql);
    }
    // What an error of a statement shows: its message, the statement kept
    // with it and what the default display writes; nothing when it ran.
    static std::vector<std::string> ShownTexts(const std::string& statement) {
        std::vector<std::string> texts;
        auto keep = [&](const rtl::Exception& e, const std::string& kept) {
            texts = {e.what(), kept};
            testing::internal::CaptureStderr();
            rtl::TApplication::ShowException(e);
            texts.push_back(testing::internal::GetCapturedStderr());
        };
        try {
            db::TQuery q;
            q.SetDatabaseName("Data_Base");
            q.SQL().SetText(statement);
            q.ExecSQL();
        } catch (const db::EDBEngineError& e) {
            keep(e, e.Statement());
        } catch (const sql::EUnsupportedSql& e) {
            keep(e, e.Statement());
        } catch (const rtl::Exception& e) {
            keep(e, "");
        }
        return texts;
    }
};

TEST_F(ConnectionTest, SchemasAreAttachedUnderTheirNames) {
    EXPECT_EQ(Value("select count(*) from KELVO_VEN.GRUPO_ICMS").AsInteger(), 3);
    EXPECT_EQ(Value("select dummy from dual").AsString(), "X");
    for (const auto& schema : db::Connection::Schemas())
        EXPECT_NO_THROW(Exec("create table " + schema + ".T_PROBE (X INTEGER)")) << schema;
}

TEST_F(ConnectionTest, TransactionAcrossSchemasRollsBackAsOne) {
    connection_->Begin();
    Exec("update KELVO_VEN.GRUPO_ICMS set descricao = 'mudou' where codigo = 1");
    Exec("insert into KELVO.LOG (texto) values ('a')");
    connection_->Rollback();
    EXPECT_EQ(Stored("select descricao from KELVO_VEN.GRUPO_ICMS where codigo = 1"), "Normal");
    EXPECT_EQ(Stored("select count(*) from KELVO.LOG"), "0");
    EXPECT_EQ(Stored("pragma journal_mode"), "delete");
}

TEST_F(ConnectionTest, SysdateReadsTheServerClockAndUserIsUpperCased) {
    connection_->SetServerClock([] { return 45710.25; });
    EXPECT_DOUBLE_EQ(Value("SELECT SYSDATE \"Data\" FROM DUAL").AsFloat(), 45710.25);
    EXPECT_DOUBLE_EQ(Value("select sysdate - 1 from dual").AsFloat(), 45709.25);
    EXPECT_EQ(Value("select user \"USER\" from dual").AsString(), "SCOTT");
}

// Two places where the engine is laxer than the host's server by default.
TEST_F(ConnectionTest, LikeTellsCaseApartAndAQuotedNameIsNeverText) {
    EXPECT_EQ(Value("select count(*) from KELVO_VEN.GRUPO_ICMS where descricao like 'norm%'").AsInteger(), 0);
    EXPECT_EQ(Value("select count(*) from KELVO_VEN.GRUPO_ICMS where descricao like 'Norm%'").AsInteger(), 1);
    EXPECT_NE(std::string(ErrorOf("select \"NAO_EXISTE\" from KELVO_VEN.GRUPO_ICMS").what()).find("NAO_EXISTE"),
              std::string::npos);
}

TEST_F(ConnectionTest, SequencesCountAndAMissingOneFailsLikeOracle) {
    connection_->CreateSequence("kelvo_ven.sq_grupo_icms", 10);
    EXPECT_EQ(Value("SELECT kelvo_ven.sq_grupo_icms.NEXTVAL SEQUENCIAL FROM DUAL").AsInteger(), 10);
    EXPECT_EQ(Value("SELECT KELVO_VEN.SQ_GRUPO_ICMS.NEXTVAL SEQUENCIAL FROM DUAL").AsInteger(), 11);
    auto e = ErrorOf("SELECT kelvo_ven.sq_nada.NEXTVAL SEQUENCIAL FROM DUAL");
    EXPECT_EQ(e.ErrorCode(), 2289);
    EXPECT_STREQ(e.what(), "ORA-02289: sequence does not exist");
    EXPECT_EQ(e.Statement(), "SELECT kelvo_ven.sq_nada.NEXTVAL SEQUENCIAL FROM DUAL\n");
}

TEST_F(ConnectionTest, SetRoleChecksGrantAndPassword) {
    connection_->CreateRole("KELVO_USER", "R0LE");
    EXPECT_EQ(ErrorOf("SET ROLE KELVO_USER IDENTIFIED BY R0LE").ErrorCode(), 1924);  // not granted yet
    connection_->GrantRole("kelvo_user", "scott");
    auto wrong = ErrorOf("SET ROLE KELVO_USER IDENTIFIED BY WRONG");
    EXPECT_EQ(wrong.ErrorCode(), 1979);
    EXPECT_EQ(wrong.Statement(), "SET ROLE KELVO_USER IDENTIFIED BY ***\n");
    EXPECT_FALSE(connection_->RoleEnabled("KELVO_USER"));
    Exec("SET ROLE KELVO_USER IDENTIFIED BY R0LE");
    EXPECT_TRUE(connection_->RoleEnabled("kelvo_user"));
    EXPECT_EQ(Stored("select count(*) from KELVO_ROLE where PASSWORD_HASH like '%R0LE%'"), "0");
}

TEST_F(ConnectionTest, SetRoleTakesAPasswordThatBeginsWithADigit) {
    const std::string password = "7K2QX9M4T1B8N6V3C5Z0L2P7R4W9A";  // 29 letters and digits
    connection_->CreateRole("KELVO_USER", password);
    connection_->GrantRole("KELVO_USER", "scott");
    auto wrong = ErrorOf("SET ROLE KELVO_USER IDENTIFIED BY 7K2QX9M4T1B8N6V3C5Z0L2P7R4W9B");
    EXPECT_EQ(wrong.ErrorCode(), 1979);
    EXPECT_EQ(std::string(wrong.what()).find("7K2Q"), std::string::npos);
    EXPECT_EQ(wrong.Statement().find("7K2Q"), std::string::npos);
    Exec("SET ROLE KELVO_USER IDENTIFIED BY " + password);
    EXPECT_TRUE(connection_->RoleEnabled("KELVO_USER"));
}

// Wherever the role password stands in a statement the layer refuses or the
// engine fails, neither the message nor the statement kept with it shows it.
TEST_F(ConnectionTest, NoErrorShowsARolePassword) {
    connection_->CreateRole("KELVO_USER", "R0LE");
    connection_->GrantRole("KELVO_USER", "scott");
    const char* statements[] = {
        "BEGIN SET ROLE KELVO_USER IDENTIFIED BY S3CRETPW9Z; END;",
        "/* role */ SET ROLE KELVO_USER IDENTIFIED BY S3CRETPW9Z",
        "select kelvo_set_role('KELVO_USER','S3CRETPW9Z') from dual",
        "select kelvo_set_role('KELVO_USER', 'S3CRETPW9Z' from dual",
        "ALTER USER scott IDENTIFIED BY S3CRETPW9Z",
    };
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        try {
            Exec(statement);
            ADD_FAILURE() << "ran";
        } catch (const db::EDBEngineError& e) {
            EXPECT_EQ(std::string(e.what()).find("S3CRET"), std::string::npos) << e.what();
            EXPECT_EQ(e.Statement().find("S3CRET"), std::string::npos) << e.Statement();
        } catch (const rtl::EDatabaseError& e) {
            EXPECT_EQ(std::string(e.what()).find("S3CRET"), std::string::npos) << e.what();
        }
    }
}

// The role's SET ROLE of the data module, and what else may hold a
// password, with short ones: the errors of the engine, the server and the
// adapter mask the password where they show it, and leave their own words
// alone (masked wherever its letters stood, a password "a" read
// "inv***lid p***ssword").
TEST_F(ConnectionTest, AnErrorMasksAShortPasswordOnlyWhereItStands) {
    connection_->CreateRole("KELVO_USER", "R0LE");
    connection_->GrantRole("KELVO_USER", "scott");
    struct Row {
        const char* statement;
        const char* message;
        const char* shownStatement;  // empty: the adapter refused it
    } rows[] = {
        {"SET ROLE KELVO_USER IDENTIFIED BY a", "ORA-01979: missing or invalid password for role 'KELVO_USER'",
         "SET ROLE KELVO_USER IDENTIFIED BY ***\n"},
        {"SET ROLE KELVO_USER IDENTIFIED BY ab", "ORA-01979: missing or invalid password for role 'KELVO_USER'",
         "SET ROLE KELVO_USER IDENTIFIED BY ***\n"},
        {"SET ROLE KELVO_USER IDENTIFIED BY \"a\"", "ORA-01979: missing or invalid password for role 'KELVO_USER'",
         "SET ROLE KELVO_USER IDENTIFIED BY ***\n"},
        {"SET ROLE KELVO_USER IDENTIFIED BY a b",
         "Unsupported Oracle SQL: SET ROLE with more than one role in statement: SET ROLE KELVO_USER IDENTIFIED BY *** "
         "b\n",
         ""},
        {"ALTER USER scott IDENTIFIED BY a", "near \"kelvo_user\": syntax error", "ALTER USER scott IDENTIFIED BY ***\n"},
        // The engine quotes the password: there it goes.
        {"select kelvo_set_role('KELVO_USER', 'a') a a from dual", "near \"***\": syntax error",
         "select kelvo_set_role(***, ***) a a from dual\n"},
        {"select kelvo_set_role('KELVO_USER', a) from dual", "no such column: ***",
         "select kelvo_set_role(***, ***) from dual\n"},
        {"select kelvo_set_role('KELVO_USER', S3CRETPW9Z) from dual", "no such column: ***",
         "select kelvo_set_role(***, ***) from dual\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.statement);
        try {
            Exec(row.statement);
            ADD_FAILURE() << "ran";
        } catch (const db::EDBEngineError& e) {
            EXPECT_STREQ(e.what(), row.message);
            EXPECT_EQ(e.Statement(), row.shownStatement);
        } catch (const rtl::EDatabaseError& e) {
            EXPECT_STREQ(e.what(), row.message);
            EXPECT_EQ(std::string(row.shownStatement), "");
        }
    }
}

// What an error of a statement shows, wherever it is shown: its message,
// the statement kept with it, and what the default display writes to the
// log.
struct ShownError {
    std::string message;
    std::string statement;
    std::string logged;
    bool operator==(const ShownError&) const = default;
};

// Each form of statement that names a password, run with two passwords of
// one length (none of them the role's): what its error shows is the same
// for both, so it tells nothing of either; and a password of four bytes or
// more is nowhere in it. The forms are those a statement may put a password
// in: joined texts, Oracle's change of a password (its old one after
// REPLACE), a user/password pair, the role routine under a name the engine
// quotes its own way, a password that a block or a query builds from texts.
TEST_F(ConnectionTest, NoErrorOfAPasswordFormShowsThePassword) {
    connection_->CreateRole("KELVO_USER", "R0LE");
    connection_->GrantRole("KELVO_USER", "scott");
    const char* forms[] = {
        "select kelvo_set_role('KELVO_USER', '$' '$') X from dual",
        "select kelvo_call('kelvo_set_role', 'KELVO_USER', '$' '$') X from dual",
        "BEGIN EXECUTE IMMEDIATE 'SET ROLE KELVO_USER IDENTIFIED BY ' || '$'; END;",
        "BEGIN DBMS_SESSION.SET_ROLE('KELVO_USER IDENTIFIED BY ' || '$'); END;",
        "select 'SET ROLE KELVO_USER IDENTIFIED BY ' || '$' from dual where",
        "ALTER USER TESTER IDENTIFIED BY NEWPASSWORD1 REPLACE $",
        "ALTER USER TESTER IDENTIFIED BY $ REPLACE '$' '$'",
        "ALTER USER TESTER IDENTIFIED BY VALUES '$'",
        "SET ROLE KELVO_USER IDENTIFIED BY '$' '$'",
        "SET ROLE KELVO_USER IDENTIFIED BY '$' || '$'",
        "CONNECT TESTER/$",
        "CONNECT TESTER/$@kelvo",
        "conn tester/\"$\"",
        "select [kelvo_set_role]('KELVO_USER', '$') X from dual",
        "select `kelvo_set_role`('KELVO_USER', '$') X from dual",
        "select kelvo_set_role('KELVO_USER', 7$9.5@x) X from dual",
        "select kelvo_set_role('KELVO_USER', ?$) X from dual",
    };
    // Pairs of passwords of one length and one shape; the 29 letters and
    // digits are the role password's own shape.
    const std::pair<const char*, const char*> passwords[] = {
        {"q", "z"}, {"PW", "XK"}, {"S3CRETPW9Z", "K7QWERTY2M"},
        {"7K2QX9M4T1B8N6V3C5Z0L2P7R4W9A", "4N8VC2M7XQ1T9B5K3Z6L0P8R2W7D"}};
    auto shown = [&](std::string statement) {
        ShownError error;
        try {
            Exec(statement);
            error.message = "ran";
        } catch (const db::EDBEngineError& e) {
            error.message = e.what();
            error.statement = e.Statement();
            testing::internal::CaptureStderr();
            rtl::TApplication::ShowException(e);
            error.logged = testing::internal::GetCapturedStderr();
        } catch (const sql::EUnsupportedSql& e) {
            error.message = e.what();
            error.statement = e.Statement();
            testing::internal::CaptureStderr();
            rtl::TApplication::ShowException(e);
            error.logged = testing::internal::GetCapturedStderr();
        }
        return error;
    };
    auto with = [](std::string form, const std::string& password) {
        for (size_t at = form.find('$'); at != std::string::npos; at = form.find('$', at + password.size()))
            form.replace(at, 1, password);
        return form;
    };
    for (const char* form : forms) {
        for (const auto& [one, other] : passwords) {
            SCOPED_TRACE(with(form, one));
            const ShownError first = shown(with(form, one));
            const ShownError second = shown(with(form, other));
            EXPECT_NE(first.message, "ran");
            EXPECT_EQ(first, second) << first.message << " | " << second.message << "\n"
                                     << first.statement << " | " << second.statement;
            if (std::string_view(one).size() < 4) continue;
            for (const std::string& text : {first.message, first.statement, first.logged})
                EXPECT_EQ(text.find(one), std::string::npos) << text;
        }
    }
}

// Random statements that name a password in every way a text can carry
// one: plain, in a quoted text, in Oracle's alternative quoting (whose
// delimiter the password may hold, so that the text ends inside it), with
// Unicode spaces between the words. Whatever an error shows of any of them
// holds no piece of four bytes of its password. Each four bytes of a
// password hold one of J, Q, W and Z in capitals, which none of the
// statements' own words and none of the messages has, so a piece found is
// the password's.
TEST_F(ConnectionTest, NoRandomStatementShowsAPieceOfItsPassword) {
    connection_->CreateRole("KELVO_USER", "R0LE");
    connection_->GrantRole("KELVO_USER", "scott");
    std::mt19937 random(55);
    auto pick = [&](const auto& choices) { return choices[random() % std::size(choices)]; };
    const std::string_view marks[] = {"J", "Q", "W", "Z"};
    const std::string_view plainBytes[] = {"2", "3", "4", "7", "8", "9", "J", "Q", "W", "Z", "_"};
    const std::string_view quotedBytes[] = {"2", "7", "9", "'", "]", "!", "}", ">", ")", "#", "$", " ", "\xC2\xA0"};
    // Between two words: a blank, a line break, a comment, the no-break
    // space, an em space, a zero-width space, an ideographic space.
    const std::string_view gaps[] = {" ", "\n", " /* c */ ", "\xC2\xA0", "\xE2\x80\x83", "\xE2\x80\x8B", "\xE3\x80\x80"};
    const std::string_view opens[] = {"q'[", "q'{", "q'(", "q'<", "q'!", "Q'#", "nq'~", "q'|"};
    auto closing = [](std::string_view open) {
        const char d = open.back();
        const char c = d == '[' ? ']' : d == '{' ? '}' : d == '(' ? ')' : d == '<' ? '>' : d;
        return std::string(1, c) + "'";
    };
    auto password = [&](bool quoted) {
        std::string p;
        const size_t length = 8 + random() % 9;
        for (size_t k = 0; k < length; ++k) p += k % 3 == 0 ? pick(marks) : quoted ? pick(quotedBytes) : pick(plainBytes);
        return p;
    };
    int errors = 0;
    for (int round = 0; round < 600; ++round) {
        const bool quoted = random() % 3 != 0;
        const std::string secret = password(quoted);
        const std::string written = quoted ? "\"" + secret + "\"" : secret;
        std::string inner;
        switch (random() % 3) {
            case 0:
                inner = "ALTER USER U IDENTIFIED" + std::string(pick(gaps)) + "BY" + std::string(pick(gaps)) + written;
                break;
            case 1:
                inner = "SET ROLE KELVO_USER IDENTIFIED" + std::string(pick(gaps)) + "BY" + std::string(pick(gaps)) +
                        written;
                break;
            default: inner = "CONNECT" + std::string(pick(gaps)) + "U/" + written; break;
        }
        std::string statement;
        switch (random() % 4) {
            case 0: statement = inner; break;
            case 1: {
                std::string doubled;
                for (char c : inner) doubled += c == '\'' ? std::string("''") : std::string(1, c);
                statement = "BEGIN EXECUTE IMMEDIATE '" + doubled + "'; END;";
                break;
            }
            case 2: {
                const std::string_view open = pick(opens);
                statement = "BEGIN EXECUTE IMMEDIATE " + std::string(open) + inner + closing(open) + "; END;";
                break;
            }
            default: {
                const std::string_view open = pick(opens);
                statement = "select " + std::string(open) + inner + closing(open) + " from dual where";
                break;
            }
        }
        SCOPED_TRACE(statement);
        const std::vector<std::string> texts = ShownTexts(statement);
        if (!texts.empty()) ++errors;
        for (const std::string& text : texts)
            for (size_t at = 0; at + 4 <= secret.size(); ++at)
                ASSERT_EQ(text.find(secret.substr(at, 4)), std::string::npos) << text;
    }
    EXPECT_GT(errors, 500) << "most statements fail, and their errors are what is looked at";
}

// Random statements that set, change or name a password in each form the
// tokenizer reads: ALTER USER's change with the old password after REPLACE,
// SET ROLE and CONNECT; between their words blanks, line breaks, comments
// of both kinds and Unicode blanks (also before REPLACE, and between BY and
// the password); passwords plain, beginning with digits (a number and a
// name to the tokenizer), in double quotes, in single quotes and in
// Oracle's alternative quoting (whose delimiter the password may hold); the
// statement plain or quoted inside a block or a query. Whatever an error
// shows of one (its message, with the engine's own "near ..." text, the
// statement kept with it, what the default display writes) is the same as
// for its twin, the statement made alike with other letters and digits in
// its passwords, so it tells nothing of them; and it holds no piece of four
// bytes of a password that holds one of J, Q, W and Z in capitals, which
// none of the statements' own words and none of the messages has (a
// password has one every third character; two no-break spaces are four
// bytes of a password too, and of a gap). One batch takes its blanks from
// all of these, the other only Unicode blanks, the no-break space most.
TEST_F(ConnectionTest, NoRandomPasswordStatementShowsAPieceOfAPassword) {
    connection_->CreateRole("KELVO_USER", "R0LE");
    connection_->GrantRole("KELVO_USER", "scott");
    std::mt19937 random(103);
    auto pick = [&](const auto& choices) { return std::string(choices[random() % std::size(choices)]); };
    const std::string_view marks[] = {"J", "Q", "W", "Z"};
    auto holdsAMark = [](std::string_view piece) { return piece.find_first_of("JQWZ") != std::string_view::npos; };
    const std::string_view plainBytes[] = {"2", "4", "7", "9", "J", "Q", "W", "Z", "_", "#", "$"};
    const std::string_view quotedBytes[] = {"2", "7", "9", "'", "]", "!", "}", ">", ")", "#", "$", " ", "-", "/",
                                            "*", "\xC2\xA0"};
    const std::string_view anyGaps[] = {" ",        "\n\t",          "\t",           " /* c */ ",   "/**/",
                                        "-- c\n",   " --\n\t",       "\xC2\xA0",     "\xE2\x80\x83", "\xE2\x80\x8B",
                                        "\xE3\x80\x80", "\xE2\x80\xAF", "\xC2\xA0/* c */", "/* c */\xC2\xA0"};
    const std::string_view unicodeGaps[] = {"\xC2\xA0",         "\xC2\xA0",         "\xC2\xA0\xC2\xA0", " \xC2\xA0",
                                            "\xC2\xA0/* c */ ", "\xC2\xA0-- c\n", "\xE2\x80\x83",      "\xE3\x80\x80",
                                            "\xE2\x80\x8B",     "\xE2\x81\xA0"};
    const std::string_view opens[] = {"q'[", "q'{", "q'(", "q'<", "q'!", "Q'#", "nq'~", "q'|"};
    auto closing = [](std::string_view open) {
        const char d = open.back();
        const char c = d == '[' ? ']' : d == '{' ? '}' : d == '(' ? ')' : d == '<' ? '>' : d;
        return std::string(1, c) + "'";
    };
    auto doubledQuotes = [](const std::string& text) {
        std::string doubled;
        for (char c : text) doubled += c == '\'' ? std::string("''") : std::string(1, c);
        return doubled;
    };
    // The twin's letter or digit for one of a password; Q stays, for it
    // begins Oracle's alternative quoting before a quote.
    auto twinOf = [](std::string byte) {
        const std::string_view letters = "JWZ";
        if (const size_t at = letters.find(byte); byte.size() == 1 && at != std::string_view::npos)
            return std::string(1, letters[(at + 1) % letters.size()]);
        if (byte.size() == 1 && byte[0] >= '1' && byte[0] <= '9') return std::string(1, byte[0] == '9' ? '1' : static_cast<char>(byte[0] + 1));
        return byte;
    };
    // A password and the way it is written.
    struct Password {
        std::string secret;
        std::string written;
    };
    auto password = [&](bool twin) {
        Password p;
        const size_t length = 8 + random() % 9;
        const unsigned form = random() % 5;
        const bool quoted = form >= 2;
        // Beginning with digits, the marks stand after them.
        const size_t digits = form == 1 ? 2 + random() % 3 : 0;
        for (size_t k = 0; k < length; ++k) {
            std::string byte = k < digits                  ? std::to_string(1 + random() % 9)
                               : (k - digits) % 3 == 0     ? pick(marks)
                               : quoted                    ? pick(quotedBytes)
                                                           : pick(plainBytes);
            p.secret += twin ? twinOf(byte) : byte;
        }
        switch (form) {
            case 2: p.written = "\"" + p.secret + "\""; break;
            case 3: p.written = "'" + doubledQuotes(p.secret) + "'"; break;
            case 4: {
                const std::string open = pick(opens);
                p.written = open + p.secret + closing(open);
                break;
            }
            default: p.written = p.secret; break;
        }
        return p;
    };
    struct Statement {
        std::string text;
        std::vector<std::string> secrets;
    };
    for (const bool unicodeOnly : {false, true}) {
        SCOPED_TRACE(unicodeOnly ? "Unicode blanks" : "every kind of blank");
        auto gap = [&] { return unicodeOnly ? pick(unicodeGaps) : pick(anyGaps); };
        // The same draws make a statement and its twin.
        auto statement = [&](bool twin) {
            Statement made;
            const Password first = password(twin);
            const Password second = password(twin);
            made.secrets = {first.secret};
            std::string inner;
            switch (random() % 4) {
                case 0:
                case 1:
                    inner = "ALTER USER U IDENTIFIED" + gap() + "BY" + gap() + first.written;
                    if (random() % 4 != 0) {
                        inner += gap() + "REPLACE" + gap() + second.written;
                        made.secrets.push_back(second.secret);
                    }
                    break;
                case 2: inner = "SET ROLE KELVO_USER IDENTIFIED" + gap() + "BY" + gap() + first.written; break;
                default: inner = "CONNECT" + gap() + "U/" + first.written; break;
            }
            switch (random() % 4) {
                case 0: made.text = inner; break;
                case 1: made.text = "BEGIN EXECUTE IMMEDIATE '" + doubledQuotes(inner) + "'; END;"; break;
                case 2: {
                    const std::string open = pick(opens);
                    made.text = "BEGIN EXECUTE IMMEDIATE " + open + inner + closing(open) + "; END;";
                    break;
                }
                default: {
                    const std::string open = pick(opens);
                    made.text = "select " + open + inner + closing(open) + " from dual where";
                    break;
                }
            }
            return made;
        };
        const int rounds = unicodeOnly ? 400 : 3000;
        int errors = 0;
        std::vector<std::string> showing;
        for (int round = 0; round < rounds; ++round) {
            const std::mt19937 draws = random;
            const Statement twin = statement(true);
            random = draws;
            const Statement made = statement(false);
            const std::vector<std::string> texts = ShownTexts(made.text);
            if (!texts.empty()) ++errors;
            bool shows = texts != ShownTexts(twin.text);
            for (const std::string& text : texts)
                for (const std::string& secret : made.secrets)
                    for (size_t at = 0; at + 4 <= secret.size(); ++at)
                        shows = shows || (holdsAMark(secret.substr(at, 4)) &&
                                          text.find(secret.substr(at, 4)) != std::string::npos);
            if (shows) showing.push_back(made.text + "\n  shows: " + texts[0] + "\n  | " + texts[1]);
        }
        std::string examples;
        for (size_t k = 0; k < showing.size() && k < 8; ++k) examples += showing[k] + "\n";
        EXPECT_TRUE(showing.empty()) << showing.size() << " of " << rounds << " show a password:\n" << examples;
        EXPECT_GT(errors, rounds * 5 / 6) << "most statements fail, and their errors are what is looked at";
    }
}

TEST_F(ConnectionTest, TheServerCallFunctionNeedsTheRoutinesName) {
    auto e = ErrorOf("select kelvo_call() from dual");
    EXPECT_NE(std::string(e.what()).find("not enough arguments"), std::string::npos) << e.what();
}

TEST_F(ConnectionTest, RoutinesRunAsFunctionsAndProcedures) {
    double company = 1;
    connection_->RegisterRoutine({"KELVO.PKG_KELVO.GET_EMPRESA", 0, 0, false},
                                 [&](db::Connection&, const std::vector<rtl::Variant>&) { return rtl::Variant(company); });
    connection_->RegisterRoutine({"KELVO.PKG_KELVO.SET_EMPRESA", 1, 1, true},
                                 [&](db::Connection&, const std::vector<rtl::Variant>& args) {
                                     if (args[0].AsFloat() > 90) throw db::EServerError(20001, "Empresa não permitida");
                                     company = args[0].AsFloat();
                                     return rtl::Variant();
                                 });
    db::TQuery q;
    q.SetDatabaseName("data_base");
    q.SQL().SetText("BEGIN KELVO.PKG_KELVO.SET_EMPRESA(:empresa); END;");
    q.ParamByName("empresa").SetAsFloat(7);
    q.ExecSQL();
    EXPECT_EQ(Value("select KELVO.PKG_KELVO.Get_Empresa EMPRESA from dual").AsInteger(), 7);
    q.ParamByName("empresa").SetAsFloat(99);
    try {
        q.ExecSQL();
        FAIL() << "no error";
    } catch (const db::EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), 20001);
        EXPECT_STREQ(e.what(), "ORA-20001: Empresa não permitida");
        EXPECT_TRUE(e.IsServerError());
    }
}

TEST_F(ConnectionTest, AFailingBlockUndoesItsEarlierStatements) {
    connection_->RegisterRoutine({"PKG.FALHA", 0, 0, true}, [](db::Connection&, const std::vector<rtl::Variant>&) -> rtl::Variant {
        throw db::EServerError(20002, "falhou");
    });
    Exec("INSERT INTO KELVO.LOG (TEXTO) VALUES ('antes')");
    auto e = ErrorOf("BEGIN DELETE KELVO.LOG; INSERT INTO KELVO.LOG (TEXTO) VALUES ('a'); PKG.FALHA; END;");
    EXPECT_EQ(e.ErrorCode(), 20002);
    EXPECT_EQ(Stored("select group_concat(texto) from KELVO.LOG"), "antes");  // the delete undone too
    EXPECT_FALSE(connection_->InTransaction());
}

TEST_F(ConnectionTest, EngineErrorsCarryCodeAndOracleText) {
    auto e = ErrorOf("select nada from kelvo.tabela_nenhuma where x = sysdate");
    EXPECT_EQ(e.ErrorCode(), 1);  // SQLITE_ERROR
    EXPECT_NE(std::string(e.what()).find("no such table"), std::string::npos);
    EXPECT_EQ(e.Statement(), "select nada from kelvo.tabela_nenhuma where x = sysdate\n");
}

TEST_F(ConnectionTest, TransactionsRefuseMisuse) {
    EXPECT_THROW(connection_->Commit(), db::EDatabaseUsage);
    connection_->Begin();
    EXPECT_THROW(connection_->Begin(), db::EDatabaseUsage);
    connection_->Commit();
    EXPECT_FALSE(connection_->InTransaction());
}

// A full disk at log-on: the engine opens the files it cannot open for
// writing read-only, so the first write would tell "attempt to write a
// readonly database". The log-on says the disk is full, for an existing
// server and for a schema file that cannot be made, and works again once
// there is room.
TEST_F(ConnectionTest, AFullDiskAtLogOnSaysTheDiskIsFull) {
    dbtest::FaultyVfs::Install();
    for (const char* vfs : {static_cast<const char*>(nullptr), dbtest::FaultyVfs::kName}) {
        SCOPED_TRACE(vfs ? vfs : "default");
        for (bool missingSchema : {false, true}) {
            SCOPED_TRACE(missingSchema ? "a schema file to make" : "every file there");
            if (missingSchema) std::filesystem::remove(folder_ + "/kelvo_fin.db");
            dbtest::FaultyVfs::FillDisk();
            try {
                db::Connection::Open(folder_, "scott", vfs);
                ADD_FAILURE() << "the log-on passed";
            } catch (const db::EDBEngineError& e) {
                EXPECT_EQ(e.ErrorCode() & 0xff, SQLITE_FULL) << e.what();
                const std::string file = folder_ + (missingSchema ? "/kelvo_fin.db" : "/main.db");
                EXPECT_EQ(std::string(e.what()), "Não foi possível conectar: o disco está cheio (" + file + ")");
            }
            dbtest::FaultyVfs::Heal();
            auto again = db::Connection::Open(folder_, "scott", vfs);
            EXPECT_NO_THROW(again->ExecuteScript("insert into KELVO.LOG (texto) values ('de novo')"));
        }
    }
}

}  // namespace

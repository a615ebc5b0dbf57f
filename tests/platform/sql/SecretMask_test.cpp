// Passwords in statement texts are masked wherever the words stand, and the
// rest of the text is left exactly as written.
#include "platform/sql/SecretMask.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every row's password is S3CRET (or a longer word holding it), so the
// expected texts can be read at a glance.
TEST(SecretMask, MasksEveryPasswordAndNothingElse) {
    struct Row {
        const char* input;
        const char* expected;
    } rows[] = {
        // Texts without a password come back unchanged.
        {"select 1 from dual", "select 1 from dual"},
        {"select identified_by from kelvo.t", "select identified_by from kelvo.t"},
        // SET ROLE alone, in a block, behind a comment, in any case.
        {"SET ROLE KELVO_USER IDENTIFIED BY S3CRET", "SET ROLE KELVO_USER IDENTIFIED BY ***"},
        {"BEGIN SET ROLE KELVO_USER IDENTIFIED BY S3CRETPW9Z; END;", "BEGIN SET ROLE KELVO_USER IDENTIFIED BY ***; END;"},
        {"/* role */ set role kelvo_user identified by S3CRET;\n", "/* role */ set role kelvo_user identified by ***;\n"},
        {"SET ROLE R IDENTIFIED /* a */ BY -- b\n S3CRET", "SET ROLE R IDENTIFIED /* a */ BY -- b\n ***"},
        {"SET ROLE R IDENTIFIED S3CRET", "SET ROLE R IDENTIFIED ***"},
        // Passwords of touching words and numbers, or quoted.
        {"SET ROLE R IDENTIFIED BY 7S3CRET9.5@x, y", "SET ROLE R IDENTIFIED BY ***, y"},
        {"SET ROLE R IDENTIFIED BY \"S3 CRET\"", "SET ROLE R IDENTIFIED BY ***"},
        {"SET ROLE R IDENTIFIED BY 'S3CRET' extra", "SET ROLE R IDENTIFIED BY *** extra"},
        // Every one of several.
        {"SET ROLE A IDENTIFIED BY S3CRET; SET ROLE B IDENTIFIED BY S3CRET2",
         "SET ROLE A IDENTIFIED BY ***; SET ROLE B IDENTIFIED BY ***"},
        {"ALTER USER SCOTT IDENTIFIED BY S3CRET", "ALTER USER SCOTT IDENTIFIED BY ***"},
        // A text the tokenizer cannot read on: the rest is masked.
        {"SET ROLE R IDENTIFIED BY 'S3CRET", "SET ROLE R IDENTIFIED BY ***"},
        {"SET ROLE R IDENTIFIED BY /* S3CRET", "SET ROLE R IDENTIFIED BY ***"},
        // The engine form of SET ROLE: every argument, however many, also
        // when called by name through kelvo_call.
        {"select kelvo_set_role('KELVO_USER','S3CRET') from dual", "select kelvo_set_role(***,***) from dual"},
        {"SELECT KELVO_SET_ROLE ( 'R' || 'X', 'S3' || 'CRET' /* pw */ )", "SELECT KELVO_SET_ROLE ( ***, ***)"},
        {"select \"kelvo_set_role\"(lower('R'), 'S3CRET')", "select \"kelvo_set_role\"(***, ***)"},
        {"select kelvo_set_role('R', 'S3CRET'", "select kelvo_set_role(***, ***"},
        {"select kelvo_set_role('S3CRET')", "select kelvo_set_role(***)"},
        {"select kelvo_set_role(nvl('S3CRET', 'x'), 1, 2)", "select kelvo_set_role(***, ***, ***)"},
        {"select kelvo_set_role() from dual", "select kelvo_set_role() from dual"},
        {"select kelvo_call('kelvo_set_role', 'KELVO_USER', 'S3CRET') from dual",
         "select kelvo_call('kelvo_set_role', ***, ***) from dual"},
        {"select KELVO_CALL ( 'KELVO_SET_ROLE' , 'S3CRET' ) from dual", "select KELVO_CALL ( 'KELVO_SET_ROLE' , ***) from dual"},
        {"select kelvo_call('kelvo_' || 'set_role', 'R', 'S3CRET')", "select kelvo_call(***, ***, ***)"},
        {"select kelvo_call('KELVO.PKG_KELVO.SET_EMPRESA', 1) from dual",
         "select kelvo_call('KELVO.PKG_KELVO.SET_EMPRESA', 1) from dual"},
        // A statement quoted in a text or written in a comment.
        {"insert into kelvo.log values ('SET ROLE R IDENTIFIED BY S3CRET')",
         "insert into kelvo.log values ('SET ROLE R IDENTIFIED BY ***')"},
        {"insert into kelvo.log values ('SET ROLE R IDENTIFIED BY ''S3CRET''')",
         "insert into kelvo.log values ('SET ROLE R IDENTIFIED BY ***')"},
        {"select 1 from dual /* kelvo_set_role('R', 'S3CRET') */", "select 1 from dual /* kelvo_set_role(***, ***) */"},
        {"SET ROLE R IDENTIFIED /* identified by S3CRET */ BY S3CRET", "SET ROLE R IDENTIFIED /* identified by *** */ BY ***"},
        {"select 1 from dual -- identified by S3CRET", "select 1 from dual -- identified by ***"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.input);
        EXPECT_EQ(sql::MaskSecrets(r.input), r.expected);
    }
}

// The other ways a statement names a password: what is joined to it, the
// old one of a change, a user/password pair, a role routine under a name the
// engine quotes its own way, and a password the statement builds from texts
// (which it cannot be read for, so that it is masked whole).
TEST(SecretMask, MasksThePasswordsOfEveryForm) {
    struct Row {
        const char* input;
        const char* expected;
    } rows[] = {
        // Joined to the password: the engine reads them as one operand.
        {"SET ROLE R IDENTIFIED BY 'S3' 'CRET' x", "SET ROLE R IDENTIFIED BY *** x"},
        {"SET ROLE R IDENTIFIED BY S3 \"CRET\"", "SET ROLE R IDENTIFIED BY ***"},
        {"SET ROLE R IDENTIFIED BY 'S3' || 'CRET'; x", "SET ROLE R IDENTIFIED BY ***; x"},
        {"ALTER USER T IDENTIFIED BY VALUES 'S3CRET'", "ALTER USER T IDENTIFIED BY ***"},
        // The old password of a change.
        {"ALTER USER T IDENTIFIED BY N3W REPLACE S3CRET", "ALTER USER T IDENTIFIED BY *** REPLACE ***"},
        {"alter user t identified by \"N3W\" /* old */ replace\n'S3' 'CRET' account unlock",
         "alter user t identified by *** /* old */ replace\n*** account unlock"},
        {"select replace(x, 'S', 'T') from t", "select replace(x, 'S', 'T') from t"},
        // A user/password pair, up to the statement's end.
        {"CONNECT TESTER/S3CRET", "CONNECT ***"},
        {"connect tester/\"S3 CRET\"@kelvo ; select 1 from dual", "connect *** ; select 1 from dual"},
        {"conn tester/S3CRET", "conn ***"},
        {"select 1 from dual; CONN tester/S3CRET", "select 1 from dual; CONN ***"},
        {"BEGIN conn tester/S3CRET; END;", "BEGIN conn ***; END;"},
        {"select a conn from t", "select a conn from t"},
        {"select x from t start with y = 1 connect /* c */ by prior x = y",
         "select x from t start with y = 1 connect /* c */ by prior x = y"},
        {"create database link l connect to u identified by S3CRET using 'k'", "create database link l connect ***"},
        // Role routines under the engine's quoted names; their insides, which
        // the adapter reads as words.
        {"select [kelvo_set_role]('R', 'S3CRET') from dual", "select [kelvo_set_role](***, ***) from dual"},
        {"select `KELVO_SET_ROLE`('R', 'S3CRET') from dual", "select `KELVO_SET_ROLE`(***, ***) from dual"},
        {"select kelvo_set_role('R', [S3CRET) from dual] x", "select kelvo_set_role(***, ***"},
        {"select [identified by S3CRET] from dual", "select [identified by ***] from dual"},
        {"select [a'], kelvo_set_role('R', 'S3CRET')", "select [a'], kelvo_set_role(***, ***)"},
        {"select ']' || [kelvo_set_role]('R', 'S3CRET')", "select ']' || [kelvo_set_role](***, ***)"},
        {"select `a``b`, kelvo_set_role('R', 'S3CRET')", "select `a``b`, kelvo_set_role(***, ***)"},
        {"select `a``, kelvo_set_role('R', 'S3CRET')` from dual", "select `a``, kelvo_set_role(***, ***)` from dual"},
        // A password built from texts: the statement is masked whole.
        {"BEGIN EXECUTE IMMEDIATE 'SET ROLE R IDENTIFIED BY ' || 'S3CRET'; END;", "***"},
        {"BEGIN EXECUTE IMMEDIATE 'ALTER USER T IDENTIFIED BY S3' || 'CRET'; END;", "***"},
        {"BEGIN DBMS_SESSION.SET_ROLE('R IDENTIFIED BY ' || :pw); END;", "***"},
        {"select 'kelvo_set_role(''R'', ' || 'S3CRET' || ')' from dual", "***"},
        {"select 'CONNECT T/' || 'S3CRET' from dual", "***"},
        {"select 'a ''identified by '' b' || 'S3CRET' from dual", "***"},
        // A password that ends with its text, with nothing joined to it; a
        // comment that ends on the words, which nothing goes on from.
        {"insert into kelvo.log values ('CONNECT T/S3CRET')", "insert into kelvo.log values ('CONNECT ***')"},
        {"select 1 from dual /* identified by */", "select 1 from dual /* identified by */"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.input);
        EXPECT_EQ(sql::MaskSecrets(r.input), r.expected);
    }
}

// Oracle's alternative quoting, read as the server reads it: a password in
// it is masked; one that holds the text's closing delimiter ends the text
// inside it, and the statement cannot be read for it. Unicode spaces are
// blanks between the words, and go on inside a password.
TEST(SecretMask, ReadsAlternativeQuotingAndUnicodeSpaces) {
    struct Row {
        const char* input;
        const char* expected;
    } rows[] = {
        {"BEGIN EXECUTE IMMEDIATE q'[ALTER USER U IDENTIFIED BY \"a'S3CRETPW\"]'; END;",
         "BEGIN EXECUTE IMMEDIATE q'[ALTER USER U IDENTIFIED BY ***]'; END;"},
        {"BEGIN EXECUTE IMMEDIATE q'[ALTER USER U IDENTIFIED BY \"a]S3CRETPW\"]'; END;",
         "BEGIN EXECUTE IMMEDIATE q'[ALTER USER U IDENTIFIED BY ***]'; END;"},
        {"BEGIN EXECUTE IMMEDIATE q'!ALTER USER U IDENTIFIED BY \"a'S3CRETPW\"!'; END;",
         "BEGIN EXECUTE IMMEDIATE q'!ALTER USER U IDENTIFIED BY ***!'; END;"},
        {"select nq'<SET ROLE R IDENTIFIED BY S3CRET>' from dual", "select nq'<SET ROLE R IDENTIFIED BY ***>' from dual"},
        {"select Q'{CONNECT U/S3CRET}' from dual", "select Q'{CONNECT ***}' from dual"},
        // The password holds the closing delimiter: the text ends inside it.
        {"BEGIN EXECUTE IMMEDIATE q'[ALTER USER U IDENTIFIED BY \"a]'S3CRETPW\"]'; END;", "***"},
        {"BEGIN EXECUTE IMMEDIATE q'!ALTER USER U IDENTIFIED BY \"a!'S3CRETPW\"!'; END;", "***"},
        {"BEGIN EXECUTE IMMEDIATE 'ALTER USER U IDENTIFIED BY \"a'S3CRETPW\"'; END;", "***"},
        {"BEGIN EXECUTE IMMEDIATE q'[ALTER USER U IDENTIFIED BY ab]'S3CRETPW]'; END;", "***"},
        // Not closed: the rest is masked.
        {"BEGIN EXECUTE IMMEDIATE q'[ALTER USER U IDENTIFIED BY S3CRETPW; END;",
         "BEGIN EXECUTE IMMEDIATE q'[ALTER USER U IDENTIFIED BY ***; END;"},
        {"BEGIN EXECUTE IMMEDIATE q'[ALTER USER U IDENTIFIED BY \"S3CRETPW; END;", "***"},
        // Unicode spaces between the words and inside the password.
        {"ALTER USER U IDENTIFIED\xC2\xA0" "BY S3CRETPW", "ALTER USER U IDENTIFIED\xC2\xA0" "BY ***"},
        {"ALTER USER U IDENTIFIED\xE2\x80\x8B" "BY\xE3\x80\x80S3CRETPW x", "ALTER USER U IDENTIFIED\xE2\x80\x8B" "BY\xE3\x80\x80*** x"},
        {"ALTER USER U IDENTIFIED BY S3\xC2\xA0" "CRETPW x", "ALTER USER U IDENTIFIED BY *** x"},
        {"CONNECT\xC2\xA0U/S3CRETPW", "CONNECT\xC2\xA0***"},
        {"select 'CONNECT\xE2\x80\x83U/S3CRETPW' from dual", "select 'CONNECT\xE2\x80\x83***' from dual"},
        {"SET ROLE R IDENTIFIED\xC2\xA0S3CRET", "SET ROLE R IDENTIFIED\xC2\xA0***"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.input);
        EXPECT_EQ(sql::MaskSecrets(r.input), r.expected);
    }
    // A short password glued to a Unicode space is still masked where the
    // message quotes it.
    EXPECT_EQ(sql::MaskReport("near \"BY\xC2\xA0PW9Z\": syntax error", "ALTER USER U IDENTIFIED BY\xC2\xA0PW9Z").message,
              "near \"BY\xC2\xA0***\": syntax error");
}

// Oracle's change of a password names two: the new one after BY and the
// old one after REPLACE, each masked however the words are parted (a
// Unicode space, which the engine reads as a letter, a quote, a comment)
// and however the password is written; a quote that ends inside its
// password leaves the rest of the text unreadable for it, so the rest is
// masked too.
TEST(SecretMask, MasksBothPasswordsOfAChangeHoweverTheWordsAreParted) {
    struct Row {
        const char* input;
        const char* expected;
    } rows[] = {
        {"ALTER USER T IDENTIFIED BY \"N3W\"\xC2\xA0REPLACE S3CRET", "ALTER USER T IDENTIFIED BY ***\xC2\xA0REPLACE ***"},
        {"ALTER USER T IDENTIFIED BY N3W\xE2\x80\xAFREPLACE /* c */ S3CRET",
         "ALTER USER T IDENTIFIED BY ***\xE2\x80\xAFREPLACE /* c */ ***"},
        {"ALTER USER T IDENTIFIED BY 'N3W'\xE3\x80\x80REPLACE-- c\nS3CRET", "ALTER USER T IDENTIFIED BY ***\xE3\x80\x80REPLACE-- c\n***"},
        {"ALTER USER T IDENTIFIED BY \"N3W\"REPLACE S3CRET", "ALTER USER T IDENTIFIED BY ***REPLACE ***"},
        {"ALTER USER T IDENTIFIED BY N3W REPLACE\xE2\x81\xA0q'!S3CRET!'", "ALTER USER T IDENTIFIED BY *** REPLACE\xE2\x81\xA0***"},
        // With nothing after it, REPLACE is a piece of the password.
        {"ALTER USER T IDENTIFIED BY N3W\xC2\xA0REPLACE", "ALTER USER T IDENTIFIED BY ***"},
        // A comment or a Unicode space between BY and the password.
        {"ALTER USER U identified \n\t by/**/1769_5XQ40X1#78", "ALTER USER U identified \n\t by/**/***"},
        {"SET ROLE R IDENTIFIED BY/* c */\xC2\xA0q'{S3' CRET}'", "SET ROLE R IDENTIFIED BY/* c */\xC2\xA0***"},
        {"SET ROLE R IDENTIFIED BY\xC2\xA0\"S3CRET\"", "SET ROLE R IDENTIFIED BY\xC2\xA0***"},
        // The quote ends inside the password.
        {"ALTER USER T IDENTIFIED BY q'<N3W>'S3 CRET>' REPLACE OLD", "ALTER USER T IDENTIFIED BY ***"},
        {"SET ROLE R IDENTIFIED BY 'it's S3CRET'", "SET ROLE R IDENTIFIED BY ***"},
        {"select q'[ALTER USER T IDENTIFIED BY N3W\xC2\xA0REPLACE S3CRET]' from dual",
         "select q'[ALTER USER T IDENTIFIED BY ***\xC2\xA0REPLACE ***]' from dual"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.input);
        EXPECT_EQ(sql::MaskSecrets(r.input), r.expected);
    }
    // The engine reads the new password and REPLACE as one name.
    EXPECT_EQ(sql::MaskReport("near \"N3W\xC2\xA0REPLACE\": syntax error",
                              "ALTER USER T IDENTIFIED BY N3W\xC2\xA0REPLACE S3CRET")
                  .message,
              "near \"***\xC2\xA0REPLACE\": syntax error");
}

// Texts and comments inside each other without end are masked whole beyond a
// few levels, and never read deeper.
TEST(SecretMask, DeepNestingIsMaskedWhole) {
    std::string nested;
    for (int i = 0; i < 50000; ++i) nested += "-- ";
    nested += "identified by S3CRET";
    const std::string masked = sql::MaskSecrets(nested);
    EXPECT_EQ(masked.find("S3CRET"), std::string::npos);
}

// An engine message may quote a word of the statement: the password goes
// from the message too.
TEST(SecretMask, TheReportMasksTheMessageWithTheStatement) {
    const sql::MaskedReport report =
        sql::MaskReport("near \"S3CRET\": syntax error", "SET ROLE R IDENTIFIED BY S3CRET extra");
    EXPECT_EQ(report.message, "near \"***\": syntax error");
    EXPECT_EQ(report.statement, "SET ROLE R IDENTIFIED BY *** extra");
    const sql::MaskedReport quoted = sql::MaskReport("bad password 'S3CRET' and S3CRET", "x kelvo_set_role('R', 'S3CRET')");
    EXPECT_EQ(quoted.message, "bad password *** and ***");
}

// A password is masked in a message where the message shows it as itself:
// quoted, named last after a colon, or in a statement the message quotes; a
// long one wherever it occurs. A short one is not masked where the message's
// own words hold its letters, for a mask there would show it ("inv***lid
// p***ssword" tells that the password is "a"). The messages are the engine's
// and the server's, for the statements the system sends (the role's SET ROLE
// of the data module, in the Oracle form that an error carries) and for what
// else may hold a password.
TEST(SecretMask, AMessageMasksAPasswordWhereItStandsAsItself) {
    struct Row {
        const char* statement;
        const char* maskedStatement;
        const char* message;
        const char* expected;
    } rows[] = {
        // One letter.
        {"SET ROLE KELVO_USER IDENTIFIED BY a", "SET ROLE KELVO_USER IDENTIFIED BY ***",
         "ORA-01979: missing or invalid password for role 'KELVO_USER'",
         "ORA-01979: missing or invalid password for role 'KELVO_USER'"},
        {"SET ROLE KELVO_USER IDENTIFIED BY a", "SET ROLE KELVO_USER IDENTIFIED BY ***",
         "attempt to write a readonly database", "attempt to write a readonly database"},
        {"ALTER USER x IDENTIFIED BY a", "ALTER USER x IDENTIFIED BY ***", "near \"USER\": syntax error",
         "near \"USER\": syntax error"},
        {"select kelvo_set_role('KELVO_USER', 'a') a a", "select kelvo_set_role(***, ***) a a",
         "near \"a\": syntax error", "near \"***\": syntax error"},
        {"select kelvo_set_role('KELVO_USER', a) from dual", "select kelvo_set_role(***, ***) from dual",
         "no such column: a", "no such column: ***"},
        {"SET ROLE KELVO_USER IDENTIFIED BY 'a", "SET ROLE KELVO_USER IDENTIFIED BY ***",
         "unrecognized token: \"'a\"", "unrecognized token: \"***\""},
        {"SET ROLE KELVO_USER IDENTIFIED BY a", "SET ROLE KELVO_USER IDENTIFIED BY ***",
         "cannot run SET ROLE KELVO_USER IDENTIFIED BY a now", "cannot run SET ROLE KELVO_USER IDENTIFIED BY *** now"},
        // Two letters.
        {"SET ROLE KELVO_USER IDENTIFIED BY to", "SET ROLE KELVO_USER IDENTIFIED BY ***",
         "attempt to write a readonly database", "attempt to write a readonly database"},
        {"select kelvo_set_role('KELVO_USER', no)", "select kelvo_set_role(***, ***)", "no such column: no",
         "no such column: ***"},
        {"SET ROLE KELVO_USER IDENTIFIED BY 'ab'", "SET ROLE KELVO_USER IDENTIFIED BY ***",
         "near \"'ab'\": syntax error", "near \"***\": syntax error"},
        // Quoted, with quotes inside.
        {"SET ROLE KELVO_USER IDENTIFIED BY \"a\"", "SET ROLE KELVO_USER IDENTIFIED BY ***",
         "near \"a\": syntax error", "near ***: syntax error"},
        {"select kelvo_set_role('KELVO_USER', 'it''s')", "select kelvo_set_role(***, ***)",
         "ORA-20001: senha 'it's' recusada", "ORA-20001: senha '***' recusada"},
        {"select kelvo_set_role('KELVO_USER', 'it''s')", "select kelvo_set_role(***, ***)",
         "near \"'it''s'\": syntax error", "near \"***\": syntax error"},
        {"SET ROLE R IDENTIFIED BY \"x\"\"y\"", "SET ROLE R IDENTIFIED BY ***",
         "near \"\"x\"\"y\"\": syntax error", "near \"***\": syntax error"},
        {"SET ROLE R IDENTIFIED BY \"x\"\"y\"", "SET ROLE R IDENTIFIED BY ***", "no such column: x\"y",
         "no such column: ***"},
        // Long: wherever it occurs, inside a word too.
        {"SET ROLE KELVO_USER IDENTIFIED BY S3CRETPW9Z", "SET ROLE KELVO_USER IDENTIFIED BY ***",
         "ORA-20001: valor XS3CRETPW9Z9 recusado", "ORA-20001: valor X***9 recusado"},
        {"SET ROLE KELVO_USER IDENTIFIED BY S3CRETPW9Z", "SET ROLE KELVO_USER IDENTIFIED BY ***",
         "near \"S3CRETPW9Z\": syntax error", "near \"***\": syntax error"},
        {"SET ROLE KELVO_USER IDENTIFIED BY S3CRETPW9Z", "SET ROLE KELVO_USER IDENTIFIED BY ***",
         "ORA-01979: missing or invalid password for role 'KELVO_USER'",
         "ORA-01979: missing or invalid password for role 'KELVO_USER'"},
        // One token of a password the message quotes, or a piece of one the
        // engine reads as a token of its own.
        {"select kelvo_set_role('KELVO_USER', 'ab' 'ab') x", "select kelvo_set_role(***, ***) x",
         "near \"'ab'\": syntax error", "near \"***\": syntax error"},
        {"select kelvo_set_role('KELVO_USER', 7S3CRET9.5@x)", "select kelvo_set_role(***, ***)",
         "unrecognized token: \"7S3CRET9\"", "unrecognized token: \"***\""},
        {"select kelvo_set_role('KELVO_USER', ?ab)", "select kelvo_set_role(***, ***)", "near \"ab\": syntax error",
         "near \"***\": syntax error"},
        {"select kelvo_set_role('KELVO_USER', ab())", "select kelvo_set_role(***, ***)", "no such function: ab",
         "no such function: ***"},
        {"ALTER USER T IDENTIFIED BY x REPLACE ab", "ALTER USER T IDENTIFIED BY *** REPLACE ***",
         "near \"ab\": syntax error", "near \"***\": syntax error"},
        {"CONNECT T/ab", "CONNECT ***", "near \"ab\": syntax error", "near \"***\": syntax error"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.statement) + " | " + r.message);
        const sql::MaskedReport report = sql::MaskReport(r.message, r.statement);
        EXPECT_EQ(report.statement, r.maskedStatement);
        EXPECT_EQ(report.message, r.expected);
    }
}

// The message is masked in one pass over it as it came: a password that is
// "*" (or any part of a mask) finds no mask already written, so masking
// costs the message's length, and the message stays within its bound.
// Before, each such password tripled every mask, and a criterion of some
// 230 bytes held the window for minutes. (The passwords here are short:
// only the one the message quotes is masked.)
TEST(SecretMask, TheMessageIsMaskedOnceAndStaysBounded) {
    std::string statement = "IDENTIFIED t";
    for (int i = 0; i < 6; ++i) statement += " IDENTIFIED* IDENTIFIED BY*";
    const sql::MaskedReport report = sql::MaskReport("near \"*\": t * ** ***", statement);
    EXPECT_EQ(report.message, "near \"***\": t * ** ***");
    EXPECT_EQ(report.statement, "IDENTIFIED ***" + [] {
        std::string rest;
        for (int i = 0; i < 6; ++i) rest += " IDENTIFIED*** IDENTIFIED BY***";
        return rest;
    }());

    // Long messages are cut at a character's start, with "..." at the end.
    const sql::MaskedReport longer = sql::MaskReport(std::string(sql::kMostMessageBytes, 'a') + "ção", "select 1");
    EXPECT_EQ(longer.message.size(), sql::kMostMessageBytes);
    EXPECT_TRUE(longer.message.ends_with("aaa..."));
    const std::string accented = sql::BoundedMessage("x" + [] {
        std::string s;
        while (s.size() < sql::kMostMessageBytes) s += "ç";
        return s;
    }());
    EXPECT_TRUE(accented.ends_with("ç..."));
    EXPECT_LE(accented.size(), sql::kMostMessageBytes);
}

}  // namespace

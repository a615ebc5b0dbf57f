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

// The message is masked in one pass over it as it came: a password that is
// "*" (or any part of a mask) finds no mask already written, so masking
// costs the message's length, and the message stays within its bound.
// Before, each such password tripled every mask, and a criterion of some
// 230 bytes held the window for minutes.
TEST(SecretMask, TheMessageIsMaskedOnceAndStaysBounded) {
    std::string statement = "IDENTIFIED t";
    for (int i = 0; i < 6; ++i) statement += " IDENTIFIED* IDENTIFIED BY*";
    const sql::MaskedReport report = sql::MaskReport("near \"*\": t * ** ***", statement);
    EXPECT_EQ(report.message, "near \"***\": *** *** *** ***");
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

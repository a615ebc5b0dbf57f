// What a query gives for awkward stored values, read through every accessor
// of its fields, before, during and after edits, inserts, deletes and cancels; and
// what a save then writes. The expected texts were taken from the data set
// as it stood when its rows were kept in 16-byte cells, so that a change of
// how rows are stored cannot change what a program sees.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/db/TQuery.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/DbServerFixture.h"

namespace {

using dbtest::ServerFixture;

// A number as text that tells -0.0 and every last bit apart.
std::string Number(double v) {
    // %.17g gives enough significant digits to tell any two doubles apart and prints -0.0 as "-0";
    // its longest output fits well inside the 40-byte buffer.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// A text with its bytes outside printable ASCII as \xNN; a long one as its
// length and ends.
std::string Shown(const std::string& text) {
    // Over 40 bytes, only the length and the first and last six bytes are shown, each part escaped
    // by the inner call: the 100000-byte text of ID 5 becomes "[100000 bytes ababab..ababab]".
    if (text.size() > 40) return "[" + std::to_string(text.size()) + " bytes " + Shown(text.substr(0, 6)) + ".." +
                                 Shown(text.substr(text.size() - 6)) + "]";
    std::string out;
    for (unsigned char c : text) {
        // The backslash is escaped too, so a text holding a literal backslash-x-0-0 can't read the
        // same as one holding a NUL; a two-byte UTF-8 letter shows one byte at a time, as
        // \xc3\xa9.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            // "\xNN" and its terminator use five of the eight bytes.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// The type tag comes first, so int 0 and float 0 still give different lines; a date is its day
// number printed as Number prints a real.
std::string Described(const rtl::Variant& v) {
    switch (v.Type()) {
        case rtl::VarType::Null: return "null";
        case rtl::VarType::Integer: return "int " + std::to_string(v.AsInteger());
        case rtl::VarType::Float: return "float " + Number(v.AsFloat());
        case rtl::VarType::DateTime: return "date " + Number(v.AsDateTime());
        case rtl::VarType::Boolean: return v.AsBoolean() ? "bool true" : "bool false";
        case rtl::VarType::Text: return "text '" + Shown(v.AsString()) + "'";
    }
    // Reached only for a type the switch does not name.
    return "?";
}

// One accessor's answer, or the class of error it raised.
template <typename Read>
std::string Answer(Read&& read) {
    // Each accessor runs in its own try, so one refusal does not hide the others; the cast error
    // is matched first and keeps its own mark even if the std::exception handler could also catch
    // it.
    try {
        return read();
    } catch (const rtl::EVariantTypeCastError&) {
        return "!cast";
    } catch (const std::exception&) {
        return "!error";
    }
}

// Everything a field tells of the current record.
std::string Describe(const db::TField& f) {
    // One line per field: name and class, Value, a " null" mark when IsNull, the s i f d b
    // accessors, the display and edit texts, then OldValue; an INTEGER column holding 'doze' gives
    // !cast for Value but 'doze' for AsString.
    return f.FieldName() + " " + f.ClassName() + ": " + Answer([&] { return Described(f.Value()); }) +
           (f.IsNull() ? " null" : "") + " | s '" + Answer([&] { return Shown(f.AsString()); }) + "'" +
           " i " + Answer([&] { return std::to_string(f.AsInteger()); }) +
           " f " + Answer([&] { return Number(f.AsFloat()); }) +
           " d " + Answer([&] { return Number(f.AsDateTime()); }) +
           " b " + Answer([&] { return std::string(f.AsBoolean() ? "1" : "0"); }) +
           " | shows '" + Answer([&] { return Shown(f.DisplayText()); }) + "' edits '" +
           Answer([&] { return Shown(f.EditText()); }) + "' | old " + Answer([&] { return Described(f.OldValue()); });
}

using Rows = std::vector<std::vector<std::string>>;

// Every record as it was read, in the order of ID; the table ends the file.
extern const Rows kAsRead;

// ASSERT on the counts returns from this helper before any index can go out of range, ending only
// this call, not the test; cells use EXPECT so every differing cell of a row is reported.
void ExpectRows(const Rows& seen, const Rows& expected) {
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(seen[r].size(), expected[r].size()) << "row " << r;
        for (size_t c = 0; c < expected[r].size(); ++c) EXPECT_EQ(seen[r][c], expected[r][c]) << "row " << r;
    }
}

class StoredValuesTest : public ServerFixture {
protected:
    void SetUp() override {
        // The base SetUp runs first so connection_ exists for the script. In it
        // hex(zeroblob(50000)) is 100000 '0' characters, and turning each "00" into "ab" leaves
        // 100000 bytes; hex(zeroblob(10000)) gives 10000 pairs, so 10000 'é', 20000 bytes in
        // UTF-8, as kAsRead shows.
        ServerFixture::SetUp();
        // Integers at both ends of 64 bits, reals that do not round-trip in
        // short decimals and -0.0, texts with accents, NUL bytes, nothing at
        // all and more than a block of the row store; blobs with zero bytes;
        // a date written as text by a script; an integer column holding text.
        connection_->ExecuteScript(R"sql(
            CREATE TABLE KELVO.ESTRANHO (ID INTEGER PRIMARY KEY, TEXTO VARCHAR2(4000), NUMERO NUMBER,
                INTEIRO INTEGER, DATA DATE, DADOS BLOB, NOTA CLOB);
            INSERT INTO KELVO.ESTRANHO VALUES (1, 'Ação em São Paulo — ç', 0.1, 9223372036854775807, 45710.25,
                X'00FF10', 'memo');
            INSERT INTO KELVO.ESTRANHO VALUES (2, '', -0.0, -9223372036854775808, NULL, X'', '');
            INSERT INTO KELVO.ESTRANHO VALUES (3, NULL, 1.5e15, 0, '29/02/2024', NULL, NULL);
            INSERT INTO KELVO.ESTRANHO VALUES (4, CAST(X'610062' AS TEXT), 18, 'doze', 0, X'000000', 'a' || char(0));
            INSERT INTO KELVO.ESTRANHO VALUES (5, replace(hex(zeroblob(50000)), '00', 'ab'), 12.5, -1, -1.5,
                zeroblob(70000), replace(hex(zeroblob(10000)), '00', 'é'));
            INSERT INTO KELVO.ESTRANHO VALUES (6, '  espaços  ', 2.5e-300, 42, 2958465.99999, X'41', ' ');
        )sql");
        // Modify and delete find the row by :old_id, the ID as it was read; the other parameters
        // carry the new values.
        upd_.InsertSQL().SetText(
            "insert into kelvo.estranho (id, texto, numero, inteiro, data, dados, nota) "
            "values (:id, :texto, :numero, :inteiro, :data, :dados, :nota)");
        upd_.ModifySQL().SetText(
            "update kelvo.estranho set texto = :texto, numero = :numero, inteiro = :inteiro, data = :data, "
            "dados = :dados, nota = :nota where id = :old_id");
        upd_.DeleteSQL().SetText("delete from kelvo.estranho where id = :old_id");
        q_.SetDatabaseName("Data_Base");
        // With cached updates, Post keeps the change in the data set; only ApplyUpdates runs the
        // statements above.
        q_.SetCachedUpdates(true);
        q_.SetUpdateObject(&upd_);
        q_.SQL().SetText(
            "select id, texto, numero, inteiro, data, dados, nota, id * 2 + 0.5 dobro from kelvo.estranho order by id");
        q_.Open();
    }
    void TearDown() override {
        // The query is closed while the base fixture's connection is still in place.
        q_.Close();
        ServerFixture::TearDown();
    }
    // Every field of the current record.
    std::vector<std::string> Current() {
        std::vector<std::string> seen;
        for (int i = 0; i < q_.FieldCount(); ++i) seen.push_back(Describe(*q_.Fields(i)));
        return seen;
    }
    // Every record from the first.
    std::vector<std::vector<std::string>> All() {
        std::vector<std::vector<std::string>> seen;
        // Leaves the cursor at Eof; code that needs a record afterwards goes to it with First,
        // Locate or a bookmark.
        for (q_.First(); !q_.Eof(); q_.Next()) seen.push_back(Current());
        return seen;
    }

    void Change();

    db::TUpdateSQL upd_;
    db::TQuery q_;
    // kNoBookmark until Change takes them.
    db::TBookmark second_ = db::kNoBookmark, fifth_ = db::kNoBookmark;
    // What the fields read from the edit buffer before the edit and the
    // insert were posted.
    std::vector<std::string> whileEditing_, whileInserting_;
};


TEST_F(StoredValuesTest, EveryAccessorGivesWhatItGaveBefore) {
    // The first pass reads outside any transaction; the second repeats the read inside one.
    ExpectRows(All(), kAsRead);
    // Inside a transaction the rows are read as the data set reaches them.
    q_.Close();
    database_->StartTransaction();
    q_.Open();
    ExpectRows(All(), kAsRead);
    // Rolled back, as nothing was written.
    database_->Rollback();
}

// An edit left by Cancel, an edit posted, an insert before the second row
// and the deletion of the fifth, with bookmarks taken before them all.
void StoredValuesTest::Change() {
    // Both bookmarks are taken before any change, so the checks below show whether they outlast
    // the insert before ID 2 and, for ID 5, its deletion.
    ASSERT_TRUE(q_.Locate("ID", rtl::Variant(2)));
    second_ = q_.GetBookmark();
    ASSERT_TRUE(q_.Locate("ID", rtl::Variant(5)));
    fifth_ = q_.GetBookmark();

    ASSERT_TRUE(q_.Locate("ID", rtl::Variant(3)));
    q_.Edit();
    q_.FieldByName("TEXTO")->SetAsString("mudado");
    // The number is given as text in the comma decimal form the fields also show, such as '0,1';
    // after Cancel every accessor, OldValue included, must read as before.
    q_.FieldByName("NUMERO")->SetAsString("1,5");
    q_.FieldByName("DATA")->SetAsDateTime(1.25);
    q_.FieldByName("DADOS")->SetAsString(std::string(100, '\0'));
    q_.Cancel();
    ExpectRows({Current()}, {kAsRead[2]});

    ASSERT_TRUE(q_.Locate("ID", rtl::Variant(4)));
    q_.Edit();
    // The length 3 is needed: the literal alone would stop at its NUL and give "x".
    q_.FieldByName("TEXTO")->SetAsString(std::string("x\0y", 3));
    // The field keeps -0.0 (kEdited shows float -0), but the save below writes it as integer 0.
    q_.FieldByName("NUMERO")->SetAsFloat(-0.0);
    // INTEIRO held 'doze', so its OldValue in kEdited stays !cast while the value is the integer
    // 77.
    q_.FieldByName("INTEIRO")->SetAsString("77");
    q_.FieldByName("DATA")->SetAsDateTime(45352.4375);
    q_.FieldByName("DADOS")->SetAsString(std::string(70000, '\1'));
    q_.FieldByName("NOTA")->Clear();
    whileEditing_ = Current();
    q_.Post();

    // First then Next puts the cursor on ID 2, so the inserted record goes before it and becomes
    // record 2.
    q_.First();
    q_.Next();
    q_.Insert();
    // Set as a float into the integer field, it reads back as int 10.
    q_.FieldByName("ID")->SetAsFloat(10);
    q_.FieldByName("TEXTO")->SetAsString("Inserção");
    // As a double this is 0.30000000000000004; AsString and the shown text give '0,3' while Number
    // keeps every digit.
    q_.FieldByName("NUMERO")->SetAsFloat(0.1 + 0.2);
    q_.FieldByName("INTEIRO")->SetAsInteger(INT64_MIN);
    // Day -0.0 shows and edits as day 0 does, while f keeps -0 and b reads 0.
    q_.FieldByName("DATA")->SetAsFloat(-0.0);
    q_.FieldByName("DADOS")->SetAsString(std::string(1, '\0'));
    q_.FieldByName("NOTA")->SetAsString(std::string(40000, 'z'));
    whileInserting_ = Current();
    q_.Post();
    EXPECT_EQ(q_.RecNo(), 2);

    // After Delete the bookmark of ID 5 no longer holds, and going to it throws.
    q_.GotoBookmark(fifth_);
    q_.Delete();
    EXPECT_FALSE(q_.BookmarkValid(fifth_));
    EXPECT_THROW(q_.GotoBookmark(fifth_), std::exception);
    // The bookmark of ID 2 still reaches its row, now record 3 after the insert before it.
    q_.GotoBookmark(second_);
    EXPECT_EQ(q_.RecNo(), 3);
    ExpectRows({Current()}, {kAsRead[1]});
}

// ID 4 after the posted edit: OldValue keeps what the table held (float 18, three NUL bytes,
// 'a\x00'), and DOBRO stays 8.5 as the query computed it.
const std::vector<std::string> kEdited = {
    R"(ID TIntegerField: int 4 | s '4' i 4 f 4 d 4 b 1 | shows '4' edits '4' | old int 4)",
    R"(TEXTO TStringField: text 'x\x00y' | s 'x\x00y' i !cast f !cast d !cast b !cast | shows 'x\x00y' edits 'x\x00y' | old text 'a\x00b')",
    R"(NUMERO TFloatField: float -0 | s '-0' i 0 f -0 d -0 b 0 | shows '-0' edits '-0' | old float 18)",
    R"(INTEIRO TIntegerField: int 77 | s '77' i 77 f 77 d 77 b 1 | shows '77' edits '77' | old !cast)",
    R"(DATA TDateTimeField: date 45352.4375 | s '01/03/2024 10:30:00' i 45352 f 45352.4375 d 45352.4375 b 1 | shows '01/03/2024 10:30:00' edits '01/03/2024 10:30:00' | old date 0)",
    R"(DADOS TBlobField: text '[70000 bytes \x01\x01\x01\x01\x01\x01..\x01\x01\x01\x01\x01\x01]' | s '[70000 bytes \x01\x01\x01\x01\x01\x01..\x01\x01\x01\x01\x01\x01]' i !cast f !cast d !cast b !cast | shows '[70000 bytes \x01\x01\x01\x01\x01\x01..\x01\x01\x01\x01\x01\x01]' edits '[70000 bytes \x01\x01\x01\x01\x01\x01..\x01\x01\x01\x01\x01\x01]' | old text '\x00\x00\x00')",
    R"(NOTA TMemoField: null null | s '' i !cast f !cast d !cast b !cast | shows '' edits '' | old text 'a\x00')",
    R"(DOBRO TFloatField: float 8.5 | s '8,5' i 8 f 8.5 d 8.5 b 1 | shows '8,5' edits '8,5' | old float 8.5)",
};
// The inserted record: every OldValue is null and so is the computed DOBRO; INT64_MIN reads
// through AsFloat as -9.2233720368547758e+18.
const std::vector<std::string> kInserted = {
    R"(ID TIntegerField: int 10 | s '10' i 10 f 10 d 10 b 1 | shows '10' edits '10' | old null)",
    R"(TEXTO TStringField: text 'Inser\xc3\xa7\xc3\xa3o' | s 'Inser\xc3\xa7\xc3\xa3o' i !cast f !cast d !cast b !cast | shows 'Inser\xc3\xa7\xc3\xa3o' edits 'Inser\xc3\xa7\xc3\xa3o' | old null)",
    R"(NUMERO TFloatField: float 0.30000000000000004 | s '0,3' i 0 f 0.30000000000000004 d 0.30000000000000004 b 1 | shows '0,3' edits '0,3' | old null)",
    R"(INTEIRO TIntegerField: int -9223372036854775808 | s '-9223372036854775808' i -9223372036854775808 f -9.2233720368547758e+18 d -9.2233720368547758e+18 b 1 | shows '-9223372036854775808' edits '-9223372036854775808' | old null)",
    R"(DATA TDateTimeField: date -0 | s '30/12/1899' i 0 f -0 d -0 b 0 | shows '30/12/1899' edits '30/12/1899' | old null)",
    R"(DADOS TBlobField: text '\x00' | s '\x00' i !cast f !cast d !cast b !cast | shows '\x00' edits '\x00' | old null)",
    R"(NOTA TMemoField: text '[40000 bytes zzzzzz..zzzzzz]' | s '[40000 bytes zzzzzz..zzzzzz]' i !cast f !cast d !cast b !cast | shows '[40000 bytes zzzzzz..zzzzzz]' edits '[40000 bytes zzzzzz..zzzzzz]' | old null)",
    R"(DOBRO TFloatField: null null | s '' i !cast f !cast d !cast b !cast | shows '' edits '' | old null)",
};

TEST_F(StoredValuesTest, EditsInsertsAndDeletesKeepEveryOtherRow) {
    Change();
    Rows seen = All();
    ASSERT_EQ(seen.size(), 6u);
    // In ID order Change leaves the inserted ID 10 second, ID 3 as read since its edit was
    // cancelled, ID 4 edited and no ID 5.
    ExpectRows(seen, {kAsRead[0], kInserted, kAsRead[1], kAsRead[2], kEdited, kAsRead[5]});
    // Read from the edit buffer, the values are the ones then read from the
    // stored record.
    ExpectRows({whileEditing_, whileInserting_}, {kEdited, kInserted});
    // CancelUpdates drops the edit, the insert and the delete, so every row reads as kAsRead again
    // and ID 2 is back at record 2.
    q_.CancelUpdates();
    ExpectRows(All(), kAsRead);
    q_.GotoBookmark(second_);
    EXPECT_EQ(q_.RecNo(), 2);
}

// The values a save binds, as the table then holds them.
TEST_F(StoredValuesTest, ASaveWritesTheValuesAsTheyWereKept) {
    Change();
    // ApplyUpdates runs inside the transaction, and CommitUpdates comes only after the commit.
    db::Transaction t(*database_);
    q_.ApplyUpdates();
    t.Commit();
    q_.CommitUpdates();
    // One line per row from typeof with hex, quote or length of each column, joined by
    // group_concat.
    const std::string stored = Stored(
        "SELECT group_concat(line, ' / ') FROM (SELECT ID || ': ' || typeof(TEXTO) || ' ' || hex(TEXTO) || ', ' || "
        "typeof(NUMERO) || ' ' || quote(NUMERO) || ', ' || typeof(INTEIRO) || ' ' || quote(INTEIRO) || ', ' || "
        "typeof(DATA) || ' ' || quote(DATA) || ', ' || typeof(DADOS) || ' ' || length(DADOS) || ' ' || "
        "hex(substr(DADOS, 1, 2)) || ', ' || typeof(NOTA) || ' ' || ifnull(length(NOTA), '-') AS line "
        "FROM KELVO.ESTRANHO ORDER BY ID)");
    // ID 3 is absent: its DADOS is NULL, so length(DADOS) and with it the whole concatenated line
    // are NULL, which group_concat skips; ID 5 was deleted. Both -0.0 values were written as
    // integer 0, and the 70000 bytes set with SetAsString went in as text.
    EXPECT_EQ(stored,
              "1: text 41C3A7C3A36F20656D2053C3A36F205061756C6F20E2809420C3A7, real 0.1, integer 9223372036854775807, real 45710.25, blob 3 00FF, text 4 / "
              "2: text , integer 0, integer -9223372036854775808, null NULL, blob 0 , text 0 / "
              "4: text 780079, integer 0, integer 77, real 45352.4375, text 70000 0101, null - / "
              "6: text 202065737061C3A76F732020, real 2.5e-300, integer 42, real 2958465.99999, blob 1 41, text 1 / "
              "10: text 496E736572C3A7C3A36F, real 3.00000000000000044408e-01, integer -9223372036854775808, integer 0, text 0 00, text 40000");
    // The cursor is still on ID 2 where Change left it, and the save has not changed what it
    // reads.
    ExpectRows({Current()}, {kAsRead[1]});
}

// A date field takes a date written as text, as it shows and edits one; a
// number written as text is still the day number, and other text is refused.
TEST_F(StoredValuesTest, ADateFieldTakesADateWrittenAsText) {
    // Every case is set as text on ID 1 and cancelled, so each starts from the same row; an
    // accepted text must give the day number built by EncodeDate and EncodeTime, within the few
    // units in the last place EXPECT_DOUBLE_EQ allows.
    const struct {
        const char* text;
        double days;  // -1: refused
    } rows[] = {
        {"05/03/2024 14:30:00", rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(14, 30, 0)},
        {"29/02/2024", rtl::EncodeDate(2024, 2, 29)},
        {"45352,5", 45352.5},
        {"31/02/2024", -1},
        {"amanhã", -1},
    };
    ASSERT_TRUE(q_.Locate("ID", rtl::Variant(1)));
    for (const auto& r : rows) {
        q_.Edit();
        db::TField* data = q_.FieldByName("DATA");
        // The comma text is read as a day number; a day past the end of its month and a plain word
        // must raise EVariantTypeCastError.
        if (r.days < 0) {
            EXPECT_THROW(data->SetAsString(r.text), rtl::EVariantTypeCastError) << r.text;
        } else {
            data->SetAsString(r.text);
            EXPECT_DOUBLE_EQ(data->AsDateTime(), r.days) << r.text;
        }
        q_.Cancel();
    }
}

// Defined here but declared extern above so every test can use it. The rows show AsInteger
// rounding halves to even: 2.5 gives 2, -1.5 gives -2, and 2958465.99999 gives 2958466. b is 0
// only for zero. The date stored as text (ID 3) gives its day number through AsDateTime but !cast
// through i, f and b.
const Rows kAsRead = {
    {
        R"(ID TIntegerField: int 1 | s '1' i 1 f 1 d 1 b 1 | shows '1' edits '1' | old int 1)",
        R"(TEXTO TStringField: text 'A\xc3\xa7\xc3\xa3o em S\xc3\xa3o Paulo \xe2\x80\x94 \xc3\xa7' | s 'A\xc3\xa7\xc3\xa3o em S\xc3\xa3o Paulo \xe2\x80\x94 \xc3\xa7' i !cast f !cast d !cast b !cast | shows 'A\xc3\xa7\xc3\xa3o em S\xc3\xa3o Paulo \xe2\x80\x94 \xc3\xa7' edits 'A\xc3\xa7\xc3\xa3o em S\xc3\xa3o Paulo \xe2\x80\x94 \xc3\xa7' | old text 'A\xc3\xa7\xc3\xa3o em S\xc3\xa3o Paulo \xe2\x80\x94 \xc3\xa7')",
        R"(NUMERO TFloatField: float 0.10000000000000001 | s '0,1' i 0 f 0.10000000000000001 d 0.10000000000000001 b 1 | shows '0,1' edits '0,1' | old float 0.10000000000000001)",
        R"(INTEIRO TIntegerField: int 9223372036854775807 | s '9223372036854775807' i 9223372036854775807 f 9.2233720368547758e+18 d 9.2233720368547758e+18 b 1 | shows '9223372036854775807' edits '9223372036854775807' | old int 9223372036854775807)",
        R"(DATA TDateTimeField: date 45710.25 | s '22/02/2025 06:00:00' i 45710 f 45710.25 d 45710.25 b 1 | shows '22/02/2025 06:00:00' edits '22/02/2025 06:00:00' | old date 45710.25)",
        R"(DADOS TBlobField: text '\x00\xff\x10' | s '\x00\xff\x10' i !cast f !cast d !cast b !cast | shows '\x00\xff\x10' edits '\x00\xff\x10' | old text '\x00\xff\x10')",
        R"(NOTA TMemoField: text 'memo' | s 'memo' i !cast f !cast d !cast b !cast | shows 'memo' edits 'memo' | old text 'memo')",
        R"(DOBRO TFloatField: float 2.5 | s '2,5' i 2 f 2.5 d 2.5 b 1 | shows '2,5' edits '2,5' | old float 2.5)",
    },
    {
        R"(ID TIntegerField: int 2 | s '2' i 2 f 2 d 2 b 1 | shows '2' edits '2' | old int 2)",
        R"(TEXTO TStringField: text '' | s '' i !cast f !cast d !cast b !cast | shows '' edits '' | old text '')",
        R"(NUMERO TFloatField: float 0 | s '0' i 0 f 0 d 0 b 0 | shows '0' edits '0' | old float 0)",
        R"(INTEIRO TIntegerField: int -9223372036854775808 | s '-9223372036854775808' i -9223372036854775808 f -9.2233720368547758e+18 d -9.2233720368547758e+18 b 1 | shows '-9223372036854775808' edits '-9223372036854775808' | old int -9223372036854775808)",
        R"(DATA TDateTimeField: null null | s '' i !cast f !cast d !cast b !cast | shows '' edits '' | old null)",
        R"(DADOS TBlobField: text '' | s '' i !cast f !cast d !cast b !cast | shows '' edits '' | old text '')",
        R"(NOTA TMemoField: text '' | s '' i !cast f !cast d !cast b !cast | shows '' edits '' | old text '')",
        R"(DOBRO TFloatField: float 4.5 | s '4,5' i 4 f 4.5 d 4.5 b 1 | shows '4,5' edits '4,5' | old float 4.5)",
    },
    {
        R"(ID TIntegerField: int 3 | s '3' i 3 f 3 d 3 b 1 | shows '3' edits '3' | old int 3)",
        R"(TEXTO TStringField: null null | s '' i !cast f !cast d !cast b !cast | shows '' edits '' | old null)",
        R"(NUMERO TFloatField: float 1500000000000000 | s '1500000000000000' i 1500000000000000 f 1500000000000000 d 1500000000000000 b 1 | shows '1500000000000000' edits '1500000000000000' | old float 1500000000000000)",
        R"(INTEIRO TIntegerField: int 0 | s '0' i 0 f 0 d 0 b 0 | shows '0' edits '0' | old int 0)",
        R"(DATA TDateTimeField: date 45351 | s '29/02/2024' i !cast f !cast d 45351 b !cast | shows '29/02/2024' edits '29/02/2024' | old date 45351)",
        R"(DADOS TBlobField: null null | s '' i !cast f !cast d !cast b !cast | shows '' edits '' | old null)",
        R"(NOTA TMemoField: null null | s '' i !cast f !cast d !cast b !cast | shows '' edits '' | old null)",
        R"(DOBRO TFloatField: float 6.5 | s '6,5' i 6 f 6.5 d 6.5 b 1 | shows '6,5' edits '6,5' | old float 6.5)",
    },
    {
        R"(ID TIntegerField: int 4 | s '4' i 4 f 4 d 4 b 1 | shows '4' edits '4' | old int 4)",
        R"(TEXTO TStringField: text 'a\x00b' | s 'a\x00b' i !cast f !cast d !cast b !cast | shows 'a\x00b' edits 'a\x00b' | old text 'a\x00b')",
        R"(NUMERO TFloatField: float 18 | s '18' i 18 f 18 d 18 b 1 | shows '18' edits '18' | old float 18)",
        R"(INTEIRO TIntegerField: !cast | s 'doze' i !cast f !cast d !cast b !cast | shows 'doze' edits 'doze' | old !cast)",
        R"(DATA TDateTimeField: date 0 | s '30/12/1899' i 0 f 0 d 0 b 0 | shows '30/12/1899' edits '30/12/1899' | old date 0)",
        R"(DADOS TBlobField: text '\x00\x00\x00' | s '\x00\x00\x00' i !cast f !cast d !cast b !cast | shows '\x00\x00\x00' edits '\x00\x00\x00' | old text '\x00\x00\x00')",
        R"(NOTA TMemoField: text 'a\x00' | s 'a\x00' i !cast f !cast d !cast b !cast | shows 'a\x00' edits 'a\x00' | old text 'a\x00')",
        R"(DOBRO TFloatField: float 8.5 | s '8,5' i 8 f 8.5 d 8.5 b 1 | shows '8,5' edits '8,5' | old float 8.5)",
    },
    {
        R"(ID TIntegerField: int 5 | s '5' i 5 f 5 d 5 b 1 | shows '5' edits '5' | old int 5)",
        R"(TEXTO TStringField: text '[100000 bytes ababab..ababab]' | s '[100000 bytes ababab..ababab]' i !cast f !cast d !cast b !cast | shows '[100000 bytes ababab..ababab]' edits '[100000 bytes ababab..ababab]' | old text '[100000 bytes ababab..ababab]')",
        R"(NUMERO TFloatField: float 12.5 | s '12,5' i 12 f 12.5 d 12.5 b 1 | shows '12,5' edits '12,5' | old float 12.5)",
        R"(INTEIRO TIntegerField: int -1 | s '-1' i -1 f -1 d -1 b 1 | shows '-1' edits '-1' | old int -1)",
        R"(DATA TDateTimeField: date -1.5 | s '28/12/1899 12:00:00' i -2 f -1.5 d -1.5 b 1 | shows '28/12/1899 12:00:00' edits '28/12/1899 12:00:00' | old date -1.5)",
        R"(DADOS TBlobField: text '[70000 bytes \x00\x00\x00\x00\x00\x00..\x00\x00\x00\x00\x00\x00]' | s '[70000 bytes \x00\x00\x00\x00\x00\x00..\x00\x00\x00\x00\x00\x00]' i !cast f !cast d !cast b !cast | shows '[70000 bytes \x00\x00\x00\x00\x00\x00..\x00\x00\x00\x00\x00\x00]' edits '[70000 bytes \x00\x00\x00\x00\x00\x00..\x00\x00\x00\x00\x00\x00]' | old text '[70000 bytes \x00\x00\x00\x00\x00\x00..\x00\x00\x00\x00\x00\x00]')",
        R"(NOTA TMemoField: text '[20000 bytes \xc3\xa9\xc3\xa9\xc3\xa9..\xc3\xa9\xc3\xa9\xc3\xa9]' | s '[20000 bytes \xc3\xa9\xc3\xa9\xc3\xa9..\xc3\xa9\xc3\xa9\xc3\xa9]' i !cast f !cast d !cast b !cast | shows '[20000 bytes \xc3\xa9\xc3\xa9\xc3\xa9..\xc3\xa9\xc3\xa9\xc3\xa9]' edits '[20000 bytes \xc3\xa9\xc3\xa9\xc3\xa9..\xc3\xa9\xc3\xa9\xc3\xa9]' | old text '[20000 bytes \xc3\xa9\xc3\xa9\xc3\xa9..\xc3\xa9\xc3\xa9\xc3\xa9]')",
        R"(DOBRO TFloatField: float 10.5 | s '10,5' i 10 f 10.5 d 10.5 b 1 | shows '10,5' edits '10,5' | old float 10.5)",
    },
    {
        R"(ID TIntegerField: int 6 | s '6' i 6 f 6 d 6 b 1 | shows '6' edits '6' | old int 6)",
        R"(TEXTO TStringField: text '  espa\xc3\xa7os  ' | s '  espa\xc3\xa7os  ' i !cast f !cast d !cast b !cast | shows '  espa\xc3\xa7os  ' edits '  espa\xc3\xa7os  ' | old text '  espa\xc3\xa7os  ')",
        R"(NUMERO TFloatField: float 2.5e-300 | s '2,5E-300' i 0 f 2.5e-300 d 2.5e-300 b 1 | shows '2,5E-300' edits '2,5E-300' | old float 2.5e-300)",
        R"(INTEIRO TIntegerField: int 42 | s '42' i 42 f 42 d 42 b 1 | shows '42' edits '42' | old int 42)",
        R"(DATA TDateTimeField: date 2958465.9999899999 | s '31/12/9999 23:59:59' i 2958466 f 2958465.9999899999 d 2958465.9999899999 b 1 | shows '31/12/9999 23:59:59' edits '31/12/9999 23:59:59' | old date 2958465.9999899999)",
        R"(DADOS TBlobField: text 'A' | s 'A' i !cast f !cast d !cast b !cast | shows 'A' edits 'A' | old text 'A')",
        R"(NOTA TMemoField: text ' ' | s ' ' i !cast f !cast d !cast b !cast | shows ' ' edits ' ' | old text ' ')",
        R"(DOBRO TFloatField: float 12.5 | s '12,5' i 12 f 12.5 d 12.5 b 1 | shows '12,5' edits '12,5' | old float 12.5)",
    },
};

}  // namespace

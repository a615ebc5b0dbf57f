// Queries through the whole layer: parameters, fields, navigation, states.
#include "platform/db/TQuery.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/db/EDBEngineError.h"
#include "platform/db/FieldType.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/DbServerFixture.h"

namespace {

using dbtest::ServerFixture;

// The fixture names the database "DATA_BASE", while the other tests use other spellings, so each
// query here also relies on lookup that ignores case.
class QueryTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        q_.SetDatabaseName("DATA_BASE");
    }
    db::TQuery q_;
};

TEST_F(QueryTest, ParameterUsedTwiceIsBoundOnce) {
    q_.SQL().Add("select (:aliquota_icms - round(:aliquota_icms * (nvl(:aliquota_reducao, 0) / 100), 2))");
    q_.SQL().Add("       - :aliquota_retencao aliquota_presumido from dual");
    // :aliquota_icms appears twice but counts once, so one SetAsFloat feeds both uses.
    ASSERT_EQ(q_.ParamCount(), 3);
    q_.ParamByName("ALIQUOTA_ICMS").SetAsFloat(18);
    // Clearing makes the parameter null; nvl turns it into 0, so the result is 18 - round(18 * 0 /
    // 100, 2) - 1.5 = 16.5.
    q_.ParamByName("aliquota_reducao").Clear();
    q_.ParamByName("aliquota_retencao").SetAsFloat(1.5);
    q_.Open();
    EXPECT_DOUBLE_EQ(q_.FieldByName("aliquota_presumido")->AsFloat(), 16.5);
}

TEST_F(QueryTest, NumericParameterNamedOne) {
    q_.SQL().Add("SELECT descricao FROM Kelvo_ven.Grupo_Icms WHERE aliquota = :1");
    // A parameter named only by digits is still found by name, and binding it as a float makes the
    // comparison numeric, matching aliquota 12.5.
    q_.ParamByName("1").SetAsFloat(12.5);  // a number, not "12,5"
    q_.Open();
    EXPECT_EQ(q_.FieldByName("DESCRICAO")->AsString(), "Reduzido");
}

TEST_F(QueryTest, NullAndEmptyTextBindAsNull) {
    q_.SQL().Add("select nvl(:p, 'nulo') v from dual");
    // A null Variant and an empty string must both arrive as SQL NULL, so nvl yields 'nulo'; the
    // streamed type name shows which value failed.
    for (rtl::Variant value : {rtl::Variant(), rtl::Variant("")}) {
        q_.Close();
        q_.ParamByName("p").SetValue(value);
        q_.ParamByName("p").SetDataType(db::TFieldType::String);
        q_.Open();
        EXPECT_EQ(q_.Fields(0)->AsString(), "nulo") << value.TypeName();
    }
    // A non-empty string binds as itself, so the NULL result above comes from the empty value
    // alone.
    q_.Close();
    q_.ParamByName("p").SetAsString("a");
    q_.Open();
    EXPECT_EQ(q_.Fields(0)->AsString(), "a");
}

// A text parameter of many MB is bound where the parameter keeps it: the
// engine and its functions read it there, with no copy made by the binding
// or by the engine at each call that reads it (it copied a text bound with
// its length to end it with a NUL). A text with a NUL of its own is bound
// whole.
TEST_F(QueryTest, ATextParameterIsReadWhereTheParameterKeepsIt) {
    // Registers a function that returns the address at which the engine reads its text argument,
    // so the row can show whether the engine reads the parameter's own buffer.
    ASSERT_EQ(sqlite3_create_function_v2(
                  connection_->Raw(), "text_address", 1, SQLITE_UTF8, nullptr,
                  [](sqlite3_context* ctx, int, sqlite3_value** a) {
                      sqlite3_result_int64(ctx, reinterpret_cast<sqlite3_int64>(sqlite3_value_text(a[0])));
                  },
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Reports the engine's allocated memory at the moment the row is computed.
    ASSERT_EQ(sqlite3_create_function_v2(
                  connection_->Raw(), "engine_memory", 0, SQLITE_UTF8, nullptr,
                  [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int64(ctx, sqlite3_memory_used()); },
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    q_.SQL().SetText("select text_address(:p), text_address(:p), length(:p), length(cast(:q as blob)), "
                     "engine_memory() from dual");
    // 16 << 20 is 16,777,216 characters.
    q_.ParamByName("p").SetAsString(std::string(16 << 20, 'a'));
    // Three bytes with a NUL in the middle; the blob length is 3 only if the text was bound with
    // its full length and not cut at the NUL.
    q_.ParamByName("q").SetAsString(std::string("a\0b", 3));
    const sqlite3_int64 before = sqlite3_memory_used();
    q_.Open();
    // The address of the string the parameter holds; both text_address calls must return it, so
    // neither the binding nor the engine made a copy.
    const auto kept = reinterpret_cast<sqlite3_int64>(q_.ParamByName("p").Value().TextIf()->data());
    EXPECT_EQ(q_.Fields(0)->AsInteger(), kept);
    EXPECT_EQ(q_.Fields(1)->AsInteger(), kept);
    EXPECT_EQ(q_.Fields(2)->AsInteger(), 16 << 20);
    EXPECT_EQ(q_.Fields(3)->AsInteger(), 3);
    // Nothing of the 16 MB in the engine's own memory while the row was made.
    EXPECT_LT(q_.Fields(4)->AsInteger() - before, 1 << 20);
}

TEST_F(QueryTest, FieldsByNameWithoutCaseAndTypedByColumn) {
    q_.SQL().SetText("select g.*, 'k' \"Quoted\", g.aliquota * 2 dobro from kelvo_ven.grupo_icms g order by codigo");
    q_.Open();
    // g.* supplies five columns here, and the quoted alias and dobro bring the count to 7.
    ASSERT_EQ(q_.FieldCount(), 7);
    EXPECT_EQ(q_.Fields(1)->FieldName(), "DESCRICAO");
    EXPECT_EQ(q_.FieldByName("descricao"), q_.FieldByName("Descricao"));
    // An unquoted name comes back upper case, while a quoted alias keeps its own case.
    EXPECT_EQ(q_.FindField("Quoted")->FieldName(), "Quoted");
    struct Case {
        const char* field;
        const char* className;
    } cases[] = {{"CODIGO", "TIntegerField"}, {"DESCRICAO", "TStringField"}, {"ALIQUOTA", "TFloatField"},
                 {"DATA", "TDateTimeField"},  {"DOBRO", "TFloatField"},      {"Quoted", "TStringField"}};
    // The field class follows the column's type; dobro, the product of a float column, is a float
    // field as well.
    for (const auto& c : cases) EXPECT_STREQ(q_.FieldByName(c.field)->ClassName(), c.className) << c.field;
    EXPECT_EQ(q_.FieldByName("data")->Value(), rtl::Variant::FromDateTime(45710));
    EXPECT_EQ(q_.FieldByName("data")->AsString(), "22/02/2025");
    EXPECT_EQ(q_.FieldByName("aliquota")->Value(), rtl::Variant(18.0));
    // An unknown name throws rather than giving a null field.
    EXPECT_THROW(q_.FieldByName("nada"), db::EDatabaseUsage);
}

// A text field holds its column's declared width as its size; a column
// that declares none (TEXT, a computed one) gives 0.
TEST_F(QueryTest, TextFieldsCarryTheirColumnsWidth) {
    struct Case {
        const char* declared;
        int width;
    } cases[] = {{"VARCHAR2(60)", 60},  {"varchar2( 60 char )", 60}, {"CHAR(3)", 3},   {"NVARCHAR2(10 BYTE)", 10},
                 {"VARCHAR(7)", 7},     {"VARCHAR2", 0},             {"TEXT", 0},      {"NUMBER(10,2)", 0},
                 {"RAW(16)", 0},        {"VARCHAR2(6 BIT)", 0},      {"VARCHAR2()", 0}, {"", 0}};
    // Only text types with a number in parentheses give a width; CHAR and BYTE units are accepted,
    // BIT, empty parentheses, RAW and NUMBER give 0.
    for (const auto& c : cases) EXPECT_EQ(db::DeclaredTextWidth(c.declared), c.width) << c.declared;
    connection_->ExecuteScript("CREATE TABLE KELVO.LARGURAS (A VARCHAR2(60), B CHAR(3), C TEXT, N NUMBER(5))");
    // The same widths must reach Size() through a real table; the computed a || b declares no
    // width and gets 0.
    q_.SQL().SetText("select a, b, c, n, a || b ab from kelvo.larguras");
    q_.Open();
    const int sizes[] = {60, 3, 0, 0, 0};
    for (int i = 0; i < q_.FieldCount(); ++i) EXPECT_EQ(q_.Fields(i)->Size(), sizes[i]) << q_.Fields(i)->FieldName();
}

TEST_F(QueryTest, NullFieldReadsAsEmptyTextButNotAsNumber) {
    q_.SQL().SetText("select obs, data from kelvo_ven.grupo_icms where codigo = 3");
    q_.Open();
    EXPECT_TRUE(q_.FieldByName("OBS")->IsNull());
    EXPECT_EQ(q_.FieldByName("OBS")->AsString(), "");
    // A null DATA converts to empty text but not to an integer, which throws a cast error.
    EXPECT_THROW(q_.FieldByName("DATA")->AsInteger(), rtl::EVariantTypeCastError);
}

TEST_F(QueryTest, NavigationLocateAndBookmarks) {
    q_.SQL().SetText("select codigo, descricao from kelvo_ven.grupo_icms order by codigo");
    q_.Open();
    EXPECT_EQ(q_.RecordCount(), 3);
    std::vector<int64_t> seen;
    for (q_.First(); !q_.Eof(); q_.Next()) seen.push_back(q_.Fields(0)->AsInteger());
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3}));
    // Next past the last record sets Eof without leaving that record.
    EXPECT_EQ(q_.Fields(0)->AsInteger(), 3);  // Eof stays on the last record

    // With these options the lower-case prefix "reduz" matches "Reduzido".
    ASSERT_TRUE(q_.Locate("descricao", rtl::Variant("reduz"), {true, true}));
    EXPECT_EQ(q_.Fields(0)->AsInteger(), 2);
    db::TBookmark mark = q_.GetBookmark();
    // Every named field must match in the same row; 1 and "Isento" belong to different rows, so
    // nothing is found.
    EXPECT_FALSE(q_.Locate("codigo;descricao", {rtl::Variant(1), rtl::Variant("Isento")}));
    EXPECT_EQ(q_.RecNo(), 2);  // a failed Locate leaves the position
    // A float 1.0 matches the integer code 1.
    ASSERT_TRUE(q_.Locate("codigo", rtl::Variant(1.0)));
    q_.GotoBookmark(mark);
    EXPECT_EQ(q_.Fields(1)->AsString(), "Reduzido");
}

TEST_F(QueryTest, EmptyResult) {
    q_.SQL().SetText("select codigo from kelvo_ven.grupo_icms where 1 = 0");
    q_.Open();
    EXPECT_TRUE(q_.IsEmpty());
    EXPECT_TRUE(q_.Eof());
    EXPECT_TRUE(q_.Bof());
    // An empty result still has its fields; they read as Null.
    EXPECT_EQ(q_.FieldCount(), 1);
    EXPECT_TRUE(q_.Fields(0)->IsNull());
}

TEST_F(QueryTest, ExecSqlCountsRowsAndOpenNeedsRows) {
    q_.SQL().SetText("delete kelvo_ven.grupo_icms where codigo > :c");
    q_.ParamByName("c").SetAsInteger(1);
    q_.ExecSQL();
    // Codes 2 and 3 are deleted, so 2 rows were affected.
    EXPECT_EQ(q_.RowsAffected(), 2);
    // A statement that returns no rows cannot be opened, and the query stays closed.
    EXPECT_THROW(q_.Open(), db::EDatabaseUsage);
    EXPECT_FALSE(q_.Active());
}

TEST_F(QueryTest, ChangedTextKeepsValuesOfSurvivingParameters) {
    q_.SQL().SetText("select * from kelvo_ven.grupo_icms where codigo = :codigo");
    q_.ParamByName("codigo").SetAsInteger(2);
    // Adding a line parses the parameters again, and a parameter kept by name keeps its value.
    q_.SQL().Add("and descricao <> :outro");
    EXPECT_EQ(q_.ParamCount(), 2);
    EXPECT_EQ(q_.ParamByName("codigo").AsInteger(), 2);
    EXPECT_THROW(q_.ParamByName("nada"), db::EDatabaseUsage);
}

TEST_F(QueryTest, UnknownDatabaseAndRefusedSqlAreClearErrors) {
    db::TQuery other;
    other.SetDatabaseName("nenhuma");
    other.SQL().SetText("select 1 from dual");
    EXPECT_THROW(other.Open(), db::EDatabaseUsage);
    q_.SQL().SetText("select rownum from dual");
    // SQL the engine rejects raises the database error, not a usage error.
    EXPECT_THROW(q_.Open(), rtl::EDatabaseError);
    EXPECT_FALSE(q_.Active());
}

TEST_F(QueryTest, EditingStatesAndEvents) {
    db::TUpdateSQL upd;
    q_.SetCachedUpdates(true);
    q_.SetUpdateObject(&upd);
    q_.SQL().SetText("select codigo, descricao from kelvo_ven.grupo_icms order by codigo");
    std::vector<std::string> events;
    q_.BeforePost = [&](db::TDataSet*) { events.push_back("BeforePost"); };
    q_.AfterPost = [&](db::TDataSet*) { events.push_back("AfterPost"); };
    q_.OnNewRecord = [&](db::TDataSet* ds) { ds->FieldByName("descricao")->SetValue("novo"); };
    q_.Open();
    // Before Edit the data set is in browse state, so writing a field throws.
    EXPECT_THROW(q_.Fields(1)->SetValue("x"), db::EDatabaseUsage);  // browse state
    q_.Edit();
    EXPECT_EQ(q_.State(), db::TDataSetState::Edit);
    q_.Fields(1)->SetValue("Alterado");
    // OldValue keeps the fetched value while the edit buffer holds the new one.
    EXPECT_EQ(q_.Fields(1)->OldValue(), rtl::Variant("Normal"));
    q_.Cancel();
    EXPECT_EQ(q_.Fields(1)->AsString(), "Normal");
    q_.Insert();
    EXPECT_EQ(q_.State(), db::TDataSetState::Insert);
    // The value comes from OnNewRecord, which runs on Insert.
    EXPECT_EQ(q_.Fields(1)->AsString(), "novo");
    q_.Fields(0)->SetValue(9);
    q_.Post();
    EXPECT_EQ(events, (std::vector<std::string>{"BeforePost", "AfterPost"}));
    EXPECT_EQ(q_.RecordCount(), 4);
    // The posted row is held in the cache as inserted, not yet written to the table.
    EXPECT_EQ(q_.UpdateStatus(), db::TUpdateStatus::Inserted);
}

TEST_F(QueryTest, ReadOnlyQueryRefusesEditing) {
    q_.SQL().SetText("select codigo from kelvo_ven.grupo_icms");
    q_.Open();
    // Without cached updates and an update object the query is read-only, so Edit throws and the
    // state stays Browse.
    EXPECT_THROW(q_.Edit(), db::EDatabaseUsage);
    EXPECT_EQ(q_.State(), db::TDataSetState::Browse);
}

}  // namespace

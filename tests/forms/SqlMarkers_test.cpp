// The marker-line rewrites: wrapping, the search line, the order line and
// the text sort by a column title.
#include "forms/SqlMarkers.h"

#include <gtest/gtest.h>

#include "tests/forms/PesquisaGlobalServer.h"

namespace {

using forms::kOrderByMarker;
using forms::kWhereMarker;

// Joins the list with "|" so that one string shows each item boundary. An item holding an embedded
// "\n" still reads as one item.
std::string Lines(const rtl::TStringList& lines) { return lines.Join("|"); }

// The old content is dropped. The caller's text becomes a single item, embedded line break
// included, between the head "SELECT * FROM (" and ")", followed by the WHERE marker and then the
// ORDER BY marker. The optional third and fourth arguments replace only the head and tail lines.
TEST(SqlMarkers, WrapsTheCallersTextAsOneItem) {
    rtl::TStringList sql{"old"};
    forms::WrapWithMarkers(sql, "select a\nfrom t order by a");
    EXPECT_EQ(Lines(sql), "SELECT * FROM (|select a\nfrom t order by a|)|/* Clausula WHERE */|/* Clausula ORDER BY */");
    forms::WrapWithMarkers(sql, "select 1 from dual", "SELECT T.*  FROM (", ") T ");
    EXPECT_EQ(sql[0], "SELECT T.*  FROM (");
    EXPECT_EQ(sql[2], ") T ");
}

// The condition goes right after the WHERE marker and replaces the previous one, so only "a = 2"
// remains. An order line placed after the ORDER BY marker survives a later search line unchanged.
TEST(SqlMarkers, ASearchLineReplacesThePreviousCondition) {
    rtl::TStringList sql;
    forms::WrapWithMarkers(sql, "select a from t");
    forms::ReplaceSearchLine(sql, "WHERE a = 1");
    forms::ReplaceSearchLine(sql, "WHERE a = 2");
    EXPECT_EQ(Lines(sql), "SELECT * FROM (|select a from t|)|/* Clausula WHERE */|WHERE a = 2|/* Clausula ORDER BY */");
    // An order line stays where it is.
    forms::ReplaceOrderLine(sql, "ORDER BY \"A\"");
    forms::ReplaceSearchLine(sql, "WHERE a = 3");
    EXPECT_EQ(Lines(sql),
              "SELECT * FROM (|select a from t|)|/* Clausula WHERE */|WHERE a = 3|/* Clausula ORDER BY */|ORDER BY \"A\"");
}

// Without a WHERE marker, one is added, before the ORDER BY marker if that exists, otherwise at
// the end. With only a WHERE marker, every line after it is replaced, so the two-line old
// condition "WHERE old" and "AND more" both go.
TEST(SqlMarkers, ASearchLineFindsAPlaceWithoutMarkers) {
    struct Case {
        const char* name;
        rtl::TStringList before;
        const char* after;
    } cases[] = {
        {"no marker", {"select a from t"}, "select a from t|/* Clausula WHERE */|WHERE x"},
        {"order marker only", {"select a from t", "/* Clausula ORDER BY */", "ORDER BY a"},
         "select a from t|/* Clausula WHERE */|WHERE x|/* Clausula ORDER BY */|ORDER BY a"},
        {"where marker only", {"select a from t", "/* Clausula WHERE */", "WHERE old", "AND more"},
         "select a from t|/* Clausula WHERE */|WHERE x"},
    };
    for (auto& c : cases) {
        forms::ReplaceSearchLine(c.before, "WHERE x");
        EXPECT_EQ(Lines(c.before), c.after) << c.name;
    }
}

// Everything after the ORDER BY marker is cut and the new line appended, so "A" leaves no trace.
// On a list with no markers, both markers are appended first, WHERE before ORDER BY.
TEST(SqlMarkers, AnOrderLineReplacesEverythingAfterTheLastMarker) {
    rtl::TStringList sql;
    forms::WrapWithMarkers(sql, "select a from t");
    forms::ReplaceOrderLine(sql, "ORDER BY \"A\"");
    forms::ReplaceOrderLine(sql, "ORDER BY \"B\"");
    EXPECT_EQ(Lines(sql), "SELECT * FROM (|select a from t|)|/* Clausula WHERE */|/* Clausula ORDER BY */|ORDER BY \"B\"");
    rtl::TStringList bare{"select a from t"};
    forms::ReplaceOrderLine(bare, "ORDER BY \"A\"");
    EXPECT_EQ(Lines(bare), "select a from t|/* Clausula WHERE */|/* Clausula ORDER BY */|ORDER BY \"A\"");
}

// SortedByTitle works on the whole text. Without a marker it wraps the text as "SELECT * FROM
// (…\n) X", so the inner ORDER BY stays inside the subquery. A "\n" is added when the text has
// none at its end, which keeps a trailing "--" comment from swallowing ") X". With toggle set, a
// field starts at ASC and flips between ASC and DESC by the tag on the previous line, while
// another field starts again at ASC. A marker inside a line cuts that line there, and a double
// quote in the name is doubled.
TEST(SqlMarkers, SortedByTitleWrapsOrCutsAndTogglesTheDirection) {
    struct Case {
        const char* name;
        const char* text;
        const char* field;
        bool toggle;
        const char* expected;
    } cases[] = {
        {"no marker: wrapped", "select a from t order by b\n", "A", true,
         "SELECT * FROM (select a from t order by b\n) X\n/* Clausula ORDER BY */\nORDER BY \"A\" ASC /* ORDER ASC */\n"},
        {"no final line break", "select a from t -- note", "A", false,
         "SELECT * FROM (select a from t -- note\n) X\n/* Clausula ORDER BY */\nORDER BY \"A\"\n"},
        {"second click: descending",
         "SELECT * FROM (s\n) X\n/* Clausula ORDER BY */\nORDER BY \"A\" ASC /* ORDER ASC */\n", "A", true,
         "SELECT * FROM (s\n) X\n/* Clausula ORDER BY */\nORDER BY \"A\" DESC /* ORDER DESC */\n"},
        {"third click: ascending again",
         "SELECT * FROM (s\n) X\n/* Clausula ORDER BY */\nORDER BY \"A\" DESC /* ORDER DESC */\n", "A", true,
         "SELECT * FROM (s\n) X\n/* Clausula ORDER BY */\nORDER BY \"A\" ASC /* ORDER ASC */\n"},
        {"another column: ascending",
         "SELECT * FROM (s\n) X\n/* Clausula ORDER BY */\nORDER BY \"A\" ASC /* ORDER ASC */\n", "B", true,
         "SELECT * FROM (s\n) X\n/* Clausula ORDER BY */\nORDER BY \"B\" ASC /* ORDER ASC */\n"},
        {"marker inside a line", "select a from t where 1=1/* Clausula ORDER BY */ order by a", "A", false,
         "select a from t where 1=1\n/* Clausula ORDER BY */\nORDER BY \"A\"\n"},
        {"quote in a name", "s\n/* Clausula ORDER BY */\n", "A\"B", false,
         "s\n/* Clausula ORDER BY */\nORDER BY \"A\"\"B\"\n"},
    };
    for (auto& c : cases) EXPECT_EQ(forms::SortedByTitle(c.text, c.field, c.toggle), c.expected) << c.name;
}

// The rewritten texts run on the server: a statement that ends in its own
// ORDER BY, sorted by a title twice, then searched and sorted again.
class MarkedStatement : public formstest::LookupServer {
protected:
    // Opens the query, collects NOME from every row in the order the server returns them, and
    // closes it again so the SQL can be changed and reopened by the next step.
    std::vector<std::string> Names(db::TQuery& query) {
        std::vector<std::string> names;
        for (query.Open(); !query.Eof(); query.Next()) names.push_back(query.FieldByName("NOME")->AsString());
        query.Close();
        return names;
    }
};

// Codes 905 to 908 give four rows. The first sort finds no markers, so it wraps the statement and
// sorts ascending; the inner "order by codigo" no longer decides the output order. The second sort
// finds the marker and the ASC tag, so it flips to DESC and the names come back reversed.
TEST_F(MarkedStatement, SortsAscendingThenDescendingWithAndWithoutMarkers) {
    db::TQuery query;
    query.SetDatabaseName("Data_Base");
    query.SQL().Add("select codigo, nome from kelvo.produto_teste where codigo between 905 and 908 order by codigo");
    const std::vector<std::string> ascending{"Nome; DELETE FROM KELVO.PRODUTO_TESTE; --", "Parafuso Sextavado",
                                             "PecaXA", "x' OR '1'='1"};
    const std::vector<std::string> descending(ascending.rbegin(), ascending.rend());

    query.SQL().SetText(forms::SortedByTitle(query.Text(), "NOME", true));  // no markers: wrapped
    EXPECT_EQ(Names(query), ascending);
    query.SQL().SetText(forms::SortedByTitle(query.Text(), "NOME", true));  // markers: cut and re-sorted
    EXPECT_EQ(Names(query), descending);

    // The sorted text has only an ORDER BY marker, so the WHERE marker and condition are inserted
    // before it. The row with code 907 drops out, and the DESC order line is kept, so the
    // remaining three names stay in descending order.
    forms::ReplaceSearchLine(query.SQL(), "WHERE \"CODIGO\" <> :ValorPesquisa");
    query.ParamByName("ValorPesquisa").SetAsString("907");
    EXPECT_EQ(Names(query), (std::vector<std::string>{"x' OR '1'='1", "PecaXA", "Parafuso Sextavado"}));
    // The new order line has no direction, so it replaces the DESC line and the remaining names
    // come back ascending.
    forms::ReplaceOrderLine(query.SQL(), "ORDER BY " + forms::QuotedName("NOME"));
    EXPECT_EQ(Names(query), (std::vector<std::string>{"Parafuso Sextavado", "PecaXA", "x' OR '1'='1"}));
}

}  // namespace

// Relations the adapter reads under another engine name: a view kept in the
// connection's temp schema and a table function read through TABLE(). Cases
// in tests/data/sql/relations.txt, checked by hand.
#include <gtest/gtest.h>

#include "platform/sql/EUnsupportedSql.h"
#include "platform/sql/OracleDialect.h"
#include "tests/platform/sql/SqlCaseFile.h"
#include "tests/platform/sql/TestRoutines.h"

namespace {

// Maps two names: the view goes to a quoted name in the temp schema, and the package's function
// goes to a subquery over a table, with a third argument of true. The test at 38 shows that the
// view's name read in lowercase is still replaced.
void MapTestRelations(sql::OracleDialect& dialect) {
    dialect.MapRelation("KELVO_VEN.V_ITEM_GRUPO_ICMS", "temp.\"KELVO_VEN.V_ITEM_GRUPO_ICMS\"");
    dialect.MapRelation("kelvo_ven.pkg_grupo_icms_beneficiofiscal.ppl_variaveis_dados_inf_efd",
                        "(SELECT BENEFICIO_FISCAL, CAMPO, SIGNIFICADO FROM KELVO_VEN.VARIAVEL_BENEFICIO_FISCAL)", true);
}

// A refusal comes back as "refused: " plus the refused construct. ReadCases builds the same text
// from a "--> text" line, so one comparison checks translations and refusals alike.
std::string Translate(sql::OracleDialect& dialect, const std::string& input) {
    try {
        return sqltest::Render(dialect.Translate(input));
    } catch (const sql::EUnsupportedSql& e) {
        return "refused: " + e.Construct();
    }
}

TEST(ServerRelations, ReadUnderTheirEngineNames) {
    sql::OracleDialect dialect;
    sqltest::RegisterTestRoutines(dialect);
    MapTestRelations(dialect);
    auto cases = sqltest::ReadCases("relations.txt");
    // Stops the test if the file is missing cases or was cut short, so the loop cannot pass
    // without checking anything.
    ASSERT_GT(cases.size(), 10u);
    for (const auto& c : cases)
        EXPECT_EQ(Translate(dialect, c.input), c.expected) << "case '" << c.name << "', line " << c.line;
}

// The first translation runs before any mapping and passes the text through unchanged. Mapping
// must then empty the dialect's cache, or the same text would keep that earlier answer instead of
// getting the temp name. The name was mapped as a view, so TABLE() of it is refused.
TEST(ServerRelations, MappingStartsTheCacheAgain) {
    sql::OracleDialect dialect;
    const std::string text = "select * from kelvo_ven.v_item_grupo_icms";
    EXPECT_EQ(dialect.Translate(text).statements[0].sql, text);
    MapTestRelations(dialect);
    EXPECT_EQ(dialect.CachedCount(), 0u);
    EXPECT_EQ(dialect.Translate(text).statements[0].sql, "select * from temp.\"KELVO_VEN.V_ITEM_GRUPO_ICMS\"");
    EXPECT_EQ(Translate(dialect, "select * from table(kelvo_ven.v_item_grupo_icms)"),
              "refused: TABLE() of KELVO_VEN.V_ITEM_GRUPO_ICMS, which is no table function of the server");
}

}  // namespace

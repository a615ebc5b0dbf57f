// The registration-API field map: table sizes, first-match look-up, lifecycle.
#include "boleto/files/blApiFieldMap.h"

#include <gtest/gtest.h>

namespace boleto {
namespace {

// Each test gets tables built by InitializeApiFieldMap and removed by FinalizeApiFieldMap, so no
// test sees the global lists another test left behind.
class ApiFieldMap : public ::testing::Test {
protected:
    void SetUp() override { InitializeApiFieldMap(); }
    void TearDown() override { FinalizeApiFieldMap(); }
};

TEST_F(ApiFieldMap, TablesHoldTheirItemsInOrder) {
    ASSERT_NE(ListaCamposTitulo, nullptr);
    // The counts pin each table's size; rows 0 and 57 then pin both ends of the title table's
    // order.
    EXPECT_EQ(ListaCamposTitulo->Count(), 58);
    EXPECT_EQ(ListaCamposImpressao->Count(), 1);
    EXPECT_EQ(ListaCamposCedente->Count(), 11);
    EXPECT_EQ(ListaCamposConta->Count(), 10);
    EXPECT_EQ(ListaCamposConvenio->Count(), 15);
    EXPECT_EQ(ListaCamposTitulo->Object(0).NomeColunaAPI(), "TituloLocalPagamento");
    EXPECT_EQ(ListaCamposTitulo->Object(57).NomeColunaAPI(), "TituloTipoCobranca");
    // Row 14 is the last of the 15 convenio rows.
    EXPECT_EQ(ListaCamposConvenio->Key(14), "ConvenioNossoNumeroBanco");
}

TEST_F(ApiFieldMap, TitleTableHas26FieldsWithoutColumnAndOneMoneyField) {
    int withoutColumn = 0, money = 0;
    for (int i = 0; i < ListaCamposTitulo->Count(); ++i) {
        const auto& mapping = ListaCamposTitulo->Object(i);
        // A title row's key is its dataset column name, so the rows without a column all share the
        // empty key.
        EXPECT_EQ(ListaCamposTitulo->Key(i), mapping.NomeColunaDataSet()) << "row " << i + 1;
        if (mapping.NomeColunaDataSet().empty()) ++withoutColumn;
        if (mapping.TipoDoCampoJSON() == TJSONTipoCampo::tpMoney) {
            ++money;
            EXPECT_EQ(mapping.NomeColunaDataSet(), "VALOR");
        }
    }
    EXPECT_EQ(withoutColumn, 26);
    EXPECT_EQ(money, 1);
}

TEST_F(ApiFieldMap, LookUpGivesTheFirstMatch) {
    // The empty key repeats: the first one is row 26.
    EXPECT_EQ(ListaCamposTitulo->IndexOf(""), 25);
    EXPECT_EQ(ListaCamposTitulo->Find("")->NomeColunaAPI(), "TituloCodDesconto");
    EXPECT_EQ(ListaCamposTitulo->Find("DIAS_PROTESTO")->NomeColunaAPI(), "TituloPrazoProtesto");
    // Look-up is case-sensitive: the lower-case key matches no row and gives nullptr.
    EXPECT_EQ(ListaCamposTitulo->Find("dias_protesto"), nullptr);

    // In the convenio table the key is not the dataset column: this row's column and API names are
    // both empty.
    const TDeDadosParaJSON* van = ListaCamposConvenio->Find("ConvenioUtilizaVan");
    ASSERT_NE(van, nullptr);
    EXPECT_EQ(van->TipoDoCampoJSON(), TJSONTipoCampo::tpBoolean);
    EXPECT_EQ(van->NomeColunaDataSet(), "");
    EXPECT_EQ(van->NomeColunaAPI(), "");

    const TDeDadosParaJSON* impressao = ListaCamposImpressao->Find("TIPO_IMPRESSAO_PLUGBOLETO");
    ASSERT_NE(impressao, nullptr);
    EXPECT_EQ(impressao->NomeColunaAPI(), "TipoImpressao");
    EXPECT_EQ(impressao->TipoDoCampoJSON(), TJSONTipoCampo::tpInteger);
    EXPECT_EQ(ListaCamposConta->Find("ContaValidacaoAtiva")->TipoDoCampoJSON(), TJSONTipoCampo::tpBoolean);
    EXPECT_EQ(ListaCamposConvenio->Find("Conta")->TipoDoCampoJSON(), TJSONTipoCampo::tpInteger);
}

// This test uses no fixture, so it makes the Initialize and Finalize calls itself.
TEST(ApiFieldMapLifecycle, FinalizeClearsEveryTableAndToleratesASecondCall) {
    InitializeApiFieldMap();
    InitializeApiFieldMap();  // once only: no second set of tables
    EXPECT_EQ(ListaCamposTitulo->Count(), 58);
    FinalizeApiFieldMap();
    // After Finalize every global table pointer is null.
    EXPECT_EQ(ListaCamposTitulo, nullptr);
    EXPECT_EQ(ListaCamposImpressao, nullptr);
    EXPECT_EQ(ListaCamposCedente, nullptr);
    EXPECT_EQ(ListaCamposConta, nullptr);
    EXPECT_EQ(ListaCamposConvenio, nullptr);
    // A second Finalize, with every table already null, must not fail.
    FinalizeApiFieldMap();
}

}  // namespace
}  // namespace boleto

// The declarations of the cargo endpoint's wire types, held against the
// figures and rules of the service's contract: the counts of types, the field
// order, the required fields of the booking tree, array item names and the
// enumeration values that are easy to get wrong.
#include "tms/service/WireTypeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace tms::service {
namespace {

// The booking tree: the only contracts with required fields and the only
// ones whose fields do not stand in ordinal order of their names.
const std::set<std::string_view> kBookingContracts = {
    "Booking",          "BookingStatus",         "BookingStatusMaritme",
    "BookingStatusAir", "BookingPortage",        "BookingPortageFreight",
    "BookingPortageRoutingInformation",          "BookingPortageCargoDetails",
    "BookingContainer", "BookingContainerDetails",
};

// Counts the rows of one kind over the whole table; primitive rows are in the table too, which is
// why later loops skip them by kind.
int CountKind(RowKind kind) {
    return static_cast<int>(std::count_if(AllTypes().begin(), AllTypes().end(),
                                          [kind](const TypeRow& t) { return t.kind == kind; }));
}

// Pins the totals of contracts, arrays and enumerations, so adding or dropping any type
// declaration must update one of these numbers.
TEST(WireTypeInfo, HoldsEveryTypeOfTheCargoEndpoint) {
    EXPECT_EQ(CountKind(RowKind::Contract), 234);
    EXPECT_EQ(CountKind(RowKind::Array), 89);
    EXPECT_EQ(CountKind(RowKind::Enumeration), 91);
}

// For every non-primitive row, FindType on its namespace and XML name must give back that row's
// own id, so no two such rows share both the namespace and the XML name.
TEST(WireTypeInfo, NamespaceAndXmlNameIdentifyEachType) {
    for (const TypeRow& type : AllTypes()) {
        if (type.kind == RowKind::Primitive) continue;
        EXPECT_EQ(FindType(type.ns, type.xmlName), type.id) << type.identifier;
    }
}

// Two XML names are each carried by two types: BlocoCarregamento by two contracts, and
// UnidadeMedida by an enumeration and a contract. Only the namespace tells each pair apart.
TEST(WireTypeInfo, SharedXmlNamesAreToldApartByNamespace) {
    const auto block = FindType(nss::Dominio_ObjetosDeValor_Embarcador_Carga_MontagemCarga, "BlocoCarregamento");
    const auto otherBlock = FindType(nss::Dominio_ObjetosDeValor_Embarcador_Carga, "BlocoCarregamento");
    ASSERT_TRUE(block && otherBlock);
    EXPECT_EQ(Describe(*block).fields.size(), 2u);
    EXPECT_NE(*block, *otherBlock);
    const auto unitEnum = FindType(nss::Dominio_Enumeradores, "UnidadeMedida");
    const auto unitContract = FindType(nss::Dominio_ObjetosDeValor_Embarcador_CTe, "UnidadeMedida");
    ASSERT_TRUE(unitEnum && unitContract);
    EXPECT_EQ(Describe(*unitEnum).kind, RowKind::Enumeration);
    EXPECT_EQ(Describe(*unitContract).kind, RowKind::Contract);
}

// Outside the booking tree, each contract's field names must rise strictly, so a repeated name
// fails as well as one out of order.
TEST(WireTypeInfo, FieldsStandInOrdinalOrderExceptInTheBookingTree) {
    for (const TypeRow& type : AllTypes()) {
        if (type.kind != RowKind::Contract || kBookingContracts.count(type.identifier)) continue;
        for (std::size_t i = 1; i < type.fields.size(); ++i)
            EXPECT_LT(type.fields[i - 1].name, type.fields[i].name) << type.identifier;
    }
    // Booking begins with ProtocolReferenceIntegration, ClientReference, Reference.
    const auto& booking = Describe(ids::Booking).fields;
    // Stops the test before the indexing below if Booking has fewer than three fields.
    ASSERT_GE(booking.size(), 3u);
    EXPECT_EQ(booking[0].name, "ProtocolReferenceIntegration");
    EXPECT_EQ(booking[1].name, "ClientReference");
    EXPECT_EQ(booking[2].name, "Reference");
}

// Every contract field outside the booking tree must be optional and every booking field required.
// The required fields are then tallied by type, with "contract" standing for any contract type and
// " nillable" appended when the field accepts nil.
TEST(WireTypeInfo, OnlyTheBookingTreeHasRequiredFields) {
    std::map<std::string, int> required;  // "Text nillable" -> count
    for (const TypeRow& type : AllTypes()) {
        if (type.kind != RowKind::Contract) continue;
        const bool booking = kBookingContracts.count(type.identifier) > 0;
        for (const FieldRow& field : type.fields) {
            EXPECT_EQ(field.optional(), !booking) << type.identifier << "." << field.name;
            if (!booking) continue;
            const auto kind = Describe(field.type).kind;
            // A non-contract type adds under its identifier. For example, a required Int32 field
            // that is not nillable adds one to "Int32", and a nillable Text field adds one to
            // "Text nillable".
            const std::string word = kind == RowKind::Contract ? "contract" : std::string(Describe(field.type).identifier);
            ++required[word + (field.nillable() ? " nillable" : "")];
        }
    }
    // 22 text and 9 contract fields nillable, 8 int32 and 17 date-time not.
    const std::map<std::string, int> expected = {
        {"Text nillable", 22}, {"contract nillable", 9}, {"Int32", 8}, {"DateTime", 17}};
    // Map equality also rejects any extra key, so a required array or enumeration field, a
    // nillable Int32 or a nillable DateTime in the booking tree would fail here.
    EXPECT_EQ(required, expected);
}

TEST(WireTypeInfo, CargaIntegracaoHasItsFieldsByKind) {
    // The field types at a glance of the integration contract: kind, count, nillable.
    std::map<std::string, std::pair<int, int>> kinds;
    for (const FieldRow& field : Describe(ids::CargaIntegracao).fields) {
        const TypeRow& type = Describe(field.type);
        // Primitive field types are keyed by their own identifier, and every other kind by the
        // word for its kind.
        std::string word = type.kind == RowKind::Primitive ? std::string(type.identifier)
                         : type.kind == RowKind::Contract  ? "contract"
                         : type.kind == RowKind::Array     ? "array"
                                                            : "enumeration";
        // The binding refers into the map's pair. operator[] creates a {0, 0} entry on first use,
        // so the increments below land in place.
        auto& [count, nillable] = kinds[word];
        ++count;
        nillable += field.nillable() ? 1 : 0;
    }
    // The counts add up to the field total checked below: 106+61+29+24+21+16+11+1 = 269. Texts,
    // contracts and arrays are all nillable, one boolean in 29 is, and no decimal, int32 or int64
    // is.
    const std::map<std::string, std::pair<int, int>> expected = {
        {"Text", {106, 106}}, {"contract", {61, 61}}, {"Boolean", {29, 1}}, {"Decimal", {24, 0}},
        {"Int32", {21, 0}},   {"enumeration", {16, 11}}, {"array", {11, 11}}, {"Int64", {1, 0}}};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(Describe(ids::CargaIntegracao).fields.size(), 269u);
}

// Each array type's item name must be its item type's XML name. Each field of array type must
// repeat that array's item name, and a field of any other type must carry none.
TEST(WireTypeInfo, ArrayItemNamesAreTheItemTypesXmlNames) {
    int arrayFields = 0;
    for (const TypeRow& type : AllTypes()) {
        if (type.kind == RowKind::Array) {
            EXPECT_EQ(type.itemName, Describe(type.itemType).xmlName) << type.identifier;
        }
        for (const FieldRow& field : type.fields) {
            const TypeRow& fieldType = Describe(field.type);
            if (fieldType.kind == RowKind::Array) {
                ++arrayFields;
                EXPECT_EQ(field.itemName, fieldType.itemName) << type.identifier << "." << field.name;
            } else {
                EXPECT_TRUE(field.itemName.empty()) << type.identifier << "." << field.name;
            }
        }
    }
    // The number of fields of array type summed over every row.
    EXPECT_EQ(arrayFields, 117);
    // An array of a primitive value lies in the serialization namespace of arrays, not in a
    // data-contract namespace.
    EXPECT_EQ(Describe(ids::ArrayOfint).ns, nss::SerializationArrays);
    EXPECT_EQ(Describe(ids::ArrayOfanyType).itemName, "anyType");
}

// A contract owns objects when a field's type is freed with it, such as a date-time, a decimal or
// a contract. Texts, arrays of texts or ints, and ints do not make it an owner.
TEST(WireTypeInfo, OwnershipFollowsTheFieldTypes) {
    EXPECT_TRUE(OwnsObjects(Describe(ids::ModeloVeicular)));
    EXPECT_TRUE(OwnsObjects(Describe(ids::Lote)));  // two date-times and a decimal
    EXPECT_FALSE(OwnsObjects(Describe(ids::TipoOperacao)));  // its arrays hold texts
    EXPECT_FALSE(OwnsObjects(Describe(ids::RetornoOfArrayOfstringuHEDJ7Dj)));
    EXPECT_FALSE(OwnsObjects(Describe(ids::PaginacaoOfint)));
    EXPECT_FALSE(OwnsObjects(Describe(ids::BookingPortageCargoDetails)));
    EXPECT_TRUE(OwnsObjects(Describe(ids::RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU)));
}

// Each case is checked both ways, ordinal to name and name to ordinal, so the names must match the
// declarations character for character, accents and irregular forms included.
TEST(WireTypeInfo, EnumerationValuesKeepTheirSpelling) {
    struct Case {
        TypeId enumeration;
        int ordinal;
        std::string_view name;
    };
    const Case cases[] = {
        {ids::TipoContaBanco, 2, "Poupança"},
        {ids::TipoEmbarcacao, 50, "LançamentoDeLinhas"},
        {ids::InformacaoManuseio, 14, "Im15"},
        {ids::InformacaoManuseio, 15, "Im99"},
        {ids::ParametroRateioFormula, 0, "todos"},
        {ids::ParametroRateioFormula, 4, "ValorMercadoria"},
        {ids::TipoComponenteFrete, 8, "ValorKM"},
        {ids::SituacaoDigitalizacaoCanhoto, 2, "AgAprovocao"},
        {ids::SituacaoFilial, 0, "SemSitaucao"},
        {ids::SituacaoFilial, 1, "RecibidoDeMRDR"},
        {ids::SituacaoCarga, 5, "PendeciaDocumentos"},
        {ids::SituacaoCarga, 15, "Todas"},
        {ids::TipoCalculoCargaFracionada, 2, "MetroCubito"},
        {ids::ModalidadePagamentoFrete, 1, "A_Pagar"},
        {ids::TipoIntegracao, 0, "NaoInformada"},
        {ids::TipoIntegracao, 116, "Deca"},
        {ids::TipoCarroceria, 7, "Todos"},
        {ids::TipoModeloVeicularCarga, 1, "Todos"},
        {ids::FretePrepaid, 0, "Collect"},
        {ids::PagamentoMaritimo, 1, "Collect"},
        {ids::Dominio_Enumeradores_UnidadeMedida, 6, "M3_ST"},
        {ids::OrgaoEmissorRG, 12, "SJS"},
        {ids::OrgaoEmissorRG, 13, "SJ"},
        {ids::OrgaoEmissorRG, 16, "SEJUSP"},
        {ids::OpcaoSimNao, 2, "Todos"},
        {ids::StatusAverbacaoCTe, 7, "Todos"},
        {ids::TipoDocumentoCTe, 2, "Outros"},
        {ids::TipoPropostaFeeder, 3, "Outros"},
        {ids::TipoSeguro, 4, "Emitente_CTE"},
    };
    for (const Case& c : cases) {
        const TypeRow& type = Describe(c.enumeration);
        // Ordinals are narrowed to one byte, which the last test shows every enumeration fits.
        EXPECT_EQ(EnumValueName(c.enumeration, static_cast<std::uint8_t>(c.ordinal)), c.name) << type.identifier;
        EXPECT_EQ(EnumOrdinal(c.enumeration, c.name), c.ordinal) << type.identifier << " " << c.name;
    }
    EXPECT_EQ(Describe(ids::TipoIntegracao).values.size(), 117u);
    EXPECT_EQ(Describe(ids::TipoEmbarcacao).values.size(), 56u);
    EXPECT_EQ(Describe(ids::InformacaoManuseio).values.size(), 16u);
    EXPECT_FALSE(EnumOrdinal(ids::ParametroRateioFormula, "Todos"));
    EXPECT_FALSE(EnumOrdinal(ids::TipoPropostaMultimodal, "TakePayCabotagem"));
    // Ordinal 2 of TipoPessoa gives an empty name rather than failing.
    EXPECT_TRUE(EnumValueName(ids::TipoPessoa, 2).empty());
}

// Between 2 and 256 values keeps every ordinal within 0..255, the range of a byte. The set drops
// repeated names, so equal sizes prove the names distinct.
TEST(WireTypeInfo, EveryEnumerationFitsOneByteAndHasDistinctNames) {
    for (const TypeRow& type : AllTypes()) {
        if (type.kind != RowKind::Enumeration) continue;
        EXPECT_GE(type.values.size(), 2u) << type.identifier;
        EXPECT_LE(type.values.size(), 256u) << type.identifier;
        std::set<std::string_view> names(type.values.begin(), type.values.end());
        EXPECT_EQ(names.size(), type.values.size()) << type.identifier;
    }
}

}  // namespace
}  // namespace tms::service

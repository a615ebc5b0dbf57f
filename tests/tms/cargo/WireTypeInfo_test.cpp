// The declarations of the cargo endpoint's wire types, held against the
// figures and rules of the service's contract: the counts of types, the field
// order, the required fields of the booking tree, array item names and the
// enumeration values that are easy to get wrong.
#include "tms/cargo/WireTypeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace tms::cargo {
namespace {

// The booking tree: the only contracts with required fields and the only
// ones whose fields do not stand in ordinal order of their names.
const std::set<std::string_view> kBookingContracts = {
    "Booking",          "BookingStatus",         "BookingStatusMaritme",
    "BookingStatusAir", "BookingPortage",        "BookingPortageFreight",
    "BookingPortageRoutingInformation",          "BookingPortageCargoDetails",
    "BookingContainer", "BookingContainerDetails",
};

// Counts the entries of AllTypes() of one kind. Primitives are never asked for, so they sit
// outside the three totals below.
int CountKind(TypeKind kind) {
    return static_cast<int>(std::count_if(AllTypes().begin(), AllTypes().end(),
                                          [kind](const TypeInfo& t) { return t.kind == kind; }));
}

// 234 contracts, 89 arrays and 91 enumerations; a type added or lost in any kind changes one of
// these figures.
TEST(WireTypeInfo, HoldsEveryTypeOfTheCargoEndpoint) {
    EXPECT_EQ(CountKind(TypeKind::Contract), 234);
    EXPECT_EQ(CountKind(TypeKind::Array), 89);
    EXPECT_EQ(CountKind(TypeKind::Enumeration), 91);
}

// Each non-primitive type must be found again from its namespace and XML name, so no two types
// share both.
TEST(WireTypeInfo, NamespaceAndXmlNameIdentifyEachType) {
    for (const TypeInfo& type : AllTypes()) {
        if (type.kind == TypeKind::Primitive) continue;
        EXPECT_EQ(FindType(type.ns, type.xmlName), type.id) << type.identifier;
    }
}

// Two pairs share an XML name across namespaces. For BlocoCarregamento both are contracts with
// different ids, the MontagemCarga one having 2 fields; for UnidadeMedida one is an enumeration
// and the other a contract.
TEST(WireTypeInfo, SharedXmlNamesAreToldApartByNamespace) {
    const auto block = FindType(Namespace::Dominio_ObjetosDeValor_Embarcador_Carga_MontagemCarga, "BlocoCarregamento");
    const auto otherBlock = FindType(Namespace::Dominio_ObjetosDeValor_Embarcador_Carga, "BlocoCarregamento");
    ASSERT_TRUE(block && otherBlock);
    EXPECT_EQ(Describe(*block).fields.size(), 2u);
    EXPECT_NE(*block, *otherBlock);
    const auto unitEnum = FindType(Namespace::Dominio_Enumeradores, "UnidadeMedida");
    const auto unitContract = FindType(Namespace::Dominio_ObjetosDeValor_Embarcador_CTe, "UnidadeMedida");
    ASSERT_TRUE(unitEnum && unitContract);
    EXPECT_EQ(Describe(*unitEnum).kind, TypeKind::Enumeration);
    EXPECT_EQ(Describe(*unitContract).kind, TypeKind::Contract);
}

// Outside the booking tree, field names must strictly increase under operator<, so a repeated name
// also fails. The booking tree's own order is pinned only by Booking's first three fields.
TEST(WireTypeInfo, FieldsStandInOrdinalOrderExceptInTheBookingTree) {
    for (const TypeInfo& type : AllTypes()) {
        if (type.kind != TypeKind::Contract || kBookingContracts.count(type.identifier)) continue;
        for (std::size_t i = 1; i < type.fields.size(); ++i)
            EXPECT_LT(type.fields[i - 1].name, type.fields[i].name) << type.identifier;
    }
    // Booking begins with ProtocolReferenceIntegration, ClientReference, Reference.
    const auto& booking = Describe(TypeId::Booking).fields;
    ASSERT_GE(booking.size(), 3u);
    EXPECT_EQ(booking[0].name, "ProtocolReferenceIntegration");
    EXPECT_EQ(booking[1].name, "ClientReference");
    EXPECT_EQ(booking[2].name, "Reference");
}

// A field must be optional exactly when its contract is outside the booking tree. Each required
// field is tallied under its primitive type's identifier, or "contract", with " nillable" appended
// when it is nillable.
TEST(WireTypeInfo, OnlyTheBookingTreeHasRequiredFields) {
    std::map<std::string, int> required;  // "Text nillable" -> count
    for (const TypeInfo& type : AllTypes()) {
        if (type.kind != TypeKind::Contract) continue;
        const bool booking = kBookingContracts.count(type.identifier) > 0;
        for (const FieldInfo& field : type.fields) {
            EXPECT_EQ(field.optional(), !booking) << type.identifier << "." << field.name;
            if (!booking) continue;
            const auto kind = Describe(field.type).kind;
            const std::string word = kind == TypeKind::Contract ? "contract" : std::string(Describe(field.type).identifier);
            ++required[word + (field.nillable() ? " nillable" : "")];
        }
    }
    // 22 text and 9 contract fields nillable, 8 int32 and 17 date-time not.
    const std::map<std::string, int> expected = {
        {"Text nillable", 22}, {"contract nillable", 9}, {"Int32", 8}, {"DateTime", 17}};
    // 22 + 9 + 8 + 17 = 56 required fields. The map also demands that no Int32 or DateTime is
    // nillable and that every text and contract field is.
    EXPECT_EQ(required, expected);
}

// Tallies each field under its primitive identifier or its kind, with how many of them are
// nillable.
TEST(WireTypeInfo, CargaIntegracaoHasItsFieldsByKind) {
    // The field types at a glance of the integration contract: kind, count, nillable.
    std::map<std::string, std::pair<int, int>> kinds;
    for (const FieldInfo& field : Describe(TypeId::CargaIntegracao).fields) {
        const TypeInfo& type = Describe(field.type);
        std::string word = type.kind == TypeKind::Primitive ? std::string(type.identifier)
                         : type.kind == TypeKind::Contract  ? "contract"
                         : type.kind == TypeKind::Array     ? "array"
                                                            : "enumeration";
        auto& [count, nillable] = kinds[word];
        ++count;
        nillable += field.nillable() ? 1 : 0;
    }
    // 106 + 61 + 29 + 24 + 21 + 16 + 11 + 1 = 269 fields, matching the size checked below. Of
    // these, 106 + 61 + 1 + 11 + 11 = 190 are nillable.
    const std::map<std::string, std::pair<int, int>> expected = {
        {"Text", {106, 106}}, {"contract", {61, 61}}, {"Boolean", {29, 1}}, {"Decimal", {24, 0}},
        {"Int32", {21, 0}},   {"enumeration", {16, 11}}, {"array", {11, 11}}, {"Int64", {1, 0}}};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(Describe(TypeId::CargaIntegracao).fields.size(), 269u);
}

// Every array type's itemName is its item type's XML name. Each array-typed field copies its array
// type's item name, and any other field leaves it empty.
TEST(WireTypeInfo, ArrayItemNamesAreTheItemTypesXmlNames) {
    int arrayFields = 0;
    for (const TypeInfo& type : AllTypes()) {
        if (type.kind == TypeKind::Array) {
            EXPECT_EQ(type.itemName, Describe(type.itemType).xmlName) << type.identifier;
        }
        for (const FieldInfo& field : type.fields) {
            const TypeInfo& fieldType = Describe(field.type);
            if (fieldType.kind == TypeKind::Array) {
                ++arrayFields;
                EXPECT_EQ(field.itemName, fieldType.itemName) << type.identifier << "." << field.name;
            } else {
                EXPECT_TRUE(field.itemName.empty()) << type.identifier << "." << field.name;
            }
        }
    }
    // 117 array fields, the same figure as the property names registered for them.
    EXPECT_EQ(arrayFields, 117);
    EXPECT_EQ(Describe(TypeId::ArrayOfint).ns, Namespace::SerializationArrays);
    EXPECT_EQ(Describe(TypeId::ArrayOfanyType).itemName, "anyType");
}

TEST(WireTypeInfo, OwnershipFollowsTheFieldTypes) {
    // Pinned ownsObjects results for contracts, arrays' wrappers and paging types. Two of the
    // cases note the fields that decide them.
    EXPECT_TRUE(Describe(TypeId::ModeloVeicular).ownsObjects());
    EXPECT_TRUE(Describe(TypeId::Lote).ownsObjects());  // two date-times and a decimal
    EXPECT_FALSE(Describe(TypeId::TipoOperacao).ownsObjects());  // its arrays hold texts
    EXPECT_FALSE(Describe(TypeId::RetornoOfArrayOfstringuHEDJ7Dj).ownsObjects());
    EXPECT_FALSE(Describe(TypeId::PaginacaoOfint).ownsObjects());
    EXPECT_FALSE(Describe(TypeId::BookingPortageCargoDetails).ownsObjects());
    EXPECT_TRUE(Describe(TypeId::RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU).ownsObjects());
}

// Each case is checked both ways: ordinal to name and name to ordinal. Spellings, accented letters
// included, are compared exactly, so the names must stay as the table gives them.
TEST(WireTypeInfo, EnumerationValuesKeepTheirSpelling) {
    struct Case {
        TypeId enumeration;
        int ordinal;
        std::string_view name;
    };
    const Case cases[] = {
        {TypeId::TipoContaBanco, 2, "Poupança"},
        {TypeId::TipoEmbarcacao, 50, "LançamentoDeLinhas"},
        {TypeId::InformacaoManuseio, 14, "Im15"},
        {TypeId::InformacaoManuseio, 15, "Im99"},
        {TypeId::ParametroRateioFormula, 0, "todos"},
        {TypeId::ParametroRateioFormula, 4, "ValorMercadoria"},
        {TypeId::TipoComponenteFrete, 8, "ValorKM"},
        {TypeId::SituacaoDigitalizacaoCanhoto, 2, "AgAprovocao"},
        {TypeId::SituacaoFilial, 0, "SemSitaucao"},
        {TypeId::SituacaoFilial, 1, "RecibidoDeMRDR"},
        {TypeId::SituacaoCarga, 5, "PendeciaDocumentos"},
        {TypeId::SituacaoCarga, 15, "Todas"},
        {TypeId::TipoCalculoCargaFracionada, 2, "MetroCubito"},
        {TypeId::ModalidadePagamentoFrete, 1, "A_Pagar"},
        {TypeId::TipoIntegracao, 0, "NaoInformada"},
        {TypeId::TipoIntegracao, 116, "Deca"},
        {TypeId::TipoCarroceria, 7, "Todos"},
        {TypeId::TipoModeloVeicularCarga, 1, "Todos"},
        {TypeId::FretePrepaid, 0, "Collect"},
        {TypeId::PagamentoMaritimo, 1, "Collect"},
        {TypeId::Dominio_Enumeradores_UnidadeMedida, 6, "M3_ST"},
        {TypeId::OrgaoEmissorRG, 12, "SJS"},
        {TypeId::OrgaoEmissorRG, 13, "SJ"},
        {TypeId::OrgaoEmissorRG, 16, "SEJUSP"},
        {TypeId::OpcaoSimNao, 2, "Todos"},
        {TypeId::StatusAverbacaoCTe, 7, "Todos"},
        {TypeId::TipoDocumentoCTe, 2, "Outros"},
        {TypeId::TipoPropostaFeeder, 3, "Outros"},
        {TypeId::TipoSeguro, 4, "Emitente_CTE"},
    };
    for (const Case& c : cases) {
        const TypeInfo& type = Describe(c.enumeration);
        // The ordinal goes in as one byte, which the 256-value bound checked at the end of the
        // file keeps in range.
        EXPECT_EQ(EnumValueName(c.enumeration, static_cast<std::uint8_t>(c.ordinal)), c.name) << type.identifier;
        EXPECT_EQ(EnumOrdinal(c.enumeration, c.name), c.ordinal) << type.identifier << " " << c.name;
    }
    // Value counts of the largest enumerations; TipoIntegracao's last ordinal, 116, is its 117th
    // value.
    EXPECT_EQ(Describe(TypeId::TipoIntegracao).values.size(), 117u);
    EXPECT_EQ(Describe(TypeId::TipoEmbarcacao).values.size(), 56u);
    EXPECT_EQ(Describe(TypeId::InformacaoManuseio).values.size(), 16u);
    EXPECT_FALSE(EnumOrdinal(TypeId::ParametroRateioFormula, "Todos"));
    EXPECT_FALSE(EnumOrdinal(TypeId::TipoPropostaMultimodal, "TakePayCabotagem"));
    EXPECT_TRUE(EnumValueName(TypeId::TipoPessoa, 2).empty());
}

// Every enumeration has from 2 to 256 values, so each ordinal fits a uint8_t. Collapsing the names
// into a set must lose none, which proves they are all distinct.
TEST(WireTypeInfo, EveryEnumerationFitsOneByteAndHasDistinctNames) {
    for (const TypeInfo& type : AllTypes()) {
        if (type.kind != TypeKind::Enumeration) continue;
        EXPECT_GE(type.values.size(), 2u) << type.identifier;
        EXPECT_LE(type.values.size(), 256u) << type.identifier;
        std::set<std::string_view> names(type.values.begin(), type.values.end());
        EXPECT_EQ(names.size(), type.values.size()) << type.identifier;
    }
}

}  // namespace
}  // namespace tms::cargo

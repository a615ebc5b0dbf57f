// The fiscal endpoints' own types: their number by kind, their place in the
// id range after the cargo unit's, and the ownership of their contracts.
#include "tms/fiscal/FiscalWireTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/soap/WellKnownNamespaces.h"
#include "tms/service/Namespaces.h"
#include "tms/fiscal/FiscalRuntimeTypes.h"
#include "tms/fiscal/FiscalTypeInfo.h"

namespace tms::fiscal {
namespace {

namespace w = service::wire;

TEST(FiscalTypes, AreTheTypesTheCargoEndpointLacks) {
    std::size_t contracts = 0, arrays = 0, enums = 0;
    for (std::size_t i = kServiceTypeCount; i < kTypeCount; ++i) {
        const TypeRow& type = fiscal::Describe(static_cast<TypeId>(i));
        ASSERT_EQ(static_cast<std::size_t>(type.id), i) << type.identifier;
        contracts += type.kind == RowKind::Contract;
        arrays += type.kind == RowKind::Array;
        enums += type.kind == RowKind::Enumeration;
        if (type.kind != RowKind::Primitive) {
            EXPECT_NE(fiscal::RuntimeTypeOf(type.id), nullptr) << type.identifier;
        }
    }
    EXPECT_EQ(contracts, 61u);
    EXPECT_EQ(arrays, 20u);
    EXPECT_EQ(enums, 14u);
    // The shared types are the cargo unit's own descriptions.
    EXPECT_EQ(&fiscal::Describe(ids::RetornoOfboolean), &service::Describe(ids::RetornoOfboolean));
    EXPECT_EQ(fiscal::RuntimeTypeOf(ids::RetornoOfboolean), &w::RetornoOfboolean::StaticTypeInfo());
}

TEST(FiscalTypes, StreamBodyIsAByteArrayOfTheMessageNamespace) {
    const TypeRow& stream = fiscal::Describe(ids::StreamBody);
    EXPECT_EQ(stream.kind, RowKind::Array);
    EXPECT_EQ(stream.itemType, ids::UInt8);
    EXPECT_EQ(fiscal::NamespaceUri(stream.ns), soap::WcfMessageNamespace);
    EXPECT_EQ(fiscal::RuntimeTypeOf(ids::StreamBody)->itemKind, soap::TypeKind::UInt8);
    EXPECT_EQ(fiscal::NamespaceUri(nss::Dominio_ObjetosDeValor_MDFe),
              "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.MDFe");
}

// The URIs are laid out as constants; each must be the platform's URI of its
// role or of its CLR namespace, as soap::DataContractNamespace writes it,
// for every namespace of both units and no other.
TEST(FiscalTypes, EveryNamespaceHasThePlatformsUriOfItsRoleOrClrNamespace) {
    struct Expected {
        Namespace ns;
        std::string uri;
    };
    std::vector<Expected> expected = {{nss::SerializationArrays, std::string(soap::WcfArraysNamespace)},
                                      {nss::WcfMessage, std::string(soap::WcfMessageNamespace)}};
#define TMS_NAMESPACE(Id, ClrName) expected.push_back({nss::Id, soap::DataContractNamespace(ClrName)});
#include "tms/service/defs/Namespaces.def"
#define TMS_NAMESPACE(Id, ClrName) expected.push_back({nss::Id, soap::DataContractNamespace(ClrName)});
#include "tms/fiscal/defs/FiscalNamespaces.def"
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(FiscalNamespaceIndex::End));
    for (const Expected& e : expected) {
        EXPECT_EQ(fiscal::NamespaceUri(e.ns), e.uri);
        if (static_cast<std::size_t>(e.ns) < kServiceNamespaceCount) {
            EXPECT_EQ(service::NamespaceUri(e.ns), e.uri);
        }
    }
}

TEST(FiscalTypes, TollVoucherOwnsItsDecimalAndKeepsItsEnumerationOptional) {
    w::Dominio_ObjetosDeValor_MDFe_ValePedagio vale;
    EXPECT_FALSE(vale.TipoCompra_Specified());
    vale.SetValorValePedagio(new w::Decimal("12.5"));  // freed with vale (leak check)
    vale.SetTipoCompra(w::TipoCompraValePedagio{2});
    EXPECT_TRUE(vale.TipoCompra_Specified());
    EXPECT_EQ(fiscal::Describe(ids::TipoCompraValePedagio).values[2], "Tag");
    const FieldRow& tipo = fiscal::Describe(ids::Dominio_ObjetosDeValor_MDFe_ValePedagio).fields[5];
    EXPECT_EQ(tipo.name, "TipoCompra");
    EXPECT_TRUE(tipo.optional() && tipo.nillable());
}

TEST(FiscalTypes, AResultFreesItsPageAndThePagesItems) {
    auto* page = new w::PaginacaoOfCanhotoAvulso6G1AQy_Sx;
    w::ArrayOfCanhotoAvulso items;
    auto* stub = new w::CanhotoAvulso;
    stub->SetDestinatario(new w::Dominio_ObjetosDeValor_Embarcador_Pessoas_Pessoa);
    items.Add(stub);
    page->SetItens(std::move(items));
    w::RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU result;
    result.SetObjeto(page);  // result frees page, stub and its recipient (leak check)
    EXPECT_EQ(result.Objeto()->Itens().Length(), 1u);
}

}  // namespace
}  // namespace tms::fiscal

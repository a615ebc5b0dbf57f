// What the cargo unit registers, read back from fresh registries: the
// interface, its operations and parameter infos, every class and type and
// the look-ups they serve.
#include "tms/cargo/WSCargas.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/soap/WellKnownNamespaces.h"
#include "tms/cargo/CargasOperations.h"
#include "tms/service/RuntimeTypes.h"
#include "tms/service/WireTypes.h"

namespace tms::cargo {
namespace {

using namespace service;

// The service namespace that the interface entry, its default SOAP action and each operation's
// action are built from.
const std::string kService(soap::DotNetDefaultServiceNamespace);

// Each test gets a fresh soap::Registries that SetUp fills with RegisterCargas, so its counts and
// look-ups do not depend on other tests or on the global registries used by WSCargasUnit.
class WSCargasTest : public testing::Test {
protected:
    void SetUp() override { RegisterCargas(registries_); }
    const soap::InterfaceInfo& Info() const { return ICargas::StaticInfo(); }
    const soap::TInvokableClassRegistry& Invocation() const { return registries_.Invocation(); }
    const soap::TRemotableTypeRegistry& Types() const { return registries_.Types(); }
    soap::Registries registries_;
};

TEST_F(WSCargasTest, RegistersTheInterfaceAsADocumentService) {
    const soap::InterfaceEntry* entry = Invocation().Find(Info());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->namespaceURI, kService);
    EXPECT_EQ(entry->wsdlEncoding, "utf-8");
    // The default action keeps the %operationName% placeholder. The per-operation actions checked
    // in the next test carry the real name in its place.
    EXPECT_EQ(entry->defaultSOAPAction, kService + "ICargas/%operationName%");
    EXPECT_EQ(entry->options, soap::OptionBit(soap::ioDocument) | soap::OptionBit(soap::ioHasNamespace) |
                                  soap::OptionBit(soap::ioHasDefaultSOAPAction));
    EXPECT_EQ(Info().guid, "{84AE44A1-D31A-3469-0250-07F89224BC94}");
    EXPECT_EQ(Info().operations.size(), 101u);
    EXPECT_EQ(entry->methods.size(), 101u);
    // 187 param infos are 101 result entries, one per operation as the next test finds, plus the
    // 86 registered parameters.
    EXPECT_EQ(entry->params.size(), 187u);
}

// Methods must follow CargasOperations() index by index. Each method has a ReturnName of
// "<name>Result" and xmlOptions 5, its own SOAP action, and a result param info under
// "<name>Result" with the VIZ.WebService namespace text and options 4.
TEST_F(WSCargasTest, GivesEveryOperationItsActionAndReturnElement) {
    const std::string resultNamespace =
        "[Namespace=\"" + soap::DataContractNamespace("VIZ.WebService") + "\"]";
    const soap::InterfaceEntry& entry = *Invocation().Find(Info());
    ASSERT_EQ(entry.methods.size(), CargasOperations().size());
    for (std::size_t i = 0; i < entry.methods.size(); ++i) {
        const std::string name(CargasOperations()[i].name);
        EXPECT_EQ(entry.methods[i].internalName, name);
        EXPECT_EQ(entry.methods[i].returnName, "[ReturnName=\"" + name + "Result\"]");
        EXPECT_EQ(entry.methods[i].xmlOptions, 5u) << name;
        EXPECT_EQ(Invocation().SOAPAction(Info(), name), kService + "ICargas/" + name);
        const soap::ParamInfoEntry* result = Invocation().ParamInfo(Info(), name, name + "Result");
        ASSERT_NE(result, nullptr) << name;
        EXPECT_EQ(result->namespaceText, resultNamespace);
        EXPECT_EQ(result->xmlOptions, 4u);
    }
}

// Parameters of primitive types have empty namespace text. Contract and enumeration types give
// their data-contract namespace, and arrays add ArrayItemName inside the same brackets. forma, the
// one registered parameter that is not nillable, is the only case with options 0; none has an
// external name.
TEST_F(WSCargasTest, RegistersParametersWithTheirNamespacesAndItemNames) {
    struct Case {
        std::string_view operation, parameter;
        std::string namespaceText;
        unsigned options;
    };
    const auto ns = [](std::string_view clr) { return "[Namespace=\"" + soap::DataContractNamespace(clr) + "\"]"; };
    const Case cases[] = {
        {"AverbarCarga", "forma", ns("Dominio.Enumeradores"), 0},
        {"AverbarCarga", "numeroOrgemServico", "", 4},
        {"AlterarQuantidadeContainerBooking", "numeroBooking", "", 4},
        {"BuscarCargasPorTransportadorV2", "naoRetornarCargasComplementares", "", 4},
        {"AtualizarFaixaTemperatura", "faixaFinal", "", 4},
        {"AtualizarStatusPreCarga", "protocolo", ns("Dominio.ObjetosDeValor.WebService.Carga"), 4},
        {"AtualizarStatusPreCarga", "etapas",
         "[Namespace=\"" + soap::DataContractNamespace("Dominio.ObjetosDeValor.WebService.GestaoPatio") +
             "\", ArrayItemName=\"AtualizacaoStatusEtapa\"]",
         4},
        {"AgruparCargas", "ProtocoloCargas",
         "[Namespace=\"" + std::string(soap::WcfArraysNamespace) + "\", ArrayItemName=\"int\"]", 4},
        {"ConfirmarConsultaAlteracoesPedidosFinalizadas", "protocolosIntegracaoPedido",
         "[Namespace=\"" + std::string(soap::WcfArraysNamespace) + "\", ArrayItemName=\"int\"]", 4},
        {"AdicionarAgrupamentoDeCargas", "Agrupador", ns("Dominio.ObjetosDeValor.WebService.Carga.Agrupamento"), 4},
    };
    for (const Case& c : cases) {
        const soap::ParamInfoEntry* param = Invocation().ParamInfo(Info(), c.operation, c.parameter);
        ASSERT_NE(param, nullptr) << c.operation << "." << c.parameter;
        EXPECT_EQ(param->namespaceText, c.namespaceText) << c.operation << "." << c.parameter;
        EXPECT_EQ(param->xmlOptions, c.options) << c.operation << "." << c.parameter;
        EXPECT_TRUE(param->externalName.empty());
    }
    // These parameters belong to operations that do register param infos, yet they get none
    // themselves, so ParamInfo must return null.
    for (auto [operation, parameter] : {std::pair{"AlterarQuantidadeContainerBooking", "novaQuantidade"},
                                        {"AverbarCarga", "novoValorMercadoria"},
                                        {"AverbarCarga", "codigoBooking"},
                                        {"CriarFaixaTemperatura", "faixaInicial"},
                                        {"InformarSeparacaoMercadoria", "separacaoMercadoriaConfirmada"}})
        EXPECT_EQ(Invocation().ParamInfo(Info(), operation, parameter), nullptr) << operation << "." << parameter;
}

// The call log must match the plan's figures. The type registry's 648 entries equal 468 class
// calls plus 180 info calls, so no registration was dropped as a repeat.
TEST_F(WSCargasTest, MakesTheCallsOfTheUnitsFigures) {
    const soap::CallLog& log = registries_.Log();
    EXPECT_EQ(log.Count("RegisterInterface"), 1u);
    EXPECT_EQ(log.Count("RegisterDefaultSOAPAction"), 1u);
    EXPECT_EQ(log.Count("RegisterInvokeOptions"), 1u);
    EXPECT_EQ(log.Count("RegisterMethodInfo"), 101u);
    EXPECT_EQ(log.Count("RegisterParamInfo"), 187u);
    EXPECT_EQ(log.Count("RegisterXSClass"), 468u);
    EXPECT_EQ(log.Count("RegisterXSInfo"), 180u);
    EXPECT_EQ(log.Count("RegisterExternalPropName"), 117u);
    EXPECT_EQ(Types().Entries().size(), 648u);  // none ignored as a repeat
}

// Copies the log, then scans for the wrapper's RegisterXSClass call. The ASSERT catches both a
// wrapper that is never found (at equals size) and a wrapper that is too near the end for its two
// follow-up calls.
TEST_F(WSCargasTest, RegistersAWrapperAsTypeClassPropertyNameAndElement) {
    const auto logged = registries_.Log().Calls();
    const std::vector<soap::RegistrationCall> calls(logged.begin(), logged.end());
    std::size_t at = 0;
    while (at < calls.size() &&
           !(calls[at].operation == "RegisterXSClass" && calls[at].subject == "RetornoOfArrayOfCargaVQbIXuKl"))
        ++at;
    ASSERT_LT(at + 2, calls.size());
    EXPECT_EQ(calls[at + 1].ToString(),
              R"(RegisterExternalPropName(RetornoOfArrayOfCargaVQbIXuKl, "Objeto", "[ArrayItemName=\"Carga\"]"))");
    EXPECT_EQ(calls[at + 2].operation, "RegisterXSClass");
    EXPECT_EQ(calls[at + 2].subject, "RetornoOfArrayOfCargaVQbIXuKlElement");
    // The interface and its operations come before every type.
    EXPECT_EQ(calls.front().operation, "RegisterInterface");
    // Index 3 + 101 + 187 = 291 comes right after the three interface-level calls, the 101 method
    // infos and the 187 param infos, so the first call after them must register a class.
    EXPECT_EQ(calls[3 + 101 + 187].operation, "RegisterXSClass");
}

// BlocoCarregamento is found twice under two namespaces and yields two distinct type infos. The
// enumeration's info is reached through soap::TypeOf rather than StaticTypeInfo.
TEST_F(WSCargasTest, FindsTheTypeClassByNamespaceAndXmlName) {
    const std::string viz = soap::DataContractNamespace("VIZ.WebService");
    EXPECT_EQ(Types().FindType(viz, "RetornoOfboolean"), &wire::RetornoOfboolean::StaticTypeInfo());
    const std::string carga = soap::DataContractNamespace("Dominio.ObjetosDeValor.Embarcador.Carga");
    const std::string montagem = soap::DataContractNamespace("Dominio.ObjetosDeValor.Embarcador.Carga.MontagemCarga");
    EXPECT_EQ(Types().FindType(carga, "BlocoCarregamento"),
              &wire::Dominio_ObjetosDeValor_Embarcador_Carga_BlocoCarregamento::StaticTypeInfo());
    EXPECT_EQ(Types().FindType(montagem, "BlocoCarregamento"),
              &wire::Dominio_ObjetosDeValor_Embarcador_Carga_MontagemCarga_BlocoCarregamento::StaticTypeInfo());
    EXPECT_EQ(Types().FindType(soap::DataContractNamespace("Dominio.Enumeradores"), "UnidadeMedida"),
              &soap::TypeOf<wire::Dominio_Enumeradores_UnidadeMedida>());
}

// For every contract, the type class and its element class must map to the same URI and name,
// namely the contract's namespace URI and XML name.
TEST_F(WSCargasTest, ElementClassesShareTheirTypeClassesNamesAndItemNames) {
    for (const TypeRow& type : AllTypes()) {
        if (type.kind != RowKind::Contract) continue;
        const auto typeName = Types().TypeToURI(*RuntimeTypeOf(type.id));
        const auto elementName = Types().TypeToURI(*RuntimeElementOf(type.id));
        ASSERT_TRUE(typeName && elementName) << type.identifier;
        EXPECT_EQ(*elementName, *typeName) << type.identifier;
        EXPECT_EQ(typeName->uri, NamespaceUri(type.ns));
        EXPECT_EQ(typeName->name, type.xmlName);
    }
    // The element class answers property-name look-ups too: an array field yields its
    // ArrayItemName text, and a plain field yields its own name.
    EXPECT_EQ(Types().GetExternalPropName(wire::GrupoPessoaElement::StaticTypeInfo(), "ModelosVeiculares"),
              "[ArrayItemName=\"ModeloVeicular\"]");
    EXPECT_EQ(Types().GetExternalPropName(wire::GrupoPessoaElement::StaticTypeInfo(), "Descricao"), "Descricao");
}

TEST_F(WSCargasTest, ResolvesEveryReferencedType) {
    // Every field, parameter and result type is registered, and its namespace
    // and XML name lead back to it.
    const auto resolves = [this](const soap::TypeInfo& type) {
        // Round trip: the type must have a URI and name, and looking them up must give back the
        // very same type object, compared by address.
        const auto name = Types().TypeToURI(type);
        return name && Types().FindType(name->uri, name->name) == &type;
    };
    for (const soap::RemotableTypeEntry& entry : Types().Entries())
        for (const soap::FieldInfo& field : entry.type->fields)
            if (field.type) {
                EXPECT_TRUE(resolves(field.type())) << entry.name << "." << field.name;
            }
    for (const soap::OperationDecl& operation : Info().operations) {
        EXPECT_TRUE(resolves(operation.resultType())) << operation.name;
        for (const soap::ParamDecl& param : operation.params)
            if (param.type) {
                EXPECT_TRUE(resolves(param.type())) << operation.name << "." << param.name;
            }
    }
    // Each array field names its items after the item type's XML name.
    int itemNames = 0;
    // Each registered property name must belong to an array field. Its item name is the item
    // type's XML name, or, for arrays without an item type, "int" for Int32, "string" for Text and
    // "anyType" for anything else.
    for (const soap::RemotableTypeEntry& entry : Types().Entries())
        for (const auto& [field, text] : Types().PropNames(entry)) {
            ++itemNames;
            for (const soap::FieldInfo& info : entry.type->fields)
                if (info.name == field) {
                    const soap::TypeInfo& array = info.type();
                    const std::string item = array.item ? Types().TypeToURI(array.item())->name
                                             : array.itemKind == soap::TypeKind::Int32 ? "int"
                                             : array.itemKind == soap::TypeKind::Text  ? "string"
                                                                                       : "anyType";
                    EXPECT_EQ(text, "[ArrayItemName=\"" + item + "\"]") << entry.name << "." << field;
                }
        }
    // 117 property names, the same count as the RegisterExternalPropName calls and the array
    // fields of the wire types.
    EXPECT_EQ(itemNames, 117);
}

// Works on the global registries and clears them before and after, so no other test sees these
// registrations. A second Initialize adds nothing to the log, and two Finalize calls leave the
// interface in place.
TEST(WSCargasUnit, RegistersOnlyOnTheFirstInitialization) {
    soap::ClearRegistries();
    Initialize_WSCargas();
    const std::size_t calls = soap::GlobalRegistries().Log().Size();
    EXPECT_EQ(soap::InvRegistry().Interfaces().size(), 1u);
    Initialize_WSCargas();
    EXPECT_EQ(soap::GlobalRegistries().Log().Size(), calls);
    Finalize_WSCargas();
    Finalize_WSCargas();
    // Finalizing unregisters nothing.
    EXPECT_NE(soap::InvRegistry().Find(ICargas::StaticInfo()), nullptr);
    soap::ClearRegistries();
}

}  // namespace
}  // namespace tms::cargo

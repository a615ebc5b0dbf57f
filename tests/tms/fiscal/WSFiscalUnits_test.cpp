// What the three fiscal-document units register, each alone and after the
// cargo unit: their closures and figures, their parameter registrations and
// the look-ups that must answer with one unit's entry.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "platform/soap/RegistryText.h"
#include "platform/soap/WellKnownNamespaces.h"
#include "tms/cargo/WSCargas.h"
#include "tms/fiscal/FiscalRuntimeTypes.h"
#include "tms/fiscal/FiscalUnit.h"
#include "tms/fiscal/FiscalWireTypes.h"
#include "tms/fiscal/FiscalUnits.h"

namespace tms::fiscal {
namespace {

using soap::tables::RegistrationCall;

// One fiscal unit's registration function, interface info and plan, with the counts its
// registration must produce.
struct UnitCase {
    const char* name;
    void (*registerUnit)(soap::Registries&);
    const soap::InterfaceInfo& (*info)();
    std::span<const RegistrationCall> (*plan)();
    std::size_t methods, params;
    // Counts of the plan's type registrations by kind; externalProps counts its external property
    // names.
    std::size_t contracts, arrays, enums, externalProps;
    // Of those registrations, how many are of types that are not fiscal types, that is, taken from
    // the cargo unit's catalogue.
    std::size_t cargoContracts, cargoArrays, cargoEnums;
    std::vector<std::size_t> steps;  // class and type registrations per step
};

// The step counts add up to two calls per contract plus one per array and enumeration: for WSNFe,
// 2*87+30+50 = 254 = 100+100+54; for WSCTe, 2*119+49+62 = 349; for WSMDFe, 2*47+17+32 = 143.
const UnitCase kUnits[] = {
    {"WSNFe", &RegisterNFe, &INFe::StaticInfo, &NFeRegistrationPlan, 34, 82, 87, 30, 50, 32, 72, 24, 47,
     {100, 100, 54}},
    {"WSCTe", &RegisterCTe, &ICTe::StaticInfo, &CTeRegistrationPlan, 42, 110, 119, 49, 62, 53, 83, 38, 52,
     {100, 100, 100, 49}},
    {"WSMDFe", &RegisterMDFe, &IMDFe::StaticInfo, &MDFeRegistrationPlan, 11, 28, 47, 17, 32, 21, 36, 12, 29,
     {100, 43}},
};

TEST(FiscalUnits, RegisterTheClosureOfTheirOperations) {
    for (const UnitCase& unit : kUnits) {
        std::size_t contracts = 0, arrays = 0, enums = 0, props = 0, cargoContracts = 0, cargoArrays = 0,
                    cargoEnums = 0;
        std::vector<std::size_t> steps;
        for (const RegistrationCall& call : unit.plan()) {
            // A type counts as the cargo unit's when it lies outside the fiscal id range.
            const bool fromCargo = !IsFiscalType(call.type);
            const RowKind kind = fiscal::Describe(call.type).kind;
            // External property names are counted on their own and belong to no step.
            if (call.kind == RegistrationCall::ExternalPropName) {
                ++props;
                continue;
            }
            // Steps are numbered from 1, and a counter is opened when a call's step first exceeds
            // the counters seen; this relies on the plan listing its steps in order and without
            // gaps.
            if (steps.size() < static_cast<std::size_t>(call.step)) steps.push_back(0);
            ++steps[call.step - 1];
            // Element class calls count toward their step but not toward the kinds, so each
            // contract is counted once.
            if (call.kind == RegistrationCall::ElementClass) continue;
            if (kind == RowKind::Contract) ++contracts, cargoContracts += fromCargo;
            if (kind == RowKind::Array) ++arrays, cargoArrays += fromCargo;
            if (kind == RowKind::Enumeration) ++enums, cargoEnums += fromCargo;
        }
        EXPECT_EQ(contracts, unit.contracts) << unit.name;
        EXPECT_EQ(arrays, unit.arrays) << unit.name;
        EXPECT_EQ(enums, unit.enums) << unit.name;
        EXPECT_EQ(props, unit.externalProps) << unit.name;
        EXPECT_EQ(cargoContracts, unit.cargoContracts) << unit.name;
        EXPECT_EQ(cargoArrays, unit.cargoArrays) << unit.name;
        EXPECT_EQ(cargoEnums, unit.cargoEnums) << unit.name;
        EXPECT_EQ(steps, unit.steps) << unit.name;
    }
}

// Each unit is registered alone into fresh registries, so every logged call is that unit's own.
TEST(FiscalUnits, MakeTheCallsOfTheirFigures) {
    for (const UnitCase& unit : kUnits) {
        soap::Registries fresh;
        unit.registerUnit(fresh);
        const soap::CallLog& log = fresh.Log();
        EXPECT_EQ(log.Count("RegisterInterface"), 1u) << unit.name;
        EXPECT_EQ(log.Count("RegisterDefaultSOAPAction"), 1u) << unit.name;
        EXPECT_EQ(log.Count("RegisterInvokeOptions"), 1u) << unit.name;
        EXPECT_EQ(log.Count("RegisterMethodInfo"), unit.methods) << unit.name;
        EXPECT_EQ(log.Count("RegisterParamInfo"), unit.params) << unit.name;
        // Each contract makes two RegisterXSClass calls, one for its class and one for its element
        // class, while an array or enumeration makes one RegisterXSInfo; the entry count is the
        // same sum, 254 for WSNFe.
        EXPECT_EQ(log.Count("RegisterXSClass"), 2 * unit.contracts) << unit.name;
        EXPECT_EQ(log.Count("RegisterXSInfo"), unit.arrays + unit.enums) << unit.name;
        EXPECT_EQ(log.Count("RegisterExternalPropName"), unit.externalProps) << unit.name;
        EXPECT_EQ(fresh.Types().Entries().size(), 2 * unit.contracts + unit.arrays + unit.enums) << unit.name;
        const soap::InterfaceEntry* entry = fresh.Invocation().Find(unit.info());
        ASSERT_NE(entry, nullptr) << unit.name;
        EXPECT_EQ(entry->methods.size(), unit.methods) << unit.name;
        // The default action is the platform's default service namespace, then the interface name,
        // then "/%operationName%"; for INFe that is the namespace followed by
        // "INFe/%operationName%".
        EXPECT_EQ(entry->defaultSOAPAction,
                  std::string(soap::DotNetDefaultServiceNamespace) + std::string(unit.info().name) + "/%operationName%");
    }
}

// Alone, a unit finds every type its operations reach, through every field
// and item, by namespace and XML name.
TEST(FiscalUnits, StandAlone) {
    for (const UnitCase& unit : kUnits) {
        soap::Registries fresh;
        unit.registerUnit(fresh);
        std::size_t checked = 0;
        // Primitives are skipped and not counted; every other reachable type must be found by its
        // namespace URI and XML name and must be exactly its runtime type.
        auto expectFound = [&](TypeId id) {
            const TypeRow& type = fiscal::Describe(id);
            if (type.kind == RowKind::Primitive) return;
            ++checked;
            EXPECT_EQ(fresh.Types().FindType(fiscal::NamespaceUri(type.ns), type.xmlName), fiscal::RuntimeTypeOf(id))
                << unit.name << ": " << type.identifier;
        };
        // Reaches the types of every field of each planned type and the item type of each planned
        // array.
        for (const RegistrationCall& call : unit.plan()) {
            const TypeRow& type = fiscal::Describe(call.type);
            for (const FieldRow& field : type.fields) expectFound(field.type);
            if (type.kind == RowKind::Array) expectFound(type.itemType);
        }
        // The operations are chosen by interface name; an interface that is neither INFe nor ICTe
        // takes the MDF-e operations.
        for (const OperationRow& operation : unit.info().name == "INFe"   ? NFeOperations()
                                              : unit.info().name == "ICTe" ? CTeOperations()
                                                                           : MDFeOperations()) {
            for (const ParameterRow& parameter : operation.parameters) expectFound(parameter.type);
            expectFound(operation.result);
        }
        // Guards against a pass in which no reachable type was checked at all.
        EXPECT_GT(checked, 0u) << unit.name;
    }
}

// Registers all four units into one pair of registries per test, cargo first, in the same order as
// the pinned registration.
class AllFourUnits : public testing::Test {
protected:
    void SetUp() override {
        cargo::RegisterCargas(registries_);
        RegisterNFe(registries_);
        RegisterCTe(registries_);
        RegisterMDFe(registries_);
    }
    const soap::TRemotableTypeRegistry& Types() const { return registries_.Types(); }
    const soap::ParamInfoEntry* Param(const soap::InterfaceInfo& info, const char* op, const char* name) const {
        return registries_.Invocation().ParamInfo(info, op, name);
    }
    soap::Registries registries_;
};

// A class shared by several units is one class: every unit registers it
// under the same name, whichever unit's catalogue it came through.
TEST_F(AllFourUnits, EveryClassHasOneRegisteredName) {
    // Keys are views of the call subjects held by the log, which lives as long as the fixture's
    // registries.
    std::map<std::string_view, std::string> nameOf;  // class -> "name/external name"
    std::size_t classes = 0, shared = 0;
    for (const soap::RegistrationCall& call : registries_.Log().Calls()) {
        if (call.operation != "RegisterXSClass") continue;
        const std::string name = call.ToString();  // the subject and every argument
        // The first call for a class stores its full text; every later call for the same class
        // must give the same text, name and external name included.
        auto [at, added] = nameOf.try_emplace(call.subject, name);
        classes += added;
        shared += !added;
        EXPECT_EQ(at->second, name) << call.subject;
    }
    EXPECT_GT(classes, 0u);
    EXPECT_GT(shared, 0u);  // the units do share classes
}

// Where contracts of two or more namespaces carry one XML name, each of them
// registers its element class under its own identifier with the XML name as
// external name, however the units divide them: the cargo unit's
// CTeComplementar and ValePedagio have their namesakes in the fiscal units
// only, and still take that form. Each element class has one entry.
TEST_F(AllFourUnits, ContractsSharingAnXmlNameRegisterTheirElementsByIdentifier) {
    // Groups the contracts of both units, cargo and fiscal, by XML name.
    std::map<std::string_view, std::set<const TypeRow*>> contractsOf;  // XML name -> contracts
    for (std::size_t i = 0; i < kTypeCount; ++i) {
        const TypeRow& type = fiscal::Describe(static_cast<TypeId>(i));
        if (type.kind == RowKind::Contract) contractsOf[type.xmlName].insert(&type);
    }
    std::vector<std::string_view> shared;
    for (const auto& [xmlName, contracts] : contractsOf) {
        std::set<Namespace> namespaces;
        for (const TypeRow* contract : contracts) namespaces.insert(contract->ns);
        // An XML name used in only one namespace needs no disambiguation and is skipped.
        if (namespaces.size() < 2) continue;
        shared.push_back(xmlName);
        for (const TypeRow* contract : contracts) {
            SCOPED_TRACE(std::string(contract->identifier));
            // Counts the registry entries for this contract's element class; exactly one must
            // exist, named by its identifier, with the XML name as external name and the
            // contract's namespace URI.
            const soap::TypeInfo& element = *fiscal::RuntimeElementOf(contract->id);
            std::size_t entries = 0;
            for (const soap::RemotableTypeEntry& entry : Types().Entries()) {
                if (entry.type != &element) continue;
                ++entries;
                EXPECT_EQ(entry.name, element.name);
                EXPECT_EQ(entry.externalName, xmlName);
                EXPECT_EQ(entry.uri, fiscal::NamespaceUri(contract->ns));
            }
            EXPECT_EQ(entries, 1u);
        }
    }
    // The XML names that the contract Parts give more than one namespace.
    EXPECT_EQ(shared, (std::vector<std::string_view>{
                          "BlocoCarregamento", "CTe", "CTeComplementar", "Carga", "CargaCancelamento", "Carregamento",
                          "CentroResultado", "Empresa", "Filial", "Motorista", "NotaFiscal", "Observacao", "Pedido",
                          "Produto", "Protocolos", "ValePedagio", "Veiculo"}));
}

TEST_F(AllFourUnits, LookUpsAnswerWithTheEarliestUnitsEntry) {
    namespace w = service::wire;
    // The namespace URIs are built before the cases.
    const std::string viz(fiscal::NamespaceUri(nss::VIZ_WebService));
    const std::string enumeradores(fiscal::NamespaceUri(nss::Dominio_ObjetosDeValor_Embarcador_Enumeradores));
    struct Case {
        const char* what;
        Namespace ns;
        const char* xmlName;
        const soap::TypeInfo* expected;
    } cases[] = {
        {"cargo result", nss::VIZ_WebService, "RetornoOfboolean", &w::RetornoOfboolean::StaticTypeInfo()},
        {"cargo text result", nss::VIZ_WebService, "RetornoOfstring", &w::RetornoOfstring::StaticTypeInfo()},
        {"cargo ValePedagio", nss::Dominio_ObjetosDeValor_WebService_Carga, "ValePedagio",
         &w::Dominio_ObjetosDeValor_WebService_Carga_ValePedagio::StaticTypeInfo()},
        {"NF-e StreamBody", nss::WcfMessage, "StreamBody", &soap::TypeOf<w::StreamBody>()},
        {"NF-e MDF-e ValePedagio", nss::Dominio_ObjetosDeValor_MDFe, "ValePedagio",
         &w::Dominio_ObjetosDeValor_MDFe_ValePedagio::StaticTypeInfo()},
        {"NF-e TipoCompraValePedagio", nss::Dominio_Enumeradores, "TipoCompraValePedagio",
         &soap::TypeOf<w::TipoCompraValePedagio>()},
        {"CT-e TipoDocumentoRetorno", nss::Dominio_ObjetosDeValor_Embarcador_Enumeradores, "TipoDocumentoRetorno",
         &soap::TypeOf<w::TipoDocumentoRetorno>()},
    };
    // Each case is found by namespace URI and XML name, and the answer must be the runtime type of
    // the listed class.
    for (const Case& c : cases)
        EXPECT_EQ(Types().FindType(fiscal::NamespaceUri(c.ns), c.xmlName), c.expected) << c.what;
    // Every fiscal unit makes its own call for a type they share; the
    // registry keeps the first entry of the class.
    std::size_t streamBodyCalls = 0;
    // Each of the three fiscal units makes its own RegisterXSInfo call for StreamBody, yet the
    // look-up above returns one type.
    for (const soap::RegistrationCall& call : registries_.Log().Calls())
        streamBodyCalls += call.operation == "RegisterXSInfo" && call.subject == "StreamBody";
    EXPECT_EQ(streamBodyCalls, 3u);
}

TEST_F(AllFourUnits, RegisterTheFiscalParameterKinds) {
    // Parameters of the WCF message namespace carry this text; enumeration parameters carry their
    // own namespace in the same form.
    const std::string message = "[Namespace=\"" + std::string(soap::WcfMessageNamespace) + "\"]";
    struct Case {
        const soap::InterfaceInfo& info;
        const char* operation;
        const char* parameter;
        std::string namespaceText;
        unsigned options;
    } cases[] = {
        {ICTe::StaticInfo(), "EnviarArquivoXMLCTe", "arquivo", message, 0},
        {INFe::StaticInfo(), "EnviarStreamImagemCanhoto", "imagem", message, 0},
        {IMDFe::StaticInfo(), "EnviarArquivoXMLMDFe", "arquivo", message, 0},
        {IMDFe::StaticInfo(), "AtualizarSituacaoMDFeAquaviario", "statusMDFe",
         "[Namespace=\"" + std::string(fiscal::NamespaceUri(nss::Dominio_Enumeradores)) + "\"]", 0},
        {ICTe::StaticInfo(), "BuscarCTes", "tipoDocumentoRetorno",
         "[Namespace=\"" + std::string(fiscal::NamespaceUri(nss::Dominio_ObjetosDeValor_Embarcador_Enumeradores)) + "\"]", 0},
        {INFe::StaticInfo(), "EnviarImagemCanhoto", "dataEntregaNotaCliente", "", 4},
        {INFe::StaticInfo(), "IntegrarNotasFiscais", "TokensXMLNotasFiscais",
         "[Namespace=\"" + std::string(fiscal::NamespaceUri(nss::Dominio_ObjetosDeValor_Embarcador_NFe)) +
             "\", ArrayItemName=\"TokenNF\"]",
         4},
    };
    // Each listed parameter must be registered, with exactly this namespace text and these XML
    // options.
    for (const Case& c : cases) {
        const soap::ParamInfoEntry* entry = Param(c.info, c.operation, c.parameter);
        ASSERT_NE(entry, nullptr) << c.operation << "." << c.parameter;
        EXPECT_EQ(entry->namespaceText, c.namespaceText) << c.operation << "." << c.parameter;
        EXPECT_EQ(entry->xmlOptions, c.options) << c.operation << "." << c.parameter;
    }
}

// The parameters an operation registers, in order, the return element last.
std::vector<std::string> RegisteredParams(const soap::CallLog& log, const std::string& interfaceName,
                                          const std::string& operation) {
    // Picks the RegisterParamInfo calls whose subject is the interface and whose first argument is
    // the quoted operation name, and returns their second arguments, still quoted, in log order.
    std::vector<std::string> names;
    for (const soap::RegistrationCall& call : log.Calls())
        if (call.operation == "RegisterParamInfo" && call.subject == interfaceName &&
            call.args.size() > 1 && call.Argument(0) == "\"" + operation + "\"")
            names.push_back(call.Argument(1));
    return names;
}

// The expected lists are the registered names in log order; a parameter of the operation that does
// not appear in them made no RegisterParamInfo call.
TEST_F(AllFourUnits, LeaveValueParametersThatAreNotNillableUnregistered) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(RegisteredParams(registries_.Log(), "IMDFe", "AtualizarSituacaoMDFeAquaviario"),
              (Names{"\"chaveMDFe\"", "\"statusMDFe\"", "\"protocolo\"", "\"mensagemRetornoSefaz\"", "\"motivo\"",
                     "\"AtualizarSituacaoMDFeAquaviarioResult\""}));
    EXPECT_EQ(RegisteredParams(registries_.Log(), "INFe", "EnvioNFeColeta"),
              (Names{"\"numeroOS\"", "\"numeroContainer\"", "\"listaLacres\"", "\"listaChaves\"",
                     "\"EnvioNFeColetaResult\""}));
}

// A plan owns the texts its registration writes: a plan made where an
// earlier one was freed registers its own unit's return names, namespace
// and item-name texts, exactly as the unit's own registration does.
TEST(FiscalUnits, APlanMadeWhereAnotherWasFreedRegistersItsOwnTexts) {
    // Builds a unit from the interface's name, GUID and unit name together with the given
    // operations.
    auto unitOf = [](const soap::InterfaceInfo& info, std::span<const OperationRow> operations) {
        return FiscalUnit{info.name, info.guid, info.unitName, operations};
    };
    const FiscalUnit mdfe = unitOf(IMDFe::StaticInfo(), MDFeOperations());
    const FiscalUnit nfe = unitOf(INFe::StaticInfo(), NFeOperations());
    std::optional<soap::tables::OwnedUnitPlan> plan;
    // std::optional keeps its value in place, so the NF-e plan made below occupies the storage
    // that the MDF-e plan used before it was reset.
    plan.emplace(PlanUnit(mdfe));
    const void* first = &*plan;
    soap::Registries before;
    // Registers from the MDF-e plan before that plan is freed; these registries are not examined
    // afterwards.
    soap::tables::RegisterUnit(before, IMDFe::StaticInfo(), plan->Plan());
    plan.reset();
    plan.emplace(PlanUnit(nfe));
    ASSERT_EQ(&*plan, first);
    soap::Registries after, expected;
    soap::tables::RegisterUnit(after, INFe::StaticInfo(), plan->Plan());
    RegisterNFe(expected);
    // The registration made from the reused storage must match, in full text, the one RegisterNFe
    // makes itself.
    EXPECT_EQ(soap::FormatRegistries(after), soap::FormatRegistries(expected));
    const soap::MethodInfoEntry* method = after.Invocation().MethodInfo(INFe::StaticInfo(), NFeOperations()[0].name);
    ASSERT_NE(method, nullptr);
    // The return name has the form [ReturnName="<operation>Result"] for the first NF-e operation.
    EXPECT_EQ(method->returnName, "[ReturnName=\"" + std::string(NFeOperations()[0].name) + "Result\"]");
}

// The Initialize functions register into the global registries; the first round adds calls to the
// log.
TEST(FiscalUnitsInitialization, RegisterOnlyTheFirstTime) {
    cargo::Initialize_WSCargas();
    Initialize_WSNFe();
    Initialize_WSCTe();
    Initialize_WSMDFe();
    // The size of the log after the first round; the repeated Initialize calls must leave it
    // unchanged.
    const std::size_t calls = soap::GlobalRegistries().Log().Size();
    EXPECT_NE(soap::GlobalRegistries().Invocation().Find(IMDFe::StaticInfo()), nullptr);
    Initialize_WSNFe();
    Initialize_WSCTe();
    Initialize_WSMDFe();
    EXPECT_EQ(soap::GlobalRegistries().Log().Size(), calls);
    // Each fiscal unit is finalized twice, in reverse order of initialization, before the cargo
    // unit is finalized.
    for (int i = 0; i < 2; ++i) Finalize_WSMDFe(), Finalize_WSCTe(), Finalize_WSNFe();
    cargo::Finalize_WSCargas();
}

}  // namespace
}  // namespace tms::fiscal

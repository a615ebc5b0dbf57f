// The four transport-management units registered together, pinned in
// reference files (references/): every call of the log as text, the
// registries written out, and what the look-ups answer for awkward questions
// (another letter case, a blank too many, accented and empty names, an
// element class's parent, what no unit registered). The same registration
// into a second pair of registries, and into the first again after Clear,
// answers the same.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/RegistryText.h"
#include "platform/soap/WellKnownNamespaces.h"
#include "tests/support/ReferenceText.h"
#include "tms/service/Namespaces.h"
#include "tms/cargo/WSCargas.h"
#include "tms/service/WireTypeInfo.h"
#include "tms/service/WireTypes.h"
#include "tms/fiscal/FiscalUnits.h"

namespace tms::fiscal {
namespace {

// Registers the cargo unit first and then the three fiscal units in a fixed order; the pinned log
// and registry texts depend on this order, and the look-ups answer with the earliest unit's entry,
// so reordering these calls would change every reference file.
void RegisterAll(soap::Registries& registries) {
    cargo::RegisterCargas(registries);
    RegisterNFe(registries);
    RegisterCTe(registries);
    RegisterMDFe(registries);
}

// Ends every log line, the last included, with a newline, so an empty log yields an empty string
// and two logs compare equal only if they match line for line.
std::string LogText(const soap::Registries& registries) {
    std::string text;
    for (const std::string& line : registries.Log().Lines()) text.append(line).append(1, '\n');
    return text;
}

// Wraps the text in double quotes without escaping anything, so an empty name prints as "" and a
// trailing blank stays visible in the pinned answers.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Each question and its answer, one line each.
std::string Answers(const soap::Registries& registries) {
    const soap::TRemotableTypeRegistry& types = registries.Types();
    const soap::TInvokableClassRegistry& invocation = registries.Invocation();
    // The URIs are taken from the namespaces of the described types rather than written out, so
    // the questions follow whatever URI the namespace tables give.
    const std::string model(service::NamespaceUri(service::Describe(service::ids::ModeloVeicular).ns));
    const std::string cargo(service::NamespaceUri(service::Describe(service::ids::CargaIntegracao).ns));
    const std::string viz(service::NamespaceUri(service::nss::VIZ_WebService));
    std::string out;
    const struct {
        std::string uri;
        std::string_view name;
    } finds[] = {
        {model, "ModeloVeicular"}, {model, "modeloveicular"}, {model, "ModeloVeicular "}, {model, ""},
        {"", "ModeloVeicular"},    {model + "/", "ModeloVeicular"}, {model, "Açúcar"},  {model, "ArrayOfModeloVeicular"},
        {cargo, "CargaIntegracao"}, {cargo, "ArrayOfCargaIntegracao"}, {viz, "Retorno"}, {viz, "CargaIntegracao"},
        {std::string(soap::DotNetDefaultServiceNamespace), "CargaIntegracao"},
    };
    // Each query prints the found type's name or "none", so a miss is pinned as firmly as a hit.
    for (const auto& find : finds) {
        const soap::TypeInfo* found = types.FindType(find.uri, find.name);
        out += "FindType " + Quoted(find.uri) + " " + Quoted(find.name) + ": " +
               (found ? std::string(found->name) : "none") + "\n";
    }
    // Two contract classes and their element classes, so the answers show how a contract and its
    // element class differ in URI, external name and property names.
    const soap::TypeInfo* classes[] = {&service::wire::ModeloVeicular::StaticTypeInfo(),
                                       &service::wire::ModeloVeicularElement::StaticTypeInfo(),
                                       &service::wire::CargaIntegracao::StaticTypeInfo(),
                                       &service::wire::CargaIntegracaoElement::StaticTypeInfo()};
    for (const soap::TypeInfo* cls : classes) {
        const auto uri = types.TypeToURI(*cls);
        out += "TypeToURI " + std::string(cls->name) + ": " + (uri ? Quoted(uri->uri) + " " + Quoted(uri->name) : "none") +
               "\n";
        // Property names in their own case, another case, accented, empty, and names the class may
        // not have, so each class pins how the registry answers each of them.
        for (std::string_view field : {"Documentos", "documentos", "Codigo", "Ação", "", "Itens", "DivisaoCapacidade"})
            out += "GetExternalPropName " + std::string(cls->name) + "." + std::string(field) + ": " +
                   Quoted(types.GetExternalPropName(*cls, field)) + "\n";
    }
    const soap::InterfaceInfo& cargas = cargo::ICargas::StaticInfo();
    for (std::string_view op : {"AdicionarCarga", "adicionarcarga", "ADICIONARCARGA", "AdicionarCarga ", "", "Ação"}) {
        std::string action;
        // An operation that the registry rejects throws ESOAPRegistryError; catching it records
        // "error" and the message as the answer instead of ending the test.
        try {
            action = Quoted(invocation.SOAPAction(cargas, op));
        } catch (const soap::ESOAPRegistryError& e) {
            action = std::string("error ") + e.what();
        }
        // MethodInfo is asked even when SOAPAction threw, so both answers are pinned for every
        // spelling of the operation.
        const soap::MethodInfoEntry* method = invocation.MethodInfo(cargas, op);
        out += "SOAPAction " + Quoted(op) + ": " + action + "; method " +
               (method ? Quoted(method->returnName) + " " + std::to_string(method->xmlOptions) : "none") + "\n";
        // The return element's name is asked as a parameter too, in its own case and in lower
        // case.
        for (std::string_view param : {"carga", "Carga", "AdicionarCargaResult", "adicionarcargaresult", "x"}) {
            const soap::ParamInfoEntry* info = invocation.ParamInfo(cargas, op, param);
            out += "  ParamInfo " + Quoted(param) + ": " +
                   (info ? Quoted(info->namespaceText) + " " + std::to_string(info->xmlOptions) : "none") + "\n";
        }
    }
    // Asks by interface name, including lower case and empty, and prints the entry's method and
    // parameter counts when one is found.
    for (std::string_view name : {"ICargas", "icargas", "INFe", "ICTe", "IMDFe", "ISDMCep", ""}) {
        const soap::InterfaceEntry* entry = invocation.FindByName(name);
        out += "FindByName " + Quoted(name) + ": " +
               (entry ? std::string(entry->info->name) + " " + std::to_string(entry->methods.size()) + " methods " +
                            std::to_string(entry->params.size()) + " params"
                      : "none") +
               "\n";
    }
    return out;
}

TEST(RegistrationPin, FourUnitsRegisterAndAnswerAsPinned) {
    soap::Registries registries;
    RegisterAll(registries);
    const std::string log = LogText(registries), text = soap::FormatRegistries(registries);
    const std::string answers = Answers(registries);
    // The four registrations together make 2224 logged calls; any change to a unit's plan moves
    // this count before the reference files are even compared.
    EXPECT_EQ(registries.Log().Size(), 2224u);
    EXPECT_TRUE(testsupport::MatchesReference(log, __FILE__, "FourUnits.calls"));
    EXPECT_TRUE(testsupport::MatchesReference(text, __FILE__, "FourUnits.registries"));
    EXPECT_TRUE(testsupport::MatchesReference(answers, __FILE__, "FourUnits.answers"));

    // A second pair of registries, filled from scratch, must give the same log, text and answers,
    // so registration depends only on the units and not on state held elsewhere.
    soap::Registries second;
    RegisterAll(second);
    EXPECT_EQ(LogText(second), log);
    EXPECT_EQ(soap::FormatRegistries(second), text);
    EXPECT_EQ(Answers(second), answers);
    // Clear must empty the log and the type registry, and registering again into the cleared
    // registries must reproduce all three texts exactly.
    registries.Clear();
    EXPECT_EQ(registries.Log().Size(), 0u);
    EXPECT_EQ(registries.Types().FindType(service::NamespaceUri(service::Describe(service::ids::ModeloVeicular).ns),
                                          "ModeloVeicular"),
              nullptr);
    RegisterAll(registries);
    EXPECT_EQ(LogText(registries), log);
    EXPECT_EQ(soap::FormatRegistries(registries), text);
    EXPECT_EQ(Answers(registries), answers);
}

}  // namespace
}  // namespace tms::fiscal

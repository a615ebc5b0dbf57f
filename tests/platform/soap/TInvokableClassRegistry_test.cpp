// The invocation registry: interface entries, options, SOAP actions and the
// operation and parameter infos.
#include "platform/soap/TInvokableClassRegistry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/soap/SampleUnit.h"

namespace {

using soap_sample::ISample;
using soap_sample::ISampleRpc;

TEST(TInvokableClassRegistry, AddsNamespaceAndActionOptions) {
    soap::TInvokableClassRegistry inv;
    inv.RegisterInterface(ISample::StaticInfo(), "urn:s", "utf-8");
    inv.RegisterDefaultSOAPAction(ISample::StaticInfo(), "urn:s#%operationName%");
    // A namespace and a default SOAP action each add their own option bit beside the ioDocument
    // given here.
    inv.RegisterInvokeOptions(ISample::StaticInfo(), soap::ioDocument);
    // An empty namespace and an empty action add no bits, so this entry's options stay 0.
    inv.RegisterInterface(ISampleRpc::StaticInfo(), "", "");
    inv.RegisterDefaultSOAPAction(ISampleRpc::StaticInfo(), "");

    const soap::InterfaceEntry* doc = inv.Find(ISample::StaticInfo());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->options, soap::OptionBit(soap::ioDocument) | soap::OptionBit(soap::ioHasNamespace) |
                                soap::OptionBit(soap::ioHasDefaultSOAPAction));
    EXPECT_EQ(inv.Find(ISampleRpc::StaticInfo())->options, 0u);
    // Name look-up ignores letter case; GUID look-up finds the same entry.
    EXPECT_EQ(inv.FindByName("isample"), doc);
    EXPECT_EQ(inv.FindByGUID("{00000000-0000-0000-0000-000000000001}"), doc);
}

TEST(TInvokableClassRegistry, RegisteringAnInterfaceAgainChangesNothing) {
    soap::TInvokableClassRegistry inv;
    inv.RegisterInterface(ISample::StaticInfo(), "urn:s", "utf-8");
    // A second registration of the interface is ignored: one entry stays, with the first namespace
    // and encoding.
    inv.RegisterInterface(ISample::StaticInfo(), "urn:other", "UTF-8");
    ASSERT_EQ(inv.Interfaces().size(), 1u);
    EXPECT_EQ(inv.Interfaces()[0].namespaceURI, "urn:s");
    EXPECT_EQ(inv.Interfaces()[0].wsdlEncoding, "utf-8");
}

TEST(TInvokableClassRegistry, BuildsTheSoapActionOfAnOperation) {
    soap::TInvokableClassRegistry inv;
    inv.RegisterInterface(ISample::StaticInfo(), "urn:s");
    inv.RegisterDefaultSOAPAction(ISample::StaticInfo(), "urn:s#%operationName%/%operationName%");
    // Only the first placeholder is replaced, by the operation's declared name.
    EXPECT_EQ(inv.SOAPAction(ISample::StaticInfo(), "fetch"), "urn:s#Fetch/%operationName%");

    // A later default action replaces the earlier one, and an empty one makes the built action
    // empty.
    inv.RegisterDefaultSOAPAction(ISample::StaticInfo(), "");
    EXPECT_EQ(inv.SOAPAction(ISample::StaticInfo(), "Log"), "");
}

TEST(TInvokableClassRegistry, SoapActionNamesWhatIsMissing) {
    soap::TInvokableClassRegistry inv;
    EXPECT_THROW(
        {
            try {
                inv.SOAPAction(ISample::StaticInfo(), "Fetch");
            } catch (const soap::ESOAPRegistryError& e) {
                EXPECT_STREQ(e.what(), "Interface ISample is not registered");
                throw;
            }
        },
        soap::ESOAPRegistryError);
    inv.RegisterInterface(ISample::StaticInfo(), "urn:s");
    // Once registered, an operation name the interface lacks still throws.
    EXPECT_THROW(inv.SOAPAction(ISample::StaticInfo(), "Nothing"), soap::ESOAPRegistryError);
}

TEST(TInvokableClassRegistry, MethodInfoReplacesAndParamInfoAddsOptionBits) {
    soap::TInvokableClassRegistry inv;
    inv.RegisterMethodInfo(ISample::StaticInfo(), "Fetch", "", "ignored", 1);  // not registered yet
    inv.RegisterInterface(ISample::StaticInfo(), "urn:s");
    inv.RegisterMethodInfo(ISample::StaticInfo(), "Fetch", "", "[ReturnName=\"return\"]", 9);
    // Method info matched without regard to case is replaced whole: the return name and options 9
    // become those of this call.
    inv.RegisterMethodInfo(ISample::StaticInfo(), "FETCH", "", "[ReturnName=\"FetchResult\"]", 5);
    inv.RegisterParamInfo(ISample::StaticInfo(), "Fetch", "Login", "", "", 8);
    // Param info for the same names in any letter case merges: options are ORed, 8 | 4 = 12, and
    // the namespace text is replaced.
    inv.RegisterParamInfo(ISample::StaticInfo(), "fetch", "login", "", "[Namespace=\"urn:x\"]", 4);

    const soap::MethodInfoEntry* method = inv.MethodInfo(ISample::StaticInfo(), "fetch");
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->returnName, "[ReturnName=\"FetchResult\"]");
    EXPECT_EQ(method->xmlOptions, 5u);
    const soap::ParamInfoEntry* param = inv.ParamInfo(ISample::StaticInfo(), "Fetch", "LOGIN");
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->xmlOptions, 12u);
    EXPECT_EQ(param->namespaceText, "[Namespace=\"urn:x\"]");
    // All these calls reach one parameter entry; an unregistered parameter gives null.
    EXPECT_EQ(inv.Find(ISample::StaticInfo())->params.size(), 1u);
    EXPECT_EQ(inv.ParamInfo(ISample::StaticInfo(), "Fetch", "Quando"), nullptr);
}

// Hundreds of parameters, each registered again in other letter cases after
// the rest: each repeat finds its own entry, whatever came between; names
// that only join alike ("ab"."c", "a"."bc") and empty ones stay apart, and
// accented letters are compared byte for byte (only ASCII letters fold).
TEST(TInvokableClassRegistry, ParamInfoFindsItsEarlierRegistrationAmongHundreds) {
    soap::TInvokableClassRegistry inv;
    inv.RegisterInterface(ISample::StaticInfo(), "urn:s");
    std::vector<std::string> methods, params;
    // 30 methods by 12 parameters give 360 distinct pairs, each registered with options 1.
    for (int m = 0; m < 30; ++m)
        for (int p = 0; p < 12; ++p) {
            methods.push_back("Method" + std::to_string(m));
            params.push_back("param" + std::to_string(p));
        }
    for (size_t i = 0; i < methods.size(); ++i)
        inv.RegisterParamInfo(ISample::StaticInfo(), methods[i], params[i], "", "", 1);
    const std::pair<std::string, std::string> odd[] = {{"ab", "c"}, {"a", "bc"}, {"Ação", "x"}, {"AÇÃO", "x"},
                                                       {"", ""},     {"", "x"},   {"x", ""}};
    for (const auto& [method, param] : odd) inv.RegisterParamInfo(ISample::StaticInfo(), method, param, "", "", 1);
    // Backwards, with the method all upper case and the parameter's first letter upper case: each
    // must find its own earlier entry, so its options become 1 | 4 = 5 and no entry is added.
    for (size_t i = methods.size(); i-- > 0;) {
        std::string method = methods[i], param = params[i];
        for (char& c : method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        param[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(param[0])));
        inv.RegisterParamInfo(ISample::StaticInfo(), method, param, "", "[Namespace=\"urn:y\"]", 4);
    }
    // Matches only "ab"."c", giving 1 | 8 = 9; "a"."bc" joins to the same letters but keeps 1.
    inv.RegisterParamInfo(ISample::StaticInfo(), "AB", "C", "", "", 8);
    // Only the ASCII letters A and X fold; the accented bytes equal those of "Ação" but not those
    // of "AÇÃO".
    inv.RegisterParamInfo(ISample::StaticInfo(), "ação", "X", "", "", 8);
    const soap::InterfaceEntry* entry = inv.Find(ISample::StaticInfo());
    // 360 plus 7 entries: no repeat added one, and the empty names stayed apart.
    ASSERT_EQ(entry->params.size(), methods.size() + std::size(odd));
    for (size_t i = 0; i < methods.size(); ++i) {
        EXPECT_EQ(entry->params[i].xmlOptions, 5u) << i;
        EXPECT_EQ(entry->params[i].namespaceText, "[Namespace=\"urn:y\"]") << i;
    }
    const unsigned expected[] = {9, 1, 9, 1, 1, 1, 1};  // "ação" is "Ação", but not "AÇÃO"
    for (size_t i = 0; i < std::size(odd); ++i)
        EXPECT_EQ(entry->params[methods.size() + i].xmlOptions, expected[i]) << odd[i].first << "." << odd[i].second;
}

TEST(TInvokableClassRegistry, DescribesOperationsInDeclarationOrder) {
    const soap::InterfaceInfo& info = ISample::StaticInfo();
    EXPECT_EQ(info.unitName, "SampleUnit");
    ASSERT_EQ(info.operations.size(), 2u);
    // Operations come in declaration order; Fetch's result type is held as the function that
    // yields Pedido's description.
    const soap::OperationDecl& fetch = info.operations[0];
    EXPECT_EQ(fetch.name, "Fetch");
    EXPECT_EQ(fetch.resultType, &soap::TypeOf<soap_sample::Pedido>);
    ASSERT_EQ(fetch.params.size(), 4u);
    // Parameter 1 is a date-time, 2 is in-out and 3 is out; the second operation has neither a
    // result nor parameters.
    EXPECT_EQ(fetch.params[1].kind, soap::TypeKind::DateTime);
    EXPECT_EQ(fetch.params[2].direction, soap::InOut);
    EXPECT_EQ(fetch.params[3].direction, soap::Out);
    EXPECT_EQ(info.operations[1].resultKind, soap::TypeKind::None);
    EXPECT_TRUE(info.operations[1].params.empty());
}

}  // namespace

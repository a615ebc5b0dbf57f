// Look-ups of the remotable-type registry: first entry by namespace and XML
// name, the XML name of a class, external field names through the parents.
#include "platform/soap/TRemotableTypeRegistry.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "tests/platform/soap/SampleUnit.h"

namespace {

using namespace soap_sample;
using soap::TypeOf;

TEST(TRemotableTypeRegistry, FindsTheFirstEntryOfAnXmlName) {
    soap::TRemotableTypeRegistry types;
    types.RegisterXSClass(TypeOf<Pedido2>(), "urn:a", "Pedido2", "Pedido");
    types.RegisterXSClass(TypeOf<Pedido>(), "urn:a", "Pedido");
    types.RegisterXSInfo(TypeOf<ArrayOfItem>(), "urn:a", "Item");  // an info entry counts too
    types.RegisterXSClass(TypeOf<Item>(), "urn:a", "Item");
    types.RegisterXSClass(TypeOf<Motorista>(), "urn:b", "Item");

    // The first entry with this namespace and XML name wins: Pedido2's external name makes its XML
    // name "Pedido", and it was registered before Pedido.
    EXPECT_EQ(types.FindType("urn:a", "Pedido"), &TypeOf<Pedido2>());
    EXPECT_EQ(types.FindType("urn:a", "Pedido2"), nullptr);  // its XML name is the external one
    // The info entry of ArrayOfItem came before Item's class entry, so it is the one found.
    EXPECT_EQ(types.FindType("urn:a", "Item"), &TypeOf<ArrayOfItem>());
    // The same XML name in another namespace is a separate entry.
    EXPECT_EQ(types.FindType("urn:b", "Item"), &TypeOf<Motorista>());
    EXPECT_EQ(types.FindType("urn:c", "Item"), nullptr);
    EXPECT_EQ(types.FindType("urn:a", "item"), nullptr);  // XML names keep their case
}

TEST(TRemotableTypeRegistry, GivesTypeAndElementClassTheSameXmlName) {
    soap::TRemotableTypeRegistry types;
    types.RegisterXSClass(TypeOf<Pedido2>(), "urn:a", "Pedido2", "Pedido");
    types.RegisterXSClass(TypeOf<Pedido>(), "urn:a", "Pedido");

    soap::XmlTypeName expected{"urn:a", "Pedido"};
    // The element class Pedido gets the same namespace and XML name as its type class; a type with
    // no entry gives no value.
    EXPECT_EQ(types.TypeToURI(TypeOf<Pedido2>()), expected);
    EXPECT_EQ(types.TypeToURI(TypeOf<Pedido>()), expected);
    EXPECT_FALSE(types.TypeToURI(TypeOf<Item>()).has_value());
}

TEST(TRemotableTypeRegistry, RepeatedRegistrationUnderTheSameNameHasNoEffect) {
    soap::TRemotableTypeRegistry types;
    types.RegisterXSClass(TypeOf<Item>(), "urn:a", "Item");
    // Item again with only its namespace changed: ignored, so its XML name stays in urn:a.
    types.RegisterXSClass(TypeOf<Item>(), "urn:b", "Item");
    types.RegisterXSInfo(TypeOf<ArrayOfItem>(), "urn:a", "ArrayOfItem");
    // The same third name with an external name added: also ignored, so "Other" is never found.
    types.RegisterXSInfo(TypeOf<ArrayOfItem>(), "urn:a", "ArrayOfItem", "Other");

    ASSERT_EQ(types.Entries().size(), 2u);
    EXPECT_EQ(types.TypeToURI(TypeOf<Item>())->uri, "urn:a");
    EXPECT_EQ(types.FindType("urn:b", "Item"), nullptr);
    EXPECT_EQ(types.FindType("urn:a", "Other"), nullptr);
}

TEST(TRemotableTypeRegistry, FindsExternalFieldNamesOnTheClassAndItsParents) {
    soap::TRemotableTypeRegistry types;
    types.RegisterExternalPropName(TypeOf<Pedido2>(), "Itens", "dropped");  // no entry yet: nothing kept
    types.RegisterXSClass(TypeOf<Pedido2>(), "urn:a", "Pedido2", "Pedido");
    types.RegisterXSClass(TypeOf<Pedido>(), "urn:a", "Pedido");
    types.RegisterExternalPropName(TypeOf<Pedido2>(), "Itens", "[ArrayItemName=\"Item\"]");

    EXPECT_EQ(types.GetExternalPropName(TypeOf<Pedido2>(), "Itens"), "[ArrayItemName=\"Item\"]");
    // Pedido has no text of its own for Itens and gets its parent Pedido2's; a field without any
    // text gives back its own name.
    EXPECT_EQ(types.GetExternalPropName(TypeOf<Pedido>(), "Itens"), "[ArrayItemName=\"Item\"]");
    EXPECT_EQ(types.GetExternalPropName(TypeOf<Pedido>(), "Extras"), "Extras");
    // Only the text registered after the entry existed is kept.
    EXPECT_EQ(types.PropNames(*types.Find(TypeOf<Pedido2>())).size(), 1u);
}

// A type's field texts are kept on its first entry, in the order given,
// however they interleave with other types' entries and texts.
TEST(TRemotableTypeRegistry, KeepsEachTypesFieldTextsInOrderOnItsFirstEntry) {
    soap::TRemotableTypeRegistry types;
    types.RegisterXSClass(TypeOf<Pedido>(), "urn:a", "Pedido");
    types.RegisterXSClass(TypeOf<Pedido2>(), "urn:a", "Pedido2", "Pedido");
    types.RegisterExternalPropName(TypeOf<Pedido>(), "A", "1");
    // Unlike a repeat under the same name, a different name adds a second entry for Pedido, but
    // its later texts still go to the first.
    types.RegisterXSClass(TypeOf<Pedido>(), "urn:a", "PedidoOutro");  // a second entry of Pedido
    types.RegisterExternalPropName(TypeOf<Pedido2>(), "B", "2");
    types.RegisterExternalPropName(TypeOf<Pedido>(), "C", "3");
    types.RegisterExternalPropName(TypeOf<Pedido>(), "A", "4");

    using Pairs = std::vector<std::pair<std::string_view, std::string_view>>;
    // Copies a PropNames range into pairs of field name and text so they can be compared.
    const auto texts = [&](const soap::RemotableTypeEntry& entry) {
        const auto range = types.PropNames(entry);
        return Pairs(range.begin(), range.end());
    };
    ASSERT_EQ(types.Entries().size(), 3u);
    EXPECT_EQ(texts(types.Entries()[0]), (Pairs{{"A", "1"}, {"C", "3"}, {"A", "4"}}));
    EXPECT_EQ(texts(types.Entries()[1]), (Pairs{{"B", "2"}}));
    EXPECT_TRUE(types.PropNames(types.Entries()[2]).empty());
    EXPECT_EQ(types.GetExternalPropName(TypeOf<Pedido>(), "A"), "1");  // the first given
    EXPECT_EQ(types.GetExternalPropName(TypeOf<Pedido>(), "B"), "2");  // from its parent
}

TEST(TRemotableTypeRegistry, LogsEveryCallIgnoredOrNot) {
    soap::CallLog log;
    // The registry writes each call to the log given here.
    soap::TRemotableTypeRegistry types(&log);
    types.RegisterExternalPropName(TypeOf<Item>(), "Quantidade", "x");
    types.RegisterXSClass(TypeOf<Item>(), "urn:a", "Item");
    types.RegisterXSClass(TypeOf<Item>(), "urn:a", "Item");
    // The ignored prop name and the repeated class call are logged too, with the omitted arguments
    // shown at their defaults: an empty external name, false and ocDefault.
    std::vector<std::string> expected = {
        R"(RegisterExternalPropName(Item, "Quantidade", "x"))",
        R"(RegisterXSClass(Item, "urn:a", "Item", "", false, ocDefault))",
        R"(RegisterXSClass(Item, "urn:a", "Item", "", false, ocDefault))",
    };
    EXPECT_EQ(log.Lines(), expected);
}

}  // namespace

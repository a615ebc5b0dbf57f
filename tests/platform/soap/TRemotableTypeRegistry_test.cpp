// Look-ups of the remotable-type registry: first entry by namespace and XML
// name, the XML name of a class, external field names through the parents.
#include "platform/soap/TRemotableTypeRegistry.h"

#include <gtest/gtest.h>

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

    EXPECT_EQ(types.FindType("urn:a", "Pedido"), &TypeOf<Pedido2>());
    EXPECT_EQ(types.FindType("urn:a", "Pedido2"), nullptr);  // its XML name is the external one
    EXPECT_EQ(types.FindType("urn:a", "Item"), &TypeOf<ArrayOfItem>());
    EXPECT_EQ(types.FindType("urn:b", "Item"), &TypeOf<Motorista>());
    EXPECT_EQ(types.FindType("urn:c", "Item"), nullptr);
    EXPECT_EQ(types.FindType("urn:a", "item"), nullptr);  // XML names keep their case
}

TEST(TRemotableTypeRegistry, GivesTypeAndElementClassTheSameXmlName) {
    soap::TRemotableTypeRegistry types;
    types.RegisterXSClass(TypeOf<Pedido2>(), "urn:a", "Pedido2", "Pedido");
    types.RegisterXSClass(TypeOf<Pedido>(), "urn:a", "Pedido");

    soap::XmlTypeName expected{"urn:a", "Pedido"};
    EXPECT_EQ(types.TypeToURI(TypeOf<Pedido2>()), expected);
    EXPECT_EQ(types.TypeToURI(TypeOf<Pedido>()), expected);
    EXPECT_FALSE(types.TypeToURI(TypeOf<Item>()).has_value());
}

TEST(TRemotableTypeRegistry, RepeatedRegistrationUnderTheSameNameHasNoEffect) {
    soap::TRemotableTypeRegistry types;
    types.RegisterXSClass(TypeOf<Item>(), "urn:a", "Item");
    types.RegisterXSClass(TypeOf<Item>(), "urn:b", "Item");
    types.RegisterXSInfo(TypeOf<ArrayOfItem>(), "urn:a", "ArrayOfItem");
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
    EXPECT_EQ(types.GetExternalPropName(TypeOf<Pedido>(), "Itens"), "[ArrayItemName=\"Item\"]");
    EXPECT_EQ(types.GetExternalPropName(TypeOf<Pedido>(), "Extras"), "Extras");
    EXPECT_EQ(types.Find(TypeOf<Pedido2>())->propNames.size(), 1u);
}

TEST(TRemotableTypeRegistry, LogsEveryCallIgnoredOrNot) {
    soap::CallLog log;
    soap::TRemotableTypeRegistry types(&log);
    types.RegisterExternalPropName(TypeOf<Item>(), "Quantidade", "x");
    types.RegisterXSClass(TypeOf<Item>(), "urn:a", "Item");
    types.RegisterXSClass(TypeOf<Item>(), "urn:a", "Item");
    std::vector<std::string> expected = {
        R"(RegisterExternalPropName(Item, "Quantidade", "x"))",
        R"(RegisterXSClass(Item, "urn:a", "Item", "", false, ocDefault))",
        R"(RegisterXSClass(Item, "urn:a", "Item", "", false, ocDefault))",
    };
    EXPECT_EQ(log.Lines(), expected);
}

}  // namespace

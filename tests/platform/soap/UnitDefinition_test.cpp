// A unit definition file expands into its registrations in file order:
// interfaces with their infos first, then types.
#include <gtest/gtest.h>

#include "platform/soap/RegistryText.h"
#include "tests/platform/soap/SampleUnit.h"

namespace {

// The log holds one line per registration in the order RegisterUnit made it. All interface lines
// come before method and parameter infos, and those come before every type. Comparing whole
// vectors checks the count and the order together.
TEST(UnitDefinition, RegistersInterfacesThenTypesInFileOrder) {
    soap::Registries registries;
    // RegisterUnit fills the Registries it is given rather than the global ones, so this log
    // starts empty and holds only this unit's lines.
    soap_sample::RegisterUnit(registries);
    std::vector<std::string> expected = {
        R"(RegisterInterface(ISample, "urn:sample", "utf-8", "", ""))",
        R"(RegisterDefaultSOAPAction(ISample, "urn:sample#%operationName%"))",
        R"(RegisterInvokeOptions(ISample, ioDocument))",
        R"(RegisterInterface(ISampleRpc, "urn:rpc", "", "", ""))",
        R"(RegisterDefaultSOAPAction(ISampleRpc, ""))",
        R"(RegisterMethodInfo(ISample, "Fetch", "", "[ReturnName=\"return\"]", 9))",
        R"(RegisterParamInfo(ISample, "Fetch", "Login", "", "", 8))",
        R"(RegisterXSInfo(Situacao, "urn:sample", "Situacao", ""))",
        R"(RegisterXSClass(Motorista, "urn:sample", "Motorista", "", false, ocDefault))",
        R"(RegisterXSClass(Pedido2, "urn:sample", "Pedido2", "Pedido", false, ocDefault))",
        R"(RegisterExternalPropName(Pedido2, "Itens", "[ArrayItemName=\"Item\"]"))",
        R"(RegisterXSClass(Pedido, "urn:sample", "Pedido", "", false, ocDefault))",
        R"(RegisterXSInfo(ArrayOfItem, "urn:sample", "ArrayOfItem", ""))",
        R"(RegisterXSInfo(ArrayOfstring, "urn:arrays", "ArrayOfstring", ""))",
        R"(RegisterXSClass(Item, "urn:sample", "Item", "", false, ocDefault))",
        R"(RegisterXSInfo(Resultado, "urn:sample", "Resultado", ""))",
        R"(RegisterExternalPropName(Item, "Quantidade", "[ArrayItemName=\"Qtd\"]"))",
    };
    EXPECT_EQ(registries.Log().Lines(), expected);
}

TEST(UnitDefinition, PrintsTheRegistriesAsStableText) {
    soap::Registries registries;
    soap_sample::RegisterUnit(registries);
    // The checks search for fragments, so entries outside them may move without failing the test.
    // Streaming the whole text on failure shows what was actually printed.
    std::string text = soap::FormatRegistries(registries);
    EXPECT_NE(text.find("interface ISampleRpc {00000000-0000-0000-0000-000000000002} unit SampleUnit\n"
                        "  namespace \"urn:rpc\" encoding \"\" options ioHasNamespace\n"
                        "  action \"\"\n"
                        "  operation Ping(): unsignedByte\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("class Pedido \"urn:sample\" \"Pedido\"\n  parent Pedido2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  field Itens: ArrayOfItem flags 1\n"), std::string::npos) << text;
    // A second Registries filled the same way must print the same text, so the output can hold no
    // value that differs between instances.
    soap::Registries again;
    soap_sample::RegisterUnit(again);
    EXPECT_EQ(soap::FormatRegistries(again), text);
}

// Enter returns true only when the count goes from zero to one. Trace: Enter makes 1 (true), Enter
// makes 2 (false), Leave makes 1, Enter makes 2 (false), two Leaves make 0, and the next Enter is
// first again.
TEST(UnitInitCounter, RegistersOnlyOnTheFirstEntry) {
    soap::UnitInitCounter counter;
    EXPECT_TRUE(counter.Enter());
    EXPECT_FALSE(counter.Enter());
    counter.Leave();
    EXPECT_FALSE(counter.Enter());  // still entered once more than left
    counter.Leave();
    counter.Leave();
    EXPECT_EQ(counter.Value(), 0);
    EXPECT_TRUE(counter.Enter());
}

// This test writes into the process-wide registries and clears them before it ends, so later tests
// find them empty.
TEST(GlobalRegistries, ClearForgetsEverything) {
    soap_sample::RegisterUnit(soap::GlobalRegistries());
    EXPECT_NE(soap::RemClassRegistry().FindType("urn:sample", "Item"), nullptr);
    EXPECT_NE(soap::InvRegistry().FindByName("ISample"), nullptr);
    // One call empties the type registry, the interface registry and the log.
    soap::ClearRegistries();
    EXPECT_EQ(soap::RemClassRegistry().FindType("urn:sample", "Item"), nullptr);
    EXPECT_TRUE(soap::InvRegistry().Interfaces().empty());
    EXPECT_EQ(soap::GlobalRegistries().Log().Size(), 0u);
}

}  // namespace

namespace {

TEST(UnitDefinition, SecondFileUsesTheFirstFilesTypes) {
    soap::Registries registries;
    soap_sample::RegisterUnit(registries);
    // The log size before part two marks where its lines begin, so only the lines it appends are
    // compared.
    std::size_t first = registries.Log().Size();
    soap_sample::RegisterPart2(registries);
    std::vector<std::string> expected = {
        R"(RegisterXSClass(Carga, "urn:sample", "Carga", "", false, ocDefault))",
        R"(RegisterExternalPropName(Carga, "Itens", "[ArrayItemName=\"Item\"]"))",
        R"(RegisterXSClass(Item, "urn:other", "Item", "", false, ocDefault))",
    };
    std::vector<std::string> lines = registries.Log().Lines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(first), lines.end()), expected);

    // Carga comes from the second registration but is built and filled here like any other object.
    soap_sample::Carga carga;
    carga.SetPedido(new soap_sample::Pedido);  // an element object in a type-class field
    carga.SetItens(soap_sample::ArrayOfItem{new soap_sample::Item});
    EXPECT_TRUE(carga.Pedido_Specified());
    // The field's type is held as the address of the TypeOf function for Pedido2, while SetPedido
    // above was given a Pedido.
    EXPECT_EQ(soap::TypeOf<soap_sample::Carga>().fields[0].type, &soap::TypeOf<soap_sample::Pedido2>);
}

}  // namespace

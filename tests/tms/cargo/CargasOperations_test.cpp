// The operations of ICargas and which of their parameters are registered.
#include "tms/cargo/CargasOperations.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tms::cargo {
namespace {

using namespace service;

// Finds the first operation whose name matches exactly, by a linear search over
// CargasOperations(). A name that matches nothing throws runtime_error carrying that name, so a
// misspelt case fails with a readable message.
const OperationRow& Operation(std::string_view name) {
    const auto operations = CargasOperations();
    const auto found = std::find_if(operations.begin(), operations.end(),
                                    [name](const OperationRow& op) { return op.name == name; });
    if (found == operations.end()) throw std::runtime_error("no operation " + std::string(name));
    return *found;
}

// Keeps only the parameters that IsRegistered accepts, in the order the operation declares them,
// so callers can compare against an ordered list.
std::vector<std::string_view> RegisteredNames(const OperationRow& operation) {
    std::vector<std::string_view> names;
    for (const ParameterRow& parameter : operation.parameters)
        if (IsRegistered(parameter)) names.push_back(parameter.name);
    return names;
}

// Pins the total of 101 and names at indices spread over the list (0, 1, 23, 50, 100), so a
// dropped, added or moved row shows up as a wrong name at a fixed place.
TEST(CargasOperations, AreTheHundredAndOneInDeclarationOrder) {
    const auto operations = CargasOperations();
    ASSERT_EQ(operations.size(), 101u);
    EXPECT_EQ(operations[0].name, "GerarEncaixeRetira");
    EXPECT_EQ(operations[1].name, "AtualizarPLPeObejtoPostalCorreios");
    EXPECT_EQ(operations[23].name, "BuscaTiposDeOperacao");
    EXPECT_EQ(operations[50].name, "InformarSinitroAvariaCarga");
    EXPECT_EQ(operations[100].name, "AtualizarPrevisaoEntrega");
    // Every result type must sit in the VIZ_WebService namespace; the operation's name is streamed
    // so the failing row is named.
    for (const OperationRow& operation : operations)
        EXPECT_EQ(Describe(operation.result).ns, nss::VIZ_WebService) << operation.name;
}

TEST(CargasOperations, RegisterEightySixOfTheirParameters) {
    int parameters = 0, registered = 0, int32s = 0;
    for (const OperationRow& operation : CargasOperations())
        for (const ParameterRow& parameter : operation.parameters) {
            ++parameters;
            registered += IsRegistered(parameter) ? 1 : 0;
            if (parameter.type == TypeId::Int32) {
                ++int32s;
                // Any Int32 parameter that is registered fails here, named as operation.parameter.
                EXPECT_FALSE(IsRegistered(parameter)) << operation.name << "." << parameter.name;
            }
        }
    EXPECT_EQ(parameters, 157);
    EXPECT_EQ(registered, 86);
    EXPECT_EQ(int32s, 67);
}

TEST(CargasOperations, RegisterOnlyNamespacedOrNillableParameters) {
    struct Case {
        std::string_view operation;
        std::vector<std::string_view> registered;
    };
    // Each case lists the registered names in declaration order. An empty list means the operation
    // has parameters but registers none of them.
    const Case cases[] = {
        {"BuscarCargasPorTransportador", {}},
        {"AlterarQuantidadeContainerBooking", {"numeroBooking"}},
        {"AverbarCarga", {"numeroBooking", "numeroOrgemServico", "forma"}},
        {"InformarSeparacaoMercadoria", {}},
        {"BuscarCargasPorTransportadorV2", {"naoRetornarCargasComplementares"}},
        {"CriarFaixaTemperatura", {"codigoIntegracao", "descricao"}},
        {"AtualizarFaixaTemperatura", {"codigoIntegracao", "descricao", "faixaInicial", "faixaFinal"}},
        {"AtualizarPedido", {"dadosIntegracao"}},
        {"AtualizarStatusPreCarga", {"protocolo", "etapas"}},
        {"BuscarCargasPendentesIntegracao", {"codigoIntegracaoTipoOperacao", "codigoIntegracaoFilial"}},
    };
    // Whole vectors are compared, so a wrong order, a missing name or an extra name each fail.
    for (const Case& c : cases) EXPECT_EQ(RegisteredNames(Operation(c.operation)), c.registered) << c.operation;
}

// Assertions run only for parameters that are registered and not nillable. Any such parameter
// other than AverbarCarga's forma fails, and forma must also have the FormaAverbacaoCTE type from
// the Dominio_Enumeradores namespace.
TEST(CargasOperations, FormaIsTheOnlyRegisteredParameterThatIsNotNillable) {
    for (const OperationRow& operation : CargasOperations())
        for (const ParameterRow& parameter : operation.parameters)
            if (IsRegistered(parameter) && !parameter.nillable) {
                EXPECT_EQ(operation.name, "AverbarCarga");
                EXPECT_EQ(parameter.name, "forma");
                EXPECT_EQ(parameter.type, ids::FormaAverbacaoCTE);
                EXPECT_EQ(Describe(parameter.type).ns, nss::Dominio_Enumeradores);
            }
}

// An array parameter's itemName must equal the XML name of its array type's item type. Every
// parameter that is not an array must leave itemName empty.
TEST(CargasOperations, ArrayParametersNameTheirItemTypes) {
    int arrays = 0;
    for (const OperationRow& operation : CargasOperations())
        for (const ParameterRow& parameter : operation.parameters)
            if (Describe(parameter.type).kind == RowKind::Array) {
                ++arrays;
                EXPECT_EQ(parameter.itemName, Describe(Describe(parameter.type).itemType).xmlName) << operation.name;
            } else {
                EXPECT_TRUE(parameter.itemName.empty()) << operation.name;
            }
    EXPECT_EQ(arrays, 7);  // four arrays of contracts and ArrayOfint three times
    // Two of the three ArrayOfint parameters are checked directly: one by its type, the other by
    // its item name "int".
    EXPECT_EQ(Operation("AgruparCargas").parameters[0].type, ids::ArrayOfint);
    EXPECT_EQ(Operation("ConfirmarConsultaAlteracoesPedidosFinalizadas").parameters[0].itemName, "int");
}

}  // namespace
}  // namespace tms::cargo

// The XML names that contracts of more than one namespace carry: a name
// counts once however many namespaces carry it, never for contracts of one
// namespace, and the set answers for no other name.
#include "platform/soap/tables/SharedXmlNames.h"

#include <gtest/gtest.h>

#include <string_view>

namespace soap::tables {
namespace {

constexpr DeclaredContract kContracts[] = {
    {"Pedido", "Carga"},   {"Pedido", "Pessoas"}, {"Pedido", "Frete"},  // three namespaces: once
    {"Carga", "Carga"},    {"Carga", "Carga"},                          // one namespace twice: not shared
    {"Motorista", "Frota"}, {"Empresa", "Pessoas"}, {"Motorista", "Carga"},
    {"PedidoX", "Carga"},  // as long as no shared name
};
constexpr XmlNames kShared = SharedXmlNamesOf(kContracts);
static_assert(kShared.Holds("Pedido"), "a shared name is known to the compiler");

TEST(SharedXmlNames, HoldsEachNameOfSeveralNamespacesOnce) {
    struct Case {
        std::string_view name;
        bool shared;
    };
    const Case kCases[] = {
        {"Pedido", true},    {"Motorista", true}, {"Carga", false}, {"Empresa", false},
        {"PedidoX", false},  {"pedido", false},   {"", false},      {"Pedid", false},
    };
    for (const Case& c : kCases) EXPECT_EQ(kShared.Holds(c.name), c.shared) << c.name;
    EXPECT_EQ(kShared.count, 2u);
}

TEST(SharedXmlNames, SameNamesIgnoresTheirOrder) {
    XmlNames listed;
    listed.Add("Motorista");
    listed.Add("Pedido");
    EXPECT_TRUE(listed.SameNames(kShared));
    XmlNames fewer;
    fewer.Add("Pedido");
    EXPECT_FALSE(fewer.SameNames(kShared));
    listed.Add("Carga");
    EXPECT_FALSE(listed.SameNames(kShared));
}

}  // namespace
}  // namespace soap::tables

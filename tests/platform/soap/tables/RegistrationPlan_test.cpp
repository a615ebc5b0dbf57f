// The planner's walk over a small catalogue: every type once, where it is
// first reached, a contract's property names and element class right after
// its type class, its own types walked after it; and the same plan whether
// the compiler or the run time makes it.
#include "platform/soap/tables/RegistrationPlan.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace soap::tables {
namespace {

constexpr TypeId Id(std::uint16_t offset) { return static_cast<TypeId>(kFirstDeclaredType + offset); }
constexpr TypeId kOrder = Id(0), kArrayOfItem = Id(1), kItem = Id(2), kKind = Id(3), kResult = Id(4);
constexpr Namespace kNs{1};

constexpr FieldRow kOrderFields[] = {
    {"Items", kArrayOfItem, options::Opt, "Item"},
    {"When", TypeId::DateTime, options::Opt, ""},
    {"Again", kItem, options::Opt, ""},  // already reached through the array
};
constexpr FieldRow kItemFields[] = {{"Kind", kKind, options::Opt, ""}};
constexpr std::string_view kKindValues[] = {"A", "B"};

constexpr TypeRow kRows[] = {
    SOAP_TABLES_PRIMITIVE_ROWS,
    {kOrder, RowKind::Contract, "Order", "Order", kNs, kOrderFields, TypeId::Text, {}, {}},
    {kArrayOfItem, RowKind::Array, "ArrayOfItem", "ArrayOfItem", kNs, {}, kItem, "Item", {}},
    {kItem, RowKind::Contract, "Item", "Item", kNs, kItemFields, TypeId::Text, {}, {}},
    {kKind, RowKind::Enumeration, "Kind", "Kind", kNs, {}, TypeId::Text, {}, kKindValues},
    {kResult, RowKind::Contract, "Result", "Result", kNs, {}, TypeId::Text, {}, {}},
};
constexpr const TypeRow& Describe(TypeId id) { return kRows[static_cast<std::size_t>(id)]; }

constexpr ParameterRow kSendParams[] = {{"count", TypeId::Int32, nillability::NotNil, ""},
                                        {"order", kOrder, nillability::Nil, ""}};
constexpr OperationRow kOperations[] = {{"Send", kSendParams, kResult}, {"Again", {}, kResult}};

constexpr std::size_t kCallCount = PlanRegistrations(kOperations, &Describe, std::size(kRows));
static_assert(kCallCount == 9, "the compiler plans the walk");

std::string Text(const RegistrationCall& call) {
    static const char* const kKinds[] = {"class", "property", "element", "info"};
    std::string text = std::string(kKinds[call.kind]) + " " + std::string(Describe(call.type).identifier);
    if (call.field) text += "." + std::string(call.field->name);
    return text;
}

TEST(RegistrationPlan, WalksFromTheOperationsRegisteringEachTypeWhereFirstReached) {
    std::vector<RegistrationCall> calls(PlanRegistrations(kOperations, &Describe, std::size(kRows)));
    PlanRegistrations(kOperations, &Describe, std::size(kRows), calls.data());
    std::vector<std::string> texts;
    for (const RegistrationCall& call : calls) {
        texts.push_back(Text(call));
        EXPECT_EQ(call.step, 1) << Text(call);
    }
    const std::vector<std::string> expected = {
        "class Order", "property Order.Items", "element Order",  // then Order's own types
        "info ArrayOfItem", "class Item", "element Item", "info Kind",
        "class Result", "element Result",  // the result after the parameters, once
    };
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(calls.size(), kCallCount);
}

}  // namespace
}  // namespace soap::tables

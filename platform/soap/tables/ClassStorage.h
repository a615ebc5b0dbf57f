// ClassStorage: how the classes that DeclareClasses.inc declares hold their
// fields and their arrays' items.
//
// A field holds an object (a contract, a date-time, a decimal) by pointer,
// everything else by value. DeclareClasses.inc declares, for every contract,
// TableKindOf(const Contract*) in the contract's namespace, which tells a
// contract while its class is still incomplete (a field may name a contract
// declared further down). An array of contracts holds its items by pointer
// and owns them (soap::TArray), an array of values by value.
//
//   FieldStorage_t<wire::Text> == std::string;  FieldStorage_t<wire::Carga> == wire::Carga*
#pragma once

#include <concepts>
#include <type_traits>

#include "platform/soap/TArray.h"
#include "platform/soap/TypeWords.h"

namespace soap::tables {

struct ContractTag {};

template <class T>
concept TableContract = requires(const T* type) {
    { TableKindOf(type) } -> std::same_as<ContractTag>;
};

template <class T>
struct FieldStorage {
    using type = T;
};
template <TableContract T>
struct FieldStorage<T> {
    using type = T*;
};
template <>
struct FieldStorage<wire::DateTime> {
    using type = wire::DateTime*;
};
template <>
struct FieldStorage<wire::Decimal> {
    using type = wire::Decimal*;
};
template <class T>
using FieldStorage_t = typename FieldStorage<T>::type;

template <class Item, bool IsContract = std::is_class_v<Item> && !std::is_same_v<Item, wire::Text> &&
                                         !std::is_same_v<Item, wire::Variant>>
struct ArrayBase {
    using type = soap::TValueArray<Item>;
};
template <class Item>
struct ArrayBase<Item, true> {
    using type = soap::TArray<Item>;
};

}  // namespace soap::tables

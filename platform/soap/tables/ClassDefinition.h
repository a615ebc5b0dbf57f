// ClassDefinition: the templates behind DefineClasses.h, which define the
// classes that DeclareClasses.inc declares: each class's runtime description
// (soap::TypeInfo), a constant table of its fields in message order with
// their kind, item or field type, option word, stored test (optional fields)
// and release step (fields that own an object or an array of contracts).
//
//   static constexpr soap::FieldInfo field{"Descricao", KindOf<wire::Text>(), RefOf<wire::Text>(), ...};
#pragma once

#include <type_traits>
#include <utility>

#include "platform/soap/TArray.h"
#include "platform/soap/TRemotable.h"
#include "platform/soap/TypeInfo.h"
#include "platform/soap/TypeWords.h"

namespace soap::tables::define {

using namespace ::soap::wire;

template <class T>
constexpr bool kIsContract = std::is_base_of_v<soap::TRemotable, T> && !std::is_same_v<T, DateTime> &&
                             !std::is_same_v<T, Decimal>;

template <class T>
constexpr soap::TypeKind KindOf() {
    using soap::TypeKind;
    if constexpr (std::is_same_v<T, Text>) return TypeKind::Text;
    else if constexpr (std::is_same_v<T, Int32>) return TypeKind::Int32;
    else if constexpr (std::is_same_v<T, Int64>) return TypeKind::Int64;
    else if constexpr (std::is_same_v<T, Double>) return TypeKind::Double;
    else if constexpr (std::is_same_v<T, Boolean>) return TypeKind::Boolean;
    else if constexpr (std::is_same_v<T, UInt8>) return TypeKind::UInt8;
    else if constexpr (std::is_same_v<T, Variant>) return TypeKind::Variant;
    else if constexpr (std::is_same_v<T, DateTime>) return TypeKind::DateTime;
    else if constexpr (std::is_same_v<T, Decimal>) return TypeKind::Decimal;
    else if constexpr (std::is_enum_v<T>) return TypeKind::Enumeration;
    else if constexpr (std::is_base_of_v<soap::ContractArrayBase, T>) return TypeKind::ContractArray;
    else if constexpr (std::is_base_of_v<soap::ValueArrayBase, T>) return TypeKind::ValueArray;
    else {
        static_assert(kIsContract<T>, "a field type is a value, an enumeration, an array or a contract");
        return TypeKind::Contract;
    }
}

// The description of a field's or item's type; none for plain values.
template <class T>
constexpr soap::TypeRef RefOf() {
    if constexpr (kIsContract<T>) return &T::StaticTypeInfo;
    else if constexpr (std::is_enum_v<T> || std::is_base_of_v<soap::ContractArrayBase, T> ||
                       std::is_base_of_v<soap::ValueArrayBase, T>)
        return &soap::TypeOf<T>;
    else return nullptr;
}

template <class Member>
struct MemberOf;
template <class Class, class Value>
struct MemberOf<Value Class::*> {
    using ClassType = Class;
    using ValueType = Value;
};

// Clears the field and frees what it held: the object of a pointer field, or
// every element of an array of contracts (then the array).
template <auto Member>
void ReleaseMember(soap::TRemotable& object) {
    using Traits = MemberOf<decltype(Member)>;
    auto& field = static_cast<typename Traits::ClassType&>(object).*Member;
    if constexpr (std::is_pointer_v<typename Traits::ValueType>) {
        auto* owned = std::exchange(field, nullptr);
        delete owned;
    } else {
        field.Clear();
    }
}

// The stored test of an optional field: its _Specified flag.
template <auto Flag>
bool SpecifiedMember(const soap::TRemotable& object) {
    using Traits = MemberOf<decltype(Flag)>;
    return static_cast<const typename Traits::ClassType&>(object).*Flag;
}

template <class T>
soap::TRemotable* Create() {
    return new T;
}

template <auto Member>
constexpr void (*ReleaseOf())(soap::TRemotable&) {
    using Value = typename MemberOf<decltype(Member)>::ValueType;
    if constexpr (std::is_pointer_v<Value> || std::is_base_of_v<soap::ContractArrayBase, Value>)
        return &ReleaseMember<Member>;
    else
        return nullptr;
}

}  // namespace soap::tables::define

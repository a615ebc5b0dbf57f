// The definitions behind the data-contract classes: their runtime
// descriptions and destructors. Each WireTypes_*.cpp includes this and then
// the definition files of its groups of types, so that the groups compile in
// parallel; WireTypesDefineEnd.h closes the expansion. (No include guard: it
// opens a namespace and defines the expansion macros.) Every group file of
// WireTypes.def belongs to exactly one of those sources: a group left out
// fails to link, a group taken twice too.
//
// Each description is a constant table: a contract's fields in message order
// with their kind, item or field type, option word, stored test (optional
// fields) and release step (fields that own an object or array of contracts).
#include <type_traits>
#include <utility>

#include "tms/cargo/WireTypes.h"

namespace tms::cargo::wire {
namespace wire_define {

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
    else if constexpr (std::is_same_v<T, Any>) return TypeKind::Variant;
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

}  // namespace wire_define
using namespace wire_define;

#define TMS_SPECIFIED_Opt(Id, Name) &SpecifiedMember<&Id::F##Name##_Specified>
#define TMS_SPECIFIED_OptNil TMS_SPECIFIED_Opt
#define TMS_SPECIFIED_Nil(Id, Name) nullptr
#define TMS_SPECIFIED_Req(Id, Name) nullptr
#define TMS_OPTIONS_Opt soap::IS_OPTN
#define TMS_OPTIONS_OptNil (soap::IS_OPTN | soap::IS_NLBL)
#define TMS_OPTIONS_Nil soap::IS_NLBL
#define TMS_OPTIONS_Req 0u

// Inside the class a field may hide the type it is named after, so the
// field's type is named in full.
#define TMS_CONTRACT(Id, Namespace, XmlName)              \
    const soap::TypeInfo& Id::StaticTypeInfo() {          \
        using Self = Id;                                  \
        static constexpr soap::FieldInfo fields[] = {
#define TMS_FIELD(Name, Type, Options, ItemName)                                                      \
    {#Name, KindOf<::tms::cargo::wire::Type>(), RefOf<::tms::cargo::wire::Type>(), TMS_OPTIONS_##Options, \
     TMS_SPECIFIED_##Options(Self, Name), ReleaseOf<&Self::F##Name>()},
#define TMS_END_CONTRACT(Id)                                                                  \
    }                                                                                         \
    ;                                                                                         \
    static constexpr soap::TypeInfo info{.name = #Id,                                         \
                                         .kind = soap::TypeKind::Contract,                    \
                                         .fields = fields,                                    \
                                         .create = &Create<Id>, \
                                         .values = {}};                                       \
    return info;                                                                              \
    }                                                                                         \
    const soap::TypeInfo& Id::ClassType() const { return StaticTypeInfo(); }                  \
    Id::~Id() { soap::ReleaseFields(*this, StaticTypeInfo().fields); }                        \
    const soap::TypeInfo& SoapTypeOf(const Id*) { return Id::StaticTypeInfo(); }              \
    const soap::TypeInfo& Id##Element::StaticTypeInfo() {                                     \
        static constexpr soap::TypeInfo info{                                                 \
            .name = #Id "Element",                                                            \
            .kind = soap::TypeKind::Contract,                                                 \
            .parent = &Id::StaticTypeInfo,                                                    \
            .fields = {},                                                                     \
            .create = &Create<Id##Element>,                  \
            .values = {}};                                                                    \
        return info;                                                                          \
    }                                                                                         \
    const soap::TypeInfo& Id##Element::ClassType() const { return StaticTypeInfo(); }         \
    const soap::TypeInfo& SoapTypeOf(const Id##Element*) { return Id##Element::StaticTypeInfo(); }
#define TMS_ARRAY(Id, Namespace, XmlName, ItemType, ItemName)                            \
    const soap::TypeInfo& SoapTypeOf(const Id*) {                                        \
        static constexpr soap::TypeInfo info{.name = #Id,                                \
                                             .kind = KindOf<Id>(),                       \
                                             .fields = {},                               \
                                             .item = RefOf<ItemType>(),                  \
                                             .itemKind = KindOf<ItemType>(),             \
                                             .values = {}};                              \
        return info;                                                                     \
    }
#define TMS_UNPAREN(...) __VA_ARGS__
#define TMS_ENUM(Id, Namespace, XmlName, Values)                                                 \
    const soap::TypeInfo& SoapTypeOf(const Id*) {                                                \
        static constexpr std::string_view values[] = {TMS_UNPAREN Values};                     \
        static_assert(std::size(values) <= 256, "an enumeration's ordinal fits one byte");      \
        static constexpr soap::TypeInfo info{                                                    \
            .name = #Id, .kind = soap::TypeKind::Enumeration, .fields = {}, .values = values};     \
        return info;                                                                             \
    }

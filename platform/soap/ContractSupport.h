// ContractSupport: the vocabulary of the unit definition files and the
// templates behind their macros.
//
// soap::wire holds the words a .def file writes its types and flags with
// (Text, Int32, DateTime, ... of TypeWords.h; IS_OPTN, In, ioDocument, ...);
// the unit's namespace takes them in through a using-directive. FieldTraits maps each field type
// to how a contract stores it, hands it out and takes it in:
//
//   type word                  stored as          getter returns   setter takes
//   Text, Variant, XmlDocument the value          const&           the value
//   Int32 Int64 Int16 UInt8 Double Boolean, enumerations
//                              the value          the value        the value
//   DateTime, Decimal, a contract
//                              std::unique_ptr    T* (not owning)  T* (taken over)
//   an array type, an alias    the value          const&           the value (moved)
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Variant.h"
#include "platform/soap/IInvokable.h"
#include "platform/soap/Registries.h"
#include "platform/soap/TArray.h"
#include "platform/soap/TRemotable.h"
#include "platform/soap/TXSDateTime.h"
#include "platform/soap/TXSDecimal.h"
#include "platform/soap/TypeInfo.h"
#include "platform/soap/TypeWords.h"
#include "platform/rtl/LibraryLifetime.h"
#include "platform/soap/XMLDocument.h"

namespace soap {

// A value type under a name of its own (a text alias type).
template <class Base>
struct TAlias {
    Base Value{};
};

namespace detail {
// What a declared type is; each declaration provides SoapKindOf(const T*)
// returning one of these, so a field's storage is known while T is incomplete.
struct ContractTag {};
struct ContractArrayTag {};
struct ValueArrayTag {};
struct EnumTag {};
struct AliasTag {};
}  // namespace detail

// The type words are TypeWords.h's; the flag and direction words join them.
namespace wire {
using soap::IS_NLBL;
using soap::IS_OPTN;
using soap::IS_REF;
using soap::IS_UNBD;
using soap::IS_UNQL;
using soap::In;
using soap::InOut;
using soap::Out;
using soap::ioDefault;
using soap::ioDocument;
}  // namespace wire

namespace detail {

template <class T, TypeKind Kind, class Get = T, class Set = T>
struct ValueTraits {
    using Storage = T;
    using Getter = Get;
    using Setter = Set;
    static constexpr TypeKind kind = Kind;
    static constexpr TypeRef type = nullptr;
};

template <class T, class Category>
struct CategoryTraits;

template <class T>
struct CategoryTraits<T, ContractTag> {
    using Storage = std::unique_ptr<T>;
    using Getter = T*;
    using Setter = T*;
    static constexpr TypeKind kind = TypeKind::Contract;
    static constexpr TypeRef type = &TypeOf<T>;
};
template <class T>
struct CategoryTraits<T, ContractArrayTag> : ValueTraits<T, TypeKind::ContractArray, const T&> {
    static constexpr TypeRef type = &TypeOf<T>;
};
template <class T>
struct CategoryTraits<T, ValueArrayTag> : ValueTraits<T, TypeKind::ValueArray, const T&> {
    static constexpr TypeRef type = &TypeOf<T>;
};
template <class T>
struct CategoryTraits<T, AliasTag> : ValueTraits<T, TypeKind::Alias, const T&> {
    static constexpr TypeRef type = &TypeOf<T>;
};
template <class T>
struct CategoryTraits<T, EnumTag> : ValueTraits<T, TypeKind::Enumeration> {
    static constexpr TypeRef type = &TypeOf<T>;
};

template <class T>
struct FieldTraits : CategoryTraits<T, decltype(SoapKindOf(static_cast<const T*>(nullptr)))> {};

template <> struct FieldTraits<void> : ValueTraits<void, TypeKind::None, void, void> {};
template <> struct FieldTraits<std::string> : ValueTraits<std::string, TypeKind::Text, const std::string&> {};
template <> struct FieldTraits<std::int32_t> : ValueTraits<std::int32_t, TypeKind::Int32> {};
template <> struct FieldTraits<std::int64_t> : ValueTraits<std::int64_t, TypeKind::Int64> {};
template <> struct FieldTraits<std::int16_t> : ValueTraits<std::int16_t, TypeKind::Int16> {};
template <> struct FieldTraits<std::uint8_t> : ValueTraits<std::uint8_t, TypeKind::UInt8> {};
template <> struct FieldTraits<double> : ValueTraits<double, TypeKind::Double> {};
template <> struct FieldTraits<bool> : ValueTraits<bool, TypeKind::Boolean> {};
template <> struct FieldTraits<rtl::Variant> : ValueTraits<rtl::Variant, TypeKind::Variant, const rtl::Variant&> {};
template <> struct FieldTraits<IXMLDocument> : ValueTraits<IXMLDocument, TypeKind::XmlDocument, const IXMLDocument&> {};
template <>
struct FieldTraits<TXSDateTime> : CategoryTraits<TXSDateTime, ContractTag> {
    static constexpr TypeKind kind = TypeKind::DateTime;
    static constexpr TypeRef type = nullptr;
};
template <>
struct FieldTraits<TXSDecimal> : CategoryTraits<TXSDecimal, ContractTag> {
    static constexpr TypeKind kind = TypeKind::Decimal;
    static constexpr TypeRef type = nullptr;
};

template <class T> using FieldStorage = typename FieldTraits<T>::Storage;
template <class T> using FieldGet = typename FieldTraits<T>::Getter;
template <class T> using FieldSet = typename FieldTraits<T>::Setter;

template <class T>
T* Read(const std::unique_ptr<T>& field) { return field.get(); }
template <class S>
const S& Read(const S& field) { return field; }

// An owned object: the field takes it over and frees the one it replaces.
template <class T>
void Write(std::unique_ptr<T>& field, T* value) {
    if (field.get() != value)
        field.reset(value);
}
template <class S>
void Write(S& field, S&& value) { field = std::move(value); }

template <class>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
    using Class = C;
};

template <auto Member>
bool ReadFlag(const TRemotable& object) {
    using Class = typename MemberOf<decltype(Member)>::Class;
    return static_cast<const Class&>(object).*Member;
}
template <auto Member>
void ReleaseArray(TRemotable& object) {
    using Class = typename MemberOf<decltype(Member)>::Class;
    (static_cast<Class&>(object).*Member).Clear();
}
template <auto Member>
void ReleaseObject(TRemotable& object) {
    using Class = typename MemberOf<decltype(Member)>::Class;
    (static_cast<Class&>(object).*Member).reset();
}

template <class T, auto Member>
constexpr FieldInfo MakeField(std::string_view name, unsigned flags, bool (*specified)(const TRemotable&)) {
    using Traits = FieldTraits<T>;
    void (*release)(TRemotable&) = nullptr;
    if constexpr (Traits::kind == TypeKind::ContractArray)
        release = &ReleaseArray<Member>;
    else if constexpr (Traits::kind == TypeKind::Contract || Traits::kind == TypeKind::DateTime ||
                       Traits::kind == TypeKind::Decimal)
        release = &ReleaseObject<Member>;
    return FieldInfo{name, Traits::kind, Traits::type, flags, specified, release};
}

// One line of an interface description: an operation, or a parameter of the
// operation before it. The list ends with an empty item.
struct InterfaceItem {
    bool isOperation = false;
    std::string_view name;
    TypeKind kind = TypeKind::None;
    TypeRef type = nullptr;
    ParamDirection direction = In;
};

template <class Result>
constexpr InterfaceItem Operation(std::string_view name) {
    return {true, name, FieldTraits<Result>::kind, FieldTraits<Result>::type, In};
}
template <class T>
constexpr InterfaceItem Param(std::string_view name, ParamDirection direction) {
    return {false, name, FieldTraits<T>::kind, FieldTraits<T>::type, direction};
}

// The description of the items; it keeps views of the names, which are the
// definition file's literals.
InterfaceInfo BuildInterface(std::string_view name, std::string_view guid, std::string_view unitName,
                             std::span<const InterfaceItem> items);

// RegisterInterface, RegisterDefaultSOAPAction and, for a document-style
// interface, RegisterInvokeOptions, in that order.
void RegisterInterfaceSteps(TInvokableClassRegistry& registry, const InterfaceInfo& info,
                            std::string_view namespaceURI, std::string_view wsdlEncoding,
                            std::string_view defaultSOAPAction, TIntfInvokeOption option);

// A class or type under its identifier, with its XML name as external name
// where the two differ.
void RegisterClass(TRemotableTypeRegistry& registry, const TypeInfo& cls, std::string_view uri,
                   std::string_view identifier, std::string_view xmlName);
void RegisterInfo(TRemotableTypeRegistry& registry, const TypeInfo& info, std::string_view uri,
                  std::string_view identifier, std::string_view xmlName);

}  // namespace detail
}  // namespace soap

// TypeInfo: what the registries and the contract code know about a wire type
// in place of run-time type information.
//
// Every contract class, element class, array type, enumeration and alias type
// has one TypeInfo, reached through soap::TypeOf<T>(). Its address is the type's
// identity in the registries. A contract's TypeInfo lists its own fields in
// message order with their kind, option word, stored test and release step;
// an element class lists none and names its type class as parent.
//
//   const soap::TypeInfo& t = soap::TypeOf<Retorno2>();
//   t.name == "Retorno2"; t.fields[1].name == "Mensagem"
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace soap {

class TRemotable;
struct TypeInfo;

// What a field, parameter, array item or registered type is.
enum class TypeKind : std::uint8_t {
    None,           // no value: an operation without a result
    Text,           // xs:string
    Int32,          // xs:int
    Int64,          // xs:long
    Int16,          // xs:short
    UInt8,          // xs:unsignedByte
    Double,         // xs:double
    Boolean,        // xs:boolean
    Variant,        // xs:anyType, a variant value
    DateTime,       // an owned TXSDateTime
    Decimal,        // an owned TXSDecimal
    XmlDocument,    // a counted reference to an XML document
    Enumeration,    // an ordinal of an enumeration
    Contract,       // an owned data contract
    ContractArray,  // an array of owned contracts
    ValueArray,     // an array of values (texts, numbers, enumeration values, bytes)
    Alias,          // a text (or other value) under a type name of its own
};

// The word a kind is written with in registry listings ("string", "int", ...).
std::string_view KindName(TypeKind kind);

// Element flags of a field, an operation's return element or a parameter.
inline constexpr unsigned IS_OPTN = 0x01;  // optional (minOccurs 0): has a _Specified flag
inline constexpr unsigned IS_UNBD = 0x02;  // unbounded: a repeated element of the field's name
inline constexpr unsigned IS_NLBL = 0x04;  // nillable
inline constexpr unsigned IS_UNQL = 0x08;  // unqualified element name
inline constexpr unsigned IS_REF = 0x80;   // reference to a global element of another schema

using TypeRef = const TypeInfo& (*)();

struct FieldInfo {
    std::string_view name{};  // the element name, also the accessor's name
    TypeKind kind = TypeKind::None;
    TypeRef type = nullptr;  // contracts, arrays, enumerations, aliases; nullptr for plain values
    unsigned flags = 0;
    // Optional fields: the _Specified flag. nullptr for a field that is always stored.
    bool (*specified)(const TRemotable&) = nullptr;
    // Owned arrays and objects: clears the field and frees what it held.
    void (*release)(TRemotable&) = nullptr;
};

struct TypeInfo {
    std::string_view name{};  // the class's or type's own identifier
    TypeKind kind = TypeKind::None;
    // Contracts: the parent class below TRemotable (an element class's type class).
    TypeRef parent = nullptr;
    std::span<const FieldInfo> fields{};  // contracts: own fields in message order
    TRemotable* (*create)() = nullptr;  // contracts and value classes: a new, empty object
    // Arrays: the item type (nullptr for plain values) and its kind; aliases: the base kind.
    TypeRef item = nullptr;
    TypeKind itemKind = TypeKind::None;
    std::span<const std::string_view> values{};  // enumerations: value names in ordinal order
};

// The TypeInfo of T, found through the SoapTypeOf(const T*) that T's
// declaration provides (argument-dependent lookup).
template <class T>
const TypeInfo& TypeOf() {
    return SoapTypeOf(static_cast<const T*>(nullptr));
}

// Whether the field goes into a message: its _Specified flag for an optional
// field, always for the others.
bool FieldStored(const TRemotable& object, const FieldInfo& field);

// The text of an enumeration value (empty when the ordinal is out of range),
// and the ordinal of a text (-1 when the enumeration has no such value).
std::string_view EnumText(const TypeInfo& enumeration, unsigned ordinal);
int EnumOrdinal(const TypeInfo& enumeration, std::string_view text);

template <class E>
std::string_view EnumText(E value) {
    return EnumText(TypeOf<E>(), static_cast<unsigned>(value));
}

}  // namespace soap

// Metadata of the cargo endpoint's wire types, generated from WireTypes.def.
//
// One TypeInfo per type: the primitive words, the 234 contracts, the 89
// arrays and the 91 enumerations, indexed by TypeId. A contract lists its
// fields in message order with their option words and array item names; an
// array names its item type and item element; an enumeration lists its value
// names in ordinal order. Registration, the registry printout and the tests
// read these tables; nothing here is written twice.
//
//   const TypeInfo& t = Describe(TypeId::ModeloVeicular);
//   t.xmlName == "ModeloVeicular"; t.fields[4].name == "DivisaoCapacidade"
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "tms/cargo/Namespaces.h"

namespace tms::cargo {

enum class TypeKind : std::uint8_t { Primitive, Contract, Array, Enumeration };

enum class TypeId : std::uint16_t {
    Text,
    Int32,
    Int64,
    Double,
    Boolean,
    DateTime,
    Decimal,
    Any,
#define TMS_CONTRACT(Id, Namespace, XmlName) Id,
#define TMS_ARRAY(Id, Namespace, XmlName, ItemType, ItemName) Id,
#define TMS_ENUM(Id, Namespace, XmlName, Values) Id,
#include "tms/cargo/defs/WireTypes.def"
};

// The bits of a field's or parameter's option word.
enum FieldOption : std::uint8_t {
    kOptional = 0x1,
    kNillable = 0x4,
};

struct FieldInfo {
    std::string_view name;
    TypeId type;
    std::uint8_t options;        // kOptional | kNillable
    std::string_view itemName;   // array fields only
    constexpr bool optional() const { return (options & kOptional) != 0; }
    constexpr bool nillable() const { return (options & kNillable) != 0; }
};

struct TypeInfo {
    TypeId id;
    TypeKind kind;
    std::string_view identifier;  // the class or type name in this system
    std::string_view xmlName;
    Namespace ns;                 // meaningless for primitives
    std::span<const FieldInfo> fields;         // contracts
    TypeId itemType;                           // arrays
    std::string_view itemName;                 // arrays
    std::span<const std::string_view> values;  // enumerations

    // A contract owns something when a field holds a contract, a date-time,
    // a decimal or an array of contracts; only then does it free anything.
    bool ownsObjects() const;
};

// Every type, in TypeId order.
std::span<const TypeInfo> AllTypes();
const TypeInfo& Describe(TypeId id);
// The type of that namespace and XML name; nullopt when none.
std::optional<TypeId> FindType(Namespace ns, std::string_view xmlName);

// Whether a field of this type holds an object that its contract frees.
bool HoldsOwnedObject(TypeId type);
// Whether this is an array whose items are contracts.
bool IsArrayOfContracts(TypeId type);

// An enumeration's value name at an ordinal; empty when out of range.
std::string_view EnumValueName(TypeId enumeration, std::uint8_t ordinal);
// The ordinal of a value name (exact match); nullopt when it is not listed.
std::optional<std::uint8_t> EnumOrdinal(TypeId enumeration, std::string_view name);

}  // namespace tms::cargo

// TypeRows: the rows of a service's constant type table, the metadata that a
// table-form unit (README.md, "The table form") registers from.
//
// A service numbers its types with TypeId: the primitive words first, in the
// order below, then the types its definition files declare; its namespaces
// with Namespace, in an order of its own. A contract's row lists its fields
// in message order with their option words and array item names; an
// array's row names its item type and item element; an enumeration's row
// lists its value names in ordinal order. The rows are constants, so that
// what is computed from them (a unit's registration plan, UnitPlans.h) is
// computed by the compiler.
//
//   constexpr FieldRow field{"Descricao", TypeId::Text, options::Opt, ""};
//   field.optional() && !field.nillable()
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace soap::tables {

// The primitive words (platform/soap/TypeWords.h); a service's declared types
// take the ids from kFirstDeclaredType on.
enum class TypeId : std::uint16_t {
    Text,
    Int32,
    Int64,
    Double,
    Boolean,
    DateTime,
    Decimal,
    Variant,
};
inline constexpr std::uint16_t kFirstDeclaredType = static_cast<std::uint16_t>(TypeId::Variant) + 1;

// A service's namespaces; what each stands for is the service's.
enum class Namespace : std::uint8_t {};

enum class RowKind : std::uint8_t { Primitive, Contract, Array, Enumeration };

// The bits of a field's or parameter's option word.
enum FieldOption : std::uint8_t {
    kOptional = 0x1,
    kNillable = 0x4,
};

// The option words of the definition files' fields.
namespace options {
inline constexpr std::uint8_t Opt = kOptional;
inline constexpr std::uint8_t OptNil = kOptional | kNillable;
inline constexpr std::uint8_t Nil = kNillable;
inline constexpr std::uint8_t Req = 0;
}  // namespace options

struct FieldRow {
    std::string_view name;
    TypeId type;
    std::uint8_t options;        // kOptional | kNillable
    std::string_view itemName;   // array fields only
    constexpr bool optional() const { return (options & kOptional) != 0; }
    constexpr bool nillable() const { return (options & kNillable) != 0; }
};

struct TypeRow {
    TypeId id;
    RowKind kind;
    std::string_view identifier;  // the class or type name in this system
    std::string_view xmlName;
    Namespace ns;                 // meaningless for primitives
    std::span<const FieldRow> fields;          // contracts
    TypeId itemType;                           // arrays
    std::string_view itemName;                 // arrays
    std::span<const std::string_view> values;  // enumerations
};

// The row of a primitive word.
constexpr TypeRow PrimitiveRow(TypeId id, std::string_view word, std::string_view xmlName) {
    return TypeRow{id, RowKind::Primitive, word, xmlName, Namespace{}, {}, TypeId::Text, {}, {}};
}

// The rows of the primitive words, in TypeId order, with their XML names: a
// service's row table begins with them.
//
//   inline constexpr TypeRow kTypes[] = {SOAP_TABLES_PRIMITIVE_ROWS, ...the declared types' rows...};
#define SOAP_TABLES_PRIMITIVE_ROWS                                                      \
    ::soap::tables::PrimitiveRow(::soap::tables::TypeId::Text, "Text", "string"),       \
        ::soap::tables::PrimitiveRow(::soap::tables::TypeId::Int32, "Int32", "int"),    \
        ::soap::tables::PrimitiveRow(::soap::tables::TypeId::Int64, "Int64", "long"),   \
        ::soap::tables::PrimitiveRow(::soap::tables::TypeId::Double, "Double", "double"), \
        ::soap::tables::PrimitiveRow(::soap::tables::TypeId::Boolean, "Boolean", "boolean"), \
        ::soap::tables::PrimitiveRow(::soap::tables::TypeId::DateTime, "DateTime", "dateTime"), \
        ::soap::tables::PrimitiveRow(::soap::tables::TypeId::Decimal, "Decimal", "decimal"), \
        ::soap::tables::PrimitiveRow(::soap::tables::TypeId::Variant, "Variant", "anyType")

// Where a table reads its rows: the row of every id below the service's count.
using DescribeType = const TypeRow& (*)(TypeId);

}  // namespace soap::tables

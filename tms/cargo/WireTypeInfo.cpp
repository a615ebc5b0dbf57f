// The metadata tables, one static table per contract's fields and per
// enumeration's values, gathered into the TypeInfo table in TypeId order.
#include "tms/cargo/WireTypeInfo.h"

#include <array>
#include <iterator>

namespace tms::cargo {
namespace {

// These are the option words written in the .def field entries; Req sets neither bit.
constexpr std::uint8_t Opt = kOptional;
constexpr std::uint8_t OptNil = kOptional | kNillable;
constexpr std::uint8_t Nil = kNillable;
constexpr std::uint8_t Req = 0;

// On the first pass over the definitions, each contract opens an array kFields_<Id>, each field
// adds one entry, and the end macro closes the array.
#define TMS_CONTRACT(Id, Namespace, XmlName) constexpr FieldInfo kFields_##Id[] = {
#define TMS_FIELD(Name, Type, Options, ItemName) {#Name, TypeId::Type, Options, ItemName},
#define TMS_END_CONTRACT(Id) \
    }                        \
    ;
#include "tms/cargo/defs/WireTypes.def"

// Values arrives wrapped in parentheses, so its commas stay one macro argument. TMS_UNPAREN Values
// strips them: ("A", "B") becomes "A", "B".
#define TMS_UNPAREN(...) __VA_ARGS__
#define TMS_ENUM(Id, Namespace, XmlName, Values) constexpr std::string_view kValues_##Id[] = {TMS_UNPAREN Values};
#include "tms/cargo/defs/WireTypes.def"
#undef TMS_UNPAREN

// The namespace and item type given to primitives are filler; TypeInfo treats a primitive's
// namespace as meaningless.
constexpr TypeInfo Primitive(TypeId id, std::string_view word, std::string_view xmlName) {
    return TypeInfo{id, TypeKind::Primitive, word, xmlName, Namespace::SerializationArrays, {}, TypeId::Text, {}, {}};
}

// The primitives come first, in TypeId's order, followed by the .def entries in the same order
// that generated TypeId's enumerators, so each index equals its id.
constexpr TypeInfo kTypes[] = {
    Primitive(TypeId::Text, "Text", "string"),
    Primitive(TypeId::Int32, "Int32", "int"),
    Primitive(TypeId::Int64, "Int64", "long"),
    Primitive(TypeId::Double, "Double", "double"),
    Primitive(TypeId::Boolean, "Boolean", "boolean"),
    Primitive(TypeId::DateTime, "DateTime", "dateTime"),
    Primitive(TypeId::Decimal, "Decimal", "decimal"),
    Primitive(TypeId::Any, "Any", "anyType"),
#define TMS_CONTRACT(Id, Ns, XmlName) \
    {TypeId::Id, TypeKind::Contract, #Id, XmlName, Namespace::Ns, kFields_##Id, TypeId::Text, {}, {}},
#define TMS_ARRAY(Id, Ns, XmlName, ItemType, ItemName) \
    {TypeId::Id, TypeKind::Array, #Id, XmlName, Namespace::Ns, {}, TypeId::ItemType, ItemName, {}},
#define TMS_ENUM(Id, Ns, XmlName, Values) \
    {TypeId::Id, TypeKind::Enumeration, #Id, XmlName, Namespace::Ns, {}, TypeId::Text, {}, kValues_##Id},
#include "tms/cargo/defs/WireTypes.def"
};

constexpr bool InTypeIdOrder() {
    for (std::size_t i = 0; i < std::size(kTypes); ++i)
        if (static_cast<std::size_t>(kTypes[i].id) != i) return false;
    return true;
}
// Describe's direct indexing depends on this order, and the order is checked at compile time.
static_assert(InTypeIdOrder(), "the type table must follow the TypeId order");

}  // namespace

std::span<const TypeInfo> AllTypes() { return kTypes; }

// The type is found by direct indexing, so id must lie within the table.
const TypeInfo& Describe(TypeId id) { return kTypes[static_cast<std::size_t>(id)]; }

// This is a linear scan that skips primitives, whose namespace means nothing, and returns the
// first match.
std::optional<TypeId> FindType(Namespace ns, std::string_view xmlName) {
    for (const TypeInfo& type : kTypes)
        if (type.kind != TypeKind::Primitive && type.ns == ns && type.xmlName == xmlName) return type.id;
    return std::nullopt;
}

bool IsArrayOfContracts(TypeId type) {
    const TypeInfo& info = Describe(type);
    return info.kind == TypeKind::Array && Describe(info.itemType).kind == TypeKind::Contract;
}

// Date-times and decimals count as owned objects alongside contracts and arrays of contracts.
// Arrays of primitives or enumerations do not.
bool HoldsOwnedObject(TypeId type) {
    return type == TypeId::DateTime || type == TypeId::Decimal || Describe(type).kind == TypeKind::Contract ||
           IsArrayOfContracts(type);
}

bool TypeInfo::ownsObjects() const {
    for (const FieldInfo& field : fields)
        if (HoldsOwnedObject(field.type)) return true;
    return false;
}

std::string_view EnumValueName(TypeId enumeration, std::uint8_t ordinal) {
    const auto values = Describe(enumeration).values;
    // An ordinal at or past the number of values gives an empty view.
    return ordinal < values.size() ? values[ordinal] : std::string_view{};
}

std::optional<std::uint8_t> EnumOrdinal(TypeId enumeration, std::string_view name) {
    const auto values = Describe(enumeration).values;
    // An exact, case-sensitive comparison; the first matching position is the ordinal.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == name) return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

}  // namespace tms::cargo

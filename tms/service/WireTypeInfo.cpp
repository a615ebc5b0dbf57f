// The look-ups over the metadata tables (WireTypeTables.h).
#include "tms/service/WireTypeInfo.h"

#include "tms/service/WireTypeTables.h"

namespace tms::service {

using tables::kTypes;

std::span<const TypeRow> AllTypes() { return kTypes; }

const TypeRow& Describe(TypeId id) { return tables::Describe(id); }

// Linear scan in TypeId order; primitive rows are skipped, so a primitive word is never found, and
// the first matching row wins.
std::optional<TypeId> FindType(Namespace ns, std::string_view xmlName) {
    for (const TypeRow& type : kTypes)
        if (type.kind != RowKind::Primitive && type.ns == ns && type.xmlName == xmlName) return type.id;
    return std::nullopt;
}

// Decided by the item type's row, so an array of enumerations or primitive values gives false.
bool IsArrayOfContracts(TypeId type) {
    const TypeRow& info = Describe(type);
    return info.kind == RowKind::Array && Describe(info.itemType).kind == RowKind::Contract;
}

// Arrays of values, enumerations and the other primitive words are not owned objects.
bool HoldsOwnedObject(TypeId type) {
    return type == TypeId::DateTime || type == TypeId::Decimal || Describe(type).kind == RowKind::Contract ||
           IsArrayOfContracts(type);
}

bool OwnsObjects(const TypeRow& contract) {
    for (const FieldRow& field : contract.fields)
        if (HoldsOwnedObject(field.type)) return true;
    return false;
}

// An ordinal past the end gives an empty view, e.g. ordinal 3 of a three-value enumeration.
std::string_view EnumValueName(TypeId enumeration, std::uint8_t ordinal) {
    const auto values = Describe(enumeration).values;
    return ordinal < values.size() ? values[ordinal] : std::string_view{};
}

// Exact comparison; the first listed match wins, its index narrowed to a byte.
std::optional<std::uint8_t> EnumOrdinal(TypeId enumeration, std::string_view name) {
    const auto values = Describe(enumeration).values;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == name) return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

}  // namespace tms::service

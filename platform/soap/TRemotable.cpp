// TRemotable, the field release order and the small TypeInfo helpers.
#include "platform/soap/TRemotable.h"

namespace soap {

namespace {
// The observer and its context are process-wide, shared by every TRemotable. SetDestroyObserver
// replaces both together, so whichever observer is current receives the context given with it.
TRemotable::DestroyObserver destroyObserver = nullptr;
void* destroyContext = nullptr;
}  // namespace

// The observer runs from the base destructor, after any derived destructor has finished. A
// ClassType call made on the object from inside the observer therefore resolves to TRemotable's
// own description.
TRemotable::~TRemotable() {
    if (destroyObserver)
        destroyObserver(this, destroyContext);
}

const TypeInfo& TRemotable::ClassType() const { return SoapTypeOf(this); }

// Only the previous observer is returned, not its context, so a caller restoring it must pass that
// context again.
TRemotable::DestroyObserver TRemotable::SetDestroyObserver(DestroyObserver observer, void* context) {
    DestroyObserver previous = destroyObserver;
    destroyObserver = observer;
    destroyContext = context;
    return previous;
}

const TypeInfo& SoapTypeOf(const TRemotable*) {
    static constexpr TypeInfo info{.name = "TRemotable", .kind = TypeKind::Contract};
    return info;
}

// A description without a create function gives nullptr rather than failing. TXSDateTime's
// description supplies one.
TRemotable* CreateObject(const TypeInfo& type) { return type.create ? type.create() : nullptr; }

// Two passes put every array-of-contracts field before any other field, whatever the declaration
// order. For fields (date, items, child), items is released first, then date, then child. Fields
// without a release function are skipped in both passes.
void ReleaseFields(TRemotable& object, std::span<const FieldInfo> fields) {
    for (const FieldInfo& field : fields)
        if (field.release && field.kind == TypeKind::ContractArray)
            field.release(object);
    for (const FieldInfo& field : fields)
        if (field.release && field.kind != TypeKind::ContractArray)
            field.release(object);
}

// A field with no specified test always counts as stored.
bool FieldStored(const TRemotable& object, const FieldInfo& field) {
    return field.specified ? field.specified(object) : true;
}

std::string_view KindName(TypeKind kind) {
    switch (kind) {
    case TypeKind::None: return "none";
    case TypeKind::Text: return "string";
    case TypeKind::Int32: return "int";
    case TypeKind::Int64: return "long";
    case TypeKind::Int16: return "short";
    case TypeKind::UInt8: return "unsignedByte";
    case TypeKind::Double: return "double";
    case TypeKind::Boolean: return "boolean";
    case TypeKind::Variant: return "anyType";
    case TypeKind::DateTime: return "dateTime";
    case TypeKind::Decimal: return "decimal";
    case TypeKind::XmlDocument: return "xmlDocument";
    case TypeKind::Enumeration: return "enumeration";
    case TypeKind::Contract: return "contract";
    case TypeKind::ContractArray: return "array";
    case TypeKind::ValueArray: return "valueArray";
    case TypeKind::Alias: return "alias";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

// An ordinal past the end gives an empty view, not an error.
std::string_view EnumText(const TypeInfo& enumeration, unsigned ordinal) {
    return ordinal < enumeration.values.size() ? enumeration.values[ordinal] : std::string_view();
}

// Returns the index of the first equal text, so duplicate texts resolve to the lower ordinal; -1
// when none matches.
int EnumOrdinal(const TypeInfo& enumeration, std::string_view text) {
    for (std::size_t i = 0; i < enumeration.values.size(); ++i)
        if (enumeration.values[i] == text)
            return static_cast<int>(i);
    return -1;
}

}  // namespace soap

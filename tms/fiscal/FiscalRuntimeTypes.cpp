// One entry per fiscal type, in id order, generated from FiscalTypes.def.
#include "tms/fiscal/FiscalRuntimeTypes.h"

#include <iterator>

#include "tms/service/RuntimeTypes.h"
#include "tms/fiscal/FiscalWireTypes.h"

namespace tms::fiscal {
namespace {

// Maps each TypeId of the fiscal range to its runtime descriptions: ids below kServiceTypeCount go
// to the service's look-ups, fiscal ids index kRuntimeTypes after subtracting kServiceTypeCount,
// and each row holds a type reference plus, for contracts only, an element reference.
struct RuntimeTypes {
    soap::TypeRef type;
    soap::TypeRef element;
};

// Row 0 is the UInt8 id, a primitive, so both references stay null; the rows after it follow
// FiscalTypes.def in id order.
constexpr RuntimeTypes kRuntimeTypes[] = {
    {},  // the byte
#define TMS_CONTRACT(Id, Ns, XmlName) {&service::wire::Id::StaticTypeInfo, &service::wire::Id##Element::StaticTypeInfo},
#define TMS_ARRAY(Id, Ns, XmlName, ItemType, ItemName) {&soap::TypeOf<service::wire::Id>, nullptr},
#define TMS_ENUM(Id, Ns, XmlName, Values) {&soap::TypeOf<service::wire::Id>, nullptr},
#include "tms/fiscal/defs/FiscalTypes.def"
};
static_assert(std::size(kRuntimeTypes) == kTypeCount - kServiceTypeCount, "one runtime description per fiscal type");

// Callers test IsFiscalType first; for example, id kServiceTypeCount + 3 reads row 3.
const RuntimeTypes& Entry(TypeId id) { return kRuntimeTypes[static_cast<std::size_t>(id) - kServiceTypeCount]; }

}  // namespace

soap::TypeRef RuntimeTypeRef(TypeId id) {
    return IsFiscalType(id) ? Entry(id).type : service::RuntimeTypeRef(id);
}

// The reference is called to get the description; a null one, as for primitives, gives nullptr.
const soap::TypeInfo* RuntimeTypeOf(TypeId id) {
    const auto ref = fiscal::RuntimeTypeRef(id);
    return ref ? &ref() : nullptr;
}

const soap::TypeInfo* RuntimeElementOf(TypeId id) {
    if (!IsFiscalType(id)) return service::RuntimeElementOf(id);
    const auto ref = Entry(id).element;
    return ref ? &ref() : nullptr;
}

}  // namespace tms::fiscal

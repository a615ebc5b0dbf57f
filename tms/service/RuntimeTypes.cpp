// One entry per declared type, in TypeId order, generated from WireTypes.def.
#include "tms/service/RuntimeTypes.h"

#include <iterator>

#include "tms/service/WireTypes.h"

namespace tms::service {
namespace {

// A type's two descriptions: its type class's, and its element class's for a contract only; unset
// entries stay null.
struct RuntimeTypes {
    soap::TypeRef type;
    soap::TypeRef element;
};

// Indexed by TypeId: the eight empty rows for the primitive words keep each declared type at its
// id, and the assertion below checks the count.
constexpr RuntimeTypes kRuntimeTypes[] = {
    {}, {}, {}, {}, {}, {}, {}, {},  // the primitive words
#define TMS_CONTRACT(Id, Ns, XmlName) {&wire::Id::StaticTypeInfo, &wire::Id##Element::StaticTypeInfo},
#define TMS_ARRAY(Id, Ns, XmlName, ItemType, ItemName) {&soap::TypeOf<wire::Id>, nullptr},
#define TMS_ENUM(Id, Ns, XmlName, Values) {&soap::TypeOf<wire::Id>, nullptr},
#include "tms/service/defs/WireTypes.def"
};
static_assert(std::size(kRuntimeTypes) == kWireTypeCount,
              "one runtime description per declared type");

}  // namespace

soap::TypeRef RuntimeTypeRef(TypeId id) { return kRuntimeTypes[static_cast<std::size_t>(id)].type; }

const soap::TypeInfo* RuntimeTypeOf(TypeId id) {
    const auto ref = RuntimeTypeRef(id);
    // The reference is called to yield the description; a null reference, as for the primitives,
    // gives nullptr.
    return ref ? &ref() : nullptr;
}

const soap::TypeInfo* RuntimeElementOf(TypeId id) {
    const auto ref = kRuntimeTypes[static_cast<std::size_t>(id)].element;
    return ref ? &ref() : nullptr;
}

}  // namespace tms::service

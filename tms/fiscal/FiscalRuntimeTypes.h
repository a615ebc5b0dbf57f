// The runtime descriptions (soap::TypeInfo) of every type of the fiscal
// units' id range: the service's for its types (tms/service/RuntimeTypes.h),
// the fiscal classes' for the rest.
//
//   RuntimeTypeOf(ids::StreamBody) == &soap::TypeOf<wire::StreamBody>()
#pragma once

#include "platform/soap/TypeInfo.h"
#include "tms/fiscal/FiscalTypeInfo.h"

namespace tms::fiscal {

// The description of a contract's type class, an array or an enumeration;
// nullptr for the primitive words.
soap::TypeRef RuntimeTypeRef(TypeId id);
const soap::TypeInfo* RuntimeTypeOf(TypeId id);
// The description of a contract's element class; nullptr for other types.
const soap::TypeInfo* RuntimeElementOf(TypeId id);

}  // namespace tms::fiscal

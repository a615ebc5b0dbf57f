// The runtime descriptions (soap::TypeInfo) of the declared wire types, by
// TypeId: what the registries take as a class's or type's identity.
//
//   RuntimeTypeOf(TypeId::RetornoOfboolean) == &wire::RetornoOfboolean::StaticTypeInfo()
#pragma once

#include "platform/soap/TypeInfo.h"
#include "tms/service/WireTypeInfo.h"

namespace tms::service {

// The description of a contract's type class, an array or an enumeration;
// nullptr for the primitive words.
soap::TypeRef RuntimeTypeRef(TypeId id);
const soap::TypeInfo* RuntimeTypeOf(TypeId id);
// The description of a contract's element class; nullptr for other types.
const soap::TypeInfo* RuntimeElementOf(TypeId id);

}  // namespace tms::service

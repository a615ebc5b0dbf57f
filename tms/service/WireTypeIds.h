// The ids of the service's wire types, generated from WireTypes.def: the
// primitive words first, then the declared types in declaration order.
// ids:: names every type's id; the rows they index are WireTypeInfo.h's.
//
//   Describe(ids::ModeloVeicular).xmlName == "ModeloVeicular"
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/soap/tables/TypeRows.h"

namespace tms::service {

using soap::tables::TypeId;

// The positions of the declared types, after the primitive words.
enum class WireTypeIndex : std::uint16_t {
    LastPrimitive = soap::tables::kFirstDeclaredType - 1,
#define SOAP_TABLES_FILE "tms/service/defs/WireTypes.def"
#include "platform/soap/tables/TypeIds.inc"
    End
};

// Every type by its identifier: the primitive words and the declared types.
namespace ids {
inline constexpr TypeId Text = TypeId::Text, Int32 = TypeId::Int32, Int64 = TypeId::Int64,
                        Double = TypeId::Double, Boolean = TypeId::Boolean, DateTime = TypeId::DateTime,
                        Decimal = TypeId::Decimal, Variant = TypeId::Variant;
#define SOAP_TABLES_FILE "tms/service/defs/WireTypes.def"
#define SOAP_TABLES_INDEX WireTypeIndex
#include "platform/soap/tables/TypeIds.inc"
}  // namespace ids

// How many types the service's wire types hold, the primitive words
// included: the ids run below it.
inline constexpr std::size_t kWireTypeCount = static_cast<std::size_t>(WireTypeIndex::End);

}  // namespace tms::service

// The data-contract classes of the fiscal endpoints' own wire types,
// generated from FiscalTypes.def with the conventions of the cargo unit's
// tms/cargo/WireTypes.h (see there: fields, setters, stored tests, element
// classes, ownership).
//
// They live in the cargo unit's wire namespace, the one wire namespace of the
// service, so that their fields name the cargo unit's classes (Averbacao,
// Canhoto, ...) and theirs alike, and the cargo unit's definition macros
// (WireTypesDefine.h) define them as they define the cargo unit's.
//
//   wire::Dominio_ObjetosDeValor_MDFe_ValePedagio vale;
//   vale.SetValorValePedagio(new wire::Decimal("12.5"));  // owned by vale
//   wire::StreamBody upload{0x3c, 0x3f};                   // the bytes of a file
#pragma once

#include <cstdint>

#include "tms/cargo/WireTypes.h"

namespace tms::cargo::wire {

using Byte = std::uint8_t;

#define TMS_WIRE_DEFINITIONS "tms/fiscal/defs/FiscalTypes.def"
#include "tms/cargo/WireTypesDeclare.inc"
#undef TMS_WIRE_DEFINITIONS

}  // namespace tms::cargo::wire

// The data-contract classes of the fiscal endpoints' own wire types,
// generated from FiscalTypes.def with the conventions of the service's
// tms/service/WireTypes.h (see there: fields, setters, stored tests, element
// classes, ownership).
//
// They live in the service's wire namespace, the one wire namespace of the
// service, so that their fields name the service's classes (Averbacao,
// Canhoto, ...) and theirs alike, and the service's definition opener
// (tms/service/WireTypesDefine.h) defines them as it defines the service's.
//
//   wire::Dominio_ObjetosDeValor_MDFe_ValePedagio vale;
//   vale.SetValorValePedagio(new wire::Decimal("12.5"));  // owned by vale
//   wire::StreamBody upload{0x3c, 0x3f};                   // the bytes of a file
#pragma once

#include "tms/service/WireTypes.h"

namespace tms::service::wire {

#define SOAP_TABLES_FILE "tms/fiscal/defs/FiscalTypes.def"
#define SOAP_TABLES_NAMESPACE ::tms::service::wire
#include "platform/soap/tables/DeclareClasses.inc"

}  // namespace tms::service::wire

// The data-contract classes of the transport-management service's wire types,
// generated from WireTypes.def: the cargo endpoint's, which the fiscal-document
// endpoints share (tms/fiscal declares its own into the same namespace).
//
// Each contract is a type class derived from TRemotable that declares the
// fields in message order, and an empty element class (the contract's
// identifier followed by "Element") that stands for the global element of the
// same XML name. For a field N the value lives in FN; an optional field also
// has FN_Specified, a setter SetN that stores the value and sets the flag, and
// the stored test N_Specified(). A required field (only the booking tree has
// them) is read with N() and written with SetN() and is always in a message.
//
// Ownership: a contract owns the contracts, date-time and decimal objects in
// its fields and every element of its arrays of contracts. A setter stores an
// object by reference and frees nothing; the destructor frees, in field
// order, the elements of every array of contracts first, then every single
// object (soap::ReleaseFields).
//
//   wire::ModeloVeicular model;
//   model.SetDescricao("Truck");                  // Descricao_Specified() is now true
//   model.SetQuantidadeExtraExcedenteTolerado(new wire::Decimal("2.5"));  // owned
//
// Arrays of contracts are soap::TArray classes, arrays of values
// soap::TValueArray classes, one class per array type. Enumerations are one
// byte; soap::EnumText gives a value's name. The classes are expanded by the
// table form's macros (platform/soap/tables/DeclareClasses.inc).
#pragma once

#include <cstdint>

#include "platform/soap/TRemotable.h"
#include "platform/soap/TypeWords.h"
#include "platform/soap/tables/ClassStorage.h"

namespace tms::service::wire {

using namespace ::soap::wire;

#define SOAP_TABLES_FILE "tms/service/defs/WireTypes.def"
#define SOAP_TABLES_NAMESPACE ::tms::service::wire
#include "platform/soap/tables/DeclareClasses.inc"

}  // namespace tms::service::wire

// The data-contract classes of the cargo endpoint, generated from WireTypes.def.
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
// byte; soap::EnumText gives a value's name.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/rtl/Variant.h"
#include "platform/soap/TArray.h"
#include "platform/soap/TRemotable.h"
#include "platform/soap/TXSDateTime.h"
#include "platform/soap/TXSDecimal.h"

namespace tms::cargo::wire {

using Text = std::string;
using Int32 = std::int32_t;
using Int64 = std::int64_t;
using Double = double;
using Boolean = bool;
using DateTime = soap::TXSDateTime;
using Decimal = soap::TXSDecimal;
using Any = rtl::Variant;

// How a field of type T is held: objects by pointer, everything else by value.
template <class T>
struct FieldStorage {
    using type = T;
};
template <>
struct FieldStorage<DateTime> {
    using type = DateTime*;
};
template <>
struct FieldStorage<Decimal> {
    using type = Decimal*;
};
template <class T>
using FieldStorage_t = typename FieldStorage<T>::type;

// An array of contracts holds its items by pointer, an array of values by value.
template <class Item, bool IsContract = std::is_class_v<Item> && !std::is_same_v<Item, Text> &&
                                         !std::is_same_v<Item, Any>>
struct ArrayBase {
    using type = soap::TValueArray<Item>;
};
template <class Item>
struct ArrayBase<Item, true> {
    using type = soap::TArray<Item>;
};

#define TMS_WIRE_DEFINITIONS "tms/cargo/defs/WireTypes.def"
#include "tms/cargo/WireTypesDeclare.inc"
#undef TMS_WIRE_DEFINITIONS

}  // namespace tms::cargo::wire

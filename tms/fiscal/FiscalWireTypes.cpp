// Definitions of the fiscal endpoints' own contracts, arrays and enumerations,
// by the cargo unit's definition macros.
#include "tms/fiscal/FiscalWireTypes.h"

#include "tms/cargo/WireTypesDefine.h"

// StreamBody's items are bytes, a value kind that no cargo type holds.
template <>
constexpr soap::TypeKind wire_define::KindOf<Byte>() {
    return soap::TypeKind::UInt8;
}

#include "tms/fiscal/defs/FiscalTypes.def"

#include "tms/cargo/WireTypesDefineEnd.h"

// Definitions of the fiscal endpoints' own contracts, arrays and enumerations,
// by the service's definition opener.
#include "tms/fiscal/FiscalWireTypes.h"

#include "tms/service/WireTypesDefine.h"

#include "tms/fiscal/defs/FiscalTypes.def"

#include "tms/service/WireTypesDefineEnd.h"

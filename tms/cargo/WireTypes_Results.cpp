// Definitions of the result wrappers, shared leaf contracts, the integration contract and the cargo orders.
#include "tms/cargo/WireTypesDefine.h"

#include "tms/cargo/defs/PrimitiveArrays.def"
#include "tms/cargo/defs/ResultWrappers.def"
#include "tms/cargo/defs/SharedLeafContracts.def"
#include "tms/cargo/defs/CargaIntegracao.def"
#include "tms/cargo/defs/CargoOrdersProtocols.def"

#include "tms/cargo/WireTypesDefineEnd.h"

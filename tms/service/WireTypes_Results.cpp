// Definitions of the result wrappers, shared leaf contracts, the integration contract and the cargo orders.
#include "tms/service/WireTypesDefine.h"

#include "tms/service/defs/PrimitiveArrays.def"
#include "tms/service/defs/ResultWrappers.def"
#include "tms/service/defs/SharedLeafContracts.def"
#include "tms/service/defs/CargaIntegracao.def"
#include "tms/service/defs/CargoOrdersProtocols.def"

#include "tms/service/WireTypesDefineEnd.h"

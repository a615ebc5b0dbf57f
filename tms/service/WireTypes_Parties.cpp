// Definitions of the freight, fleet, person, product, root and location contracts and the enumerations.
#include "tms/service/WireTypesDefine.h"

#include "tms/service/defs/FreightTaxFinance.def"
#include "tms/service/defs/Fleet.def"
#include "tms/service/defs/PersonsCompanies.def"
#include "tms/service/defs/OrderProducts.def"
#include "tms/service/defs/RootNamespace.def"
#include "tms/service/defs/LocationsBranches.def"
#include "tms/service/defs/CargoEnumerations.def"
#include "tms/service/defs/GeneralEnumerations.def"

#include "tms/service/WireTypesDefineEnd.h"

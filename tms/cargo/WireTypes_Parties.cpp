// Definitions of the freight, fleet, person, product, root and location contracts and the enumerations.
#include "tms/cargo/WireTypesDefine.h"

#include "tms/cargo/defs/FreightTaxFinance.def"
#include "tms/cargo/defs/Fleet.def"
#include "tms/cargo/defs/PersonsCompanies.def"
#include "tms/cargo/defs/OrderProducts.def"
#include "tms/cargo/defs/RootNamespace.def"
#include "tms/cargo/defs/LocationsBranches.def"
#include "tms/cargo/defs/CargoEnumerations.def"
#include "tms/cargo/defs/GeneralEnumerations.def"

#include "tms/cargo/WireTypesDefineEnd.h"

// Definitions of the booking and cargo-update, grouping, drivers, vessels and load contracts.
#include "tms/service/WireTypesDefine.h"

#include "tms/service/defs/BookingCargoUpdates.def"
#include "tms/service/defs/GroupingSummaryYard.def"
#include "tms/service/defs/CargoDriversEmployees.def"
#include "tms/service/defs/CargoVesselsContainers.def"
#include "tms/service/defs/CargoLoads.def"

#include "tms/service/WireTypesDefineEnd.h"

// Definitions of the booking and cargo-update, grouping, drivers, vessels and load contracts.
#include "tms/cargo/WireTypesDefine.h"

#include "tms/cargo/defs/BookingCargoUpdates.def"
#include "tms/cargo/defs/GroupingSummaryYard.def"
#include "tms/cargo/defs/CargoDriversEmployees.def"
#include "tms/cargo/defs/CargoVesselsContainers.def"
#include "tms/cargo/defs/CargoLoads.def"

#include "tms/cargo/WireTypesDefineEnd.h"

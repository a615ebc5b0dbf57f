// Unit WS_MDE: the received-NF-e client (interface ISDM, NFeStruct and its array).
#pragma once

#include "platform/soap/ContractSupport.h"
#include "services/ServiceNamespaces.h"
#include "platform/soap/WellKnownNamespaces.h"

namespace services::ws_mde {

#define SOAP_UNIT_FILE "services/WS_MDE.def"
#define SOAP_UNIT_NAMESPACE ::services::ws_mde
#include "platform/soap/DeclareUnit.h"

}  // namespace services::ws_mde

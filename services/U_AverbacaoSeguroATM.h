// Unit U_AverbacaoSeguroATM: the cargo-insurance endorsement client (interface ATMWebSvrPortType).
#pragma once

#include "platform/soap/ContractSupport.h"
#include "services/ServiceNamespaces.h"
#include "platform/soap/WellKnownNamespaces.h"

namespace services::atm {

#define SOAP_UNIT_FILE "services/U_AverbacaoSeguroATM.def"
#define SOAP_UNIT_NAMESPACE ::services::atm
#include "platform/soap/DeclareUnit.h"

}  // namespace services::atm

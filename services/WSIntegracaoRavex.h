// Unit WSIntegracaoRavex: the trip-monitoring client (three interfaces, 35 contract classes, 16 array types).
#pragma once

#include "platform/soap/ContractSupport.h"
#include "services/ServiceNamespaces.h"
#include "platform/soap/WellKnownNamespaces.h"

namespace services::ravex {

#define SOAP_UNIT_FILE "services/WSIntegracaoRavex.def"
#define SOAP_UNIT_NAMESPACE ::services::ravex
#include "platform/soap/DeclareUnit.h"

}  // namespace services::ravex

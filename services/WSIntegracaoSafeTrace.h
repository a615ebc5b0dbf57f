// Unit WSIntegracaoSafeTrace: the meat-traceability client (interface LeitorCarnesWS).
#pragma once

#include "platform/soap/ContractSupport.h"
#include "services/ServiceNamespaces.h"
#include "platform/soap/WellKnownNamespaces.h"

namespace services::safetrace {

#define SOAP_UNIT_FILE "services/WSIntegracaoSafeTrace.def"
#define SOAP_UNIT_NAMESPACE ::services::safetrace
#include "platform/soap/DeclareUnit.h"

}  // namespace services::safetrace

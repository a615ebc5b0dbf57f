// Unit U_RoterizacaoVisilogWS: the route-planning client (interface VisiLog_Rotas_PRO_WSSoap).
#pragma once

#include "platform/soap/ContractSupport.h"
#include "services/ServiceNamespaces.h"
#include "platform/soap/WellKnownNamespaces.h"

namespace services::visilog {

#define SOAP_UNIT_FILE "services/U_RoterizacaoVisilogWS.def"
#define SOAP_UNIT_NAMESPACE ::services::visilog
#include "platform/soap/DeclareUnit.h"

}  // namespace services::visilog

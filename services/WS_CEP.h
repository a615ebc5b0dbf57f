// Unit WS_CEP: the postal-code client (interface ISDMCep, CepStruct and its array).
#pragma once

#include "platform/soap/ContractSupport.h"
#include "services/ServiceNamespaces.h"
#include "platform/soap/WellKnownNamespaces.h"

namespace services::ws_cep {

#define SOAP_UNIT_FILE "services/WS_CEP.def"
#define SOAP_UNIT_NAMESPACE ::services::ws_cep
#include "platform/soap/DeclareUnit.h"

}  // namespace services::ws_cep

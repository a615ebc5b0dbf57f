// Unit WS_PamCard: the freight-payment-card client (interface WSTransacional, its operation and parameter infos, fieldTO, requestTO, responseTO).
#pragma once

#include "platform/soap/ContractSupport.h"
#include "services/ServiceNamespaces.h"
#include "platform/soap/WellKnownNamespaces.h"

namespace services::pamcard {

#define SOAP_UNIT_FILE "services/WS_PamCard.def"
#define SOAP_UNIT_NAMESPACE ::services::pamcard
#include "platform/soap/DeclareUnit.h"

}  // namespace services::pamcard

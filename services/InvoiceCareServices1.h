// Unit InvoiceCareServices1: the NF-e data client (interface InvoiceCareServicesSoap, two text alias results).
#pragma once

#include "platform/soap/ContractSupport.h"
#include "services/ServiceNamespaces.h"
#include "platform/soap/WellKnownNamespaces.h"

namespace services::invoicecare {

#define SOAP_UNIT_FILE "services/InvoiceCareServices1.def"
#define SOAP_UNIT_NAMESPACE ::services::invoicecare
#include "platform/soap/DeclareUnit.h"

}  // namespace services::invoicecare

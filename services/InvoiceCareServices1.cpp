// The definitions and registration of unit InvoiceCareServices1, expanded from its .def file.
#include "services/InvoiceCareServices1.h"

namespace services::invoicecare {

#define SOAP_UNIT_FILE "services/InvoiceCareServices1.def"
#define SOAP_UNIT_NAMESPACE ::services::invoicecare
#define SOAP_UNIT_NAME "InvoiceCareServices1"
#include "platform/soap/DefineUnit.h"

}  // namespace services::invoicecare

// The definitions and registration of unit WSIntegracaoRavex, expanded from its .def file.
#include "services/WSIntegracaoRavex.h"

namespace services::ravex {

#define SOAP_UNIT_FILE "services/WSIntegracaoRavex.def"
#define SOAP_UNIT_NAMESPACE ::services::ravex
#define SOAP_UNIT_NAME "WSIntegracaoRavex"
#include "platform/soap/DefineUnit.h"

}  // namespace services::ravex

// The definitions and registration of unit WSIntegracaoSafeTrace, expanded from its .def file.
#include "services/WSIntegracaoSafeTrace.h"

namespace services::safetrace {

#define SOAP_UNIT_FILE "services/WSIntegracaoSafeTrace.def"
#define SOAP_UNIT_NAMESPACE ::services::safetrace
#define SOAP_UNIT_NAME "WSIntegracaoSafeTrace"
#include "platform/soap/DefineUnit.h"

}  // namespace services::safetrace

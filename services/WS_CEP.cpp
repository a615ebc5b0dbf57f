// The definitions and registration of unit WS_CEP, expanded from its .def file.
#include "services/WS_CEP.h"

namespace services::ws_cep {

#define SOAP_UNIT_FILE "services/WS_CEP.def"
#define SOAP_UNIT_NAMESPACE ::services::ws_cep
#define SOAP_UNIT_NAME "WS_CEP"
#include "platform/soap/DefineUnit.h"

}  // namespace services::ws_cep

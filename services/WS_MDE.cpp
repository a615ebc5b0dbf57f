// The definitions and registration of unit WS_MDE, expanded from its .def file.
#include "services/WS_MDE.h"

namespace services::ws_mde {

#define SOAP_UNIT_FILE "services/WS_MDE.def"
#define SOAP_UNIT_NAMESPACE ::services::ws_mde
#define SOAP_UNIT_NAME "WS_MDE"
#include "platform/soap/DefineUnit.h"

}  // namespace services::ws_mde

// The definitions and registration of unit WS_PamCard, expanded from its .def file.
#include "services/WS_PamCard.h"

namespace services::pamcard {

#define SOAP_UNIT_FILE "services/WS_PamCard.def"
#define SOAP_UNIT_NAMESPACE ::services::pamcard
#define SOAP_UNIT_NAME "WS_PamCard"
#include "platform/soap/DefineUnit.h"

}  // namespace services::pamcard

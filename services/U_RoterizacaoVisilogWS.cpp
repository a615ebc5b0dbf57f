// The definitions and registration of unit U_RoterizacaoVisilogWS, expanded from its .def file.
#include "services/U_RoterizacaoVisilogWS.h"

namespace services::visilog {

#define SOAP_UNIT_FILE "services/U_RoterizacaoVisilogWS.def"
#define SOAP_UNIT_NAMESPACE ::services::visilog
#define SOAP_UNIT_NAME "U_RoterizacaoVisilogWS"
#include "platform/soap/DefineUnit.h"

}  // namespace services::visilog

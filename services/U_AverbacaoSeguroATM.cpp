// The definitions and registration of unit U_AverbacaoSeguroATM, expanded from its .def file.
#include "services/U_AverbacaoSeguroATM.h"

namespace services::atm {

#define SOAP_UNIT_FILE "services/U_AverbacaoSeguroATM.def"
#define SOAP_UNIT_NAMESPACE ::services::atm
#define SOAP_UNIT_NAME "U_AverbacaoSeguroATM"
#include "platform/soap/DefineUnit.h"

}  // namespace services::atm

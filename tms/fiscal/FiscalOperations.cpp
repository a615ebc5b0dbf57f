// The registration rule over the fiscal catalogue.
#include "tms/fiscal/FiscalOperations.h"

namespace tms::fiscal {

bool IsRegistered(const ParameterRow& parameter) { return parameter.registered(&fiscal::Describe); }

}  // namespace tms::fiscal

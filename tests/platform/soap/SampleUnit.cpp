// The sample unit's definitions.
#include "tests/platform/soap/SampleUnit.h"

namespace soap_sample {

// Each block sets the unit macros and includes DefineUnit.h for one definition file; both files
// belong to unit "SampleUnit".
#define SOAP_UNIT_FILE "tests/platform/soap/SampleUnit.def"
#define SOAP_UNIT_NAMESPACE ::soap_sample
#define SOAP_UNIT_NAME "SampleUnit"
#include "platform/soap/DefineUnit.h"

#define SOAP_UNIT_FILE "tests/platform/soap/SampleUnitSecondFile.def"
#define SOAP_UNIT_NAMESPACE ::soap_sample
#define SOAP_UNIT_NAME "SampleUnit"
// The second file's registrations go through RegisterPart2.
#define SOAP_UNIT_REGISTER RegisterPart2
#include "platform/soap/DefineUnit.h"

}  // namespace soap_sample

// The sample unit that the registration layer's tests use, in two
// definition files.
#pragma once

#include <string_view>

#include "platform/soap/ContractSupport.h"

namespace soap_sample {

inline constexpr std::string_view kSampleNs = "urn:sample";

#define SOAP_UNIT_FILE "tests/platform/soap/SampleUnit.def"
#define SOAP_UNIT_NAMESPACE ::soap_sample
#include "platform/soap/DeclareUnit.h"

#define SOAP_UNIT_FILE "tests/platform/soap/SampleUnitSecondFile.def"
#define SOAP_UNIT_NAMESPACE ::soap_sample
#define SOAP_UNIT_REGISTER RegisterPart2
#include "platform/soap/DeclareUnit.h"

}  // namespace soap_sample

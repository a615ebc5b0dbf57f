// Definitions of the CT-e, cancellation, transport-document and NF-e contracts.
#include "tms/service/WireTypesDefine.h"

#include "tms/service/defs/CTeDocuments.def"
#include "tms/service/defs/CTeTransportModes.def"
#include "tms/service/defs/CancellationTransportDocs.def"
#include "tms/service/defs/WebServiceCTe.def"
#include "tms/service/defs/NFeContracts.def"

#include "tms/service/WireTypesDefineEnd.h"

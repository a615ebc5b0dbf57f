// Definitions of the CT-e, cancellation, transport-document and NF-e contracts.
#include "tms/cargo/WireTypesDefine.h"

#include "tms/cargo/defs/CTeDocuments.def"
#include "tms/cargo/defs/CTeTransportModes.def"
#include "tms/cargo/defs/CancellationTransportDocs.def"
#include "tms/cargo/defs/WebServiceCTe.def"
#include "tms/cargo/defs/NFeContracts.def"

#include "tms/cargo/WireTypesDefineEnd.h"

// WSCTe: the CT-e endpoint's client unit, ICTe and its registration.
//
// ICTe is the service interface of the CT-e endpoint (freight bills, their
// documents, titles and invoices); like every service interface here it is
// only a description, registered with the invocation registry. The unit
// registers, once, what FiscalUnit.h lists:
// the interface, its operations and the whole closure of their wire types,
// the ones it shares with the cargo and the other fiscal endpoints included,
// so that the endpoint stands without them. It is initialized after the
// cargo unit; where it shares a type with an earlier unit, a look-up by
// namespace and XML name keeps answering with the earlier unit's entry.
//
//   soap::Registries fresh;
//   tms::fiscal::RegisterCTe(fresh);
//   fresh.Invocation().SOAPAction(ICTe::StaticInfo(), "EnviarArquivoXMLCTe")
//     == "http://tempuri.org/ICTe/EnviarArquivoXMLCTe"
#pragma once

#include <vector>

#include "platform/soap/IInvokable.h"
#include "platform/soap/Registries.h"
#include "tms/cargo/RegistrationPlan.h"

namespace tms::fiscal {

class ICTe : public soap::IInvokable {
public:
    static const soap::InterfaceInfo& StaticInfo();
};

// The unit's type registrations, in call order (computed once).
const std::vector<cargo::RegistrationCall>& CTeRegistrationPlan();

// Everything the unit registers, into the given registries (no counter).
void RegisterCTe(soap::Registries& registries);

// The unit's initialization and finalization, run by the plug-in at load
// (after Initialize_WSCargas) and unload. The first initialization registers
// into the library's registries; later ones (until as many finalizations) do
// nothing. The finalization only steps the counter back.
void Initialize_WSCTe();
void Finalize_WSCTe();

}  // namespace tms::fiscal

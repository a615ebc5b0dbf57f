// WSMDFe: the MDF-e endpoint's client unit, IMDFe and its registration.
//
// IMDFe is the service interface of the MDF-e endpoint (cargo manifests,
// manual and waterway ones); like every service interface here it is only a
// description, registered with the invocation registry. The unit registers,
// once, what FiscalUnit.h lists:
// the interface, its operations and the whole closure of their wire types,
// the ones it shares with the cargo and the other fiscal endpoints included,
// so that the endpoint stands without them. It is initialized after the
// cargo unit; where it shares a type with an earlier unit, a look-up by
// namespace and XML name keeps answering with the earlier unit's entry.
//
//   soap::Registries fresh;
//   tms::fiscal::RegisterMDFe(fresh);
//   fresh.Invocation().SOAPAction(IMDFe::StaticInfo(), "EnviarArquivoXMLMDFe")
//     == "http://tempuri.org/IMDFe/EnviarArquivoXMLMDFe"
#pragma once

#include <vector>

#include "platform/soap/IInvokable.h"
#include "platform/soap/Registries.h"
#include "tms/cargo/RegistrationPlan.h"

namespace tms::fiscal {

class IMDFe : public soap::IInvokable {
public:
    static const soap::InterfaceInfo& StaticInfo();
};

// The unit's type registrations, in call order (computed once).
const std::vector<cargo::RegistrationCall>& MDFeRegistrationPlan();

// Everything the unit registers, into the given registries (no counter).
void RegisterMDFe(soap::Registries& registries);

// The unit's initialization and finalization, run by the plug-in at load
// (after Initialize_WSCargas) and unload. The first initialization registers
// into the library's registries; later ones (until as many finalizations) do
// nothing. The finalization only steps the counter back.
void Initialize_WSMDFe();
void Finalize_WSMDFe();

}  // namespace tms::fiscal

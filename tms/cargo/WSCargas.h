// WSCargas: the cargo endpoint's client unit, ICargas and its registration.
//
// ICargas is the service interface of the cargo endpoint; like every service
// interface here it is only a description (operations, parameters, results),
// registered with the invocation registry. The unit registers, once, the
// interface with its target namespace, encoding, SOAP-action pattern and
// document style, each operation's method info, the parameters that carry a
// namespace or may be nil and its return element, and then every wire type
// the operations reach, in the order of RegistrationPlan.
//
//   soap::Registries fresh;
//   tms::cargo::RegisterCargas(fresh);
//   fresh.Invocation().SOAPAction(ICargas::StaticInfo(), "AdicionarCarga")
//     == "http://tempuri.org/ICargas/AdicionarCarga"
#pragma once

#include <span>

#include "platform/soap/IInvokable.h"
#include "platform/soap/Registries.h"
#include "platform/soap/tables/RegistrationPlan.h"

namespace tms::cargo {

class ICargas : public soap::IInvokable {
public:
    static const soap::InterfaceInfo& StaticInfo();
};

// The unit's type registrations, in call order (computed by the compiler).
std::span<const soap::tables::RegistrationCall> CargasRegistrationPlan();

// Everything the unit registers, into the given registries (no counter).
void RegisterCargas(soap::Registries& registries);

// The unit's initialization and finalization, run by the plug-in at load and
// unload. The first initialization registers into the library's registries;
// later ones (until as many finalizations) do nothing. The finalization only
// steps the counter back: it unregisters nothing.
void Initialize_WSCargas();
void Finalize_WSCargas();

}  // namespace tms::cargo

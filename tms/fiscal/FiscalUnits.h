// The client units of the three fiscal-document endpoints (WSNFe, WSCTe,
// WSMDFe): one definition, three instances listed in defs/FiscalUnits.def.
//
// Each interface (INFe, ICTe, IMDFe) is only a description, registered with
// the invocation registry. A unit registers, once, what FiscalUnit.h lists:
// the interface, its operations and the whole closure of their wire types,
// the ones it shares with the cargo and the other fiscal endpoints included,
// so that the endpoint stands without them. The units are initialized after
// the cargo unit; where one shares a type with an earlier unit, a look-up by
// namespace and XML name keeps answering with the earlier unit's entry.
//
// Every unit gives, for its short name S (NFe, CTe, MDFe):
//   I<S>::StaticInfo()         the interface's description;
//   <S>RegistrationPlan()      its type registrations in call order (computed by the compiler);
//   Register<S>(registries)    everything it registers, into the given registries;
//   Initialize_WS<S>(), Finalize_WS<S>()   run by the plug-in at load and unload:
//     the first initialization registers into the library's registries, later
//     ones (until as many finalizations) do nothing; the finalization only
//     steps the counter back.
//
//   soap::Registries fresh;
//   tms::fiscal::RegisterNFe(fresh);
//   fresh.Invocation().SOAPAction(INFe::StaticInfo(), "EnviarArquivoXMLNFe")
//     == "http://tempuri.org/INFe/EnviarArquivoXMLNFe"
#pragma once

#include <span>

#include "platform/soap/IInvokable.h"
#include "platform/soap/Registries.h"
#include "platform/soap/tables/RegistrationPlan.h"

namespace tms::fiscal {

#define TMS_FISCAL_UNIT(Interface, Short, UnitName, Guid)                  \
    class Interface : public soap::IInvokable {                            \
    public:                                                                \
        static const soap::InterfaceInfo& StaticInfo();                    \
    };                                                                     \
    std::span<const soap::tables::RegistrationCall> Short##RegistrationPlan(); \
    void Register##Short(soap::Registries& registries);                    \
    void Initialize_##UnitName();                                          \
    void Finalize_##UnitName();
#include "tms/fiscal/defs/FiscalUnits.def"

}  // namespace tms::fiscal

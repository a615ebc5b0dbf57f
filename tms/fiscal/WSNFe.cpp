// The NF-e unit: INFe's operations from NFeOperations.def, registered
// by the fiscal units' common registration.
#include "tms/fiscal/WSNFe.h"

#include "tms/fiscal/FiscalUnit.h"

namespace tms::fiscal {
namespace {

// Built on first call and kept for the process, so StaticInfo and the registration plan always
// describe the same unit.
const FiscalUnit& Unit() {
    static const FiscalUnit unit{"INFe", "{962A44B6-80C1-3A54-84D7-09A893F36BCC}", "WSNFe", NFeOperations()};
    return unit;
}

// Constant-initialized, so the counter is usable before any dynamic initialization of the library
// runs.
constinit soap::UnitInitCounter unitCounter;

}  // namespace

const soap::InterfaceInfo& INFe::StaticInfo() {
    static const soap::InterfaceInfo info = DescribeInterface(Unit());
    return info;
}

const std::vector<cargo::RegistrationCall>& NFeRegistrationPlan() {
    static const std::vector<cargo::RegistrationCall> plan = PlanRegistrations(Unit());
    return plan;
}

// Reuses the cached description and plan, so no call rebuilds them.
void RegisterNFe(soap::Registries& registries) {
    RegisterUnit(registries, Unit(), INFe::StaticInfo(), NFeRegistrationPlan());
}

// Registers only when Enter() reports the first entry; later entries only add to the count.
void Initialize_WSNFe() {
    if (unitCounter.Enter()) RegisterNFe(soap::GlobalRegistries());
}

void Finalize_WSNFe() { unitCounter.Leave(); }

}  // namespace tms::fiscal

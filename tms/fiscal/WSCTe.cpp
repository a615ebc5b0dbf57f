// The CT-e unit: ICTe's operations from CTeOperations.def, registered
// by the fiscal units' common registration.
#include "tms/fiscal/WSCTe.h"

#include "tms/fiscal/FiscalUnit.h"

namespace tms::fiscal {
namespace {

// Built on first call and kept for the process, so StaticInfo and the registration plan always
// describe the same unit.
const FiscalUnit& Unit() {
    static const FiscalUnit unit{"ICTe", "{34419398-8DEB-8BCA-3692-08ABF2F5E622}", "WSCTe", CTeOperations()};
    return unit;
}

// Constant-initialized, so the counter is usable before any dynamic initialization of the library
// runs.
constinit soap::UnitInitCounter unitCounter;

}  // namespace

const soap::InterfaceInfo& ICTe::StaticInfo() {
    static const soap::InterfaceInfo info = DescribeInterface(Unit());
    return info;
}

const std::vector<cargo::RegistrationCall>& CTeRegistrationPlan() {
    static const std::vector<cargo::RegistrationCall> plan = PlanRegistrations(Unit());
    return plan;
}

// Reuses the cached description and plan, so no call rebuilds them.
void RegisterCTe(soap::Registries& registries) {
    RegisterUnit(registries, Unit(), ICTe::StaticInfo(), CTeRegistrationPlan());
}

// Registers only when Enter() reports the first entry; later entries only add to the count.
void Initialize_WSCTe() {
    if (unitCounter.Enter()) RegisterCTe(soap::GlobalRegistries());
}

void Finalize_WSCTe() { unitCounter.Leave(); }

}  // namespace tms::fiscal

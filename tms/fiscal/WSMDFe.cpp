// The MDF-e unit: IMDFe's operations from MDFeOperations.def, registered
// by the fiscal units' common registration.
#include "tms/fiscal/WSMDFe.h"

#include "tms/fiscal/FiscalUnit.h"

namespace tms::fiscal {
namespace {

// Built on first call and kept for the process, so StaticInfo and the registration plan always
// describe the same unit.
const FiscalUnit& Unit() {
    static const FiscalUnit unit{"IMDFe", "{5C66A51F-2581-396D-29FE-2EF0CA825275}", "WSMDFe", MDFeOperations()};
    return unit;
}

// Constant-initialized, so the counter is usable before any dynamic initialization of the library
// runs.
constinit soap::UnitInitCounter unitCounter;

}  // namespace

const soap::InterfaceInfo& IMDFe::StaticInfo() {
    static const soap::InterfaceInfo info = DescribeInterface(Unit());
    return info;
}

const std::vector<cargo::RegistrationCall>& MDFeRegistrationPlan() {
    static const std::vector<cargo::RegistrationCall> plan = PlanRegistrations(Unit());
    return plan;
}

// Reuses the cached description and plan, so no call rebuilds them.
void RegisterMDFe(soap::Registries& registries) {
    RegisterUnit(registries, Unit(), IMDFe::StaticInfo(), MDFeRegistrationPlan());
}

// Registers only when Enter() reports the first entry; later entries only add to the count.
void Initialize_WSMDFe() {
    if (unitCounter.Enter()) RegisterMDFe(soap::GlobalRegistries());
}

void Finalize_WSMDFe() { unitCounter.Leave(); }

}  // namespace tms::fiscal

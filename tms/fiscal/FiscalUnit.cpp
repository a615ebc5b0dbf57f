// The fiscal units' registration: the service's common registration
// (tms/cargo/UnitRegistration.h) over the fiscal catalogue.
#include "tms/fiscal/FiscalUnit.h"

#include "tms/fiscal/FiscalRuntimeTypes.h"

namespace tms::fiscal {
namespace {

const cargo::TypeCatalogue& Catalogue() {
    static const cargo::TypeCatalogue catalogue{&Describe,      &NamespaceUri,     &RuntimeTypeRef,
                                                &RuntimeTypeOf, &RuntimeElementOf, kTypeCount,
                                                &cargo::CargasCatalogue()};
    return catalogue;
}

}  // namespace

soap::InterfaceInfo DescribeInterface(const FiscalUnit& unit) { return cargo::DescribeInterface(unit, Catalogue()); }

std::vector<cargo::RegistrationCall> PlanRegistrations(const FiscalUnit& unit) {
    return cargo::PlanRegistrations(unit.operations, &Describe, kTypeCount);
}

void RegisterUnit(soap::Registries& registries, const FiscalUnit& unit, const soap::InterfaceInfo& info,
                  const std::vector<cargo::RegistrationCall>& plan) {
    cargo::RegisterUnit(registries, unit, Catalogue(), info, plan);
}

}  // namespace tms::fiscal

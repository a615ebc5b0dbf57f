// The fiscal units' registration: the service's common registration
// (tms/cargo/UnitRegistration.h) over the fiscal catalogue.
#include "tms/fiscal/FiscalUnit.h"

#include "tms/fiscal/FiscalRuntimeTypes.h"

namespace tms::fiscal {
namespace {

const cargo::TypeCatalogue& Catalogue() {
    static const cargo::TypeCatalogue catalogue{&Describe,      &NamespaceUri,     &RuntimeTypeRef,
                                                &RuntimeTypeOf, &RuntimeElementOf, kTypeCount};
    return catalogue;
}

}  // namespace

soap::InterfaceInfo DescribeInterface(const FiscalUnit& unit) { return cargo::DescribeInterface(unit, Catalogue()); }

cargo::UnitPlan PlanUnit(const FiscalUnit& unit) { return cargo::UnitPlan(unit, Catalogue()); }

}  // namespace tms::fiscal

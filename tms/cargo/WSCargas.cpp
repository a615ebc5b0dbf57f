// The cargo unit's registration: the interface and its operations from
// CargasOperations, the wire types in the plan that the compiler computes,
// over the cargo unit's own type catalogue.
#include "tms/cargo/WSCargas.h"

#include "tms/cargo/RegistrationPlan.h"
#include "tms/cargo/RuntimeTypes.h"
#include "tms/cargo/UnitPlans.h"
#include "tms/cargo/UnitRegistration.h"
#include "tms/cargo/WireTypeTables.h"
#include "platform/rtl/LibraryLifetime.h"

namespace tms::cargo {
namespace {

constexpr UnitDescription kUnit{"ICargas", "{84AE44A1-D31A-3469-0250-07F89224BC94}", "WSCargas",
                                CargasOperations()};

constexpr TypeCatalogue kCatalogue{&tables::Describe, &tables::NamespaceUri, &RuntimeTypeRef,
                                   &RuntimeTypeOf,    &RuntimeElementOf,     std::size(tables::kTypes)};

constexpr const UnitPlan& kPlan = UnitPlanOf<kUnit, kCatalogue>::kPlan;

constinit soap::UnitInitCounter unitCounter;

}  // namespace

const TypeCatalogue& CargasCatalogue() { return kCatalogue; }

const soap::InterfaceInfo& ICargas::StaticInfo() {
    static const rtl::LibraryLifetime<soap::InterfaceInfo> info(DescribeInterface(kUnit, kCatalogue));
    return *info;
}

std::span<const RegistrationCall> CargasRegistrationPlan() { return kPlan.calls; }

void RegisterCargas(soap::Registries& registries) { RegisterUnit(registries, ICargas::StaticInfo(), kPlan); }

void Initialize_WSCargas() {
    if (unitCounter.Enter()) RegisterCargas(soap::GlobalRegistries());
}

void Finalize_WSCargas() { unitCounter.Leave(); }

}  // namespace tms::cargo

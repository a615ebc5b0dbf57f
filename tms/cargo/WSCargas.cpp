// The cargo unit's registration: the interface and its operations from
// CargasOperations, the wire types in the plan that the compiler computes,
// over the service's type catalogue.
#include "tms/cargo/WSCargas.h"

#include "platform/rtl/LibraryLifetime.h"
#include "platform/soap/tables/UnitPlans.h"
#include "tms/cargo/CargasOperations.h"
#include "tms/service/RuntimeTypes.h"
#include "tms/service/WireTypeTables.h"

namespace tms::cargo {
namespace {

using soap::tables::RegistrationCall;
using soap::tables::TypeCatalogue;
using soap::tables::UnitDescription;
using soap::tables::UnitPlan;

// The interface name, GUID and unit name, with the operation list taken from CargasOperations.
constexpr UnitDescription kUnit{"ICargas", "{84AE44A1-D31A-3469-0250-07F89224BC94}", "WSCargas",
                                CargasOperations()};

constexpr TypeCatalogue kCatalogue{.describe = &service::tables::Describe,
                                   .namespaceUri = &service::tables::NamespaceUri,
                                   .runtimeTypeRef = &service::RuntimeTypeRef,
                                   .runtimeTypeOf = &service::RuntimeTypeOf,
                                   .runtimeElementOf = &service::RuntimeElementOf,
                                   .typeCount = service::kWireTypeCount,
                                   .resultNamespace = service::nss::VIZ_WebService,
                                   .sharedXmlNames = &service::tables::kSharedXmlNames};

// The plan is a compile-time constant made from the unit and the catalogue as template arguments.
// CargasRegistrationPlan and RegisterCargas both read it.
constexpr const UnitPlan& kPlan = soap::tables::UnitPlanOf<kUnit, kCatalogue>::kPlan;

// constinit makes the counter constant-initialized, so it is ready before any dynamic
// initialization could call Initialize_WSCargas.
constinit soap::UnitInitCounter unitCounter;

}  // namespace

const soap::InterfaceInfo& ICargas::StaticInfo() {
    // The description is built on the first call, under C++'s thread-safe initialization of
    // function-local statics, and shared afterwards.
    static const rtl::LibraryLifetime<soap::InterfaceInfo> info(soap::tables::DescribeInterface(kUnit, kCatalogue));
    return *info;
}

std::span<const RegistrationCall> CargasRegistrationPlan() { return kPlan.calls; }

void RegisterCargas(soap::Registries& registries) {
    soap::tables::RegisterUnit(registries, ICargas::StaticInfo(), kPlan);
}

void Initialize_WSCargas() {
    // Only an Enter that returns true leads to registration, into the global registries.
    if (unitCounter.Enter()) RegisterCargas(soap::GlobalRegistries());
}

void Finalize_WSCargas() { unitCounter.Leave(); }

}  // namespace tms::cargo

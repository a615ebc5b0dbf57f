// The cargo unit's registration: the interface and its operations from
// CargasOperations, the wire types in the computed plan, over the cargo
// unit's own type catalogue.
#include "tms/cargo/WSCargas.h"

#include "tms/cargo/RegistrationPlan.h"
#include "tms/cargo/RuntimeTypes.h"
#include "tms/cargo/UnitRegistration.h"

namespace tms::cargo {
namespace {

const UnitDescription& Unit() {
    static const UnitDescription unit{"ICargas", "{84AE44A1-D31A-3469-0250-07F89224BC94}", "WSCargas",
                                      CargasOperations()};
    return unit;
}

constinit soap::UnitInitCounter unitCounter;

}  // namespace

const TypeCatalogue& CargasCatalogue() {
    static const TypeCatalogue catalogue{&Describe,      &NamespaceUri,     &RuntimeTypeRef,
                                         &RuntimeTypeOf, &RuntimeElementOf, AllTypes().size()};
    return catalogue;
}

const soap::InterfaceInfo& ICargas::StaticInfo() {
    static const soap::InterfaceInfo info = DescribeInterface(Unit(), CargasCatalogue());
    return info;
}

namespace {

const UnitPlan& CargasUnitPlan() {
    static const UnitPlan plan(Unit(), CargasCatalogue());
    return plan;
}

}  // namespace

const std::vector<RegistrationCall>& CargasRegistrationPlan() { return CargasUnitPlan().calls; }

void RegisterCargas(soap::Registries& registries) { RegisterUnit(registries, ICargas::StaticInfo(), CargasUnitPlan()); }

void Initialize_WSCargas() {
    if (unitCounter.Enter()) RegisterCargas(soap::GlobalRegistries());
}

void Finalize_WSCargas() { unitCounter.Leave(); }

}  // namespace tms::cargo

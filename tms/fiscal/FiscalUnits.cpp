// The three fiscal-document units over the fiscal catalogue: one instance of
// FiscalUnitInstance each, with the plan the compiler computes, and the named
// functions that reach it.
#include "tms/fiscal/FiscalUnits.h"

#include "platform/rtl/LibraryLifetime.h"
#include "platform/soap/tables/UnitPlans.h"
#include "tms/fiscal/FiscalOperations.h"
#include "tms/fiscal/FiscalRuntimeTypes.h"
#include "tms/fiscal/FiscalTypeTables.h"
#include "tms/fiscal/FiscalUnit.h"
#include "tms/service/WireTypeTables.h"

namespace tms::fiscal {
namespace {

constexpr soap::tables::TypeCatalogue kCatalogue{.describe = &tables::Describe,
                                                 .namespaceUri = &tables::NamespaceUri,
                                                 .runtimeTypeRef = &RuntimeTypeRef,
                                                 .runtimeTypeOf = &RuntimeTypeOf,
                                                 .runtimeElementOf = &RuntimeElementOf,
                                                 .typeCount = kTypeCount,
                                                 .resultNamespace = nss::VIZ_WebService,
                                                 .sharedXmlNames = &service::tables::kSharedXmlNames};

// What one unit holds: its interface's description (built on first use of
// the unit) and its constant registration plan. Its initialization counter
// is a constant-initialized global beside it: a host that leaves with the
// plug-in loaded has the unit finalized after exit() destroyed this object.
class FiscalUnitInstance {
public:
    explicit FiscalUnitInstance(const soap::tables::UnitPlan& plan) : info_(DescribeInterface(plan.unit)), plan_(plan) {}

    const soap::InterfaceInfo& Info() const { return info_; }
    std::span<const soap::tables::RegistrationCall> Plan() const { return plan_.calls; }
    void Register(soap::Registries& registries) const { soap::tables::RegisterUnit(registries, info_, plan_); }

private:
    const soap::InterfaceInfo info_;
    const soap::tables::UnitPlan& plan_;
};

#define TMS_FISCAL_UNIT(Interface, Short, UnitName, Guid)                                             \
    constexpr FiscalUnit k##Short##Unit{#Interface, Guid, #UnitName, Short##Operations()};           \
    FiscalUnitInstance& Short##Instance() {                                                          \
        static rtl::LibraryLifetime<FiscalUnitInstance> unit(                                        \
            soap::tables::UnitPlanOf<k##Short##Unit, kCatalogue>::kPlan);                                   \
        return *unit;                                                                                \
    }                                                                                                \
    constinit soap::UnitInitCounter Short##Counter;
#include "tms/fiscal/defs/FiscalUnits.def"

}  // namespace

soap::InterfaceInfo DescribeInterface(const FiscalUnit& unit) { return soap::tables::DescribeInterface(unit, kCatalogue); }

soap::tables::OwnedUnitPlan PlanUnit(const FiscalUnit& unit) { return soap::tables::OwnedUnitPlan(unit, kCatalogue); }

#define TMS_FISCAL_UNIT(Interface, Short, UnitName, Guid)                                                   \
    const soap::InterfaceInfo& Interface::StaticInfo() { return Short##Instance().Info(); }                \
    std::span<const soap::tables::RegistrationCall> Short##RegistrationPlan() { return Short##Instance().Plan(); } \
    void Register##Short(soap::Registries& registries) { Short##Instance().Register(registries); }         \
    void Initialize_##UnitName() {                                                                          \
        if (Short##Counter.Enter()) Short##Instance().Register(soap::GlobalRegistries());                  \
    }                                                                                                       \
    void Finalize_##UnitName() { Short##Counter.Leave(); }
#include "tms/fiscal/defs/FiscalUnits.def"

}  // namespace tms::fiscal

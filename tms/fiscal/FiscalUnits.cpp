// The three fiscal-document units over the fiscal catalogue: one instance of
// FiscalUnitInstance each, with the plan the compiler computes, and the named
// functions that reach it.
#include "tms/fiscal/FiscalUnits.h"

#include "tms/cargo/UnitPlans.h"
#include "tms/fiscal/FiscalOperations.h"
#include "tms/fiscal/FiscalRuntimeTypes.h"
#include "tms/fiscal/FiscalTypeTables.h"
#include "tms/fiscal/FiscalUnit.h"
#include "platform/rtl/LibraryLifetime.h"

namespace tms::fiscal {
namespace {

constexpr cargo::TypeCatalogue kCatalogue{&tables::Describe, &tables::NamespaceUri, &RuntimeTypeRef,
                                          &RuntimeTypeOf,    &RuntimeElementOf,     kTypeCount};

// What one unit holds: its interface's description (built on first use of
// the unit) and its constant registration plan. Its initialization counter
// is a constant-initialized global beside it: a host that leaves with the
// plug-in loaded has the unit finalized after exit() destroyed this object.
class FiscalUnitInstance {
public:
    explicit FiscalUnitInstance(const cargo::UnitPlan& plan) : info_(DescribeInterface(plan.unit)), plan_(plan) {}

    const soap::InterfaceInfo& Info() const { return info_; }
    std::span<const cargo::RegistrationCall> Plan() const { return plan_.calls; }
    void Register(soap::Registries& registries) const { cargo::RegisterUnit(registries, info_, plan_); }

private:
    const soap::InterfaceInfo info_;
    const cargo::UnitPlan& plan_;
};

#define TMS_FISCAL_UNIT(Interface, Short, UnitName, Guid)                                             \
    constexpr FiscalUnit k##Short##Unit{#Interface, Guid, #UnitName, Short##Operations()};           \
    FiscalUnitInstance& Short##Instance() {                                                          \
        static rtl::LibraryLifetime<FiscalUnitInstance> unit(                                        \
            cargo::UnitPlanOf<k##Short##Unit, kCatalogue>::kPlan);                                   \
        return *unit;                                                                                \
    }                                                                                                \
    constinit soap::UnitInitCounter Short##Counter;
#include "tms/fiscal/defs/FiscalUnits.def"

}  // namespace

soap::InterfaceInfo DescribeInterface(const FiscalUnit& unit) { return cargo::DescribeInterface(unit, kCatalogue); }

cargo::OwnedUnitPlan PlanUnit(const FiscalUnit& unit) { return cargo::OwnedUnitPlan(unit, kCatalogue); }

#define TMS_FISCAL_UNIT(Interface, Short, UnitName, Guid)                                                   \
    const soap::InterfaceInfo& Interface::StaticInfo() { return Short##Instance().Info(); }                \
    std::span<const cargo::RegistrationCall> Short##RegistrationPlan() { return Short##Instance().Plan(); } \
    void Register##Short(soap::Registries& registries) { Short##Instance().Register(registries); }         \
    void Initialize_##UnitName() {                                                                          \
        if (Short##Counter.Enter()) Short##Instance().Register(soap::GlobalRegistries());                  \
    }                                                                                                       \
    void Finalize_##UnitName() { Short##Counter.Leave(); }
#include "tms/fiscal/defs/FiscalUnits.def"

}  // namespace tms::fiscal

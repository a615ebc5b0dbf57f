// The three fiscal-document units: one instance of FiscalUnitInstance each,
// and the named functions that reach it.
#include "tms/fiscal/FiscalUnits.h"

#include "tms/fiscal/FiscalOperations.h"
#include "tms/fiscal/FiscalUnit.h"

namespace tms::fiscal {
namespace {

// What one unit holds: its description, its interface's description and its
// registration plan (both built with the instance, on first use of the
// unit), and its initialization counter.
class FiscalUnitInstance {
public:
    explicit FiscalUnitInstance(const FiscalUnit& unit)
        : unit_(unit), info_(DescribeInterface(unit_)), plan_(PlanUnit(unit_)) {}

    const soap::InterfaceInfo& Info() const { return info_; }
    const std::vector<cargo::RegistrationCall>& Plan() const { return plan_.calls; }
    void Register(soap::Registries& registries) const { cargo::RegisterUnit(registries, info_, plan_); }
    void Initialize() {
        if (counter_.Enter()) Register(soap::GlobalRegistries());
    }
    void Finalize() { counter_.Leave(); }

private:
    const FiscalUnit unit_;
    const soap::InterfaceInfo info_;
    const cargo::UnitPlan plan_;
    soap::UnitInitCounter counter_;
};

#define TMS_FISCAL_UNIT(Interface, Short, UnitName, Guid) \
    FiscalUnitInstance& Short##Instance() {                \
        static FiscalUnitInstance unit(FiscalUnit{#Interface, Guid, #UnitName, Short##Operations()}); \
        return unit;                                       \
    }
#include "tms/fiscal/defs/FiscalUnits.def"

}  // namespace

#define TMS_FISCAL_UNIT(Interface, Short, UnitName, Guid)                                                     \
    const soap::InterfaceInfo& Interface::StaticInfo() { return Short##Instance().Info(); }                  \
    const std::vector<cargo::RegistrationCall>& Short##RegistrationPlan() { return Short##Instance().Plan(); } \
    void Register##Short(soap::Registries& registries) { Short##Instance().Register(registries); }           \
    void Initialize_##UnitName() { Short##Instance().Initialize(); }                                          \
    void Finalize_##UnitName() { Short##Instance().Finalize(); }
#include "tms/fiscal/defs/FiscalUnits.def"

}  // namespace tms::fiscal

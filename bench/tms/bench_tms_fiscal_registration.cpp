// How long the four transport-management units take to register at load, in
// the loader's order (cargo, NF-e, CT-e, MDF-e), into fresh registries. The
// first run includes building the descriptions and plans, as at load; the
// later runs show the steady cost. The budget is 5 ms for the four together.
#include "bench/tms/RegistrationTiming.h"
#include "tms/cargo/WSCargas.h"
#include "tms/fiscal/FiscalUnits.h"

int main() {
    benchtms::ReportRegistrationRuns("Cargo, NF-e, CT-e and MDF-e units registered together", 5.0,
                                     [](soap::Registries& registries) {
                                         tms::cargo::RegisterCargas(registries);
                                         tms::fiscal::RegisterNFe(registries);
                                         tms::fiscal::RegisterCTe(registries);
                                         tms::fiscal::RegisterMDFe(registries);
                                     });
    return 0;
}

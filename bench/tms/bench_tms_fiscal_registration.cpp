// How long the four transport-management units take to register at load, in
// the loader's order (cargo, NF-e, CT-e, MDF-e), into fresh registries. The
// first run includes building the interface descriptions, as at load (the
// plans and their texts are the compiler's); the later runs show the steady
// cost. The budget is 5 ms for the four together, and the first run's goal
// 2.5 times the first load of a plain library registering 1,000 entries.
#include <string_view>

#include "bench/tms/RegistrationTiming.h"
#include "tms/cargo/WSCargas.h"
#include "tms/fiscal/FiscalUnits.h"

int main(int argc, char** argv) {
    const auto registerAll = [](soap::Registries& registries) {
        tms::cargo::RegisterCargas(registries);
        tms::fiscal::RegisterNFe(registries);
        tms::fiscal::RegisterCTe(registries);
        tms::fiscal::RegisterMDFe(registries);
    };
    if (argc > 1 && std::string_view(argv[1]) == "first") return benchtms::FirstRunAlone(registerAll);
    benchtms::ReportRegistrationRuns("Cargo, NF-e, CT-e and MDF-e units registered together", 5.0, registerAll, 2.5);
    return 0;
}

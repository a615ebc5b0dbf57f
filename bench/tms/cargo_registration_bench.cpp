// How long the cargo unit's whole registration takes at load: the interface,
// its operations and parameters, and every class and type, into fresh
// registries. The first run includes building the descriptions; the later
// runs show the steady cost. The budget is 3 ms, and the first run's goal
// 1.5 times the first load of a plain library registering 1,000 entries.
#include <string_view>

#include "bench/tms/RegistrationTiming.h"
#include "tms/cargo/WSCargas.h"

int main(int argc, char** argv) {
    const auto registerAll = [](soap::Registries& registries) { tms::cargo::RegisterCargas(registries); };
    if (argc > 1 && std::string_view(argv[1]) == "first") return benchtms::FirstRunAlone(registerAll);
    benchtms::ReportRegistrationRuns("Cargo unit registration", 3.0, registerAll, 1.5);
    return 0;
}

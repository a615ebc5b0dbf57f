// How long the cargo unit's whole registration takes at load: the interface,
// its operations and parameters, and every class and type, into fresh
// registries. The first run includes building the descriptions; the later
// runs show the steady cost. The budget is 3 ms.
#include "bench/tms/RegistrationTiming.h"
#include "tms/cargo/WSCargas.h"

int main() {
    benchtms::ReportRegistrationRuns("Cargo unit registration", 3.0,
                                     [](soap::Registries& registries) { tms::cargo::RegisterCargas(registries); });
    return 0;
}

// How long the outside-service clients take to register when the library
// loads: all eight units onto fresh registries. The first run in a process
// also builds the interface descriptions, as the first load does; the warm
// runs show the registration alone. The budget is 1 millisecond.
#include <string_view>

#include "bench/tms/RegistrationTiming.h"
#include "services/Units.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "first") return benchtms::FirstRunAlone(&services::RegisterUnits);
    benchtms::ReportRegistrationRuns("The eight outside-service units", 1.0, &services::RegisterUnits);
    return 0;
}

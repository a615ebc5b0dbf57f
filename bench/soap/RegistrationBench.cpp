// How long the outside-service clients take to register when the library
// loads: all eight units onto fresh registries. The first run also builds the
// interface descriptions, as the first load does; the later runs show the
// registration alone. The target is well under a millisecond.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "services/InvoiceCareServices1.h"
#include "services/U_AverbacaoSeguroATM.h"
#include "services/U_RoterizacaoVisilogWS.h"
#include "services/WSIntegracaoRavex.h"
#include "services/WSIntegracaoSafeTrace.h"
#include "services/WS_CEP.h"
#include "services/WS_MDE.h"
#include "services/WS_PamCard.h"

namespace {

double RegisterAllMicroseconds(std::size_t& calls) {
    soap::Registries registries;
    auto start = std::chrono::steady_clock::now();
    services::ws_cep::RegisterUnit(registries);
    services::ravex::RegisterUnit(registries);
    services::safetrace::RegisterUnit(registries);
    services::invoicecare::RegisterUnit(registries);
    services::ws_mde::RegisterUnit(registries);
    services::visilog::RegisterUnit(registries);
    services::pamcard::RegisterUnit(registries);
    services::atm::RegisterUnit(registries);
    auto end = std::chrono::steady_clock::now();
    calls = registries.Log().Size();
    return std::chrono::duration<double, std::micro>(end - start).count();
}

}  // namespace

int main() {
    std::size_t calls = 0;
    double first = RegisterAllMicroseconds(calls);
    std::vector<double> runs;
    for (int i = 0; i < 200; ++i)
        runs.push_back(RegisterAllMicroseconds(calls));
    std::sort(runs.begin(), runs.end());
    std::printf("Registration of the outside-service clients (%zu calls):\n", calls);
    std::printf("  first load, descriptions included: %.1f microseconds\n", first);
    std::printf("  later runs: median %.1f, fastest %.1f, slowest %.1f microseconds\n", runs[runs.size() / 2],
                runs.front(), runs.back());
    std::printf("  %s the 1 millisecond budget\n", first < 1000.0 ? "within" : "OVER");
    return 0;
}

// How long the outside-service clients take to register when the library
// loads: all eight units onto fresh registries. The first run in a process
// also builds the interface descriptions, as the first load does; the warm
// runs show the registration alone. The budget is 1 millisecond.
#include "bench/tms/RegistrationTiming.h"
#include "services/InvoiceCareServices1.h"
#include "services/U_AverbacaoSeguroATM.h"
#include "services/U_RoterizacaoVisilogWS.h"
#include "services/WSIntegracaoRavex.h"
#include "services/WSIntegracaoSafeTrace.h"
#include "services/WS_CEP.h"
#include "services/WS_MDE.h"
#include "services/WS_PamCard.h"

int main() {
    benchtms::ReportRegistrationRuns("The eight outside-service units", 1.0, [](soap::Registries& registries) {
        services::ws_cep::RegisterUnit(registries);
        services::ravex::RegisterUnit(registries);
        services::safetrace::RegisterUnit(registries);
        services::invoicecare::RegisterUnit(registries);
        services::ws_mde::RegisterUnit(registries);
        services::visilog::RegisterUnit(registries);
        services::pamcard::RegisterUnit(registries);
        services::atm::RegisterUnit(registries);
    });
    return 0;
}

// The client units in their initialization order, each with its counter.
#include "services/Units.h"

#include <iterator>

#include "services/InvoiceCareServices1.h"
#include "services/U_AverbacaoSeguroATM.h"
#include "services/U_RoterizacaoVisilogWS.h"
#include "services/WSIntegracaoRavex.h"
#include "services/WSIntegracaoSafeTrace.h"
#include "services/WS_CEP.h"
#include "services/WS_MDE.h"
#include "services/WS_PamCard.h"

namespace services {

namespace {

// Pairs a unit's registration function with the counter that guards it.
struct Unit {
    void (*registerUnit)(soap::Registries&);
    soap::UnitInitCounter* counter;
};

// constinit makes the counters statically initialized, so they are ready even if InitializeUnits
// runs during another file's dynamic initialization.
constinit soap::UnitInitCounter cepCounter, ravexCounter, safeTraceCounter, invoiceCareCounter, mdeCounter,
    visilogCounter, pamCardCounter, atmCounter;

// This order is the initialization order, and FinalizeUnits walks it backwards.
const Unit units[] = {
    {&ws_cep::RegisterUnit, &cepCounter},
    {&ravex::RegisterUnit, &ravexCounter},
    {&safetrace::RegisterUnit, &safeTraceCounter},
    {&invoicecare::RegisterUnit, &invoiceCareCounter},
    {&ws_mde::RegisterUnit, &mdeCounter},
    {&visilog::RegisterUnit, &visilogCounter},
    {&pamcard::RegisterUnit, &pamCardCounter},
    {&atm::RegisterUnit, &atmCounter},
};

}  // namespace

// A unit registers with the global registries only when its counter's Enter() returns true.
void InitializeUnits() {
    for (const Unit& unit : units)
        if (unit.counter->Enter())
            unit.registerUnit(soap::GlobalRegistries());
}

// Leaves the counters untouched, so repeated calls register again into whatever registries are
// given.
void RegisterUnits(soap::Registries& registries) {
    for (const Unit& unit : units) unit.registerUnit(registries);
}

// Walks the units in reverse and only steps each counter back.
void FinalizeUnits() {
    for (auto unit = std::rbegin(units); unit != std::rend(units); ++unit)
        unit->counter->Leave();
}

}  // namespace services

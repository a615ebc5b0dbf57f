// The initialization and finalization of the outside-service client units.
//
// The plug-in calls InitializeUnits() when it loads and FinalizeUnits() when
// it unloads (before soap::ClearRegistries()). Each unit registers its
// interfaces and types with the library's registries once, guarded by its
// own counter: a second initialization registers nothing, and a finalization
// only steps the counter back, unregistering nothing.
#pragma once

namespace soap {
class Registries;
}

namespace services {

// In this order: WS_CEP, WSIntegracaoRavex, WSIntegracaoSafeTrace,
// InvoiceCareServices1, WS_MDE, U_RoterizacaoVisilogWS, WS_PamCard,
// U_AverbacaoSeguroATM.
void InitializeUnits();
// In the reverse order.
void FinalizeUnits();

// Registers all eight units, in the order above, with the given registries,
// without their counters: for tests and benchmarks over registries of their own.
void RegisterUnits(soap::Registries& registries);

}  // namespace services

// Load and unload of the bank-slip engine.
//
// The plug-in calls InitializeUnits once it is loaded and FinalizeUnits before
// it is unloaded. Initializing registers the 28 bank classes by name in the
// platform's class registry; finalizing removes them again, because the
// registry lives in the platform library, which outlives the plug-in and must
// not keep factories that point into unloaded code. A name that was already
// registered (by the host program, which shares the registry) keeps its first
// class, and finalizing leaves it registered. The calls count: only the
// first InitializeUnits registers and only the matching last FinalizeUnits
// unregisters, so tests and the plug-in can both call them.
#pragma once

namespace boleto {

void InitializeUnits();
void FinalizeUnits();

}  // namespace boleto

// The two print exports of the plug-in, as the host calls them by name: each
// takes a reference to the host's variable holding its freight-bill window.
//
//   using PrintExport = void (*)(hostwin::TF_Fretes_CTRC*&);
//   auto print = reinterpret_cast<PrintExport>(dlsym(plugin, "ex_Impressao_Frete_CTRC_Oskelund"));
//   print(F_Fretes_CTRC);
#pragma once

namespace hostwin {
class TF_Fretes_CTRC;
}

extern "C" {
void ex_Impressao_Frete_CTRC_Oskelund(hostwin::TF_Fretes_CTRC*& window);
void ex_impressao_frete_ctrc_durmand(hostwin::TF_Fretes_CTRC*& window);
}

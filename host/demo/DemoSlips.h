// The demo's bank slips (DemoSlips.cpp).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "boleto/TblTitulo.h"

namespace demo {

// One of the demo's titles: the file its slip is written to, its bank, and
// the bank's own fields of it (agency, payee code, own number, amount).
struct DemoSlip {
    const char* file;
    const char* bank;
    std::function<void(boleto::TblTitulo&)> fill;
};

// The four titles: the default layout with an Itaú title, Caixa, Banestes
// and unregistered HSBC, each with the codes its bank prints.
const std::vector<DemoSlip>& DemoSlips();

// Makes `t` the demo title `slip`: its bank, the demo's people and dates,
// then the bank's own fields.
void FillDemoTitle(const DemoSlip& slip, boleto::TblTitulo& t);

// Writes the slips of the four titles as PDF files and pictures of their
// first pages into <out>/slips, and says where. Runs the slip engine of its
// own, so it is called when the plug-in is not loaded.
void WriteSlips(const std::string& out);

}  // namespace demo

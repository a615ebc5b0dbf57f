// The demo's bank slips (DemoSlips.cpp).
#pragma once

#include <string>

namespace demo {

// Writes the slips of four titles (the default layout with an Itaú title,
// Caixa, Banestes and unregistered HSBC) as PDF files and pictures of their
// first pages into <out>/slips, and says where. Runs the slip engine of its
// own, so it is called when the plug-in is not loaded.
void WriteSlips(const std::string& out);

}  // namespace demo

// Slip output: a filled layout turned into a report of the banded-report
// engine (platform/reports), and what the title's output operations need of
// it (the printer choice, the page picture).
//
//   SlipLayout layout(EscolherLayout(titulo));
//   PreencherLayout(titulo, layout);
//   auto report = RelatorioDoLayout(layout);
//   report->Prepare();  report->Pages().RenderPdf();
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "boleto/layouts/SlipLayout.h"
#include "boleto/layouts/SlipPicture.h"
#include "platform/reports/QuickRep.h"

namespace boleto {

// The report of the layout: A4 portrait with the layout's margins, its four
// bands (a disabled band is skipped and those below move up), every
// component in z-order. Labels and memos are opaque white (a label's white
// box as wide as its text and as tall as its text's ink, so it covers no
// mark of a field above or below it), and of a text too long for its box
// what must print whole does (SlipComponent::keepBytes, keepLines); pictures
// print their white as the paper's; hidden components do not print; the bar
// code is drawn as exact bars in its box.
std::unique_ptr<reports::TQuickRep> RelatorioDoLayout(const SlipLayout& layout);

// The first printer of the list whose upper-cased name holds "PDF" becomes
// the report's printer; without one the report keeps its printer.
void SelecionaImpressoraPDF(reports::TQuickRep& report);

// The picture of a prepared page at 96 pixels per inch; monochrome turns
// every pixel black or white (EmPretoEBranco).
std::shared_ptr<const SlipPicture> ImagemDaPagina(const reports::TPreparedPage& page, bool monochrome);

// Turns every pixel of an RGB24 picture black or white, as the slip pictures
// are made monochrome.
void EmPretoEBranco(cairo_surface_t* picture);

// Where a band of a prepared slip report printed: the page (from 0; -1 when
// the band did not print) and the band's rectangle on it, in page points.
struct LugarDaFaixa {
    int pagina = -1;
    double x = 0, y = 0, largura = 0, altura = 0;
};

// Where the band named `band` of a report of RelatorioDoLayout printed when
// the report was last prepared.
LugarDaFaixa OndeImprimiu(const reports::TQuickRep& report, std::string_view band);

// The pixel columns of the slip picture that ImagemFichaCompensacao takes,
// from the left of the page; its rows are those the compensation band
// printed on, wherever the bands above it put it.
constexpr int kFichaLeft = 35, kFichaRight = 762;

}  // namespace boleto

// The smallest bold digits of the slip picture as a reader sees them: each
// digit 0-9 of the slip's smallest bold font (Arial 6 bold, the guarantor's
// line), made black and white as the slip picture is, keeps its counters
// open and its strokes whole, and no two digits look alike; and the
// guarantor's CNPJ on the slip picture stays as pinned.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SlipTitles.h"
#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiller.h"
#include "platform/reports/DrawHelpers.h"
#include "platform/text/TextLayout.h"
#include "tests/support/ReferenceOutput.h"
#include "tests/support/WordInk.h"

namespace boleto::testing {
namespace {

using reportstest::GreyPicture;

// The text drawn at 96 per inch as a label of the slip draws it (its box's
// left on a whole pixel), made black and white as the slip picture is.
GreyPicture InBlackAndWhite(const std::string& text, const text::TReportFont& font) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 24, 24);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, reports::kPixelsPerInch / reports::kPointsPerInch, reports::kPixelsPerInch / reports::kPointsPerInch);
    text::DrawText(cr, {reports::PxToPt(6), reports::PxToPt(4), reports::PxToPt(16), reports::PxToPt(16)}, text, font);
    cairo_destroy(cr);
    EmPretoEBranco(surface);
    GreyPicture picture = reportstest::GreyOf(surface);
    cairo_surface_destroy(surface);
    return picture;
}

// The black regions (a pixel joins the eight around it, as a stroke goes on
// across a corner) and the white regions enclosed by black (a pixel joins
// the four beside it), as a reader counts strokes and counters.
struct Regions {
    int strokes = 0, counters = 0;
};

Regions RegionsOf(const GreyPicture& picture) {
    const auto black = [&](int x, int y) { return picture.At(x, y) == 0; };
    std::vector<char> seen(picture.luma.size(), 0);
    Regions regions;
    for (int y0 = 0; y0 < picture.height; ++y0)
        for (int x0 = 0; x0 < picture.width; ++x0) {
            if (seen[static_cast<size_t>(y0 * picture.width + x0)]) continue;
            const bool ink = black(x0, y0);
            bool open = false;  // white that reaches the picture's edge
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[static_cast<size_t>(y0 * picture.width + x0)] = 1;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                open |= x == 0 || y == 0 || x == picture.width - 1 || y == picture.height - 1;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if ((dx == 0 && dy == 0) || (!ink && dx != 0 && dy != 0)) continue;
                        if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
                        char& s = seen[static_cast<size_t>(ny * picture.width + nx)];
                        if (s || black(nx, ny) != ink) continue;
                        s = 1;
                        todo.push_back({nx, ny});
                    }
            }
            if (ink) ++regions.strokes;
            else if (!open) ++regions.counters;
        }
    return regions;
}

std::string Drawn(const GreyPicture& picture) {
    std::string rows;
    for (int y = 0; y < picture.height; ++y) {
        std::string row;
        for (int x = 0; x < picture.width; ++x) row += picture.At(x, y) == 0 ? '#' : '.';
        if (row.find('#') != std::string::npos) rows += row + "\n";
    }
    return rows;
}

class SlipDigits : public SlipTest {};

TEST_F(SlipDigits, SmallBoldDigitsKeepTheirCountersAndStrokes) {
    // Liberation Sans (the slips' Arial) closes one counter in 0, 4, 6 and 9
    // and two in 8; the other digits are open.
    const int counters[] = {1, 0, 0, 0, 1, 0, 1, 0, 2, 1};
    const text::TReportFont font{"Arial", 6, 0, true};
    std::set<std::string> looks;
    for (int digit = 0; digit <= 9; ++digit) {
        const GreyPicture picture = InBlackAndWhite(std::to_string(digit), font);
        const std::string drawn = Drawn(picture);
        SCOPED_TRACE(std::to_string(digit) + ":\n" + drawn);
        const Regions regions = RegionsOf(picture);
        EXPECT_EQ(regions.strokes, 1);
        EXPECT_EQ(regions.counters, counters[digit]);
        EXPECT_TRUE(looks.insert(drawn).second) << "looks like another digit";
    }
}

TEST_F(SlipDigits, GuarantorsCnpjOnTheSlipPictureStaysAsPinned) {
    // The guarantor's CNPJ (6 bold, every digit in it) cut out of the slip
    // picture: its label's box on the compensation band, a pixel around.
    auto t = SlipTitle("341", SlipBankOf("341").fill);
    t->SacadoAvalista().Nome = "Avalista Ltda";
    t->SacadoAvalista().TipoInscricao = tiPessoaJuridica;
    t->SacadoAvalista().NumeroCPFCGC = "12345678000195";
    SlipLayout layout(SlipLayoutKind::TBoleto);
    PreencherBoleto(*t, layout);
    ASSERT_EQ(layout.Component("txtSacadoAvalistaCPFCGC3").text, "CNPJ: 12.345.678/0001-95");
    auto report = RelatorioDoLayout(layout);
    ASSERT_EQ(report->Prepare(), 1);
    const LugarDaFaixa band = OndeImprimiu(*report, "bandDetalhe");
    const SlipComponent& label = layout.Component("txtSacadoAvalistaCPFCGC3");
    const int left = static_cast<int>(std::floor(reports::PtToPx(band.x))) + label.x - 1;
    const int top = static_cast<int>(std::floor(reports::PtToPx(band.y))) + label.y - 1;

    auto slip = t->ImagemBoleto();
    cairo_surface_t* crop = cairo_image_surface_create(CAIRO_FORMAT_RGB24, label.w + 2, label.h + 2);
    cairo_t* cr = cairo_create(crop);
    cairo_set_source_surface(cr, slip->Surface(), -left, -top);
    cairo_paint(cr);
    cairo_destroy(cr);
    EXPECT_TRUE(testsupport::MatchesReferencePicture(testsupport::SurfacePng(crop), __FILE__, "guarantor-cnpj.png"));
    cairo_surface_destroy(crop);
}

}  // namespace
}  // namespace boleto::testing

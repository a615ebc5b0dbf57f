// The logos in a slip's PDF. A logo over nothing printed before it goes into
// the file as its picture is, once for all the bands that print it (a JPEG
// logo as its JPEG); one over earlier ink keeps its white transparent, so
// the ink shows through its white margin in the PDF as on the paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "SlipTitles.h"
#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiller.h"
#include "platform/reports/PreparedPages.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WordInk.h"

namespace boleto::testing {
namespace {

class SlipLogoPdf : public SlipTest {};

constexpr int kDpi = 150;

std::string PdfOf(const SlipLayout& layout) {
    auto report = RelatorioDoLayout(layout);
    report->Prepare();
    return report->Pages().RenderPdf();
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

SlipLayout Filled(TblTitulo& t) {
    SlipLayout layout(EscolherLayout(t));
    PreencherLayout(t, layout);
    return layout;
}

TEST_F(SlipLogoPdf, ALogoOverNothingIsOneImageWithoutAMask) {
    // The logos' formats are those of Logos.def.
    struct Row {
        const char* bank;
        bool semRegistro;
        bool jpeg;
    } rows[] = {
        {"341", false, true},   // at its own size
        {"033", false, true},   // stretched to its boxes
        {"104", false, true},   // its own layout, a box a unit above the registration form's band
        {"021", false, true},   // a JPEG in a container
        {"399", true, false},   // a BMP
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bank);
        auto t = SlipTitle(r.bank, SlipBankOf(r.bank).fill);
        if (r.semRegistro) FillHsbcSemRegistro(*t);
        const std::string pdf = PdfOf(Filled(*t));
        EXPECT_EQ(reportstest::Count(pdf, "/Subtype /Image"), 1);
        EXPECT_EQ(reportstest::Count(pdf, "/SMask"), 0);
        EXPECT_EQ(reportstest::Count(pdf, "/DCTDecode"), r.jpeg ? 1 : 0);
    }
}

TEST_F(SlipLogoPdf, EarlierInkShowsThroughALogosWhite) {
    auto t = SlipTitle("341", SlipBankOf("341").fill);
    t->ImprimeComprovanteEntrega = aSim;
    SlipLayout filled = Filled(*t);
    const SlipComponent& logo = filled.Component("imgNomeBancoItau");
    ASSERT_TRUE(logo.picture && logo.visible);
    // A rule across the logo's box five units below its top, between the
    // box the logo draws and its text (the logo's white: logos/MakeLogos.cpp),
    // printed before it: in its own band, or in the band above with the logo
    // reaching up over that band's foot.
    const int above = filled.Band("QRBandComprovanteEntrega").height;
    struct Row {
        const char* what;
        const char* band;
        int ruleY;
        int logoY;
    } rows[] = {
        {"in the logo's band", "QRSubDetail1", logo.y + 5, logo.y},
        {"in the band above", "QRBandComprovanteEntrega", above - logo.h + 5, -logo.h},
    };
    const testsupport::TempFolder folder("slip-logo-pdf");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SlipLayout layout = filled;
        layout.Component("imgNomeBancoItau").y = r.logoY;
        SlipComponent rule;
        rule.kind = SlipComponentKind::Rule;
        rule.x = 0;
        rule.y = r.ruleY;
        rule.w = 717;
        std::vector<SlipComponent>& components = layout.Band(r.band).components;
        components.insert(components.begin(), rule);
        SlipLayout ruleAlone = layout;
        ruleAlone.Component("imgNomeBancoItau").visible = false;

        auto report = RelatorioDoLayout(layout);
        report->Prepare();
        const std::string pdf = report->Pages().RenderPdf();
        EXPECT_EQ(reportstest::Count(pdf, "/SMask"), 1);  // that logo's, the others' none
        const std::string with = folder.Path() + "/with.pdf", alone = folder.Path() + "/alone.pdf";
        Write(with, pdf);
        Write(alone, PdfOf(ruleAlone));
        const reportstest::GreyPicture seen = reportstest::PopplerPicture(with, 1, kDpi, folder.Path() + "/with");
        const reportstest::GreyPicture ruleOnly = reportstest::PopplerPicture(alone, 1, kDpi, folder.Path() + "/alone");
        ASSERT_FALSE(seen.luma.empty());
        ASSERT_EQ(seen.luma.size(), ruleOnly.luma.size());
        // Each column of the logo's box where the rule shows alone must show
        // it with the logo too (or the logo's own ink there).
        const LugarDaFaixa logoBand = OndeImprimiu(*report, "QRSubDetail1"), ruleBand = OndeImprimiu(*report, r.band);
        const double scale = kDpi / reports::kPointsPerInch;
        const int left = static_cast<int>((logoBand.x + reports::PxToPt(logo.x)) * scale) + 2;
        const int right = static_cast<int>((logoBand.x + reports::PxToPt(logo.x + logo.w)) * scale) - 2;
        const int ruleRow = static_cast<int>((ruleBand.y + reports::PxToPt(r.ruleY)) * scale);
        auto darkest = [&](const reportstest::GreyPicture& g, int x) {
            int level = 255;
            for (int y = ruleRow - 3; y <= ruleRow + 3; ++y)
                level = std::min<int>(level, g.luma[static_cast<size_t>(y) * g.width + x]);
            return level;
        };
        int shown = 0, covered = 0;
        for (int x = left; x < right; ++x) {
            if (darkest(ruleOnly, x) >= 128) continue;
            ++shown;
            if (darkest(seen, x) >= 128) ++covered;
        }
        EXPECT_GT(shown, (right - left) * 9 / 10);
        EXPECT_EQ(covered, 0) << "of " << shown << " columns of the rule";
    }
}

}  // namespace
}  // namespace boleto::testing

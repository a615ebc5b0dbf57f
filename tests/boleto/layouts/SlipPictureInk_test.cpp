// The letters of the slip pictures as a reader sees them: each word of a
// black-and-white slip picture keeps the strokes of its grey picture, the
// letters of a word in the page and slip pictures stand as close as in
// poppler's picture of the slip's own PDF at 96 per inch, and the tails of
// letters below the baseline stand clear of the rule under their text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SlipTitles.h"
#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiller.h"
#include "tests/support/WordInk.h"
#include "tests/support/TempFolder.h"

namespace boleto::testing {
namespace {

using reportstest::GreyOf;
using reportstest::GreyPicture;
using reportstest::Joined;
using reportstest::WordPixels;

// One title of each layout: the bank that picks it, and whether it is the
// unregistered one.
struct LayoutRow {
    const char* name;
    const char* bank;
    bool semRegistro;
};
constexpr LayoutRow kLayouts[] = {
    {"TBoleto", "341", false},
    {"TBoleto104", "104", false},
    {"TBoleto021", "021", false},
    {"TBoletoSemRegistro", "399", true},
};

class SlipPictureInk : public SlipTest {
protected:
    // The words of the report's first page, from its PDF written in the
    // test's folder under `name`.
    std::vector<WordPixels> Words(reports::TQuickRep& report, const std::string& name) {
        pdf_ = folder_.File(name + ".pdf");
        reports::WriteFileBytes(pdf_, report.Pages().RenderPdf());
        return reportstest::WordsInPixels(pdf_, 1, 96);
    }
    GreyPicture Poppler(const std::string& name) {
        return reportstest::PopplerPicture(pdf_, 1, 96, folder_.File(name + "-poppler"));
    }

    testsupport::TempFolder folder_{"kelvo-slip-ink"};
    std::string pdf_;
};

// The blank pixel rows between the lowest ink of the word below its baseline
// and the first rule under it (the first row dark all across the word), or
// -1 when no ink reaches below the baseline or no rule is found within a
// line under it: a letter's tail merged into the rule, or cut by it, leaves
// no blank row above it.
int RowsClearAboveTheRule(const GreyPicture& picture, const WordPixels& word) {
    const int base = static_cast<int>(std::floor(word.baseline));
    const auto inked = [&](int y, int threshold, bool all) {
        for (int x = word.x0; x < word.x1; ++x)
            if ((picture.At(x, y) < threshold) != all) return !all;
        return all;
    };
    int rule = -1;
    for (int y = base; y < base + static_cast<int>(word.size * 96 / 72) && rule < 0; ++y)
        if (inked(y, 128, true)) rule = y;
    if (rule < 0) return -1;
    for (int y = rule - 1; y >= base; --y)
        if (inked(y, 224, false)) return y == base ? -1 : rule - 1 - y;
    return -1;
}

TEST_F(SlipPictureInk, EveryWordOfTheMonochromePictureKeepsItsStrokes) {
    // The words' pixels darker than 160 in the grey picture of the page the
    // slip picture is drawn from, of which at least 70% are black in it:
    // strokes thinner than a pixel, shared by two pixels, once fell below the
    // cut to black ("NF-2CC1", "1RANSPOR1ES").
    for (const char* bank : {"341", "001", "237"}) {
        SCOPED_TRACE(bank);
        auto t = SlipTitle(bank, SlipBankOf(bank).fill);
        SlipLayout layout(SlipLayoutKind::TBoleto);
        PreencherBoleto(*t, layout);
        auto report = RelatorioDoLayout(layout);
        ASSERT_EQ(report->Prepare(), 1);
        const std::vector<WordPixels> words = Words(*report, bank);
        ASSERT_GT(words.size(), 150u);
        const GreyPicture grey = GreyOf(ImagemDaPagina(report->Pages().Page(0), false)->Surface());
        const GreyPicture mono = GreyOf(t->ImagemBoleto()->Surface());
        std::vector<std::string> faint;
        for (const WordPixels& w : words) {
            const double kept = reportstest::InkKept(mono, grey, w);
            if (kept < 0.7) faint.push_back(w.text + " (" + std::to_string(static_cast<int>(kept * 100)) + "%)");
        }
        EXPECT_TRUE(faint.empty()) << faint.size() << " of " << words.size() << " words: " << Joined(faint);
    }
}

TEST_F(SlipPictureInk, LettersOfAWordStandAsCloseAsInPopplersPicture) {
    // No word of a page picture of each layout, nor of the slip and
    // clearing-sheet pictures, has a gap between two of its letters two
    // pixels wide or more where poppler's picture of the same PDF page has a
    // narrower one ("TRANSPORTE S", "QUALQUE R", "LT DA").
    for (const LayoutRow& r : kLayouts) {
        SCOPED_TRACE(r.name);
        auto t = SlipTitle(r.bank, SlipBankOf(r.bank).fill);
        if (r.semRegistro) FillHsbcSemRegistro(*t);
        t->Instrucoes.Add("Não receber após o vencimento");
        SlipLayout layout(EscolherLayout(*t));
        PreencherLayout(*t, layout);
        auto report = RelatorioDoLayout(layout);
        ASSERT_EQ(report->Prepare(), 1);
        const std::vector<WordPixels> words = Words(*report, r.name);
        const GreyPicture poppler = Poppler(r.name);
        ASSERT_GT(poppler.width, 0);
        const GreyPicture page = reportstest::GreyOfPng(report->Pages().RenderPagePng(0, 96));
        const std::vector<std::string> wider = reportstest::WordsSpacedWider(page, poppler, words);
        EXPECT_TRUE(wider.empty()) << "page picture, " << wider.size() << " words: " << Joined(wider);
    }

    // The slip picture and the clearing sheet (its columns from 35 and the
    // compensation band's rows) against poppler's picture of the PDF of the
    // page they are drawn from, made black and white as their thin text is
    // (black where darker than 192). Poppler draws a letter up to half a pixel or
    // so to one side of where the PDF puts it (an "l" between two "I"s of
    // 20 points, 0.6 pixel to the left), which in black and white can leave
    // one column more or less white beside it, so a gap one pixel wider than
    // poppler's is let be; a letter at a wrong whole pixel, or one that
    // lost a stroke, opens more.
    auto t = SlipTitle("341", SlipBankOf("341").fill);
    SlipLayout layout(SlipLayoutKind::TBoleto);
    PreencherBoleto(*t, layout);
    auto report = RelatorioDoLayout(layout);
    ASSERT_EQ(report->Prepare(), 1);
    std::vector<WordPixels> words = Words(*report, "ImagemBoleto");
    const GreyPicture poppler = reportstest::BlackAndWhite(Poppler("ImagemBoleto"), 192);
    const GreyPicture slip = GreyOf(t->ImagemBoleto()->Surface());
    std::vector<std::string> wider = reportstest::WordsSpacedWider(slip, poppler, words, 1);
    EXPECT_TRUE(wider.empty()) << "ImagemBoleto, " << wider.size() << " words: " << Joined(wider);

    const int top = static_cast<int>(std::floor(reports::PtToPx(OndeImprimiu(*report, "bandDetalhe").y)));
    const GreyPicture sheet = GreyOf(t->ImagemFichaCompensacao()->Surface());
    std::vector<WordPixels> onSheet;
    for (WordPixels w : words) {
        w.x0 -= kFichaLeft;
        w.x1 -= kFichaLeft;
        w.y0 -= top;
        w.y1 -= top;
        if (w.x0 >= 0 && w.y0 >= 0 && w.x1 <= sheet.width && w.y1 <= sheet.height) onSheet.push_back(w);
    }
    ASSERT_GT(onSheet.size(), 50u);
    GreyPicture popplerSheet;
    popplerSheet.width = sheet.width;
    popplerSheet.height = sheet.height;
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) popplerSheet.luma.push_back(poppler.At(x + kFichaLeft, y + top));
    wider = reportstest::WordsSpacedWider(sheet, popplerSheet, onSheet, 1);
    EXPECT_TRUE(wider.empty()) << "ImagemFichaCompensacao, " << wider.size() << " words: " << Joined(wider);
}

TEST_F(SlipPictureInk, TailsBelowTheBaselineStandClearOfTheRuleUnderThem) {
    // The "g" of the registration form's title and the cedilla of a
    // document number in each band, on the page picture of every layout with
    // all four bands printed: a blank pixel row between each and the rule
    // that closes its row of the slip (the "g" crossed its rule, a row of
    // it showing under the rule, and the cedilla touched the rule).
    for (const LayoutRow& r : kLayouts) {
        SCOPED_TRACE(r.name);
        auto t = SlipTitle(r.bank, SlipBankOf(r.bank).fill);
        if (r.semRegistro) FillHsbcSemRegistro(*t);
        t->NumeroDocumento = "Cobrança-1001";
        t->ImprimeComprovanteEntrega = aSim;
        t->ImprimeFichaRegistro = tSim;
        SlipLayout layout(EscolherLayout(*t));
        PreencherLayout(*t, layout);
        auto report = RelatorioDoLayout(layout);
        const int pages = report->Prepare();
        pdf_ = folder_.File(std::string(r.name) + ".pdf");
        reports::WriteFileBytes(pdf_, report->Pages().RenderPdf());
        int titles = 0, numbers = 0;
        for (int page = 0; page < pages; ++page) {
            const std::string png = report->Pages().RenderPagePng(page, 96);
            reports::WriteFileBytes(
                reportstest::KeptPicture(std::string(r.name) + "-all-bands-" + std::to_string(page + 1) + ".png"), png);
            const GreyPicture picture = reportstest::GreyOfPng(png);
            for (const WordPixels& w : reportstest::WordsInPixels(pdf_, page + 1, 96)) {
                if (w.text != "Registro" && w.text != "Cobrança-1001") continue;
                (w.text == "Registro" ? titles : numbers) += 1;
                EXPECT_GE(RowsClearAboveTheRule(picture, w), 1)
                    << w.text << " on page " << page + 1 << " at pixel row " << w.y0;
            }
        }
        EXPECT_EQ(titles, 1);
        EXPECT_EQ(numbers, 4);  // delivery proof, receipt, registration form, compensation slip
    }
}

}  // namespace
}  // namespace boleto::testing

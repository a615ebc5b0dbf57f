// The letters of the slip pictures as a reader sees them: each word of a
// black-and-white slip picture keeps the strokes of its grey picture, and
// the letters of a word in the page and slip pictures stand as close as in
// poppler's picture of the slip's own PDF at 96 per inch.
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
    struct Row {
        const char* name;
        const char* bank;
        bool semRegistro;
    } rows[] = {
        {"TBoleto", "341", false},
        {"TBoleto104", "104", false},
        {"TBoleto021", "021", false},
        {"TBoletoSemRegistro", "399", true},
    };
    for (const Row& r : rows) {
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

}  // namespace
}  // namespace boleto::testing

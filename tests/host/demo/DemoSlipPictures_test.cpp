// The demo's slip pictures as a reader sees them, against poppler's picture
// of the same slip's PDF at 96 per inch: in black and white a letter that
// stands on the baseline puts no ink below it ("c" never reads "ç"), each
// word keeps its strokes, and in grey the horizontal strokes of the small
// captions are as dark as poppler draws them. The four demo titles, and the
// Itaú one again with data as long as real titles carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiller.h"
#include "host/demo/DemoSlips.h"
#include "tests/boleto/layouts/SlipTitles.h"
#include "tests/support/WordInk.h"
#include "tests/support/TempFolder.h"

namespace boleto::testing {
namespace {

using reportstest::GreyOf;
using reportstest::GreyPicture;
using reportstest::Joined;
using reportstest::WordPixels;

// A title as long as real ones come: names and an address to the end of
// their fields and instructions on every line of the memo.
void LongData(TblTitulo& t) {
    t.Cedente().Nome = "Transportadora Rodoviária de Cargas Fracionadas Kelvo do Espírito Santo Ltda";
    t.Sacado().Nome = "Comércio Atacadista de Peças e Acessórios Automotivos São Cristóvão Ltda - Filial";
    t.Sacado().Endereco().Rua = "Avenida Nossa Senhora da Penha, Edifício Comercial Top Tower";
    t.Sacado().Endereco().Numero = "1495";
    t.Sacado().Endereco().Complemento = "Sala 1204, Bloco B";
    t.Sacado().Endereco().Bairro = "Santa Lúcia";
    t.Sacado().Endereco().Cidade = "Vitória";
    t.NumeroDocumento = "CT-e 000123456-001";
    t.Instrucoes.SetText(
        "Não receber após 30 dias do vencimento.\nApós o vencimento cobrar juros de mora de R$ 0,82 ao dia.\n"
        "Multa de 2% após o vencimento, calculada sobre o valor do documento.\n"
        "Protestar no quinto dia útil após o vencimento, conforme instruções do beneficiário.\n"
        "Referente ao conhecimento de transporte eletrônico número 123456, série 1.\n"
        "Em caso de dúvidas entre em contato pelo telefone (27) 3333-4444 ou pelo endereço eletrônico.\n"
        "Não aceitar pagamento em cheque. Atualize o boleto no endereço eletrônico do banco.");
}

struct SlipCase {
    std::string name;
    const demo::DemoSlip* slip;
    bool longData;
};

std::vector<SlipCase> Cases() {
    std::vector<SlipCase> cases;
    for (const demo::DemoSlip& slip : demo::DemoSlips()) cases.push_back({slip.file, &slip, false});
    for (const demo::DemoSlip& slip : demo::DemoSlips())
        cases.push_back({std::string(slip.file) + " with long data", &slip, true});
    return cases;
}

// Whether every letter of the word stands on the baseline: no descender,
// comma, cedilla, bracket or slash.
bool StandsOnTheBaseline(const std::string& text) {
    return text.find_first_of("gjpqyQ,;()[]{}/|_$@") == std::string::npos && text.find("ç") == std::string::npos &&
           text.find("Ç") == std::string::npos;
}

// Whether the black-and-white picture has ink in the word's columns below
// its baseline: in the pixel row the baseline falls in or the one under it.
bool InkBelowBaseline(const GreyPicture& picture, const WordPixels& w) {
    const int row = static_cast<int>(std::floor(w.baseline));
    for (int y = row; y < row + 2; ++y)
        for (int x = w.x0; x < w.x1; ++x)
            if (picture.At(x, y) == 0) return true;
    return false;
}

// The darkest horizontal stroke of the word: the darkest three pixels side
// by side along a row, as their mean level. Their mean, not each pixel's:
// a stroke standing a quarter of a pixel further along shares its ink
// differently between its end pixels, not its sum.
int DarkestStroke(const GreyPicture& picture, const WordPixels& w) {
    int darkest = 3 * 255;
    for (int y = w.y0; y < w.y1; ++y)
        for (int x = w.x0; x + 2 < w.x1; ++x)
            darkest = std::min(darkest, picture.At(x, y) + picture.At(x + 1, y) + picture.At(x + 2, y));
    return darkest / 3;
}

// Rows `top` on of the picture's columns `left` on, `width` by `height`.
GreyPicture Cut(const GreyPicture& picture, int left, int top, int width, int height) {
    GreyPicture cut;
    cut.width = width;
    cut.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) cut.luma.push_back(picture.At(left + x, top + y));
    return cut;
}

std::vector<WordPixels> Moved(const std::vector<WordPixels>& words, int left, int top, const GreyPicture& inside) {
    std::vector<WordPixels> moved;
    for (WordPixels w : words) {
        w.x0 -= left;
        w.x1 -= left;
        w.y0 -= top;
        w.y1 -= top;
        w.baseline -= top;
        if (w.x0 >= 0 && w.y0 >= 0 && w.x1 <= inside.width && w.y1 <= inside.height) moved.push_back(w);
    }
    return moved;
}

class DemoSlipPictures : public SlipTest {
protected:
    // The slip picture's report (the default layout, whatever the bank) of
    // the case's title, its words from its PDF and poppler's picture of it.
    struct Slip {
        std::unique_ptr<TblTitulo> title;
        std::unique_ptr<reports::TQuickRep> report;
        std::vector<WordPixels> words;
        GreyPicture poppler;
    };
    Slip Made(const SlipCase& c) {
        Slip s;
        s.title = std::make_unique<TblTitulo>();
        demo::FillDemoTitle(*c.slip, *s.title);
        if (c.longData) LongData(*s.title);
        SlipLayout layout(SlipLayoutKind::TBoleto);
        PreencherBoleto(*s.title, layout);
        s.report = RelatorioDoLayout(layout);
        EXPECT_EQ(s.report->Prepare(), 1);
        const std::string pdf = folder_.File(c.name + ".pdf");
        reports::WriteFileBytes(pdf, s.report->Pages().RenderPdf());
        s.words = reportstest::WordsInPixels(pdf, 1, 96);
        s.poppler = reportstest::PopplerPicture(pdf, 1, 96, folder_.File(c.name + "-poppler"));
        return s;
    }

    testsupport::TempFolder folder_{"kelvo-demo-slip-pictures"};
};

TEST_F(DemoSlipPictures, LettersOnTheBaselinePutNoMoreInkBelowItThanPopplersPicture) {
    // Black and white as the slip pictures are (black where darker than
    // 192): poppler's picture of the PDF cut at the same level, then the slip
    // picture and the clearing sheet, each let five words more than poppler
    // (a letter's foot falls a row lower where the baseline lies within a
    // hair of a pixel's edge). Each word of the slip picture keeps 70% of
    // its ink in the grey page it is cut from.
    for (const SlipCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Slip s = Made(c);
        ASSERT_GT(s.words.size(), 150u);
        ASSERT_GT(s.poppler.width, 0);
        const GreyPicture poppler = reportstest::BlackAndWhite(s.poppler, 192);
        const GreyPicture slip = GreyOf(s.title->ImagemBoleto()->Surface());
        const GreyPicture grey = GreyOf(ImagemDaPagina(s.report->Pages().Page(0), false)->Surface());
        std::vector<std::string> below, belowPoppler, faint;
        int standing = 0;
        for (const WordPixels& w : s.words) {
            const double kept = reportstest::InkKept(slip, grey, w);
            if (kept < 0.7) faint.push_back(w.text + " (" + std::to_string(static_cast<int>(kept * 100)) + "%)");
            if (!StandsOnTheBaseline(w.text)) continue;
            ++standing;
            if (InkBelowBaseline(slip, w)) below.push_back(w.text);
            if (InkBelowBaseline(poppler, w)) belowPoppler.push_back(w.text);
        }
        EXPECT_LE(below.size(), belowPoppler.size() + 5)
            << "ImagemBoleto: " << below.size() << " of " << standing << " words (poppler " << belowPoppler.size()
            << "): " << Joined(below);
        EXPECT_TRUE(faint.empty()) << faint.size() << " of " << s.words.size() << " words: " << Joined(faint);

        const int top = static_cast<int>(std::floor(reports::PtToPx(OndeImprimiu(*s.report, "bandDetalhe").y)));
        const GreyPicture sheet = GreyOf(s.title->ImagemFichaCompensacao()->Surface());
        const GreyPicture popplerSheet = Cut(poppler, kFichaLeft, top, sheet.width, sheet.height);
        below.clear();
        belowPoppler.clear();
        standing = 0;
        for (const WordPixels& w : Moved(s.words, kFichaLeft, top, sheet)) {
            if (!StandsOnTheBaseline(w.text)) continue;
            ++standing;
            if (InkBelowBaseline(sheet, w)) below.push_back(w.text);
            if (InkBelowBaseline(popplerSheet, w)) belowPoppler.push_back(w.text);
        }
        ASSERT_GT(standing, 40);
        EXPECT_LE(below.size(), belowPoppler.size() + 5)
            << "ImagemFichaCompensacao: " << below.size() << " of " << standing << " words (poppler "
            << belowPoppler.size() << "): " << Joined(below);
    }
}

TEST_F(DemoSlipPictures, HorizontalStrokesOfSmallTextAreAsDarkAsInPopplersPicture) {
    // The captions and fields of 6 and 7 points in the grey page picture:
    // the darkest stroke of each word along a row (three pixels or more) no
    // more than 25 levels lighter than poppler's. A stroke thinner than a
    // pixel that falls across two rows is two light rows ("Local" reads
    // "Iocal"); on whole rows it is one dark row, as poppler draws it.
    for (const SlipCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Slip s = Made(c);
        const GreyPicture grey = GreyOf(ImagemDaPagina(s.report->Pages().Page(0), false)->Surface());
        std::vector<std::string> lighter;
        int small = 0;
        for (const WordPixels& w : s.words) {
            if (w.size < 5.5 || w.size > 7.5) continue;
            ++small;
            const int ours = DarkestStroke(grey, w), poppler = DarkestStroke(s.poppler, w);
            if (ours > poppler + 25)
                lighter.push_back(w.text + " (" + std::to_string(ours) + ", poppler " + std::to_string(poppler) + ")");
        }
        ASSERT_GT(small, 60);
        EXPECT_TRUE(lighter.empty()) << lighter.size() << " of " << small << " words: " << Joined(lighter);
    }
}

TEST_F(DemoSlipPictures, LettersOfAWordStandAsCloseAsInPopplersPicture) {
    // No word of the page picture has a gap between two of its letters two
    // pixels wide or more where poppler's grey picture has a narrower one,
    // nor of the slip picture and the clearing sheet where poppler's picture
    // in black and white has one narrower by more than a pixel (a letter
    // poppler draws a fraction of a pixel to one side can leave a column
    // more or less white beside it in black and white).
    for (const SlipCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Slip s = Made(c);
        const GreyPicture page = reportstest::GreyOfPng(s.report->Pages().RenderPagePng(0, 96));
        std::vector<std::string> wider = reportstest::WordsSpacedWider(page, s.poppler, s.words);
        EXPECT_TRUE(wider.empty()) << "page picture, " << wider.size() << " words: " << Joined(wider);
        const GreyPicture poppler = reportstest::BlackAndWhite(s.poppler, 192);
        wider = reportstest::WordsSpacedWider(GreyOf(s.title->ImagemBoleto()->Surface()), poppler, s.words, 1);
        EXPECT_TRUE(wider.empty()) << "ImagemBoleto, " << wider.size() << " words: " << Joined(wider);
        const int top = static_cast<int>(std::floor(reports::PtToPx(OndeImprimiu(*s.report, "bandDetalhe").y)));
        const GreyPicture sheet = GreyOf(s.title->ImagemFichaCompensacao()->Surface());
        const std::vector<WordPixels> onSheet = Moved(s.words, kFichaLeft, top, sheet);
        ASSERT_GT(onSheet.size(), 50u);
        wider = reportstest::WordsSpacedWider(sheet, Cut(poppler, kFichaLeft, top, sheet.width, sheet.height),
                                              onSheet, 1);
        EXPECT_TRUE(wider.empty()) << "ImagemFichaCompensacao, " << wider.size() << " words: " << Joined(wider);
    }
}

}  // namespace
}  // namespace boleto::testing

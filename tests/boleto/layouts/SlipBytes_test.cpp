// The bytes of each layout's slip output, pinned in references/: its PDF
// (less the date the PDF writer stamps), a picture of its page, and the slip
// and clearing-sheet pictures, for titles whose texts are accented, too long
// for their boxes, spread over several instruction lines or empty. Each slip is made twice,
// with the pictures between, so that nothing kept from one slip changes the
// next. Taken again when the fixed texts came to print whole and the data
// too long for their boxes to end in "…" or print "###", and (the pictures)
// when text came to be drawn onto pixels as outlines where its glyphs stand
// and the slip pictures to take as ink every pixel a quarter covered, and
// when glyphs and rules came to stand on whole pixel rows, and when a
// label's white box came to take its text's ink down, the delivery
// receipt's payer's name to stand a unit lower and the logos to print their
// white as the paper's, and (the slip pictures) when black and white came to
// take less grey as ink beside a dark stroke, and (the PDFs) when a logo over
// nothing printed before it came to go into the file as its picture is, once.
#include <gtest/gtest.h>

#include <string>

#include "SlipTitles.h"
#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiller.h"
#include "platform/rtl/Clock.h"
#include "tests/support/ReferenceOutput.h"

namespace boleto::testing {
namespace {

std::string PngOf(const SlipPicture& picture) { return testsupport::SurfacePng(picture.Surface()); }

class SlipBytes : public SlipTest {};

TEST_F(SlipBytes, EachLayoutsOutputStaysByteForByte) {
    struct Row {
        const char* bank;
        bool semRegistro;
        const char* payer;
        const char* instructions;
    } rows[] = {
        {"341", false, "João da Silva", "Não receber após 30 dias do vencimento."},
        {"104", false,
         "Comércio de Peças e Acessórios Automotivos São Cristóvão do Espírito Santo Ltda - Filial Número Três",
         "Após o vencimento, juros de mora de R$ 0,82 ao dia.\nMulta de 2% após o vencimento.\nProtestar após 5 "
         "dias úteis do vencimento, conforme instruções do beneficiário que não cabem numa só linha do boleto."},
        {"021", false, "", ""},
        {"399", true, "Ângela Müller & Cia. — Exportação", "Sr. Caixa: não receber em cheque.\n\n\nÚltima linha."},
    };
    for (int round = 0; round < 2; ++round)
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.bank) + " round " + std::to_string(round));
            auto t = SlipTitle(r.bank, SlipBankOf(r.bank).fill);
            if (r.semRegistro) FillHsbcSemRegistro(*t);
            t->Sacado().Nome = r.payer;
            if (*r.instructions) t->Instrucoes.SetText(r.instructions);
            SlipLayout layout(EscolherLayout(*t));
            PreencherLayout(*t, layout);
            auto report = RelatorioDoLayout(layout);
            ASSERT_EQ(report->Prepare(), 1);
            const std::string name = std::string("slip-") + r.bank;
            EXPECT_TRUE(testsupport::MatchesReferencePdf(report->Pages().RenderPdf(), __FILE__, name + ".pdf"));
            EXPECT_TRUE(testsupport::MatchesReferencePicture(report->Pages().RenderPagePng(0, 96), __FILE__,
                                                             name + "-page.png"));
            EXPECT_TRUE(testsupport::MatchesReferencePicture(PngOf(*t->ImagemBoleto()), __FILE__, name + "-slip.png"));
            EXPECT_TRUE(testsupport::MatchesReferencePicture(PngOf(*t->ImagemFichaCompensacao()), __FILE__,
                                                             name + "-sheet.png"));
        }
}

}  // namespace
}  // namespace boleto::testing

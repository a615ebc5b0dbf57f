// The bytes of each layout's slip output, pinned: its PDF (less the date the
// PDF writer stamps), a picture of its page, and the slip and clearing-sheet
// pictures, for titles whose texts are accented, too long for their boxes,
// spread over several instruction lines or empty. Each slip is made twice,
// with the pictures between, so that nothing kept from one slip changes the
// next. Taken again when the fixed texts came to print whole and the data
// too long for their boxes to end in "…" or print "###", and (the pictures)
// when text came to be drawn onto pixels as outlines where its glyphs stand
// and the slip pictures to take as ink every pixel a quarter covered, and
// when glyphs and rules came to stand on whole pixel rows, and when a
// label's white box came to take its text's ink down, the delivery
// receipt's payer's name to stand a unit lower and the logos to print their
// white as the paper's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "SlipTitles.h"
#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiller.h"
#include "platform/rtl/Clock.h"
#include "tests/support/PdfTools.h"

namespace boleto::testing {
namespace {

// The PDF's creation date (the real clock's) is left out.
uint64_t HashOf(std::string bytes) { return reportstest::Fnv1a(reportstest::WithoutCreationDate(std::move(bytes))); }

uint64_t HashOf(const SlipPicture& picture) {
    cairo_surface_t* s = picture.Surface();
    cairo_surface_flush(s);
    return HashOf(std::string(reinterpret_cast<const char*>(cairo_image_surface_get_data(s)),
                              size_t(cairo_image_surface_get_stride(s)) * size_t(cairo_image_surface_get_height(s))));
}

class SlipBytes : public SlipTest {};

TEST_F(SlipBytes, EachLayoutsOutputStaysByteForByte) {
    struct Row {
        const char* bank;
        bool semRegistro;
        const char* payer;
        const char* instructions;
        uint64_t pdf, page, slip, sheet;
    } rows[] = {
        {"341", false, "João da Silva", "Não receber após 30 dias do vencimento.", 6551326422980093125ull,
         16638810565026795880ull, 7002740504634314333ull, 10737833883077184296ull},
        {"104", false,
         "Comércio de Peças e Acessórios Automotivos São Cristóvão do Espírito Santo Ltda - Filial Número Três",
         "Após o vencimento, juros de mora de R$ 0,82 ao dia.\nMulta de 2% após o vencimento.\nProtestar após 5 "
         "dias úteis do vencimento, conforme instruções do beneficiário que não cabem numa só linha do boleto.",
         18254305730468845555ull, 559594472963529197ull, 10252282775505245469ull, 4218328701087863720ull},
        {"021", false, "", "", 1823866865141975330ull, 12556682206590949198ull, 6479829258653189925ull,
         17740231531655840225ull},
        {"399", true, "Ângela Müller & Cia. — Exportação", "Sr. Caixa: não receber em cheque.\n\n\nÚltima linha.",
         1570601859626052931ull, 6410792967779203825ull, 7493541858533965317ull, 6394491298430534537ull},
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
            EXPECT_EQ(HashOf(report->Pages().RenderPdf()), r.pdf);
            EXPECT_EQ(HashOf(report->Pages().RenderPagePng(0, 96)), r.page);
            EXPECT_EQ(HashOf(*t->ImagemBoleto()), r.slip);
            EXPECT_EQ(HashOf(*t->ImagemFichaCompensacao()), r.sheet);
        }
}

}  // namespace
}  // namespace boleto::testing

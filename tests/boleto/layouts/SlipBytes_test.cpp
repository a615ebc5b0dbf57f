// The bytes of each layout's slip output, pinned: its PDF (less the date the
// PDF writer stamps), a picture of its page, and the slip and clearing-sheet
// pictures, for titles whose texts are accented, too long for their boxes,
// spread over several instruction lines or empty. Each slip is made twice,
// with the pictures between, so that nothing kept from one slip changes the
// next.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SlipTitles.h"
#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiller.h"
#include "platform/rtl/Clock.h"

namespace boleto::testing {
namespace {

// FNV-1a; the PDF's creation date (the real clock's) is left out.
uint64_t HashOf(std::string bytes) {
    const std::string date = "/CreationDate (D:";
    if (size_t at = bytes.find(date); at != std::string::npos)
        for (size_t i = at + date.size(); i < bytes.size() && bytes[i] != ')'; ++i) bytes[i] = '0';
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

uint64_t HashOf(const SlipPicture& picture) {
    cairo_surface_t* s = picture.Surface();
    cairo_surface_flush(s);
    return HashOf(std::string(reinterpret_cast<const char*>(cairo_image_surface_get_data(s)),
                              size_t(cairo_image_surface_get_stride(s)) * size_t(cairo_image_surface_get_height(s))));
}

class SlipBytes : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeUnits();
        rtl::SetClock([] { return rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(14, 30, 15); });
    }
    void TearDown() override {
        rtl::SetClock(nullptr);
        FinalizeUnits();
    }
};

TEST_F(SlipBytes, EachLayoutsOutputStaysByteForByte) {
    struct Row {
        const char* bank;
        bool semRegistro;
        const char* payer;
        const char* instructions;
        uint64_t pdf, page, slip, sheet;
    } rows[] = {
        {"341", false, "João da Silva", "Não receber após 30 dias do vencimento.", 5355515147112161558ull,
         4957317793474174731ull, 16522043597444725436ull, 9713158836126760905ull},
        {"104", false,
         "Comércio de Peças e Acessórios Automotivos São Cristóvão do Espírito Santo Ltda - Filial Número Três",
         "Após o vencimento, juros de mora de R$ 0,82 ao dia.\nMulta de 2% após o vencimento.\nProtestar após 5 "
         "dias úteis do vencimento, conforme instruções do beneficiário que não cabem numa só linha do boleto.",
         12652659419562840849ull, 10875157056406024179ull, 4605058776711021300ull, 4177452191177408257ull},
        {"021", false, "", "", 10538319676329800104ull, 17529841681720249399ull, 1118942662192654309ull,
         2586109409305838712ull},
        {"399", true, "Ângela Müller & Cia. — Exportação", "Sr. Caixa: não receber em cheque.\n\n\nÚltima linha.",
         4812701193428889122ull, 10393175934894600199ull, 1893767969529839517ull, 18363395150103416792ull},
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

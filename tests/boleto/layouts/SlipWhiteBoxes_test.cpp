// The white boxes of the slip layouts erase nothing a reader needs: a label
// or memo is opaque white, so what prints after it covers it, and where two
// components' boxes meet the one printed later must not turn white any ink
// of the one printed before. Each pair is drawn at 600 per inch, the earlier
// component alone and with the later one, every other component hidden, with
// data as long and as accented as the host's tables allow (names of 60
// characters with accented capitals, cedillas and descenders, amounts of
// 9.999.999,99).
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SlipTitles.h"
#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiller.h"
#include "platform/reports/PreparedPages.h"

namespace boleto::testing {
namespace {

constexpr double kDpi = 600;

// The longest names the people tables hold (60 characters), in capitals with
// accents above and cedillas below, and lower-case texts with descenders.
void FillLongAccentedData(TblTitulo& t, bool payeeAddress) {
    t.Cedente().Nome = "SÃO JOÃO ÁGUA ÉPOCA ÇÂMARA ÔNIBUS TRANSPORTES ÍNDIGO ÜRGEÇA";
    t.Cedente().EnderecoCedente =
        payeeAddress ? "Avenida Conceição Jequitibá, 9999 - Açaí Pequeno - São Gonçalo/ES" : "";
    t.Sacado().Nome = "ÇÁGUAS PÊGO JOÃO ÂNGELO QUEIRÓZ ÍTALO ÉPICO ÚRSULA ÇÃO GUSMÃO";
    t.Sacado().Endereco().Rua = "Rua Jequitibá Açaí Pequeno Gonçalves Quipapá Guapé Jaçanã";
    t.Sacado().Endereco().Numero = "9999";
    t.Sacado().Endereco().Complemento = "Apto Ç-99 Bloco Q";
    t.Sacado().Endereco().Bairro = "Jardim Guaçuí";
    t.Sacado().Endereco().Cidade = "São José dos Pinhais Guaçuí";
    t.Sacado().TipoInscricao = tiPessoaJuridica;
    t.Sacado().NumeroCPFCGC = "99999999999999";
    t.SacadoAvalista().Nome = "ÇÃO AVALISTA JÚNIOR QUEIRÓZ PÊGO ÁGUA GUAÇUÍ ÉPOCA ÍNDIGO Ç";
    t.SacadoAvalista().NumeroCPFCGC = "99999999999999";
    t.ValorDocumento = 9999999.99;
    t.DescontoAbatimento = 9999999.99;
    t.ValorCobrado = 9999999.99;
    t.ValorOutrosCreditos = 9999999.99;
    t.NumeroDocumento = "9999999999";
    t.LocalPagamento = "Pagável em qualquer agência bancária até o vencimento, após somente no banco";
    t.Instrucoes.Add("Não receber após o vencimento; juros de mora de R$ 9.999.999,99 por dia (g j p q y ç)");
    t.Instrucoes.Add("ÇÃO ÁGUA ÉPOCA — cobrar multa de 2% após o vencimento, protestar após 5 dias úteis");
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
}

// Where a component prints: its page and its box in page points.
struct Placed {
    size_t band = 0, index = 0;
    int page = -1;
    double x = 0, y = 0, w = 0, h = 0;
};

bool Prints(const SlipComponent& c) {
    if (!c.visible) return false;
    switch (c.kind) {
    case SlipComponentKind::Label: return !c.text.empty();
    case SlipComponentKind::Memo: return c.lines.Count() > 0;
    case SlipComponentKind::Picture: return c.picture != nullptr;
    case SlipComponentKind::BarCode: return !c.barPattern.empty();
    case SlipComponentKind::Rule:
    case SlipComponentKind::Cut: return true;
    }
    return false;
}

// The components that print, in the order they print, placed on the page
// where their bands printed.
std::vector<Placed> PrintedComponents(const SlipLayout& layout) {
    auto report = RelatorioDoLayout(layout);
    report->Prepare();
    std::vector<Placed> placed;
    for (size_t b = 0; b < layout.Bands().size(); ++b) {
        const SlipBand& band = layout.Bands()[b];
        const LugarDaFaixa lugar = OndeImprimiu(*report, band.name);
        if (!band.enabled || lugar.pagina < 0) continue;
        for (size_t i = 0; i < band.components.size(); ++i) {
            const SlipComponent& c = band.components[i];
            if (!Prints(c)) continue;
            // A rule is drawn one unit wide about its line.
            const bool rule = c.kind == SlipComponentKind::Rule || c.kind == SlipComponentKind::Cut;
            const double x = c.x - (rule && c.w == 0 ? 0.5 : 0), y = c.y - (rule && c.h == 0 ? 0.5 : 0);
            const double w = std::max(c.w, 1), h = rule ? std::max(c.h, 1) : c.h;
            placed.push_back({b, i, lugar.pagina, lugar.x + reports::PxToPt(x), lugar.y + reports::PxToPt(y),
                              reports::PxToPt(w), reports::PxToPt(h)});
        }
    }
    return placed;
}

bool Meet(const Placed& a, const Placed& b) {
    return a.page == b.page && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

struct Grey {
    int width = 0, height = 0;
    std::vector<unsigned char> luma;
};

// The picture at kDpi of the box of `at` (a unit around it) with only the
// components `shown` printing.
Grey Picture(const SlipLayout& filled, const std::vector<const Placed*>& shown, const Placed& at) {
    SlipLayout layout = filled;
    for (SlipBand& band : layout.Bands())
        for (SlipComponent& c : band.components) c.visible = false;
    for (const Placed* p : shown) layout.Bands()[p->band].components[p->index].visible = true;
    auto report = RelatorioDoLayout(layout);
    report->Prepare();
    const double scale = kDpi / reports::kPointsPerInch, margin = reports::PxToPt(1);
    const double left = std::floor((at.x - margin) * scale), top = std::floor((at.y - margin) * scale);
    Grey g;
    g.width = static_cast<int>(std::ceil((at.x + at.w + margin) * scale) - left);
    g.height = static_cast<int>(std::ceil((at.y + at.h + margin) * scale) - top);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, g.width, g.height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_translate(cr, -left, -top);
    cairo_scale(cr, scale, scale);
    report->Pages().Page(at.page).Replay(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
            g.luma.push_back(static_cast<unsigned char>(
                (((p >> 16) & 255) * 299 + ((p >> 8) & 255) * 587 + (p & 255) * 114) / 1000));
        }
    cairo_surface_destroy(image);
    return g;
}

// The pixels of the earlier component's ink (a quarter covered or more) that
// the later one leaves lighter.
int InkTurnedWhite(const Grey& alone, const Grey& with) {
    int lost = 0;
    for (size_t i = 0; i < alone.luma.size(); ++i)
        if (alone.luma[i] < 192 && with.luma[i] > alone.luma[i] + 32) ++lost;
    return lost;
}

std::string NameOf(const SlipLayout& layout, const Placed& p) {
    const SlipBand& band = layout.Bands()[p.band];
    const SlipComponent& c = band.components[p.index];
    if (!c.name.empty()) return band.name + "." + c.name;
    return band.name + ".rule(" + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.w) + "," +
           std::to_string(c.h) + ")";
}

class SlipWhiteBoxes : public SlipTest {};

TEST_F(SlipWhiteBoxes, NoComponentTurnsWhiteTheInkOfOnePrintedBeforeIt) {
    struct Row {
        const char* layout;
        const char* bank;
        bool semRegistro;
    } rows[] = {
        {"TBoleto", "341", false},  // a logo at its own size in front of the rules
        {"TBoleto", "033", false},  // a stretched logo in front, a large bank name on the receipt
        {"TBoleto", "237", false},  // the bank's name instead of a logo
        {"TBoleto104", "104", false},
        {"TBoleto021", "021", false},
        {"TBoletoSemRegistro", "399", true},
    };
    for (const Row& r : rows)
        for (const bool address : {false, true})
            for (const char* receiptLine : {"0", "1"}) {
                SCOPED_TRACE(std::string(r.layout) + (address ? ", payee's address printed" : ", no payee's address") +
                             ", receipt line " + receiptLine);
                auto t = SlipTitle(r.bank, SlipBankOf(r.bank).fill);
                if (r.semRegistro) FillHsbcSemRegistro(*t);
                FillLongAccentedData(*t, address);
                t->Cedente().LinhaDigitavelRecibPagador = receiptLine;
                SlipLayout layout(EscolherLayout(*t));
                ASSERT_STREQ(layout.ClassName(), r.layout);
                PreencherLayout(*t, layout);
                const std::vector<Placed> printed = PrintedComponents(layout);
                ASSERT_GT(printed.size(), 100u);
                int pairs = 0;
                std::vector<std::string> erased;
                for (size_t a = 0; a < printed.size(); ++a) {
                    Grey alone;
                    for (size_t b = a + 1; b < printed.size(); ++b) {
                        if (!Meet(printed[a], printed[b])) continue;
                        ++pairs;
                        if (alone.luma.empty()) alone = Picture(layout, {&printed[a]}, printed[a]);
                        const int lost =
                            InkTurnedWhite(alone, Picture(layout, {&printed[a], &printed[b]}, printed[a]));
                        if (lost > 0)
                            erased.push_back(NameOf(layout, printed[b]) + " over " + NameOf(layout, printed[a]) +
                                             " (" + std::to_string(lost) + " pixels)");
                    }
                }
                EXPECT_GT(pairs, 20);
                EXPECT_TRUE(erased.empty()) << erased.size() << " of " << pairs << " pairs:\n"
                                            << [&] {
                                                   std::string all;
                                                   for (const std::string& e : erased) all += "  " + e + "\n";
                                                   return all;
                                               }();
            }
}

}  // namespace
}  // namespace boleto::testing

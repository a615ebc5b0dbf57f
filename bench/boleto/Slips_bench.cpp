// Speed of slip output on one core: a title to its filled layout to a PDF
// file (GerarPDF without printing), and a title to its slip picture
// (ImagemBoleto). Prints slips per second and where the time of a PDF slip
// goes: filling, building the report, laying the texts out, the rest of the
// drawing (recording the page and rendering it as PDF) and writing the file.
//
// Text layout is measured as the difference between preparing the slip's
// report and preparing the same report with every text emptied.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "boleto/Initialization.h"
#include "boleto/TblTitulo.h"
#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiles.h"
#include "boleto/layouts/SlipFiller.h"
#include "platform/rtl/Clock.h"

namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void Fill(boleto::TblTitulo& t) {
    t.Cedente().ContaBancaria().Banco().SetCodigo("341");
    t.Cedente().ContaBancaria().CodigoAgencia = "0057";
    t.Cedente().ContaBancaria().NumeroConta = "12345";
    t.Carteira = "109";
    t.NossoNumero = "12345678";
    t.NumeroDocumento = "NF-1001";
    t.DataVencimento = rtl::EncodeDate(2025, 6, 30);
    t.DataDocumento = rtl::EncodeDate(2025, 6, 1);
    t.ValorDocumento = 1234.56;
    t.Cedente().Nome = "Transportes Kelvo Ltda";
    t.Sacado().Nome = "Comercial Horizonte Ltda";
    t.Sacado().NumeroCPFCGC = "12345678901";
    t.Sacado().Endereco().Rua = "Avenida Brasil";
    t.Sacado().Endereco().Numero = "1500";
    t.Sacado().Endereco().Cidade = "Vitória";
    t.Sacado().Endereco().SetCEP("29010000");
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.ValorMoraJuros = 0.82;
    t.Instrucoes.Add("Não receber após 30 dias do vencimento.");
}

}  // namespace

int main() {
    char pattern[] = "/tmp/slips-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    ::setenv("TMPDIR", pattern, 1);
    boleto::InitializeUnits();
    rtl::ScopedClock clock(rtl::EncodeDate(2025, 6, 1));
    boleto::TblTitulo titulo;
    Fill(titulo);
    constexpr int kSlips = 400;

    // Warm the font caches and the logos once.
    rtl::TStringList lines;
    std::filesystem::remove(titulo.GerarPDF("", "A", lines));

    auto start = Clock::now();
    for (int i = 0; i < kSlips; ++i) std::filesystem::remove(titulo.GerarPDF("", "A", lines));
    const double pdfSeconds = Since(start);

    start = Clock::now();
    size_t pixels = 0;
    for (int i = 0; i < kSlips / 4; ++i) pixels += static_cast<size_t>(titulo.ImagemBoleto()->Width());
    const double imageSeconds = Since(start);

    // The steps of one PDF slip, each timed over the same slips.
    double fill = 0, build = 0, prepare = 0, prepareBare = 0, render = 0, write = 0;
    const std::string folder = boleto::PastaArquivosBoleto();
    for (int i = 0; i < kSlips; ++i) {
        auto t0 = Clock::now();
        boleto::SlipLayout layout(boleto::EscolherLayout(titulo));
        boleto::PreencherLayout(titulo, layout);
        auto t1 = Clock::now();
        auto report = boleto::RelatorioDoLayout(layout);
        auto t2 = Clock::now();
        report->Prepare();
        auto t3 = Clock::now();
        std::string pdf = report->Pages().RenderPdf();
        auto t4 = Clock::now();
        std::filesystem::remove(boleto::GravarArquivoNovo(folder, "bench.pdf", pdf));
        auto t5 = Clock::now();
        fill += std::chrono::duration<double>(t1 - t0).count();
        build += std::chrono::duration<double>(t2 - t1).count();
        prepare += std::chrono::duration<double>(t3 - t2).count();
        render += std::chrono::duration<double>(t4 - t3).count();
        write += std::chrono::duration<double>(t5 - t4).count();

        for (auto& band : layout.Bands())
            for (auto& c : band.components) {
                c.text.clear();
                c.lines.Clear();
            }
        auto bare = boleto::RelatorioDoLayout(layout);
        auto t6 = Clock::now();
        bare->Prepare();
        prepareBare += Since(t6);
    }
    const double text = prepare - prepareBare;
    const double drawing = prepareBare + render;
    const double total = fill + build + prepare + render + write;

    std::printf("Title -> filled layout -> PDF file: %d slips in %.2f s, %.0f slips per second (aim: 200)\n", kSlips,
                pdfSeconds, kSlips / pdfSeconds);
    std::printf("Title -> ImagemBoleto (794 x 1123, monochrome): %d pictures in %.2f s, %.0f per second\n",
                kSlips / 4, imageSeconds, (kSlips / 4) / imageSeconds);
    std::printf("Time of one PDF slip, %.2f ms in all:\n", 1000 * total / kSlips);
    std::printf("  filling the layout     %5.1f%%\n", 100 * fill / total);
    std::printf("  building the report    %5.1f%%\n", 100 * build / total);
    std::printf("  text layout            %5.1f%%\n", 100 * text / total);
    std::printf("  drawing (page and PDF) %5.1f%%\n", 100 * drawing / total);
    std::printf("  writing the file       %5.1f%%\n", 100 * write / total);
    std::printf("  (preparing the pages %.2f ms, of which text %.2f ms; rendering the PDF %.2f ms)\n",
                1000 * prepare / kSlips, 1000 * text / kSlips, 1000 * render / kSlips);
    boleto::FinalizeUnits();
    std::filesystem::remove_all(pattern);
    return pixels == 0;
}

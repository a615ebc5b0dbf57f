// Speed of slip output on one core, each figure beside a plain counterpart
// measured in the same run, in interleaved rounds (medians of processor
// time; the machine is shared and wall-clock figures swing by half):
//
// - PDF slips per second: a title to its filled layout to a PDF file
//   (GerarPDF without printing), against a plain program that draws the same
//   texts and rules of the same filled layout with Pango straight into a
//   cairo PDF surface and writes the file (no report engine, no recording,
//   no logos or bar code);
// - slip pictures (ImagemBoleto) in this process, after it has written PDF
//   slips, against the same call in a fresh process (this program started
//   again with "pictures");
// - where the time of a PDF slip goes: filling, building the report,
//   laying the texts out, the rest of the drawing (recording the page and
//   rendering it as PDF) and writing the file.
//
// For instruction counts (valgrind --tool=callgrind), one kind of work
// alone: `bench_slips ours N`, `plain N`, `pictures N`, `after-pdf N M` (N
// PDF slips, then M pictures); `write FOLDER` writes one slip of each kind
// there to look at.
//
// Where the time goes (callgrind instruction counts, Release build, 31 PDF
// slips): about 33 million instructions a slip against 37.3 for the plain
// program (45.2 before layouts were kept). 82% is cairo writing the PDF
// from the recorded page: about a quarter of all is its printing of numbers
// (glyph positions, boxes and clips, through snprintf), a fifth zlib
// compressing the page and the font subsets, 7.6% its adding up of the
// boxes each drawing covers; the plain program pays the same for the same
// texts. Preparing the page is 11% (Pango drawing the kept layouts into the
// recording 4.6%, the bar code 1.8%), filling the layout 2.8%. Texts are
// laid out once per process and font, so text layout itself no longer shows.
// A slip picture costs about 31 million instructions (44 before), most of
// them cairo rasterising the page.
//
// In wall time a third of a PDF slip in this program is the C library's
// heap, not drawing: cairo compresses each stream of the file (about eight
// a slip) with a fresh zlib state of some 260 KB at the top of the heap, and
// glibc, whose trim threshold is still its starting 128 KB in a process that
// has freed no large block yet, gives that memory back to the system when
// the stream ends and takes it again for the next one (about 17 brk calls a
// slip, each flushing the page tables of every processor the process ran
// on). The plain program pays it as well. Run with
// GLIBC_TUNABLES=glibc.malloc.trim_threshold=67108864 to see the figures
// without it (about 296 against 262 slips a second, against 192 and 172
// without, on a busy machine); the pictures are slower then, as the
// setting also fixes the size from which glibc maps a block of its own at
// 128 KB, so each picture's pixels are fresh pages. In the interleaved rounds
// the first round's pictures free such a mapped block, which raises glibc's
// thresholds, so the later rounds no longer pay it: on a quiet machine they
// give about 280 to 296 slips a second against 236 to 257.
//
// Tried and left out: a page-sized white rectangle as each page's first
// drawing makes cairo's adding up of the boxes drawn a single rectangle and
// saves 7.5% of a PDF slip's instructions, but a picture of the page then
// composes its antialiased text over opaque white instead of over nothing,
// and a few of its pixels come out one level darker, which the pinned page
// pictures do not allow.
#include <cairo-pdf.h>
#include <pango/pangocairo.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "boleto/Initialization.h"
#include "boleto/TblTitulo.h"
#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiles.h"
#include "boleto/layouts/SlipFiller.h"
#include "platform/reports/TextLayout.h"
#include "platform/rtl/Clock.h"

extern char** environ;

namespace {

// Processor time of this process: the goal is per core.
double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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

// --- the plain counterpart: the filled layout's texts and rules drawn by
// hand with one PangoLayout, as a program of its own would draw them.

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void PlainText(cairo_t* cr, PangoLayout* text, PangoFontDescription* font, const boleto::SlipComponent& c,
               const std::string& content) {
    pango_font_description_set_size(font, static_cast<gint>(c.fontSize * PANGO_SCALE));
    pango_font_description_set_weight(font, c.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(text, font);
    pango_layout_set_text(text, content.data(), static_cast<int>(content.size()));
    const bool memo = c.kind == boleto::SlipComponentKind::Memo;
    pango_layout_set_width(text, memo ? static_cast<int>(c.w * 0.75 * PANGO_SCALE) : -1);
    int w = 0, h = 0;
    pango_layout_get_size(text, &w, &h);
    double x = c.x * 0.75, width = double(w) / PANGO_SCALE;
    if (!memo && c.align == boleto::SlipAlign::Right) x += c.w * 0.75 - width;
    if (!memo && c.align == boleto::SlipAlign::Center) x += (c.w * 0.75 - width) / 2;
    cairo_save(cr);
    cairo_rectangle(cr, c.x * 0.75, c.y * 0.75, c.w * 0.75, c.h * 0.75);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x, c.y * 0.75, memo ? c.w * 0.75 : width, c.h * 0.75);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, x, c.y * 0.75);
    pango_cairo_show_layout(cr, text);
    cairo_restore(cr);
}

std::string PlainSlipPdf(const boleto::SlipLayout& layout) {
    std::string bytes;
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, 595.28, 841.89);
    cairo_t* cr = cairo_create(pdf);
    PangoLayout* text = pango_cairo_create_layout(cr);
    pango_cairo_context_set_resolution(pango_layout_get_context(text), 72);  // sizes in points
    pango_layout_context_changed(text);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 10");
    pango_layout_set_wrap(text, PANGO_WRAP_WORD_CHAR);
    cairo_set_line_width(cr, 0.75);
    double top = 5 * 72 / 25.4;
    for (const boleto::SlipBand& band : layout.Bands()) {
        if (!band.enabled) continue;
        cairo_save(cr);
        cairo_translate(cr, 10 * 72 / 25.4, top);
        for (const boleto::SlipComponent& c : band.components) {
            if (!c.visible) continue;
            switch (c.kind) {
                case boleto::SlipComponentKind::Label:
                    if (!c.text.empty()) PlainText(cr, text, font, c, c.text);
                    break;
                case boleto::SlipComponentKind::Memo: PlainText(cr, text, font, c, c.lines.Join("\n")); break;
                case boleto::SlipComponentKind::Rule:
                case boleto::SlipComponentKind::Cut:
                    cairo_move_to(cr, c.x * 0.75, c.y * 0.75);
                    cairo_line_to(cr, (c.x + (c.h == 0 ? c.w : 0)) * 0.75, (c.y + c.h) * 0.75);
                    cairo_stroke(cr);
                    break;
                default: break;
            }
        }
        cairo_restore(cr);
        top += band.height * 0.75;
    }
    pango_font_description_free(font);
    g_object_unref(text);
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    cairo_surface_destroy(pdf);
    return bytes;
}

// --- the work, one kind at a time

struct Bench {
    boleto::TblTitulo titulo;
    rtl::TStringList lines;
    std::string folder;

    Bench() {
        Fill(titulo);
        folder = boleto::PastaArquivosBoleto();
    }
    void OurSlip() { std::filesystem::remove(titulo.GerarPDF("", "A", lines)); }
    void PlainSlip() {
        boleto::SlipLayout layout(boleto::EscolherLayout(titulo));
        boleto::PreencherLayout(titulo, layout);
        std::filesystem::remove(boleto::GravarArquivoNovo(folder, "plain.pdf", PlainSlipPdf(layout)));
    }
    size_t Picture() { return static_cast<size_t>(titulo.ImagemBoleto()->Width()); }
};

template <class Work>
double Seconds(int count, Work&& work) {
    const double start = CpuNow();
    for (int i = 0; i < count; ++i) work();
    return CpuNow() - start;
}

// The time of `pictures` slip pictures in a fresh run of this program (after
// one picture to load the fonts and logos); negative when it cannot run.
double FreshPictures(int pictures) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string(), mode = "pictures",
                count = std::to_string(pictures);
    char* argv[] = {self.data(), mode.data(), count.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    if (rc != 0) return -1;
    waitpid(pid, nullptr, 0);
    return out.empty() ? -1 : std::atof(out.c_str());
}

void Breakdown(Bench& bench, int slips) {
    double fill = 0, build = 0, prepare = 0, prepareBare = 0, render = 0, write = 0;
    for (int i = 0; i < slips; ++i) {
        double t0 = CpuNow();
        boleto::SlipLayout layout(boleto::EscolherLayout(bench.titulo));
        boleto::PreencherLayout(bench.titulo, layout);
        double t1 = CpuNow();
        auto report = boleto::RelatorioDoLayout(layout);
        double t2 = CpuNow();
        report->Prepare();
        double t3 = CpuNow();
        std::string pdf = report->Pages().RenderPdf();
        double t4 = CpuNow();
        std::filesystem::remove(boleto::GravarArquivoNovo(bench.folder, "bench.pdf", pdf));
        double t5 = CpuNow();
        fill += t1 - t0;
        build += t2 - t1;
        prepare += t3 - t2;
        render += t4 - t3;
        write += t5 - t4;
        // Text layout: the same report prepared with every text emptied.
        for (auto& band : layout.Bands())
            for (auto& c : band.components) {
                c.text.clear();
                c.lines.Clear();
            }
        auto bare = boleto::RelatorioDoLayout(layout);
        double t6 = CpuNow();
        bare->Prepare();
        prepareBare += CpuNow() - t6;
    }
    const double text = prepare - prepareBare, drawing = prepareBare + render;
    const double total = fill + build + prepare + render + write;
    std::printf("Time of one PDF slip, %.2f ms in all:\n", 1000 * total / slips);
    std::printf("  filling the layout     %5.1f%%\n", 100 * fill / total);
    std::printf("  building the report    %5.1f%%\n", 100 * build / total);
    std::printf("  text layout            %5.1f%%\n", 100 * text / total);
    std::printf("  drawing (page and PDF) %5.1f%%\n", 100 * drawing / total);
    std::printf("  writing the file       %5.1f%%\n", 100 * write / total);
    std::printf("  (preparing the pages %.2f ms, of which text %.2f ms; rendering the PDF %.2f ms)\n",
                1000 * prepare / slips, 1000 * text / slips, 1000 * render / slips);
}

int Run(int argc, char** argv) {
    Bench bench;
    const std::string mode = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    if (mode == "pictures") {
        bench.Picture();  // fonts and logos
        std::printf("%.9f\n", Seconds(count, [&] { bench.Picture(); }));
        return 0;
    }
    if (mode == "write" && argc > 2) {  // both PDFs of one slip, to look at
        std::filesystem::copy_file(bench.titulo.GerarPDF("", "A", bench.lines), std::string(argv[2]) + "/ours.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
        boleto::SlipLayout layout(boleto::EscolherLayout(bench.titulo));
        boleto::PreencherLayout(bench.titulo, layout);
        boleto::GravarArquivoNovo(argv[2], "plain.pdf", PlainSlipPdf(layout));
        return 0;
    }
    if (mode == "ours" || mode == "plain" || mode == "after-pdf") {
        bench.OurSlip();
        bench.PlainSlip();
        if (mode == "ours") Seconds(count, [&] { bench.OurSlip(); });
        if (mode == "plain") Seconds(count, [&] { bench.PlainSlip(); });
        if (mode == "after-pdf") {
            Seconds(count, [&] { bench.OurSlip(); });
            Seconds(argc > 3 ? std::max(1, std::atoi(argv[3])) : count, [&] { bench.Picture(); });
        }
        return 0;
    }

    // Interleaved rounds: [rounds] [slips per round].
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int slips = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    const int pictures = std::max(1, slips / 4);
    bench.OurSlip();
    bench.PlainSlip();
    std::vector<double> ours, plain, after, fresh;
    for (int r = 0; r < rounds; ++r) {
        ours.push_back(slips / Seconds(slips, [&] { bench.OurSlip(); }));
        plain.push_back(slips / Seconds(slips, [&] { bench.PlainSlip(); }));
        after.push_back(1000 * Seconds(pictures, [&] { bench.Picture(); }) / pictures);
        const double seconds = FreshPictures(pictures);
        if (seconds > 0) fresh.push_back(1000 * seconds / pictures);
    }
    std::printf("Medians of %d interleaved rounds (processor time):\n", rounds);
    std::printf("  PDF slips: ours %.0f per second, plain Pango to a cairo PDF %.0f per second (goal 300)\n",
                Median(ours), Median(plain));
    std::printf("  ImagemBoleto (794 x 1123, monochrome): %.2f ms after PDF slips, %.2f ms in a fresh process\n",
                Median(after), Median(fresh));
    Breakdown(bench, slips);
    std::printf("  (text handed to Pango so far: %zu bytes)\n", reports::TextBytesLaidOut());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/slips-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    ::setenv("TMPDIR", pattern, 1);
    boleto::InitializeUnits();
    int rc = 0;
    {
        rtl::ScopedClock clock(rtl::EncodeDate(2025, 6, 1));
        rc = Run(argc, argv);
    }
    boleto::FinalizeUnits();
    std::filesystem::remove_all(pattern);
    return rc;
}

// Long report texts and long reports written to PDF, each beside a plain
// counterpart: a stretching memo of 1,000 lines (beside Pango laying the
// same text out once), a 10 MB label (beside a label of the 2,000
// characters a page shows of it), the run-time listing of 1,000,000 rows
// (beside reading the same rows alone, and previewed, keeping the 1,000
// pages a preview keeps) and a pipeline report laid out as the
// ICMS conference report, of 100,000 rules, with "Página N de M" (a counting
// run, then the run that writes; beside the same report numbering its pages
// without the count, in one run). Prints the wall time, the processor time
// and the peak memory of each. A listing of 100,000 rows is also previewed as
// a user previews it (the preview window, its first pages shown one after
// the other) and then saved to PDF in the same process: what a kept page
// takes of the heap, and the processor time a page costs to prepare for the
// preview beside what it costs to prepare and write to PDF, side by side,
// with the page faults each took: what the kept pages take of the heap is
// memory the system maps afresh (17 to 70 us a fault on a virtual machine),
// where the PDF, written after the preview, finds its memory mapped. That is
// where a kept page's time goes beyond a saved one's: in instructions it
// costs less (callgrind, 100 pages of the listing: about 14.5 million a page
// prepared for the preview, 22 million a page prepared and written), and
// prepared a second time in the same process, its memory mapped already, it
// takes about three quarters of the time of a page saved.
//
// Every case runs in a process of its own (this program started again with
// the case's name), so each peak is that case's alone.
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <pango/pangocairo.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "forms/U_Listagem.h"
#include "host/Application.h"
#include "library/LibraryMain.h"
#include "platform/db/Connection.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/hostschema/EngineSql.h"
#include "platform/hostschema/HostSchema.h"
#include "platform/reports/PipelineReport.h"
#include "platform/reports/Preview.h"
#include "platform/reports/QuickRep.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/User.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kMemoLines = 1000;
constexpr size_t kLabelBytes = 10'000'000;
constexpr int kListRows = 1'000'000;
constexpr int kPreviewRows = 100'000;
constexpr int kPagesLookedAt = 5;
constexpr int kConferenceRows = 100'000;

std::string MemoText() {
    std::string text;
    for (int i = 0; i < kMemoLines; ++i) text += "Linha " + std::to_string(i) + " do memorando, longa o bastante para quebrar\n";
    return text;
}

std::string LabelText() {
    std::string text(kLabelBytes, 'x');
    for (size_t i = 5; i < text.size(); i += 9) text[i] = ' ';
    return text;
}

// A one-band report holding one text element, written to a PDF file.
void TextReport(const std::string& text, bool memo, const std::string& pdf) {
    reports::TQuickRep rep(nullptr);
    auto* band = rep.CreateBand(reports::TQRBandType::rbDetail);
    reports::TQRCustomText* element = nullptr;
    if (memo) {
        auto* m = band->Add<reports::TQRMemo>();
        m->SetAutoStretch(true);
        m->SetLines(text);
        element = m;
    } else {
        auto* l = band->Add<reports::TQRLabel>();
        l->SetCaption(text);
        element = l;
    }
    element->SetBounds(0, 0, 300, 16);
    rep.SaveToPdf(pdf);
}

void PangoOnce(const std::string& text) {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 10");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, 225 * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    if (h <= 0) std::abort();
    pango_font_description_free(font);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(map);
}

// The stand-in server with a table of `rows` rows, the plug-in's session on it.
struct Server {
    explicit Server(int rows) {
        std::string pattern = (fs::temp_directory_path() / "kelvo-bench-long-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        connection = hostschema::OpenServer(folder, "TESTER");
        hostschema::ExecuteStatement(connection->Raw(),
            "CREATE TABLE KELVO.BENCH_LONGA (CODIGO INTEGER PRIMARY KEY, DESCRICAO TEXT, VALOR REAL, DESTINO TEXT)");
        hostschema::ExecuteStatement(connection->Raw(),
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " + std::to_string(rows) +
            ") INSERT INTO KELVO.BENCH_LONGA SELECT I, printf('Produto de teste número %07d', I), I * 1.25, "
            "printf('U%02d', I % 27) FROM N");
        host::CreateApplication();
        library::LibInit();
        library::DBSync(connection.get());
        query.SetDatabaseName("Data_Base");
        query.SQL().Add("select codigo, descricao, valor, destino from kelvo.bench_longa order by codigo");
    }
    ~Server() {
        query.Close();
        library::LibExit();
        host::FreeApplication();
        connection.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::string folder;
    std::unique_ptr<db::Connection> connection;
    db::TQuery query;
};

void ReadRows() {
    Server server(kListRows);
    server.query.Open();
    double total = 0;
    for (server.query.First(); !server.query.Eof(); server.query.Next())
        total += server.query.FieldByName("VALOR")->AsFloat() + double(server.query.FieldByName("DESCRICAO")->AsString().size());
    if (total <= 0) std::abort();
}

// The run-time listing of the rows' grid, as a user's list window makes it,
// handed to `use` (to PDF, to the preview) with the query it lists.
template <class Use>
void WithListing(Use&& use, int rows = kListRows) {
    Server server(rows);
    server.query.Open();
    db::TDataSource source;
    source.SetDataSet(&server.query);
    ui::TDBGrid grid(nullptr);
    grid.SetDataSource(&source);
    grid.AddColumn("CODIGO", "Código", 80);
    grid.AddColumn("DESCRICAO", "Descrição", 300);
    grid.AddColumn("VALOR", "Valor", 100);
    grid.AddColumn("DESTINO", "Destino", 60);
    forms::TF_Listagem listing(nullptr);
    listing.CriaRelatorio(&grid);
    listing.QRLabel1->SetCaption("Listagem de medida");
    use(listing, server.query);
}

void Listing(const std::string& pdf) {
    WithListing([&](forms::TF_Listagem& listing, db::TQuery&) {
        listing.SaveToPdf(pdf);
        std::printf("    %d pages, PDF %ju bytes\n", listing.PageCount(), static_cast<std::uintmax_t>(fs::file_size(pdf)));
    });
}

// The same listing previewed: the preview keeps its first 1,000 pages as
// recorded drawings (the viewer here shows nothing), so the peak beside the
// listing's own tells what kept pages cost.
void ListingPreview() {
    WithListing([](forms::TF_Listagem& listing, db::TQuery&) {
        int kept = 0;
        reports::TQuickRep::SetPreviewHandler([&](reports::TQuickRep& report) { kept = report.Pages().Count(); });
        listing.Preview();
        std::printf("    %d pages kept for the preview\n", kept);
    });
}

// Processor time of this process, and the heap in use.
double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A listing of kPreviewRows rows previewed as a user previews it: the
// preview window opens on the first page, the user goes through the next
// few and closes it. Then, in the same process, the same listing saved to
// PDF. Prints what a kept page takes of the heap (the heap in use once the
// window shows, less before the preview, over the pages kept) and the
// processor time a page costs each way.
void ListingPreviewedByAUser(const std::string& pdf) {
    WithListing(
        [&](forms::TF_Listagem& listing, db::TQuery& query) {
            // Every row read beforehand, so that the heap the preview takes
            // is its pages'.
            query.Last();
            query.First();
            ui::ScriptedResponder user;
            ui::ScopedResponder scope(user);
            const long faultsBefore = MinorFaults();
            double heapBefore = HeapBytes(), cpuBefore = CpuNow(), prepared = 0, kept = 0, heapShown = 0;
            double cpuShown = 0;
            long faultsShown = 0;
            user.Play([&](ui::TForm& form) {
                auto& preview = static_cast<reports::TReportPreviewForm&>(form);
                cpuShown = CpuNow();
                faultsShown = MinorFaults();
                heapShown = HeapBytes();
                kept = preview.Viewer->PageCount();
                for (int i = 1; i < kPagesLookedAt; ++i) ui::user::Click(*preview.B_Proxima);
                ui::user::Click(*preview.B_Fechar);
            });
            listing.Preview();
            const double cpuPreview = CpuNow() - cpuBefore;
            prepared = listing.PageCount();
            const double peak = PeakMb();
            const long faultsPdfBefore = MinorFaults();
            const double cpuPdfBefore = CpuNow();
            listing.SaveToPdf(pdf);
            const double cpuPdf = CpuNow() - cpuPdfBefore;
            const long faultsPdf = MinorFaults() - faultsPdfBefore;
            std::printf("    %.0f pages, %.0f kept, %.0f KB of heap a kept page; peak %.1f MB once previewed\n",
                        prepared, kept, (heapShown - heapBefore) / kept / 1024, peak);
            std::printf("    preview: %.2f s cpu (%.2f ms a page prepared, %d pages looked at, %.2f s in all)\n",
                        cpuShown - cpuBefore, 1000 * (cpuShown - cpuBefore) / prepared, kPagesLookedAt, cpuPreview);
            std::printf("    PDF in the same process: %.2f s cpu (%.2f ms a page)\n", cpuPdf,
                        1000 * cpuPdf / listing.PageCount());
            std::printf("    a page's processor time: prepared for the preview %.2f ms (%.1f faults), "
                        "prepared and saved to PDF %.2f ms (%.1f faults)\n",
                        1000 * (cpuShown - cpuBefore) / prepared, double(faultsShown - faultsBefore) / prepared,
                        1000 * cpuPdf / listing.PageCount(), double(faultsPdf) / listing.PageCount());
        },
        kPreviewRows);
}

// A report shaped as the ICMS conference report (a group header with the
// column titles, a destination header, one detail band a rule with texts, a
// check box and a stretching note, a footer with the user, the print time
// and the page number) over the rows ordered by destination.
void Conference(bool pageCount, const std::string& pdf) {
    Server server(kConferenceRows);
    server.query.SQL().Clear();
    server.query.SQL().Add("select codigo, descricao, valor, destino, 40 grupo, codigo % 2 marca from kelvo.bench_longa "
                           "order by destino, codigo");
    server.query.Open();
    db::TDataSource source;
    source.SetDataSet(&server.query);
    reports::TppDBPipeline pipeline(nullptr);
    pipeline.SetDataSource(&source);
    reports::TppReport report(nullptr);
    report.SetDataPipeline(&pipeline);
    ui::TFont font{"Arial", 7, ui::clBlack};
    auto put = [&](auto* element, double left, double top, double width) {
        element->SetBounds(left, top, width, 3.5);
        element->SetFont(font);
        return element;
    };
    auto label = [&](reports::TppBand* band, const char* caption, double left, double top, double width) {
        put(band->Add<reports::TppLabel>(), left, top, width)->SetCaption(caption);
    };
    auto field = [&](reports::TppBand* band, const char* name, double left, double top, double width) {
        put(band->Add<reports::TppDBText>(), left, top, width)->SetDataField(name);
    };
    auto* header = report.AddBand(reports::TppBandType::Header);
    header->SetHeight(23);
    label(header, "Grupo ICMS", 163.8, 6, 33);
    reports::TppBand* columns = report.AddGroup("GRUPO")->HeaderBand();
    columns->SetHeight(10.6);
    for (auto [caption, left] : {std::pair{"Categoria", 0.5}, {"CFOP", 51.3}, {"Alíquota", 70.4}, {"Observação", 127.0}})
        label(columns, caption, left, 6.4, 15);
    reports::TppBand* destination = report.AddGroup("DESTINO")->HeaderBand();
    destination->SetHeight(5.3);
    label(destination, "Destino:", 0.5, 0.9, 12);
    field(destination, "DESTINO", 13.5, 0.9, 20);
    auto* detail = report.AddBand(reports::TppBandType::Detail);
    detail->SetHeight(reports::InchToMm(0.3333));
    field(detail, "CODIGO", 0.5, 0.8, 45.5);
    field(detail, "VALOR", 70.4, 0.8, 9.8);
    auto* box = detail->Add<reports::TppDBCheckBox>();
    box->SetDataField("MARCA");
    box->SetBounds(96, 0.8, 3, 3);
    auto* note = put(detail->Add<reports::TppDBMemo>(), 127.0, 0.8, 70.3);
    note->SetDataField("DESCRICAO");
    note->SetCharWrap(true);
    auto* footer = report.AddBand(reports::TppBandType::Footer);
    footer->SetHeight(4.2);
    label(footer, "Kelvo - Sistemas Corporativos", 0, 0.6, 50);
    put(footer->Add<reports::TppSystemVariable>(), 110, 0.6, 40)->SetVarType(reports::TppVarType::PrintDateTime);
    auto* page = put(footer->Add<reports::TppSystemVariable>(), 150, 0.6, 47.3);
    page->SetVarType(pageCount ? reports::TppVarType::PageNoDesc : reports::TppVarType::PageNo);
    page->SetAlignment(ui::TAlignment::RightJustify);
    report.SaveToPdf(pdf);
    std::printf("    %d pages, PDF %ju bytes\n", report.PageCount(), static_cast<std::uintmax_t>(fs::file_size(pdf)));
}

// Runs one case in this process.
int RunCase(const std::string& name, const std::string& pdf) {
    if (name == "memo") TextReport(MemoText(), true, pdf);
    else if (name == "memo-pango") PangoOnce(MemoText());
    else if (name == "label") TextReport(LabelText(), false, pdf);
    else if (name == "label-shown") TextReport(LabelText().substr(0, 2000), false, pdf);
    else if (name == "listing") Listing(pdf);
    else if (name == "listing-rows") ReadRows();
    else if (name == "listing-preview") ListingPreview();
    else if (name == "listing-previewed-by-a-user") ListingPreviewedByAUser(pdf);
    else if (name == "conference") Conference(true, pdf);
    else if (name == "conference-one-run") Conference(false, pdf);
    else return 2;
    return 0;
}

double CpuSeconds(const rusage& usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Runs a case in a process of its own and prints its figures.
bool Measure(const char* self, const char* name, const char* what, const std::string& pdf) {
    std::string caseName = name, output = pdf;
    char* argv[] = {const_cast<char*>(self), caseName.data(), output.data(), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("  %-44s %8.2f s wall %8.2f s cpu %8.1f MB peak\n", what, wall, CpuSeconds(usage),
                double(usage.ru_maxrss) / 1024.0);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3) return RunCase(argv[1], argv[2]);
    std::string pattern = (fs::temp_directory_path() / "kelvo-bench-long-pdf-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const std::string pdf = pattern + "/out.pdf";
    std::printf("Long report texts and long reports to PDF (each case in a process of its own)\n");
    bool ok = Measure(argv[0], "memo", "stretching memo, 1,000 lines, to PDF", pdf) &&
              Measure(argv[0], "memo-pango", "  Pango laying the same text out once", pdf) &&
              Measure(argv[0], "label", "label of 10 MB, to PDF", pdf) &&
              Measure(argv[0], "label-shown", "  label of the 2,000 characters shown", pdf) &&
              Measure(argv[0], "listing", "listing of 1,000,000 rows, to PDF", pdf) &&
              Measure(argv[0], "listing-rows", "  reading the same rows alone", pdf) &&
              Measure(argv[0], "listing-preview", "  the same listing previewed (1,000 pages kept)", pdf) &&
              Measure(argv[0], "listing-previewed-by-a-user",
                      "listing of 100,000 rows previewed by a user, then to PDF", pdf) &&
              Measure(argv[0], "conference", "conference report, 100,000 rules, to PDF", pdf) &&
              Measure(argv[0], "conference-one-run", "  the same without the page count", pdf);
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
    return ok ? 0 : 1;
}

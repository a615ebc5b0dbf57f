// Printed reports prepared and written to PDF: the run-time listing of a
// 1,000-row grid and the ICMS conference report of a 200-rule group, on a
// stand-in server with the plug-in's session adopted. Prints pages per
// second and the cost per row (processor time), for preparing alone and for
// preparing plus writing the PDF, and the fewest and most page faults a round
// of both took (a 20-page listing: about 20 to 60, once the PDF writer keeps
// what cairo takes for each page in a hole on the heap; 95 to 670 before).
// Target: 200 pages per second or more on one core.
//
// Beside the conference report, in interleaved rounds (medians), a plain
// program of the same kind: the report's rows (read once, beforehand) drawn
// with one PangoLayout straight into a cairo PDF surface, its texts at the
// report's columns, fonts and band heights, a page at a time (goal: ours at
// 240 pages a second where the plain one makes about 265).
//
// Where the time goes (callgrind, Release build): preparing the conference
// report's 11 pages went from about 365 to about 75 million instructions
// once texts were laid out once per process and font (titles, labels,
// repeated values) and measured and drawn from the same layout. Most of
// what is left is cairo writing the PDF from the recorded pages: its
// printing of numbers (glyph positions, boxes, clips) through snprintf,
// about a fifth of all; its adding up of the boxes each drawing covers into
// a region that grows with every separate box, about a tenth, and growing
// with the square of the texts on a page; zlib, about 6%. The plain program
// pays the same for its own texts.
#include <cairo-pdf.h>
#include <pango/pangocairo.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "forms/U_Listagem.h"
#include "host/Application.h"
#include "library/LibraryMain.h"
#include "icms/U_Grupo_Icms.h"
#include "icms/U_Grupo_Icms_Detalhe.h"
#include "icms/U_Grupo_Icms_Relatorio.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/hostschema/EngineSql.h"
#include "platform/hostschema/HostSchema.h"
#include "platform/hostschema/icms/IcmsDemoSeed.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"

namespace {

namespace fs = std::filesystem;

constexpr int kListRows = 1000;
constexpr int kRules = 200;
constexpr int kRounds = 10;

// Processor time of this process: the machine may be shared, and the goal
// is per core.
double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Page faults of this process so far (minor ones: pages the heap takes
// from the system and touches).
long FaultsNow() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct Figures {
    int pages = 0;
    size_t pdfBytes = 0;
    double prepare = 0, total = 0;  // seconds over every round
    std::vector<long> faults;       // page faults of each round, prepare + PDF
};

void Report(const char* what, int rows, const Figures& f) {
    double pages = double(f.pages) * kRounds;
    std::printf("%s: %d rows, %d pages, PDF %zu bytes\n", what, rows, f.pages, f.pdfBytes);
    std::printf("  prepare        %8.1f pages/s  %7.2f us/row\n", pages / f.prepare, f.prepare * 1e6 / (rows * kRounds));
    std::printf("  prepare + PDF  %8.1f pages/s  %7.2f us/row  (goal 200 pages/s)\n", pages / f.total,
                f.total * 1e6 / (rows * kRounds));
    const auto [least, most] = std::minmax_element(f.faults.begin(), f.faults.end());
    std::printf("  page faults, prepare + PDF: %ld to %ld a round\n", *least, *most);
}

template <class Prepare, class Pdf>
Figures Measure(Prepare prepare, Pdf pdf) {
    Figures f;
    f.pages = prepare();  // warm the fonts and caches once
    f.pdfBytes = pdf().size();
    for (int i = 0; i < kRounds; ++i) {
        const long faults = FaultsNow();
        double start = CpuNow();
        prepare();
        f.prepare += CpuNow() - start;
        std::string bytes = pdf();
        f.total += CpuNow() - start;
        f.faults.push_back(FaultsNow() - faults);
        if (bytes.empty()) std::abort();
    }
    return f;
}

// --- the plain counterpart of the conference report

struct PlainRule {
    std::string destino, categoria, natureza, situacao, aliquota, reducao, observacao;
    bool flags[3];
    std::vector<std::string> taxes;  // "ordem|tipo|nome|aliquota"
};

cairo_status_t AppendPdf(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

double Mm(double mm) { return mm * 72 / 25.4; }

class PlainConference {
public:
    explicit PlainConference(std::vector<PlainRule> rules) : rules_(std::move(rules)) {}

    // Pages written.
    int Write(std::string& pdf) {
        surface_ = cairo_pdf_surface_create_for_stream(AppendPdf, &pdf, Mm(210), Mm(297));
        cr_ = cairo_create(surface_);
        layout_ = pango_cairo_create_layout(cr_);
        pango_cairo_context_set_resolution(pango_layout_get_context(layout_), 72);
        pango_layout_context_changed(layout_);
        font_ = pango_font_description_from_string("Liberation Sans 7");
        pages_ = 0;
        NewPage();
        Text(0.5, y_, 40, "Grupo ICMS:", 7, true, PANGO_ALIGN_RIGHT);
        Text(42, y_, 15, "40", 7, false, PANGO_ALIGN_RIGHT);
        Text(60, y_, 100, "Grupo de medida", 7, false, PANGO_ALIGN_LEFT);
        static const struct { double x; const char* title; } kTitles[] = {
            {0.5, "Categoria"}, {51.3, "CFOP"}, {59.3, "S.Tribut."}, {70.4, "Alíquota"}, {82.8, "Redução"},
            {92.9, "Comissão"}, {104.5, "A Receber"}, {116.7, "Estoque"}, {127.0, "Observação"}};
        for (const auto& t : kTitles) Text(t.x, y_ + 5.5, 30, t.title, 7, true, PANGO_ALIGN_LEFT);
        Rule(y_ + 5.3);
        Rule(y_ + 10.4);
        y_ += 10.6;
        std::string destino;
        for (const PlainRule& r : rules_) {
            const double height = r.taxes.empty() ? 8.5 : 11.1 + 4.0 * double(r.taxes.size());
            if (r.destino != destino) {
                if (y_ + 5.3 + height > bottom_) NewPage();
                destino = r.destino;
                cairo_set_source_rgb(cr_, 226 / 255.0, 226 / 255.0, 226 / 255.0);
                cairo_rectangle(cr_, Mm(6.35), Mm(y_), Mm(197.3), Mm(5.3));
                cairo_fill(cr_);
                Text(0.5, y_ + 1, 20, "Destino:", 7, true, PANGO_ALIGN_RIGHT);
                Text(22, y_ + 1, 20, r.destino, 7, false, PANGO_ALIGN_LEFT);
                y_ += 5.3;
            }
            if (y_ + height > bottom_) NewPage();
            Text(0.5, y_, 45, r.categoria, 7, false, PANGO_ALIGN_LEFT);
            Text(46.8, y_, 10, r.natureza, 7, false, PANGO_ALIGN_RIGHT);
            Text(59.3, y_, 10, r.situacao, 7, false, PANGO_ALIGN_RIGHT);
            Text(70.4, y_, 10, r.aliquota, 7, false, PANGO_ALIGN_RIGHT);
            Text(80.4, y_, 10, r.reducao, 7, false, PANGO_ALIGN_RIGHT);
            for (int i = 0; i < 3; ++i) {
                cairo_set_source_rgb(cr_, 0, 0, 0);
                cairo_set_line_width(cr_, 0.5);
                cairo_rectangle(cr_, Mm(6.35 + (i == 0 ? 96.0 : i == 1 ? 108.2 : 119.3)), Mm(y_ + 0.5), 7, 7);
                cairo_stroke(cr_);
            }
            Memo(127.0, y_, 70, r.observacao);
            if (!r.taxes.empty()) {
                double y = y_ + 7.1;
                Text(10, y, 40, "Impostos Agregados", 7, false, PANGO_ALIGN_LEFT);
                for (const std::string& tax : r.taxes) {
                    y += 4.0;
                    Text(10, y, 100, tax, 7, false, PANGO_ALIGN_LEFT);
                }
            }
            y_ += height;
        }
        Footer();
        pango_font_description_free(font_);
        g_object_unref(layout_);
        cairo_destroy(cr_);
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
        return pages_;
    }

private:
    void NewPage() {
        if (pages_ > 0) {
            Footer();
            cairo_show_page(cr_);
        }
        ++pages_;
        y_ = 6.35;
        Text(163.8, y_ + 2, 30, "Grupo ICMS", 14, true, PANGO_ALIGN_LEFT);
        Rule(y_ + 20.6);
        y_ += 23.0;
        bottom_ = 297 - 6.35 - 4.2;
    }
    void Footer() {
        Rule(bottom_);
        Text(0.5, bottom_ + 0.5, 60, "Kelvo - Sistemas Corporativos", 8, false, PANGO_ALIGN_LEFT);
        Text(70, bottom_ + 0.5, 60, "Usuário: TESTER", 8, false, PANGO_ALIGN_LEFT);
        Text(130, bottom_ + 0.5, 30, "01/06/2025 10:00:00", 8, false, PANGO_ALIGN_LEFT);
        Text(170, bottom_ + 0.5, 25, "Página " + std::to_string(pages_), 8, false, PANGO_ALIGN_RIGHT);
    }
    void Rule(double y) {
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_set_line_width(cr_, 0.75);
        cairo_move_to(cr_, Mm(6.35), Mm(y));
        cairo_line_to(cr_, Mm(203.65), Mm(y));
        cairo_stroke(cr_);
    }
    void Text(double x, double y, double w, const std::string& text, double size, bool bold, PangoAlignment align) {
        pango_font_description_set_size(font_, static_cast<gint>(size * PANGO_SCALE));
        pango_font_description_set_weight(font_, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(layout_, font_);
        pango_layout_set_width(layout_, -1);
        pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
        int tw = 0, th = 0;
        pango_layout_get_size(layout_, &tw, &th);
        double left = Mm(6.35 + x);
        if (align == PANGO_ALIGN_RIGHT) left += Mm(w) - double(tw) / PANGO_SCALE;
        cairo_save(cr_);
        cairo_rectangle(cr_, Mm(6.35 + x), Mm(y), Mm(w), Mm(4));
        cairo_clip(cr_);
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_move_to(cr_, left, Mm(y));
        pango_cairo_show_layout(cr_, layout_);
        cairo_restore(cr_);
    }
    void Memo(double x, double y, double w, const std::string& text) {
        pango_font_description_set_size(font_, 7 * PANGO_SCALE);
        pango_font_description_set_weight(font_, PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(layout_, font_);
        pango_layout_set_width(layout_, static_cast<int>(Mm(w) * PANGO_SCALE));
        pango_layout_set_wrap(layout_, PANGO_WRAP_CHAR);
        pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_move_to(cr_, Mm(6.35 + x), Mm(y));
        pango_cairo_show_layout(cr_, layout_);
    }

    std::vector<PlainRule> rules_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    PangoLayout* layout_ = nullptr;
    PangoFontDescription* font_ = nullptr;
    int pages_ = 0;
    double y_ = 0, bottom_ = 0;
};

std::vector<PlainRule> ReadRules(db::TQuery& report) {
    std::vector<PlainRule> rules;
    db::TQuery taxes;
    taxes.SetDatabaseName("Data_Base");
    taxes.SQL().Add("select ip.ordem, ip.codigo_tipo_imposto, t.descricao, ip.aliquota "
                    "from kelvo_ven.item_grupo_icms_imposto ip, kelvo_fis.tipo_imposto t "
                    "where t.codigo_tipo_imposto = ip.codigo_tipo_imposto and ip.sequencial_item_grupo_icms = :s "
                    "order by ip.ordem");
    for (report.First(); !report.Eof(); report.Next()) {
        PlainRule r;
        r.destino = report.FieldByName("DESTINO")->AsString();
        r.categoria = report.FieldByName("DESC_CATEGORIA")->AsString();
        r.natureza = report.FieldByName("CODIGO_NATUREZA_OPERACAO")->AsString();
        r.situacao = report.FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->AsString();
        r.aliquota = report.FieldByName("ALIQUOTA")->AsString() + " %";
        r.reducao = report.FieldByName("REDUCAO")->AsString() + " %";
        r.observacao = report.FieldByName("OBSERVACAO")->AsString();
        r.flags[0] = report.FieldByName("GERA_COMISSAO")->AsString() == "1";
        r.flags[1] = report.FieldByName("GERA_CONTAS_RECEBER")->AsString() == "1";
        r.flags[2] = report.FieldByName("GERA_SAIDA_ESTOQUE")->AsString() == "1";
        taxes.Close();
        taxes.ParamByName("s").SetAsFloat(report.FieldByName("SEQUENCIAL_ITEM_GRUPO_ICMS")->AsFloat());
        taxes.Open();
        for (taxes.First(); !taxes.Eof(); taxes.Next())
            r.taxes.push_back(taxes.Fields(0)->AsString() + "    " + taxes.Fields(1)->AsString() + "    " +
                              taxes.Fields(2)->AsString() + "    " + taxes.Fields(3)->AsString() + " %");
        rules.push_back(std::move(r));
    }
    return rules;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void SeedBench(sqlite3* db) {
    hostschema::ExecuteStatement(db, "CREATE TABLE KELVO.BENCH_LISTA (CODIGO INTEGER PRIMARY KEY, DESCRICAO TEXT, "
                                     "VALOR REAL, DESTINO TEXT, OBSERVACAO TEXT)");
    hostschema::ExecuteStatement(db,
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " + std::to_string(kListRows) +
        ") INSERT INTO KELVO.BENCH_LISTA SELECT I, printf('Produto de teste número %04d', I), I * 1.25, "
        "printf('U%02d', I % 27), printf('Observação da linha %d', I) FROM N");
    // Group 4 gets 200 rules made from the fuel rule: 20 destinations, each
    // rule with a note, every fourth with two added taxes.
    hostschema::ExecuteStatement(db, "INSERT INTO KELVO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS, "
                                     "DESCRICAO) VALUES (4, 40, 'Grupo de medida')");
    hostschema::ExecuteStatement(db, "CREATE TEMP TABLE MODELO AS SELECT * FROM KELVO_VEN.ITEM_GRUPO_ICMS "
                                     "WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 8");
    for (int i = 0; i < kRules; ++i) {
        hostschema::ExecuteStatement(db,
            "UPDATE MODELO SET SEQUENCIAL_ITEM_GRUPO_ICMS = " + std::to_string(5000 + i) +
            ", SEQUENCIAL_GRUPO_ICMS = 4, DESTINO = printf('D%02d', " + std::to_string(i % 20) +
            "), CODIGO_NATUREZA_OPERACAO = " + std::to_string(5101 + i) + " / 1000.0, OBSERVACAO = "
            "'Regra de medida com uma observação longa o bastante para ocupar mais de uma linha na coluna do relatório.'");
        hostschema::ExecuteStatement(db, "INSERT INTO KELVO_VEN.ITEM_GRUPO_ICMS SELECT * FROM MODELO");
        if (i % 4 == 0)
            for (int t = 0; t < 2; ++t)
                hostschema::ExecuteStatement(db,
                    "INSERT INTO KELVO_VEN.ITEM_GRUPO_ICMS_IMPOSTO (ID_ITEM_GRUPO_ICMS_IMPOSTO, "
                    "SEQUENCIAL_ITEM_GRUPO_ICMS, CODIGO_TIPO_IMPOSTO, ALIQUOTA, ORDEM) VALUES (" +
                    std::to_string(9000 + 2 * i + t) + ", " + std::to_string(5000 + i) + ", " +
                    std::to_string(t == 0 ? 5 : 2) + ", 2, " + std::to_string(t + 1) + ")");
    }
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "kelvo-bench-reports-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const std::string folder = pattern;
    {
        auto connection = hostschema::OpenServer(folder, "TESTER");
        hostschema::SeedIcmsDemo(*connection);
        SeedBench(connection->Raw());
        host::CreateApplication();
        library::LibInit();
        library::DBSync(connection.get());

        // The listing of a grid over 1,000 rows.
        db::TQuery rows;
        rows.SetDatabaseName("Data_Base");
        rows.SQL().Add("select codigo, descricao, valor, destino, observacao from kelvo.bench_lista order by codigo");
        rows.Open();
        db::TDataSource source;
        source.SetDataSet(&rows);
        ui::TDBGrid grid(nullptr);
        grid.SetDataSource(&source);
        grid.AddColumn("CODIGO", "Código", 60);
        grid.AddColumn("DESCRICAO", "Descrição", 230);
        grid.AddColumn("VALOR", "Valor", 80);
        grid.AddColumn("DESTINO", "Destino", 60);
        grid.AddColumn("OBSERVACAO", "Observação", 240);
        forms::TF_Listagem listing(nullptr);
        listing.CriaRelatorio(&grid);
        listing.QRLabel1->SetCaption("Listagem de medida");
        Report("Listing", kListRows,
               Measure([&] { return listing.Prepare(); }, [&] { return listing.Pages().RenderPdf(); }));

        // The conference report of the 200-rule group.
        icms::F_Grupo_Icms = ui::CreateForm<icms::TF_Grupo_Icms>(host::Application());
        icms::F_Grupo_Icms->ShowForm();
        icms::F_Grupo_Icms->Q_Grupo_Icms->Locate("CODIGO_GRUPO_ICMS", rtl::Variant(40LL));
        icms::TF_Grupo_Icms_Detalhe* detail = icms::F_Grupo_Icms_Detalhe;
        detail->Q_Item_Grupo_Icms->Close();
        detail->Q_Item_Grupo_Icms->Open();
        icms::TGrupoIcmsRelatorio& rel = *detail->Relatorio;
        rel.AbreConsultas();
        Report("Conference report", kRules,
               Measure([&] { return rel.ppReport1->PrintToDevices(); }, [&] { return rel.ppReport1->Pages().RenderPdf(); }));

        // Ours beside the plain program, in interleaved rounds.
        PlainConference plain(ReadRules(*rel.Q_Relatorio));
        std::vector<double> ourRates, plainRates;
        int plainPages = 0;
        for (int i = 0; i < kRounds; ++i) {
            double start = CpuNow();
            const int pages = rel.ppReport1->PrintToDevices();
            if (rel.ppReport1->Pages().RenderPdf().empty()) std::abort();
            ourRates.push_back(pages / (CpuNow() - start));
            start = CpuNow();
            std::string pdf;
            plainPages = plain.Write(pdf);
            plainRates.push_back(plainPages / (CpuNow() - start));
        }
        std::printf("Conference report, prepare + PDF, medians of %d interleaved rounds: ours %.0f pages/s, "
                    "plain Pango to a cairo PDF %.0f pages/s (%d pages; goal 240)\n",
                    kRounds, Median(ourRates), Median(plainRates), plainPages);

        icms::F_Grupo_Icms->Free();
        library::LibExit();
        host::FreeApplication();
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}

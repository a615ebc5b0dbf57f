// Printed reports prepared and written to PDF: the run-time listing of a
// 1,000-row grid and the ICMS conference report of a 200-rule group, on a
// stand-in server with the plug-in's session adopted. Prints pages per
// second and the cost per row (processor time), for preparing alone and for
// preparing plus writing the PDF. Target: 200 pages per second or more on one core.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "forms/U_Listagem.h"
#include "host/Application.h"
#include "host/LibraryMain.h"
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

struct Figures {
    int pages = 0;
    size_t pdfBytes = 0;
    double prepare = 0, total = 0;  // seconds over every round
};

void Report(const char* what, int rows, const Figures& f) {
    double pages = double(f.pages) * kRounds;
    std::printf("%s: %d rows, %d pages, PDF %zu bytes\n", what, rows, f.pages, f.pdfBytes);
    std::printf("  prepare        %8.1f pages/s  %7.2f us/row\n", pages / f.prepare, f.prepare * 1e6 / (rows * kRounds));
    std::printf("  prepare + PDF  %8.1f pages/s  %7.2f us/row  (goal 200 pages/s)\n", pages / f.total,
                f.total * 1e6 / (rows * kRounds));
}

template <class Prepare, class Pdf>
Figures Measure(Prepare prepare, Pdf pdf) {
    Figures f;
    f.pages = prepare();  // warm the fonts and caches once
    f.pdfBytes = pdf().size();
    for (int i = 0; i < kRounds; ++i) {
        double start = CpuNow();
        prepare();
        f.prepare += CpuNow() - start;
        std::string bytes = pdf();
        f.total += CpuNow() - start;
        if (bytes.empty()) std::abort();
    }
    return f;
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
        host::LibInit();
        host::DBSync(connection.get());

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

        icms::F_Grupo_Icms->Free();
        host::LibExit();
        host::FreeApplication();
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}

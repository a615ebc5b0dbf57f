// The run-time listings and the list window's print button, read back from
// the PDF they write.
#include "forms/U_Listagem.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "forms/C_Global_Form.h"
#include "platform/db/TDataSource.h"
#include "platform/reports/Preview.h"
#include "platform/ui/FormPainter.h"
#include "tests/forms/EntryGrid2Fixture.h"
#include "tests/support/MemoryDataSet.h"
#include "tests/support/PageInk.h"
#include "tests/support/PdfTools.h"
#include "tests/support/PrintedTexts.h"
#include "tests/support/TempFolder.h"

namespace {

using reportstest::MemoryDataSet;

// Four columns whose fields are a whole number, a text, a decimal and a date.
struct GridOnRows {
    // Three rows over four fields, with a grid on them that has no columns; each test adds the
    // columns it needs.
    GridOnRows() {
        ds = std::make_unique<MemoryDataSet>(std::vector<MemoryDataSet::Column>{
            {"CODIGO", db::TFieldType::Integer}, {"NOME", db::TFieldType::String},
            {"VALOR", db::TFieldType::Float}, {"OBS", db::TFieldType::String}});
        for (int i = 1; i <= 3; ++i)
            ds->AddRow({rtl::Variant(static_cast<long long>(i)), rtl::Variant("Nome" + std::to_string(i)),
                        rtl::Variant(i * 2.5), rtl::Variant("Obs" + std::to_string(i))});
        ds->Open();
        source.SetDataSet(ds.get());
        grid.SetDataSource(&source);
    }
    // The dataset is declared first, so the grid and the source that point at it are destroyed
    // before it.
    std::unique_ptr<MemoryDataSet> ds;
    db::TDataSource source{nullptr};
    ui::TDBGrid grid{nullptr};
};

// Pixel left of a printable found by name; the name has to exist on the report.
double Left(reports::TQuickRep& rep, const char* name) { return rep.FindPrintable(name)->Left(); }

// Two visible columns of 80 and 200 px fit the portrait band; the hidden VALOR is neither shown
// nor printed, and the footer labels keep their design places.
TEST(Listagem, ColumnsThatFitPrintInPortraitWithTheFooterAtItsPlace) {
    GridOnRows g;
    g.grid.AddColumn("CODIGO", "Código", 80).Alignment = ui::TAlignment::RightJustify;
    g.grid.AddColumn("NOME", "Nome", 200);
    g.grid.AddColumn("VALOR", "Valor", 100).Visible = false;  // not shown, not printed
    forms::TF_Listagem listing(nullptr);
    listing.CriaRelatorio(&g.grid);
    listing.QRLabel1->SetCaption("Listagem Grupos");
    testsupport::TempFolder dir{"kelvo-report"};
    listing.SaveToPdf(dir.File("l.pdf"));
    reportstest::PdfInfo info = reportstest::ReadPdfInfo(dir.File("l.pdf"));
    EXPECT_EQ(info.pages, 1);
    EXPECT_LT(info.width, info.height);
    EXPECT_EQ(Left(listing, "QRLabel5"), 300);
    EXPECT_EQ(Left(listing, "QRSysData2"), 655);
    std::string text = reportstest::PdfText(dir.File("l.pdf"));
    for (const char* expected : {"Listagem Grupos", "Código", "Nome", "Nome3", "KELVO - Sistemas Corporativos",
                                 "Emissão:", "Página:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_EQ(text.find("Valor"), std::string::npos);
    ASSERT_EQ(listing.DetailBand1->Printables().size(), 2u);
    // Detail texts start at 1 px and each next one starts 10 px past the last one's right edge: 1
    // + 80 + 10 = 91.
    EXPECT_EQ(listing.DetailBand1->Printables()[1]->Left(), 91);
    listing.Prepare();
    // Prepare lays out the pages that Pages() returns; the picture is kept only to be looked at.
    listing.Pages().SavePagePng(0, reportstest::KeptPicture("listagem-retrato.png"), 96);
}

TEST(Listagem, AColumnThatDoesNotFitTurnsToLandscapeAndAnyTooWideIsLeftOut) {
    GridOnRows g;
    g.grid.AddColumn("CODIGO", "Código", 300);
    g.grid.AddColumn("NOME", "Nome", 300);
    g.grid.AddColumn("VALOR", "Largo", 600);  // right edge 1221: past the landscape band (1047)
    g.grid.AddColumn("OBS", "Observação", 100);  // placed after the last printed one, 621
    forms::TF_Listagem listing(nullptr);
    listing.CriaRelatorio(&g.grid);
    // In landscape the footer items move 328 px right of their portrait places (300, 358, 600 and
    // 655).
    EXPECT_EQ(listing.Page().Orientation(), reports::TPrinterOrientation::poLandscape);
    EXPECT_EQ(Left(listing, "QRLabel5"), 300 + 328);
    EXPECT_EQ(Left(listing, "QRSysData1"), 358 + 328);
    EXPECT_EQ(Left(listing, "QRLabel6"), 600 + 328);
    EXPECT_EQ(Left(listing, "QRSysData2"), 655 + 328);
    ASSERT_EQ(listing.ColumnHeaderBand1->Printables().size(), 3u);
    // OBS takes the place the left-out column would have had: 1 + 300 + 10 + 300 + 10 = 621.
    EXPECT_EQ(listing.ColumnHeaderBand1->Printables()[2]->Left(), 621);
    testsupport::TempFolder dir{"kelvo-report"};
    listing.SaveToPdf(dir.File("l.pdf"));
    reportstest::PdfInfo info = reportstest::ReadPdfInfo(dir.File("l.pdf"));
    EXPECT_GT(info.width, info.height);
    std::string text = reportstest::PdfText(dir.File("l.pdf"));
    EXPECT_EQ(text.find("Largo"), std::string::npos);
    EXPECT_NE(text.find("Observação"), std::string::npos);
    EXPECT_NE(text.find("Obs2"), std::string::npos);
    listing.Prepare();
    listing.Pages().SavePagePng(0, reportstest::KeptPicture("listagem-paisagem.png"), 96);
}

// The values the list window's grid shows for a field formatted ",0.00",
// and a code column left as it came.
TEST(Listagem, ValuesPrintAsTheGridShowsThemAndNumbersStandToTheRight) {
    // Rows can only be swapped with the dataset closed, so it is closed, emptied, filled and
    // opened again.
    GridOnRows g;
    g.ds->Close();
    g.ds->ClearRows();
    for (double valor : {1234.56, 6172.8, 12.5})
        g.ds->AddRow({rtl::Variant(7LL), rtl::Variant("Nome"), rtl::Variant(valor), rtl::Variant("Obs")});
    g.ds->Open();
    g.ds->FieldByName("VALOR")->SetDisplayFormat(",0.00");
    g.grid.AddColumn("CODIGO", "Código", 80);
    g.grid.AddColumn("VALOR", "Valor", 120);
    g.grid.AddColumn("NOME", "Nome", 120).Alignment = ui::TAlignment::Center;
    std::vector<std::string> shown;
    // Column 1 is VALOR, whose cell text follows the ",0.00" format with dot thousands and a
    // decimal comma.
    for (int row = 0; row < 3; ++row) shown.push_back(g.grid.CellText(row, 1));
    EXPECT_EQ(shown, (std::vector<std::string>{"1.234,56", "6.172,80", "12,50"}));
    forms::TF_Listagem listing(nullptr);
    listing.CriaRelatorio(&g.grid);
    const auto& texts = listing.DetailBand1->Printables();
    ASSERT_EQ(texts.size(), 3u);
    auto align = [&](int i) { return static_cast<reports::TQRDBText*>(texts[size_t(i)])->Alignment(); };
    // The integer and float columns are right-justified though no alignment was set on them.
    EXPECT_EQ(align(0), ui::TAlignment::RightJustify);
    EXPECT_EQ(align(1), ui::TAlignment::RightJustify);
    EXPECT_EQ(align(2), ui::TAlignment::Center);  // set on the column: kept
    testsupport::TempFolder dir{"kelvo-report"};
    listing.SaveToPdf(dir.File("l.pdf"));
    std::string text = reportstest::PdfText(dir.File("l.pdf"));
    for (const std::string& value : shown) EXPECT_NE(text.find(value), std::string::npos) << value;
    // The raw value in any unformatted form must not show.
    EXPECT_EQ(text.find("6172,8"), std::string::npos);
    const std::string pdf = dir.File("l.pdf");
    // Right edges within half a point of each other show that numbers of different widths end at
    // the same place.
    EXPECT_NEAR(reportstest::WordEdge(pdf, 1, "12,50", "xMax"), reportstest::WordEdge(pdf, 1, "1.234,56", "xMax"), 0.5);
    listing.Prepare();
    listing.Pages().SavePagePng(0, reportstest::KeptPicture("listagem-valores.png"), 96);
}

// A money value too wide for its 60-pixel column prints "###" across it,
// never a part of its digits: 99.999.999,99 printed "9.999,99", and
// -99.999.999,99 "9.999.999,99" (a negative read as positive). A column
// title longer than its column prints whole. Read back from the PDF's words.
TEST(Listagem, AValueTooWideForItsColumnPrintsAnOverflowMarkAndATitlePrintsWhole) {
    GridOnRows g;
    g.ds->Close();
    g.ds->ClearRows();
    for (double valor : {99999999.99, -99999999.99, 12.5})
        g.ds->AddRow({rtl::Variant(7LL), rtl::Variant("Nome"), rtl::Variant(valor), rtl::Variant("Obs")});
    g.ds->Open();
    g.ds->FieldByName("VALOR")->SetDisplayFormat(",0.00");
    g.grid.AddColumn("VALOR", "Valor", 60);
    g.grid.AddColumn("OBS", "Observação", 60);
    forms::TF_Listagem listing(nullptr);
    listing.CriaRelatorio(&g.grid);
    testsupport::TempFolder dir{"kelvo-report"};
    listing.SaveToPdf(dir.File("l.pdf"));
    listing.Prepare();
    listing.Pages().SavePagePng(0, reportstest::KeptPicture("listagem-valores-largos.png"), 96);
    // A word made only of '#' is a mark; each of the two too-wide amounts gives one, and 12,50
    // fits.
    int marks = 0;
    std::vector<std::string> words;
    for (const reportstest::PdfWord& w : reportstest::PdfWords(dir.File("l.pdf"), 1)) {
        words.push_back(w.text);
        marks += w.text.find_first_not_of('#') == std::string::npos;
    }
    EXPECT_EQ(marks, 2);
    // No cut-down or whole form of the too-wide amounts reaches the page.
    for (const char* cut : {"9.999,99", "9.999.999,99", "99.999.999,99", "-99.999.999,99", "999,99"})
        EXPECT_EQ(std::count(words.begin(), words.end(), cut), 0) << cut;
    EXPECT_EQ(std::count(words.begin(), words.end(), "12,50"), 1);
    // The 60 px title "Observação" prints once and whole, wider than its column.
    EXPECT_EQ(std::count(words.begin(), words.end(), "Observação"), 1);
}

// Every text of both listings, over a grid of long texts, large and
// negative amounts, codes and dates in narrow columns: titles whole (as
// narrow as their columns make them: a grid's columns are the user's),
// values whole or "###", texts whole or their beginning and "…".
TEST(Listagem, EveryTextOfAListingPrintsWholeOrMarked) {
    // Values grow with i: codes up to 59 × 123456789, names up to 59 N's before " fim", amounts of
    // alternating sign up to about 72.8 million, and dates one day apart.
    auto ds = std::make_unique<MemoryDataSet>(std::vector<MemoryDataSet::Column>{
        {"CODIGO", db::TFieldType::Integer}, {"NOME", db::TFieldType::String}, {"VALOR", db::TFieldType::Float},
        {"DATA", db::TFieldType::DateTime}});
    for (int i = 0; i < 60; ++i)
        ds->AddRow({rtl::Variant(static_cast<long long>(i) * 123456789LL), rtl::Variant(std::string(i, 'N') + " fim"),
                    rtl::Variant((i % 2 ? -1 : 1) * i * 1234567.891), rtl::Variant(45000.0 + i)});
    ds->Open();
    ds->FieldByName("VALOR")->SetDisplayFormat(",0.00");
    db::TDataSource source{nullptr};
    source.SetDataSet(ds.get());
    ui::TDBGrid grid{nullptr};
    grid.SetDataSource(&source);
    grid.AddColumn("CODIGO", "Código", 50);
    grid.AddColumn("NOME", "Nome", 120);
    grid.AddColumn("VALOR", "Valor", 70);
    grid.AddColumn("DATA", "Data", 60);
    // The same grid is run through TF_Listagem (base 0) and TF_Listagem5 (base 1), owned through
    // their common report type.
    for (int base = 0; base < 2; ++base) {
        SCOPED_TRACE(base ? "TF_Listagem5" : "TF_Listagem");
        std::unique_ptr<reports::TQuickRep> listing;
        if (base) {
            auto* l = new forms::TF_Listagem5(nullptr);
            l->CriaRelatorio(&grid);
            l->QRLabel1->SetCaption("Listagem Grupos");
            listing.reset(l);
        } else {
            auto* l = new forms::TF_Listagem(nullptr);
            l->CriaRelatorio(&grid);
            l->QRLabel1->SetCaption("Listagem Grupos");
            listing.reset(l);
        }
        // Made before Prepare, so its life covers the printing that Misprints and Of look at.
        reportstest::PrintedTexts printed;
        ASSERT_GT(listing->Prepare(), 0);
        // An empty list from Misprints means no text was printed cut without its mark.
        EXPECT_EQ(reportstest::Misprints(printed.All(), 0), std::vector<std::string>{});
        for (const char* title : {"Código", "Nome", "Valor", "Data", "Listagem Grupos", "Emissão:", "Página:"})
            EXPECT_FALSE(printed.Of(title).empty()) << title;
        if (base) listing->Pages().SavePagePng(0, reportstest::KeptPicture("listagem5-textos-largos.png"), 96);
    }
}

// Notes where its band prints on the page, drawing nothing.
class WherePrinted : public reports::TQRPrintable {
public:
    // Zero bounds keep the probe from taking room on the band or moving the texts beside it.
    explicit WherePrinted(reports::TQRBand* band) : TQRPrintable(band) { SetBounds(0, 0, 0, 0); }
    // Only the first call's x and y are kept; times counts every call so the test can check the
    // band printed once.
    void Print(reports::TQRPrintContext&, double x, double y) override {
        if (times++ == 0) left = x, top = y;
    }
    double left = 0, top = 0;  // points, of the first printing
    int times = 0;
};

// A column the user narrowed to a few pixels, too narrow for one whole "#"
// or "…": its cells still show the mark, cut at the cell's edges, so a cell
// never reads as empty when the row has a value; nothing shows beside the
// cell. One row, each kind of value (a number, a date, a name, a long note)
// at widths of 1 to 6 pixels, read from a picture of the page.
TEST(Listagem, ACellTooNarrowForOneMarkShowsTheMarkCutToTheCell) {
    // One row, and each of the four fields repeated at widths of 1 to 6 px, 24 columns in all.
    auto ds = std::make_unique<MemoryDataSet>(std::vector<MemoryDataSet::Column>{
        {"NUMERO", db::TFieldType::Float}, {"DATA", db::TFieldType::DateTime}, {"NOME", db::TFieldType::String},
        {"NOTA", db::TFieldType::String}});
    // A note of some kilobytes, which is laid out as far as its box shows.
    ds->AddRow({rtl::Variant(1234.5), rtl::Variant(45000.0), rtl::Variant("Maria"),
                rtl::Variant(std::string(6000, 'n'))});
    ds->Open();
    db::TDataSource source{nullptr};
    source.SetDataSet(ds.get());
    ui::TDBGrid grid{nullptr};
    grid.SetDataSource(&source);
    struct Cell {
        const char* field;
        int width;  // pixels
    };
    std::vector<Cell> cells;
    for (const char* field : {"NUMERO", "DATA", "NOME", "NOTA"})
        for (int width = 1; width <= 6; ++width) {
            cells.push_back({field, width});
            grid.AddColumn(field, "", width);
        }
    forms::TF_Listagem listing(nullptr);
    listing.CriaRelatorio(&grid);
    // Added after CriaRelatorio, so the probe comes last on the band, after the 24 cell texts.
    auto* place = listing.DetailBand1->Add<WherePrinted>();
    ASSERT_EQ(listing.Prepare(), 1);
    ASSERT_EQ(place->times, 1);
    ASSERT_EQ(listing.DetailBand1->Printables().size(), cells.size() + 1);
    listing.Pages().SavePagePng(0, reportstest::KeptPicture("listagem-colunas-estreitas.png"), 300);
    const reportstest::PageInk ink(listing.Pages().Page(0));
    // Millimetres per point, to move from the report's points to the millimetres PageInk reads.
    const double mm = reports::PtToMm(1);
    // One pixel of the 300-per-inch picture: the pixels a cut edge shades,
    // each side of it, are left out of the looking.
    const double edge = 25.4 / 300;
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto* text = listing.DetailBand1->Printables()[i];
        SCOPED_TRACE(std::string(cells[i].field) + " " + std::to_string(cells[i].width) + " px");
        // The cell's box in millimetres is the band's printed origin plus the text's pixel place,
        // both turned into points.
        const double left = (place->left + reports::PxToPt(text->Left())) * mm;
        const double right = left + reports::PxToPt(text->Width()) * mm;
        const double top = (place->top + reports::PxToPt(text->Top())) * mm;
        const double bottom = top + reports::PxToPt(text->Height()) * mm;
        EXPECT_TRUE(ink.In(left, top, right, bottom)) << "an empty cell";
        // Beside the cell, up to the next one (10 px on) and over the row.
        const double rowTop = place->top * mm, rowBottom = (place->top + reports::PxToPt(18)) * mm;
        const double gap = reports::PxToPt(10) * mm;
        // Both sides shrink by two picture pixels at each end, so pixels shaded by a cut edge are
        // not read as ink outside the cell.
        EXPECT_FALSE(ink.In(left - gap + 2 * edge, rowTop, left - 2 * edge, rowBottom)) << "ink left of the cell";
        EXPECT_FALSE(ink.In(right + 2 * edge, rowTop, right + gap - 2 * edge, rowBottom)) << "ink right of the cell";
    }
}

// Each column is wider than the 1047 px landscape band, so both are left out, and the report still
// prepares one page.
TEST(Listagem, AReportTooWideForAnyPageEndsWithTheColumnsThatFit) {
    GridOnRows g;
    g.grid.AddColumn("CODIGO", "Enorme", 2000);
    g.grid.AddColumn("NOME", "Outra", 1500);
    forms::TF_Listagem listing(nullptr);
    listing.CriaRelatorio(&g.grid);
    EXPECT_TRUE(listing.DetailBand1->Printables().empty());
    EXPECT_EQ(listing.Page().Orientation(), reports::TPrinterOrientation::poLandscape);
    EXPECT_EQ(listing.Prepare(), 1);  // the frame and rows without columns
}

// A grid with no data source leaves the listing with no dataset and neither report with any
// printable.
TEST(Listagem, AGridWithoutDataSetGivesNoColumns) {
    ui::TDBGrid grid(nullptr);
    grid.AddColumn("CODIGO", "Código", 80);
    forms::TF_Listagem listing(nullptr);
    listing.CriaRelatorio(&grid);
    EXPECT_EQ(listing.DataSet(), nullptr);
    EXPECT_TRUE(listing.ColumnHeaderBand1->Printables().empty());
    forms::TF_Listagem5 listing5(nullptr);
    listing5.CriaRelatorio(&grid);
    EXPECT_TRUE(listing5.DetailBand1->Printables().empty());
}

// TF_Listagem5 takes hidden columns too and aligns by field type: integer and float right, string
// left.
TEST(Listagem, Listagem5AlignsByFieldTypeAndTakesEveryGridColumn) {
    GridOnRows g;
    g.grid.AddColumn("CODIGO", "Código", 80);
    g.grid.AddColumn("NOME", "Nome", 100).Visible = false;
    g.grid.AddColumn("VALOR", "Valor", 80);
    forms::TF_Listagem5 listing(nullptr);
    listing.CriaRelatorio(&g.grid);
    const auto& items = listing.DetailBand1->Printables();
    ASSERT_EQ(items.size(), 3u);  // the hidden column too
    auto align = [&](int i) { return static_cast<reports::TQRDBText*>(items[size_t(i)])->Alignment(); };
    EXPECT_EQ(align(0), ui::TAlignment::RightJustify);
    EXPECT_EQ(align(1), ui::TAlignment::LeftJustify);
    EXPECT_EQ(align(2), ui::TAlignment::RightJustify);
}

// On a table view TF_Listagem5 takes the hidden column and right-justifies even a text column's
// title; the banded view takes only the visible one.
TEST(Listagem, Listagem5OnGridViewsRightJustifiesTextsTooAndTheBandedViewTakesVisibleItems) {
    GridOnRows g;
    ui::TForm owner(nullptr);
    ui::TcxGridDBTableView table(&owner);
    table.SetDataSource(&g.source);
    table.CreateColumn("c1", "CODIGO", "Código");
    table.CreateColumn("c2", "NOME", "Nome")->Visible = false;
    forms::TF_Listagem5 fromTable(nullptr);
    fromTable.CriaRelatorio(&table);
    ASSERT_EQ(fromTable.ColumnHeaderBand1->Printables().size(), 2u);
    EXPECT_EQ(static_cast<reports::TQRLabel*>(fromTable.ColumnHeaderBand1->Printables()[1])->Alignment(),
              ui::TAlignment::RightJustify);  // a text column
    ui::TcxGridDBBandedTableView banded(&owner);
    banded.SetDataSource(&g.source);
    banded.CreateColumn("b1", "CODIGO", "Código");
    banded.CreateColumn("b2", "NOME", "Nome")->Visible = false;
    forms::TF_Listagem5 fromBanded(nullptr);
    fromBanded.CriaRelatorio(&banded);
    EXPECT_EQ(fromBanded.ColumnHeaderBand1->Printables().size(), 1u);
}

// The first Prepare, with no database to read, empties the design's picture and sets Tag to 1. A
// picture set afterwards is kept by the next Prepare, which reads no logo again.
TEST(Listagem, ACompanyWithoutLogoPrintsNoPictureAndTheLogoIsReadOncePerReport) {
    GridOnRows g;
    g.grid.AddColumn("NOME", "Nome", 100);
    forms::TF_Listagem listing(nullptr);
    listing.CriaRelatorio(&g.grid);
    EXPECT_FALSE(listing.QRImage1->Picture().Empty());  // the design's picture
    EXPECT_EQ(listing.Prepare(), 1);  // no database to read a logo from: no error
    EXPECT_TRUE(listing.QRImage1->Picture().Empty());
    EXPECT_EQ(listing.QRImage1->Tag(), 1);
    reports::TPicture kept;
    // The surface starts with one reference; dropping ours leaves the picture's, so the pointer
    // stays valid to compare.
    kept.SetSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4));
    cairo_surface_destroy(kept.Surface());  // the picture holds its own reference
    listing.QRImage1->Picture() = kept;
    listing.Prepare();
    EXPECT_EQ(listing.QRImage1->Picture().Surface(), kept.Surface());  // not read again
}

// With no rows TF_Listagem prepares no page, while TF_Listagem5 still prepares one with its
// default title and caption.
TEST(Listagem, Default5PrintsWhenEmptyAndDefaultDoesNot) {
    GridOnRows g;
    g.ds->Close();
    g.ds->ClearRows();
    g.ds->Open();
    g.grid.AddColumn("NOME", "Nome", 100);
    forms::TF_Listagem listing(nullptr);
    listing.CriaRelatorio(&g.grid);
    EXPECT_EQ(listing.Prepare(), 0);
    forms::TF_Listagem5 listing5(nullptr);
    listing5.CriaRelatorio(&g.grid);
    EXPECT_EQ(listing5.Prepare(), 1);
    EXPECT_EQ(listing5.ReportTitle(), "Visualização");
    EXPECT_EQ(listing5.QRLabel4->Caption(), " KELVO - Sistemas Corporativos");
}

class ListPrint : public formstest::EntryGrid2Fixture {};

// The button prints the window's Grid, so Grid has to be set and the button enabled before the
// click; the played steps run inside the preview.
TEST_F(ListPrint, PrintButtonPreviewsTheListingOfTheGrid) {
    window_->ShowForm();
    window_->Grid = window_->DBGrid1;
    window_->B_Print->SetEnabled(true);
    testsupport::TempFolder dir{"kelvo-report"};
    int pages = 0;
    user_.Play([&](ui::TForm& form) {
        auto& preview = dynamic_cast<reports::TReportPreviewForm&>(form);
        pages = preview.Viewer->PageCount();
        preview.Viewer->Pages()->SaveToPdf(dir.File("lista.pdf"));
        ui::user::Click(*preview.B_Ultima);
        EXPECT_EQ(preview.Viewer->AbsolutePageNo(), pages);
        ui::user::Click(*preview.B_Fechar);
    });
    ui::user::Click(*window_->B_Print);
    EXPECT_TRUE(user_.Done());
    // 300 rows at 52 to a page: five full pages and a sixth of 40.
    EXPECT_EQ(pages, 6);  // 300 rows of 18 px, 52 to a page
    std::string first = reportstest::PdfText(dir.File("lista.pdf"), 1);
    EXPECT_NE(first.find("Listagem Grupos de Teste"), std::string::npos);
    EXPECT_NE(first.find("O'Brien"), std::string::npos);
    EXPECT_NE(reportstest::PdfText(dir.File("lista.pdf"), 6).find("Item 300"), std::string::npos);
}

// The listing's preview as the report bases want it: maximised, the page
// zoomed to fit, saving as PDF.
TEST_F(ListPrint, ThePreviewOpensMaximisedZoomedToFitAndSavesAsPdf) {
    // The save dialog offers the title plus ".pdf"; the answer "copia" has no extension, and the
    // file comes out as copia.pdf.
    window_->ShowForm();
    window_->Grid = window_->DBGrid1;
    window_->B_Print->SetEnabled(true);
    testsupport::TempFolder dir{"kelvo-report"};
    std::string offered, caption;
    user_.Play([&](ui::TForm& form) {
        auto& preview = dynamic_cast<reports::TReportPreviewForm&>(form);
        caption = preview.Caption();
        EXPECT_EQ(preview.ClientWidth(), 1016);
        EXPECT_EQ(preview.ClientHeight(), 700);
        EXPECT_EQ(preview.Viewer->ZoomSetting(), reports::TppZoomSetting::zsWholePage);
        ui::SaveFormPng(preview, reportstest::KeptPicture("listagem-visualizacao.png"));
        user_.AnswerWith([&](const ui::DialogRequest& request) {
            offered = request.defaultText;
            ui::DialogAnswer answer;
            answer.text = dir.File("copia");
            return answer;
        });
        ui::user::Click(*preview.B_Salva);
        ui::user::Click(*preview.B_Fechar);
    });
    ui::user::Click(*window_->B_Print);
    EXPECT_TRUE(user_.Done());
    EXPECT_EQ(caption, "Visualização - Listagem Grupos de Teste");  // the listing's title, not its name
    EXPECT_EQ(offered, "Listagem Grupos de Teste.pdf");
    EXPECT_EQ(reportstest::ReadPdfInfo(dir.File("copia.pdf")).pages, 6);
}

// With the list emptied, the preview still opens with no page, and both Save and Print answer with
// a message instead of a file dialog.
TEST_F(ListPrint, AnEmptyListSaysThereIsNothingToPrint) {
    connection_->ExecuteScript("DELETE FROM KELVO.TESTE_LISTA;");
    window_->ShowForm();
    window_->Grid = window_->DBGrid1;
    window_->B_Print->SetEnabled(true);
    user_.Play([&](ui::TForm& form) {
        auto& preview = dynamic_cast<reports::TReportPreviewForm&>(form);
        EXPECT_EQ(preview.Caption(), "Visualização - Listagem Grupos de Teste");
        EXPECT_EQ(preview.Viewer->PageCount(), 0);
        EXPECT_EQ(preview.L_Status->Caption(), "Não há nada para imprimir.");
        ui::SaveFormPng(preview, reportstest::KeptPicture("listagem-vazia.png"));
        user_.Answer(ui::mrOk);
        ui::user::Click(*preview.B_Salva);
        user_.Answer(ui::mrOk);
        ui::user::Click(*preview.B_Imprime);
        ui::user::Click(*preview.B_Fechar);
    });
    ui::user::Click(*window_->B_Print);
    EXPECT_TRUE(user_.Done());
    // The message dialogs, and no file name asked for.
    ASSERT_EQ(user_.Log().size(), 3u);  // the preview, then the two dialogs
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(user_.Log()[i].request.kind, ui::DialogRequest::Kind::MessageDlg);
        EXPECT_EQ(user_.Log()[i].request.text, "Não há nada para imprimir.");
    }
}

}  // namespace

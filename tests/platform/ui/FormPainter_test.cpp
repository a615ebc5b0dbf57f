// Pictures of windows: controls at their places, colours, the focus; grids
// that show which rows are ticked, scroll bars where they hold more than they
// show and ellipses where they cut a text; group-box captions and buttons
// without a caption.
#include "platform/ui/FormPainter.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/rtl/Utf8.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/StdCtrls.h"
#include "tests/support/WordInk.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace ui;

struct Picture {
    explicit Picture(const std::string& png) : data(png) {
        surface = cairo_image_surface_create_from_png_stream(
            [](void* c, unsigned char* out, unsigned int n) {
                auto* self = static_cast<Picture*>(c);
                if (self->at + n > self->data.size()) return CAIRO_STATUS_READ_ERROR;
                std::copy_n(self->data.data() + self->at, n, out);
                self->at += n;
                return CAIRO_STATUS_SUCCESS;
            },
            this);
    }
    ~Picture() { cairo_surface_destroy(surface); }
    int Width() const { return cairo_image_surface_get_width(surface); }
    int Height() const { return cairo_image_surface_get_height(surface); }
    // 0xRRGGBB of a pixel.
    uint32_t At(int x, int y) const {
        cairo_surface_flush(surface);
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }
    // Whether any pixel of the rectangle has that colour.
    bool Has(int x, int y, int w, int h, uint32_t rgb) const {
        for (int i = x; i < x + w; ++i)
            for (int j = y; j < y + h; ++j)
                if (At(i, j) == rgb) return true;
        return false;
    }
    std::string data;
    size_t at = 0;
    cairo_surface_t* surface;
};

constexpr uint32_t kWhite = 0xFFFFFF, kHighlight = 0x0A246A, kFrameLine = 0x808080;

// The letters of a caption stand as close together in a window's picture
// as poppler draws them from a PDF of the same text at the same place (the
// same font at the same size through cairo's own text, at 96 per inch): no
// word has a gap between two letters two pixels wide or more that poppler's
// picture does not ("Alí quota", "Comis são").
TEST(FormPainter, LettersOfACaptionStandAsCloseAsInPopplersPicture) {
    constexpr int kWidth = 640, kHeight = 120;
    const char* captions[] = {"Alíquota de ICMS e Redução da Base de Cálculo",
                              "TRANSPORTES KELVO LTDA PAGÁVEL EM QUALQUER BANCO",
                              "Comissão Descrição Código Situação Tributária",
                              "Valor do Documento 1.234,56 Nosso Número 109/12345678-0"};
    TForm form(nullptr);
    form.SetBorderStyle(TFormBorderStyle::None);
    form.SetClientSize(kWidth, kHeight);
    form.SetColor(clWhite);
    for (int i = 0; i < 4; ++i) {
        auto* label = new TLabel(&form);
        label->SetParent(&form);
        label->SetBounds(7 + 3 * i, 6 + 27 * i, 620, 20);
        label->SetColor(clWhite);
        label->SetCaption(captions[i]);
        TFont font = label->Font();
        font.size = i == 2 ? 10 : 8;
        font.bold = i == 1;
        label->SetFont(font);
    }
    const reportstest::GreyPicture ours = reportstest::GreyOfPng(RenderFormPng(form));
    ASSERT_EQ(ours.width, kWidth);

    // The PDF: each caption at its label's left, its baseline a line's ascent
    // below the label's top, in points (three quarters of a pixel).
    testsupport::TempFolder folder("kelvo-form-letters");
    const std::string pdf = folder.File("captions.pdf");
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), kWidth * 0.75, kHeight * 0.75);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 0.75, 0.75);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    for (int i = 0; i < 4; ++i) {
        cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                               i == 1 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, (i == 2 ? 10 : 8) * 96.0 / 72.0);
        cairo_font_extents_t extents;
        cairo_font_extents(cr, &extents);
        cairo_move_to(cr, 7 + 3 * i, 6 + 27 * i + extents.ascent);
        cairo_show_text(cr, captions[i]);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    const std::vector<reportstest::WordPixels> words = reportstest::WordsInPixels(pdf, 1, 96);
    ASSERT_GT(words.size(), 25u);
    const reportstest::GreyPicture poppler = reportstest::PopplerPicture(pdf, 1, 96, folder.File("poppler"));
    ASSERT_EQ(poppler.width, kWidth);
    // The pictures agree on where the words are.
    for (const reportstest::WordPixels& w : words) EXPECT_GT(reportstest::InkKept(ours, poppler, w), 0.5) << w.text;
    const std::vector<std::string> wider = reportstest::WordsSpacedWider(ours, poppler, words);
    EXPECT_TRUE(wider.empty()) << wider.size() << " words: " << reportstest::Joined(wider);
}

TEST(FormPainter, DrawsControlsAtTheirPlacesWithTheirColoursAndTheFocus) {
    TForm form(nullptr);
    form.SetCaption("Grupo Icms");
    form.SetBorderStyle(TFormBorderStyle::None);
    form.SetClientSize(200, 100);
    form.SetColor(clBtnFace);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetAlign(TAlign::Top);
    panel->SetHeight(30);
    panel->SetColor(clWhite);
    panel->SetBevelOuter(TBevelCut::None);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 50, 100, 21);
    edit->SetText("texto");
    auto* readOnly = new TEdit(&form);
    readOnly->SetParent(&form);
    readOnly->SetBounds(120, 50, 60, 21);
    readOnly->SetColor(clMenu);
    form.ShowForm();  // the first edit takes the focus
    Picture picture(RenderFormPng(form));
    ASSERT_EQ(cairo_surface_status(picture.surface), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(picture.Width(), 200);
    EXPECT_EQ(picture.Height(), 100);
    EXPECT_EQ(picture.At(100, 10), 0xFFFFFFu);  // the white tool bar strip, laid out on top
    EXPECT_EQ(picture.At(100, 40), 0xD4D0C8u);  // the window's button-face colour
    EXPECT_EQ(picture.At(175, 67), 0xD4D0C8u);  // the read-only edit in the menu colour
    EXPECT_EQ(picture.At(11, 60), 0x3399FFu);   // the focus outline
    // The text is drawn: some dark pixel inside the edit.
    bool dark = false;
    for (int x = 12; x < 60; ++x)
        for (int y = 53; y < 68; ++y) dark = dark || picture.At(x, y) < 0x606060;
    EXPECT_TRUE(dark);
}

TEST(FormPainter, AFramedWindowHasItsCaptionBar) {
    TForm form(nullptr);
    form.SetClientSize(120, 40);
    Picture picture(RenderFormPng(form));
    EXPECT_EQ(picture.Width(), 128);
    EXPECT_EQ(picture.Height(), 70);
    EXPECT_EQ(picture.At(100, 10), 0x808080u);  // inactive caption bar
    EXPECT_THROW(SaveFormPng(form, "/nonexistent-folder/x.png"), rtl::Exception);
}

TEST(FormPainter, AGroupBoxWhoseCaptionIsACheckBoxStopsItsLineAtTheCaption) {
    TForm form(nullptr);
    form.SetBorderStyle(TFormBorderStyle::None);
    form.SetClientSize(300, 100);
    auto* box = new TGroupBox(&form);
    box->SetParent(&form);
    box->SetBounds(4, 2, 290, 90);
    auto* check = new TCheckBox(&form);
    check->SetParent(box);
    check->SetBounds(8, 0, 170, 15);
    check->SetCaption("Gera Título Pagar Retenção");
    Picture picture(RenderFormPng(form));
    const int lineY = 2 + 6;
    const int captionEnd = 4 + 8 + 17 + int(TextWidthPx("Gera Título Pagar Retenção", TFont{}));
    // No frame line under the box and its caption, the line on both sides.
    EXPECT_FALSE(picture.Has(4 + 8 + 14, lineY, captionEnd - 26, 1, kFrameLine));  // past the box's own edge
    EXPECT_EQ(picture.At(4 + 3, lineY), kFrameLine);
    EXPECT_EQ(picture.At(captionEnd + 10, lineY), kFrameLine);
}

// Ten tabs in a row with room for four or five: the active last one still
// shows, standing up to the top row as only an active tab does, and arrow
// buttons stand at the right end, the left one greyed while the row is at
// its end.
TEST(FormPainter, TabsThatDoNotFitShowTheActiveOneAndScrollArrows) {
    TForm form(nullptr);
    form.SetBorderStyle(TFormBorderStyle::None);
    form.SetClientSize(300, 100);
    auto* pages = new TPageControl(&form);
    pages->SetParent(&form);
    pages->SetBounds(0, 0, 300, 100);
    for (int i = 0; i < 10; ++i) {
        auto* sheet = new TTabSheet(&form);
        sheet->SetCaption("Página " + std::to_string(i + 1));
        sheet->SetPageControl(pages);
    }
    pages->SetActivePageIndex(9);
    Picture picture(RenderFormPng(form));
    EXPECT_TRUE(picture.Has(0, 0, 300, 1, kWhite));
    const TTabStrip strip = LayOutTabStrip(*pages);
    ASSERT_TRUE(strip.arrows);
    const TRect& active = strip.tabs.back().bounds;
    EXPECT_EQ(strip.tabs.back().pageIndex, 9);
    EXPECT_EQ(picture.At(active.left + active.width / 2, 0), kWhite);
    auto centre = [&picture](const TRect& r) { return picture.At(r.left + r.width / 2, r.top + r.height / 2); };
    EXPECT_EQ(centre(strip.scrollLeft), 0x000000u);
    EXPECT_FALSE(strip.canScrollRight);
    EXPECT_EQ(centre(strip.scrollRight), ColorToRGB(clGrayText));
}

TEST(FormPainter, AButtonWithoutCaptionShowsItsHintInitialOrALookupGlyph) {
    // A button's face is flat grey inside its edges; anything dark inside is
    // what it shows.
    struct Case {
        const char* name;
        std::string caption, hint;
        bool shows;
    } cases[] = {
        {"hint", "", "Altera Item", true},
        {"no hint", "", "", true},
        {"caption", "&Grava", "", true},
        {"blank hint", "", "  ", true},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.SetBorderStyle(TFormBorderStyle::None);
        form.SetClientSize(60, 40);
        auto* button = new TSpeedButton(&form);
        button->SetParent(&form);
        button->SetBounds(10, 10, 23, 22);
        button->SetCaption(c.caption);
        button->SetHint(c.hint);
        Picture picture(RenderFormPng(form));
        bool dark = false;
        for (int x = 12; x < 31; ++x)
            for (int y = 12; y < 30; ++y) dark = dark || picture.At(x, y) < 0x606060;
        EXPECT_EQ(dark, c.shows) << c.name;
    }
    // The hint's initial tells two buttons apart.
    auto draw = [](const std::string& hint) {
        TForm form(nullptr);
        form.SetBorderStyle(TFormBorderStyle::None);
        form.SetClientSize(40, 40);
        auto* button = new TSpeedButton(&form);
        button->SetParent(&form);
        button->SetBounds(10, 10, 23, 22);
        button->SetHint(hint);
        return RenderFormPng(form);
    };
    EXPECT_NE(draw("Altera Item"), draw("Exclui Benefício Fiscal"));
}

TEST(FormPainter, FitsATextToAWidthWithAnEllipsis) {
    const TFont font;
    const double agro = TextWidthPx("Agropecuária", font);
    struct Case {
        const char* name;
        std::string text;
        double width;
        std::string expected;
    } cases[] = {
        {"fits", "Agropecuária", agro, "Agropecuária"},
        {"empty", "", 10, ""},
        // Cut at a whole character (never inside the "á"), blanks before the
        // ellipsis dropped.
        {"cut", "Agropecuária Boa Vista", agro, ""},
        {"blank before the cut", "Boa Vista", TextWidthPx("Boa \u2026", font), "Boa\u2026"},
        {"only the ellipsis", "SEQUENCIA", TextWidthPx("\u2026", font), "\u2026"},
        {"nothing", "SEQUENCIA", 2, ""},
    };
    for (const Case& c : cases) {
        std::string fitted = FitTextToWidth(c.text, font, c.width);
        EXPECT_LE(TextWidthPx(fitted, font), c.width) << c.name;
        if (std::string(c.name) == "cut") {
            ASSERT_GE(fitted.size(), 3u) << c.name;
            EXPECT_EQ(fitted.substr(fitted.size() - 3), "\u2026") << c.name;
            const std::string kept = fitted.substr(0, fitted.size() - 3), whole = "Agropecuária Boa Vista";
            EXPECT_EQ(whole.compare(0, kept.size(), kept), 0) << fitted;
            EXPECT_EQ(rtl::utf8::CharStart(whole, kept.size()), kept.size()) << "cut inside a character";
        } else {
            EXPECT_EQ(fitted, c.expected) << c.name;
        }
    }
}

// Grids on a real query of the stand-in database: GRUPO holds `rows` rows
// (CODIGO 1.., DESCRICAO "Grupo n").
class GridPicture : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = std::make_unique<testsupport::TempFolder>("kelvo-ui-picture");
        connection_ = db::Connection::Open(temp_->Path(), "scott");
        connection_->ExecuteScript(
            "CREATE TABLE KELVO_VEN.GRUPO (CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(60), SEQUENCIA INTEGER);");
        database_.SetDatabaseName("Data_Base");
        database_.AttachHandle(connection_.get());
        query_ = new db::TQuery(&data_);
        query_->SetDatabaseName("Data_Base");
        query_->SQL().Add("select codigo, descricao, sequencia from kelvo_ven.grupo order by codigo");
        source_ = new db::TDataSource(&data_);
        source_->SetDataSet(query_);
    }
    void TearDown() override {
        data_.DestroyComponents();
        database_.DetachHandle();
        connection_.reset();
        temp_.reset();
    }
    void Fill(int rows, const std::string& description = "Grupo ") {
        query_->Close();
        connection_->Begin();  // one commit, not one per row
        connection_->ExecuteScript("DELETE FROM KELVO_VEN.GRUPO;");
        for (int i = 1; i <= rows; ++i)
            connection_->ExecuteScript("INSERT INTO KELVO_VEN.GRUPO VALUES (" + std::to_string(i) + ", '" +
                                       description + std::to_string(i) + "', " + std::to_string(i * 10) + ");");
        connection_->Commit();
        query_->Open();
    }
    // A window of its own for each picture, without a frame.
    static std::unique_ptr<TForm> NewForm(int width = 400, int height = 300) {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(TFormBorderStyle::None);
        form->SetClientSize(width, height);
        return form;
    }
    TDBGrid* AddDBGrid(TForm& form, int width, int height) {
        auto* grid = new TDBGrid(&form);
        grid->SetName("DBGrid1");
        grid->SetParent(&form);
        grid->SetBounds(0, 0, width, height);
        grid->SetDataSource(source_);
        return grid;
    }
    TcxGridDBTableView* AddCxGrid(TForm& form, int width, int height) {
        auto* grid = new TcxGrid(&form);
        grid->SetName("cxGrid1");
        grid->SetParent(&form);
        grid->SetBounds(0, 0, width, height);
        auto* view = new TcxGridDBTableView(&form);
        view->SetName("View1");
        view->SetDataSource(source_);
        grid->SetActiveView(view);
        return view;
    }

    std::unique_ptr<testsupport::TempFolder> temp_;
    std::unique_ptr<db::Connection> connection_;
    db::TDatabase database_;
    rtl::TComponent data_{nullptr};  // owns the query and its source
    db::TQuery* query_ = nullptr;
    db::TDataSource* source_ = nullptr;
};

TEST_F(GridPicture, TickedRowsShowHighlightedLikeTheCurrentOne) {
    Fill(5);
    // Where each row's background shows: the right end of the last column,
    // past its text.
    auto rowColour = [](const Picture& p, TDBGrid& g, int row) {
        int right = 2 + 11;
        for (int i = 0; i < g.ColumnCount(); ++i) right += g.Columns(i).Width;
        return p.At(right - 2, 2 + TDBGrid::kTitleHeight + row * TDBGrid::kRowHeight + 8);
    };
    struct Case {
        const char* name;
        unsigned options;
        std::vector<int> clicks;  // Ctrl+clicks, in order
        std::vector<bool> highlighted;
    } cases[] = {
        {"ticked in a multi-select grid", dgTitles | dgIndicator | dgMultiSelect, {3, 1}, {false, true, false, true, false}},
        {"ticked, current unticked again", dgTitles | dgIndicator | dgMultiSelect, {3, 1, 1}, {false, false, false, true, false}},
        {"whole-row selection, nothing ticked", dgTitles | dgIndicator | dgRowSelect, {2}, {false, false, true, false, false}},
    };
    for (const Case& c : cases) {
        auto form = NewForm();
        TDBGrid* grid = AddDBGrid(*form, 300, 200);
        grid->SetOptions(c.options);
        for (int row : c.clicks) grid->ClickRow(row, ssCtrl);
        Picture picture(RenderFormPng(*form));
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(rowColour(picture, *grid, row), c.highlighted[size_t(row)] ? kHighlight : kWhite)
                << c.name << ", row " << row;
    }
}

TEST_F(GridPicture, ScrollBarsStandWhereAGridHoldsMoreThanItShows) {
    // A vertical bar takes the 16 pixels inside the right border, a
    // horizontal one those above the bottom border; the grid's own white
    // shows there when it needs none.
    struct Case {
        const char* name;
        bool cx;
        int rows, columnWidth;
        bool vertical, horizontal;
    } cases[] = {
        {"everything fits", false, 5, 80, false, false},
        {"30 rows in room for 10", false, 30, 80, true, false},
        {"columns wider than the grid", false, 5, 150, false, true},
        {"both", false, 30, 150, true, true},
        {"cx: everything fits", true, 5, 80, false, false},
        {"cx: 30 rows in room for 10", true, 30, 80, true, false},
        {"cx: columns wider than the grid", true, 5, 150, false, true},
    };
    const int width = 300, height = 200;
    for (const Case& c : cases) {
        Fill(c.rows);
        auto form = NewForm();
        if (c.cx) {
            TcxGridDBTableView* view = AddCxGrid(*form, width, height);
            for (const char* field : {"CODIGO", "DESCRICAO", "SEQUENCIA"})
                view->CreateColumn(std::string("col") + field, field, field)->Width = c.columnWidth;
        } else {
            TDBGrid* grid = AddDBGrid(*form, width, height);
            grid->SetOptions(dgTitles | dgIndicator);
            for (const char* field : {"CODIGO", "DESCRICAO", "SEQUENCIA"}) grid->AddColumn(field, "", c.columnWidth);
        }
        Picture picture(RenderFormPng(*form));
        // Halfway down the bar's place, and halfway along the other.
        EXPECT_EQ(picture.Has(width - 17, height / 2 - 4, 14, 8, kWhite), !c.vertical) << c.name;
        EXPECT_EQ(picture.Has(width / 2 - 40, height - 17, 80, 14, kWhite), !c.horizontal) << c.name;
    }
}

TEST_F(GridPicture, AutomaticColumnsFitTheirTitlesAndValues) {
    Fill(3, "Agropecuária Boa Vista ");
    auto form = NewForm();
    TDBGrid* grid = AddDBGrid(*form, 390, 200);
    EXPECT_EQ(DescribeCutGridTexts(*form), "");
    for (int i = 0; i < grid->ColumnCount(); ++i)
        EXPECT_GE(grid->Columns(i).Width, TextWidthPx(grid->Columns(i).TitleText(), TFont{}) + 4) << i;
    // A designed column keeps its width, and what it cuts is told.
    grid->AddColumn("SEQUENCIA", "", 40);
    grid->AddColumn("DESCRICAO", "Descrição", 70);
    std::string cuts = DescribeCutGridTexts(*form);
    EXPECT_NE(cuts.find("DBGrid1: title \"SEQUENCIA\" cut to \"S"), std::string::npos) << cuts;
    EXPECT_NE(cuts.find("DBGrid1: value \"Agropecuária Boa Vista 1\" cut to \"Agro"), std::string::npos) << cuts;
    EXPECT_EQ(cuts.find("\"Descrição\""), std::string::npos) << cuts;
}

TEST_F(GridPicture, ACxGridFittedToItsWidthCutsNothingAtItsEdge) {
    Fill(3);
    auto form = NewForm();
    TcxGridDBTableView* view = AddCxGrid(*form, 300, 120);
    view->ColumnAutoWidth = true;
    for (const char* field : {"CODIGO", "DESCRICAO", "SEQUENCIA"})
        view->CreateColumn(std::string("col") + field, field, field)->Width = 200;
    Picture picture(RenderFormPng(*form));
    EXPECT_TRUE(picture.Has(2, 120 - 17, 296, 14, kWhite)) << "no horizontal bar";
    EXPECT_EQ(DescribeCutGridTexts(*form), "");
}

// The columns where dark ink lies in a rectangle of a picture; {-1, -1} when none.
std::pair<int, int> InkColumns(const Picture& p, int x, int y, int w, int h) {
    int first = -1, last = -1;
    for (int i = x; i < x + w; ++i)
        for (int j = y; j < y + h; ++j)
            if ((p.At(i, j) & 0xFF) < 0x60 && ((p.At(i, j) >> 8) & 0xFF) < 0x60) {
                if (first < 0) first = i;
                last = i;
            }
    return {first, last};
}

TEST_F(GridPicture, NumbersStandToTheRightOfTheirCellsUnlessTheColumnSaysOtherwise) {
    // A whole-number field's values end at their cell's right edge (less its
    // 2-pixel margin), a text field's start at its left one; a column given
    // an alignment of its own keeps it. Row 0's cells, in the data grid after
    // the 11-pixel indicator and in the grid suite's grid from its left.
    Fill(3);
    struct Case {
        const char* name;
        bool cx;
        std::optional<TAlignment> codigo;
        bool codigoRight;
    } cases[] = {
        {"data grid", false, std::nullopt, true},
        {"data grid, number column set left", false, TAlignment::LeftJustify, false},
        {"grid suite", true, std::nullopt, true},
        {"grid suite, number column set left", true, TAlignment::LeftJustify, false},
    };
    const int width = 100;
    for (const Case& c : cases) {
        auto form = NewForm();
        int left = 2, top = 2;
        if (c.cx) {
            TcxGridDBTableView* view = AddCxGrid(*form, 300, 200);
            view->CreateColumn("colCODIGO", "CODIGO", "CODIGO")->Width = width;
            view->CreateColumn("colDESCRICAO", "DESCRICAO", "DESCRICAO")->Width = width;
            view->Columns(0)->Alignment = c.codigo;
            top += TcxGrid::kHeaderHeight;
        } else {
            TDBGrid* grid = AddDBGrid(*form, 300, 200);
            grid->SetOptions(dgTitles | dgIndicator);
            grid->AddColumn("CODIGO", "", width).Alignment = c.codigo;
            grid->AddColumn("DESCRICAO", "", width);
            left += 11;
            top += TDBGrid::kTitleHeight;
        }
        // Below the current row's highlight: the second row.
        const int row = top + (c.cx ? TcxGrid::kRowHeight : TDBGrid::kRowHeight) + 3;
        Picture picture(RenderFormPng(*form));
        const auto [codeFirst, codeLast] = InkColumns(picture, left + 1, row, width - 2, 10);
        const auto [textFirst, textLast] = InkColumns(picture, left + width + 1, row, width - 2, 10);
        ASSERT_GE(codeFirst, 0) << c.name;
        ASSERT_GE(textFirst, 0) << c.name;
        if (c.codigoRight) {
            EXPECT_GE(codeLast, left + width - 4) << c.name;
            EXPECT_GT(codeFirst, left + width / 2) << c.name;
        } else {
            EXPECT_LE(codeFirst, left + 4) << c.name;
        }
        EXPECT_LE(textFirst, left + width + 4) << c.name;
        EXPECT_LT(textLast, left + width + width / 2) << c.name;
    }
}

TEST(FormPainter, AMemoShowsTheScrollBarsItIsGiven) {
    // A vertical bar takes the 16 pixels inside the right border, with no
    // thumb while the text fits and one once it does not; the lines stop
    // before it. Without bars the memo's white shows there.
    const std::string longLine(80, 'W');
    struct Case {
        const char* name;
        TScrollStyle bars;
        int lines;
        bool bar, thumb;
    } cases[] = {
        {"no bars", TScrollStyle::None, 2, false, false},
        {"vertical, text that fits", TScrollStyle::Vertical, 2, true, false},
        {"vertical, more lines than it shows", TScrollStyle::Vertical, 12, true, true},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.SetBorderStyle(TFormBorderStyle::None);
        form.SetClientSize(300, 100);
        auto* memo = new TMemo(&form);
        memo->SetParent(&form);
        memo->SetBounds(10, 10, 200, 60);
        memo->SetScrollBars(c.bars);
        rtl::TStringList lines;
        for (int i = 0; i < c.lines; ++i) lines.Add(i == 1 ? longLine : "linha " + std::to_string(i));
        memo->SetLines(lines);
        Picture picture(RenderFormPng(form));
        // The strip inside the right border, below its arrow button.
        const int stripX = 10 + 200 - 2 - 16, stripY = 10 + 2 + 16;
        EXPECT_EQ(picture.Has(stripX + 2, stripY + 2, 12, 20, kWhite), !c.bar) << c.name;
        EXPECT_EQ(picture.Has(stripX + 2, stripY + 1, 12, 8, 0xD4D0C8), c.thumb) << c.name << ": thumb";
        if (c.bar) {
            // The long second line, below the arrow button: up to the bar, not under it.
            EXPECT_EQ(InkColumns(picture, stripX, 30, 16, 8).first, -1) << c.name << ": text under the bar";
            EXPECT_GT(InkColumns(picture, 12, 30, stripX - 12, 8).second, stripX - 12) << c.name;
        }
    }
}

}  // namespace

// A window's word measures in proportion to its font's size: its letters
// stand where the font's advances put them, not at whole pixels, which
// opened gaps inside words ("Comis são") and made words a pixel or two wider
// or narrower than the font has them.
TEST(FormPainter, AWordMeasuresInProportionToItsSize) {
    for (const char* word : {"Alíquota", "Redução", "Comissão", "Estoque", "vencimento"}) {
        const double perPoint = TextWidthPx(word, TFont{"", 12}) / 12;
        for (int size : {7, 8, 9, 10, 11})
            EXPECT_NEAR(TextWidthPx(word, TFont{"", size}) / size, perPoint, perPoint * 0.003)
                << word << " at " << size << " pt";
    }
}

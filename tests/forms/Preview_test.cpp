// The preview window on a three-page pipeline report: producing the pages
// when the page edit takes the focus, the page keys and the zoom list.
#include "forms/U_Preview.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/db/TDataSource.h"
#include "platform/reports/Preview.h"
#include "platform/reports/Printers.h"
#include "platform/reports/QuickRep.h"
#include "platform/ui/FormPainter.h"
#include "platform/ui/User.h"
#include "tests/support/MemoryDataSet.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TempFolder.h"

namespace {

using reportstest::MemoryDataSet;
using ui::user::Press;

// Each test builds a 150-row data set with one NOME column, a pipeline on it, and a report whose
// only band is a 5 mm detail band printing NOME.
class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        ds_ = std::make_unique<MemoryDataSet>(std::vector<MemoryDataSet::Column>{{"NOME", db::TFieldType::String}});
        for (int i = 1; i <= 150; ++i) ds_->AddRow({rtl::Variant("Linha " + std::to_string(i))});
        ds_->Open();
        source_.SetDataSet(ds_.get());
        pipeline_.SetDataSource(&source_);
        report_.SetDataPipeline(&pipeline_);
        auto* detail = report_.AddBand(reports::TppBandType::Detail, "ppDetailBand1");
        detail->SetHeight(5);
        auto* text = detail->Add<reports::TppDBText>("ppDBText1");
        text->SetDataField("NOME");
        text->SetBounds(5, 0.5, 60, 4);
        // The responder is in place before any test body makes a window.
        scope_ = std::make_unique<ui::ScopedResponder>(user_);
    }
    // Executes the preview and plays it; the player must close it.
    void Run(const std::function<void(forms::TF_Preview&)>& play) {
        // The form has no owner and is freed by hand once Execute returns.
        auto* preview = ui::CreateForm<forms::TF_Preview>(nullptr);
        // The script is set before Execute, because Execute returns only after the script closes
        // the window.
        user_.Play([&](ui::TForm& form) { play(static_cast<forms::TF_Preview&>(form)); });
        preview->Execute(&report_);
        preview->Free();
        EXPECT_TRUE(user_.Done());
    }
    std::unique_ptr<MemoryDataSet> ds_;
    db::TDataSource source_{nullptr};
    reports::TppDBPipeline pipeline_{nullptr};
    reports::TppReport report_{nullptr};
    ui::ScriptedResponder user_;
    std::unique_ptr<ui::ScopedResponder> scope_;
};

TEST_F(Preview, ShowingProducesThePagesOnceAndTypedPageNumberGoesThere) {
    Run([](forms::TF_Preview& f) {
        EXPECT_TRUE(f.Executed());
        // 284 / 5 gives 56 whole bands a page, so 150 rows take 56 + 56 + 38: three pages.
        EXPECT_EQ(f.ppViewer1->PageCount(), 3);  // 150 rows of 5 mm on 284 mm
        EXPECT_EQ(f.NumEdit1->Value(), 1);
        EXPECT_EQ(f.L_Status->Caption(), "Página 1 de 3");
        EXPECT_EQ(f.AdrockComboBox1->Text(), "Largura da Página");
        EXPECT_EQ(f.ppViewer1->ZoomSetting(), reports::TppZoomSetting::zsPageWidth);
        // The typed digits go to the page edit, which has the focus once the pages are made.
        ui::user::Type(f, "3");
        Press(f, ui::VK_RETURN);
        // Enter turns the viewer to the typed page.
        EXPECT_EQ(f.ppViewer1->AbsolutePageNo(), 3);
        EXPECT_EQ(f.NumEdit1->Value(), 3);
        ui::user::Type(f, "9");  // past the last page: the last one
        Press(f, ui::VK_RETURN);
        EXPECT_EQ(f.NumEdit1->Value(), 3);
        ui::SaveFormPng(f, reportstest::KeptPicture("preview-window.png"));
        Press(f, ui::VK_ESCAPE);
    });
}

TEST_F(Preview, HomeAndEndScrollWhileWithCtrlTheyGoToTheFirstAndLastPages) {
    Run([](forms::TF_Preview& f) {
        reports::TppViewer& v = *f.ppViewer1;
        // The largest scroll position: the scroll range less the visible height.
        int bottom = v.VertScrollBar().Range - v.ClientHeight();
        // The page at page width must be taller than the view, or End would have nothing to
        // scroll.
        ASSERT_GT(bottom, 0);
        // End alone scrolls to the bottom of the current page without turning it.
        Press(f, ui::VK_END);
        EXPECT_EQ(v.AbsolutePageNo(), 1);
        EXPECT_EQ(v.VertScrollBar().Position, bottom);
        Press(f, ui::VK_HOME);
        EXPECT_EQ(v.VertScrollBar().Position, 0);
        // Ctrl+End turns to the last page and updates the page edit to match.
        Press(f, ui::VK_END, ui::ssCtrl);
        EXPECT_EQ(v.AbsolutePageNo(), 3);
        EXPECT_EQ(f.NumEdit1->Value(), 3);
        Press(f, ui::VK_HOME, ui::ssCtrl);
        EXPECT_EQ(v.AbsolutePageNo(), 1);
        Press(f, ui::VK_END, ui::TShiftState(ui::ssCtrl | ui::ssShift));  // not Ctrl alone: only scrolls
        EXPECT_EQ(v.AbsolutePageNo(), 1);
        EXPECT_EQ(v.VertScrollBar().Position, bottom);
        Press(f, ui::VK_ESCAPE);
    });
}

TEST_F(Preview, PageKeysScrollTenStepsThenTurnThePage) {
    Run([](forms::TF_Preview& f) {
        reports::TppViewer& v = *f.ppViewer1;
        // Increment is one arrow step; a page key moves ten of them.
        int step = v.VertScrollBar().Increment;
        Press(f, ui::VK_NEXT);
        EXPECT_EQ(v.VertScrollBar().Position, 10 * step);
        Press(f, ui::VK_DOWN);
        EXPECT_EQ(v.VertScrollBar().Position, 11 * step);
        Press(f, ui::VK_PRIOR);
        // From eleven steps, one PageUp goes back ten, to one step.
        EXPECT_EQ(v.VertScrollBar().Position, step);
        Press(f, ui::VK_PRIOR);
        Press(f, ui::VK_PRIOR);  // at the top of the first page: stays, scrolled to its bottom
        EXPECT_EQ(v.AbsolutePageNo(), 1);
        Press(f, ui::VK_END);
        Press(f, ui::VK_NEXT);  // at the bottom: the next page, at its top
        EXPECT_EQ(v.AbsolutePageNo(), 2);
        EXPECT_EQ(v.VertScrollBar().Position, 0);
        Press(f, ui::VK_PRIOR);  // at the top: the previous page, at its bottom
        EXPECT_EQ(v.AbsolutePageNo(), 1);
        EXPECT_EQ(v.VertScrollBar().Position, v.VertScrollBar().Range - v.ClientHeight());
        Press(f, ui::VK_END, ui::ssCtrl);
        Press(f, ui::VK_END);
        Press(f, ui::VK_NEXT);  // the bottom of the last page: stays there, at its top
        EXPECT_EQ(v.AbsolutePageNo(), 3);
        EXPECT_EQ(v.VertScrollBar().Position, 0);
        // A Right followed by a Left leaves the horizontal position at 0.
        Press(f, ui::VK_RIGHT);
        Press(f, ui::VK_LEFT);
        EXPECT_EQ(v.HorzScrollBar().Position, 0);
        // Closed through the menu instead of Escape.
        ui::user::ClickMenu(*f.Sair1);
    });
}

TEST_F(Preview, ZoomChoices) {
    Run([](forms::TF_Preview& f) {
        reports::TppViewer& v = *f.ppViewer1;
        auto choose = [&](const std::string& item) {
            // Each step of the arrows is a choice, which puts the focus back
            // into the page edit.
            int target = f.AdrockComboBox1->Items().IndexOf(item);
            // Each press moves one item, so the loop presses until the index reaches the target,
            // setting the focus again each time because every choice moves it to the page edit.
            while (f.AdrockComboBox1->ItemIndex() != target) {
                ui::user::Focus(*f.AdrockComboBox1);
                Press(f, f.AdrockComboBox1->ItemIndex() < target ? ui::VK_DOWN : ui::VK_UP);
            }
            EXPECT_EQ(f.ActiveControl(), f.NumEdit1) << item;
        };
        choose("Tamanho Normal");
        // Read before moving on, then compared after choosing 100%.
        int normal = v.ZoomPercentage();
        int range = v.VertScrollBar().Range;
        choose("100%");
        EXPECT_EQ(normal, 100);
        EXPECT_EQ(v.ZoomPercentage(), 100);
        // The same range means "Tamanho Normal" and "100%" lay the page out alike.
        EXPECT_EQ(v.VertScrollBar().Range, range);
        choose("50%");
        EXPECT_EQ(v.ZoomPercentage(), 50);
        choose("Página Inteira");
        EXPECT_EQ(v.ZoomSetting(), reports::TppZoomSetting::zsWholePage);
        // The whole page fits the view, so the scroll range is no taller than the client area.
        EXPECT_LE(v.VertScrollBar().Range, v.ClientHeight());
        choose("Largura da Página");
        EXPECT_EQ(v.ZoomSetting(), reports::TppZoomSetting::zsPageWidth);
        ui::user::Click(*f.B_Sair);
    });
}

TEST_F(Preview, PrintButtonSendsTheReportToThePrinter) {
    // One printer, "Laser"; its jobs are kept in memory for the checks below.
    reports::TMemoryPrintSystem printers({{"Laser", true}});
    reports::ScopedPrintSystem use(printers);
    report_.Title = "Conferência";
    Run([](forms::TF_Preview& f) {
        ui::user::Click(*f.B_Imprime);
        // The button and Ctrl+P each print once, hence two jobs.
        Press(f, 'P', ui::ssCtrl);
        Press(f, ui::VK_ESCAPE);
    });
    ASSERT_EQ(printers.Jobs().size(), 2u);
    EXPECT_EQ(printers.Jobs()[0].queue, "Laser");
    EXPECT_EQ(printers.Jobs()[0].title, "Conferência");
    testsupport::TempFolder dir{"kelvo-report"};
    // The job's document is written out so its page count can be read as a PDF.
    reports::WriteFileBytes(dir.File("job.pdf"), printers.Jobs()[0].document);
    EXPECT_EQ(reportstest::ReadPdfInfo(dir.File("job.pdf")).pages, 3);
}

TEST_F(Preview, PagesThatAreNoneSayThereIsNothingToPrint) {
    // The report components' preview of no page (a banded report that does
    // not print when empty): its status says so, and so do its print and save
    // buttons, instead of printing nothing or failing in the PDF writer.
    reports::TMemoryPrintSystem printers({{"Laser", true}});
    reports::ScopedPrintSystem use(printers);
    reports::TPreparedPages none;
    user_.Play([&](ui::TForm& form) {
        // This is the report components' own preview form, not TF_Preview; any other form type
        // makes the cast throw.
        auto& preview = dynamic_cast<reports::TReportPreviewForm&>(form);
        EXPECT_EQ(preview.Viewer->PageCount(), 0);
        EXPECT_EQ(preview.L_Status->Caption(), "Não há nada para imprimir.");
        ui::SaveFormPng(preview, reportstest::KeptPicture("preview-no-pages.png"));
        // Each OK is queued before the click whose message it answers.
        user_.Answer(ui::mrOk);
        ui::user::Click(*preview.B_Salva);
        user_.Answer(ui::mrOk);
        ui::user::Click(*preview.B_Imprime);
        ui::user::Click(*preview.B_Fechar);
    });
    // Returns once the script clicks the close button.
    reports::ShowPreview(none, "Vazio");
    EXPECT_TRUE(user_.Done());
    EXPECT_EQ(printers.Jobs().size(), 0u);
    ASSERT_EQ(user_.Log().size(), 3u);  // the window, then a message for each button
    // Entry 0 is the window itself, so the messages are entries 1 and 2.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(user_.Log()[i].request.kind, ui::DialogRequest::Kind::MessageDlg);
        EXPECT_EQ(user_.Log()[i].request.type, ui::mtInformation);
        EXPECT_EQ(user_.Log()[i].request.text, "Não há nada para imprimir.");
    }
}

// More pages than a preview keeps: one line a page, "Página N de M" in the
// footer.
constexpr int kLongPages = reports::kPreviewPageLimit + 50;

void MakeLong(MemoryDataSet& ds, reports::TppReport& report) {
    // Closed before its rows are replaced, then opened on the new ones.
    ds.Close();
    ds.ClearRows();
    for (int i = 1; i <= kLongPages; ++i) ds.AddRow({rtl::Variant("Linha " + std::to_string(i))});
    ds.Open();
    // The 270 mm detail band fits once a page, so row N lands on page N, with the footer's "Página
    // N de M" below it.
    report.Band(reports::TppBandType::Detail)->SetHeight(270);
    auto* footer = report.AddBand(reports::TppBandType::Footer, "ppFooterBand1");
    footer->SetHeight(5);
    auto* page = footer->Add<reports::TppSystemVariable>("ppSystemVariable1");
    page->SetVarType(reports::TppVarType::PageNoDesc);
    page->SetBounds(120, 0.5, 60, 4);
}

// The PDF's page count and its last page's text.
std::pair<int, std::string> LastPage(const std::string& pdf) {
    // PdfText takes the 1-based number of the last page.
    int pages = reportstest::ReadPdfInfo(pdf).pages;
    return {pages, reportstest::PdfText(pdf, pages)};
}

TEST_F(Preview, ALongReportShowsItsFirstPagesAndPrintsWhole) {
    constexpr int kPages = kLongPages;
    MakeLong(*ds_, report_);
    reports::TMemoryPrintSystem printers({{"Laser", true}});
    reports::ScopedPrintSystem use(printers);
    testsupport::TempFolder dir{"kelvo-report"};
    Run([&](forms::TF_Preview& f) {
        // The viewer keeps only kPreviewPageLimit pages, and the status shows 1000 of the report's
        // 1050.
        EXPECT_EQ(f.ppViewer1->PageCount(), reports::kPreviewPageLimit);
        EXPECT_EQ(f.L_Status->Caption(),
                  "Página 1 de 1000 (o relatório tem 1050 páginas; imprima para ter todas)");
        Press(f, ui::VK_END, ui::ssCtrl);
        EXPECT_EQ(f.ppViewer1->AbsolutePageNo(), reports::kPreviewPageLimit);
        ui::SaveFormPng(f, reportstest::KeptPicture("preview-long-report.png"));
        // The last page kept knows the whole report's count.
        reports::TPdfWriter kept(dir.File("kept.pdf"));
        // The kept page at index limit - 1 is written alone so its text can be read: row 1000 and
        // a footer counting all 1050 pages.
        kept.WritePage(f.ppViewer1->Pages()->Page(reports::kPreviewPageLimit - 1));
        kept.Finish();
        std::string text = reportstest::PdfText(dir.File("kept.pdf"));
        EXPECT_NE(text.find("Linha 1000"), std::string::npos) << text;
        EXPECT_NE(text.find("Página 1000 de 1050"), std::string::npos) << text;
        // Printing from the preview sends every page, not just the kept ones.
        ui::user::Click(*f.B_Imprime);
        Press(f, ui::VK_ESCAPE);
    });
    ASSERT_EQ(printers.Jobs().size(), 1u);
    reports::WriteFileBytes(dir.File("job.pdf"), printers.Jobs()[0].document);
    // The printed PDF has all kLongPages pages and ends with row 1050.
    auto [pages, last] = LastPage(dir.File("job.pdf"));
    EXPECT_EQ(pages, kPages);
    EXPECT_NE(last.find("Linha 1050"), std::string::npos) << last;
    EXPECT_NE(last.find("Página 1050 de 1050"), std::string::npos) << last;
}

TEST_F(Preview, ALongReportOnTheScreenDeviceSavesAndPrintsWhole) {
    // The report component's own preview, from Print() on "Screen".
    MakeLong(*ds_, report_);
    report_.Title = "Longo";
    reports::TMemoryPrintSystem printers({{"Laser", true}});
    reports::ScopedPrintSystem use(printers);
    testsupport::TempFolder dir{"kelvo-report"};
    user_.Play([&](ui::TForm& form) {
        auto& preview = dynamic_cast<reports::TReportPreviewForm&>(form);
        EXPECT_EQ(preview.Viewer->PageCount(), reports::kPreviewPageLimit);
        EXPECT_NE(preview.L_Status->Caption().find("o relatório tem 1050 páginas"), std::string::npos)
            << preview.L_Status->Caption();
        // Answers the save dialog with the path of salvo.pdf.
        user_.AnswerWith([&](const ui::DialogRequest&) {
            ui::DialogAnswer answer;
            answer.text = dir.File("salvo.pdf");
            return answer;
        });
        ui::user::Click(*preview.B_Salva);
        ui::user::Click(*preview.B_Imprime);
        ui::user::Click(*preview.B_Fechar);
    });
    // On the screen device, Print opens the components' own preview instead of printing.
    report_.SetDeviceType("Screen");
    report_.Print();
    EXPECT_TRUE(user_.Done());
    ASSERT_EQ(printers.Jobs().size(), 1u);
    EXPECT_EQ(printers.Jobs()[0].title, "Longo");
    reports::WriteFileBytes(dir.File("job.pdf"), printers.Jobs()[0].document);
    // The saved file and the printed job both hold all 1050 pages.
    for (const char* file : {"salvo.pdf", "job.pdf"}) {
        auto [pages, last] = LastPage(dir.File(file));
        EXPECT_EQ(pages, kLongPages) << file;
        EXPECT_NE(last.find("Página 1050 de 1050"), std::string::npos) << file << ": " << last;
    }
}

// The dark pixels' horizontal middle in a rectangle of a window's picture
// (window pixels); -1 when there are none.
double InkMiddle(const std::string& png, int x0, int y0, int x1, int y1, int* pictureWidth, int* pictureHeight) {
    // A cursor over the PNG bytes for cairo's read callback.
    struct Reader {
        const std::string& data;
        size_t at = 0;
    } reader{png};
    // cairo pulls the PNG in pieces through the callback, which refuses any read past the end of
    // the bytes.
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
        [](void* c, unsigned char* out, unsigned int n) {
            auto* r = static_cast<Reader*>(c);
            if (r->at + n > r->data.size()) return CAIRO_STATUS_READ_ERROR;
            std::copy_n(r->data.data() + r->at, n, out);
            r->at += n;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    *pictureWidth = cairo_image_surface_get_width(surface);
    *pictureHeight = cairo_image_surface_get_height(surface);
    // Flushed before its pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int first = -1, last = -1;
    // The rectangle is clamped to the picture, so an empty rectangle reads no pixel.
    for (int y = std::max(0, y0); y < std::min(*pictureHeight, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(*pictureWidth, x1); ++x) {
            // Each pixel is a 32-bit value with red in bits 16 to 23, green in 8 to 15 and blue in
            // 0 to 7; rows are stride bytes apart.
            unsigned int rgb = reinterpret_cast<const unsigned int*>(data + y * stride)[x];
            // Dark means all three channels are below 0x80.
            if (((rgb >> 16) & 0xFF) < 0x80 && ((rgb >> 8) & 0xFF) < 0x80 && (rgb & 0xFF) < 0x80) {
                // first and last are the leftmost and rightmost dark columns over every row of the
                // rectangle.
                if (first < 0 || x < first) first = x;
                last = std::max(last, x);
            }
        }
    cairo_surface_destroy(surface);
    // The middle of the ink's span: dark pixels from x 40 to 50 give 45.0.
    return first < 0 ? -1 : (first + last) / 2.0;
}

TEST_F(Preview, ThePageNumberIsCentredInItsEdit) {
    Run([](forms::TF_Preview& f) {
        ui::user::Type(f, "3");
        Press(f, ui::VK_RETURN);
        ui::user::Focus(*f.AdrockComboBox1);  // the edit shows its formatted value
        // The edit's place in the window's client area.
        int left = 0, top = 0;
        // Left and Top are relative to the parent, so they are summed up the chain to the form.
        for (ui::TControl* c = f.NumEdit1; c && c != &f; c = c->Parent()) {
            left += c->Left();
            top += c->Top();
        }
        std::string png = ui::RenderFormPng(f);
        int width = 0, height = 0;
        // An empty rectangle, used only to learn the picture's size.
        InkMiddle(png, 0, 0, 0, 0, &width, &height);
        // The picture frames the client area: a border all round and the
        // caption bar above.
        int frame = (width - f.ClientWidth()) / 2;
        // The extra height less the bottom border is the caption bar plus the top border.
        int captionAndFrame = height - f.ClientHeight() - frame;
        int x = left + frame, y = top + captionAndFrame;
        int w = f.NumEdit1->Width(), h = f.NumEdit1->Height();
        // Inset 4 pixels on each side so the edit's border is not taken for ink.
        double middle = InkMiddle(png, x + 4, y + 4, x + w - 4, y + h - 4, &width, &height);
        ASSERT_GE(middle, 0) << "no page number drawn";
        // The number must be centred to within 3 pixels of the edit's middle.
        EXPECT_NEAR(middle, x + w / 2.0, 3);
        Press(f, ui::VK_ESCAPE);
    });
}

}  // namespace

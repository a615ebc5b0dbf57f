// The dot-matrix print component that windows carry (RDprint's place).
//
// A caller sets the page up, opens a job, places texts at row and column with
// a style, starts new pages and closes the job. Closing either shows the
// preview (when the preview option is on: the preview handler gets the closed
// job, and it may print it from there) or prints at once. Printing writes the
// job's Epson ESC/P stream to the output file, or sends it to a raw printer
// queue through `lp` when a queue is named instead.
//
//   printer.SetPageLines(36);  printer.SetPageColumns(140);
//   printer.Open();
//   printer.Print(3, 120, "001234", kStylePageFont);
//   printer.PrintRight(20, 11, "12,50", kStylePageFont, TextKind::Number, "VALOR");  // columns 6 to 10
//   printer.NewPage();
//   printer.Close();
//
// Positions count from 1. A text whose column is below 1, beyond the page
// width or 1000 and more, or whose row is below 1 or 1000 and more, is not
// printed; a text that would run past the page's last column, or into the
// next text of its row, is cut and marked, a number printed as a mark
// instead (PrintedPage.h); an empty text sends nothing. A job where nothing
// was printed has no page.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dotmatrix/PageGrid.h"
#include "platform/dotmatrix/PageSetup.h"
#include "platform/dotmatrix/PrintedPage.h"
#include "platform/rtl/Component.h"

namespace dotmatrix {

class DotMatrixPrinter : public rtl::TComponent {
public:
    using PreviewHandler = std::function<void(DotMatrixPrinter& printer)>;

    explicit DotMatrixPrinter(rtl::TComponent* owner = nullptr) : TComponent(owner) {}

    // Page set-up; only while no job is open (rtl::Exception otherwise, or for
    // values the printer cannot take: 1 to 216 lines per inch, 10 or 17
    // characters per inch, 1 to 127 lines, 1 to 999 columns).
    void SetLinesPerInch(int linesPerInch);
    void SetCharsPerInch(int charsPerInch);
    void SetPageLines(int lines);
    void SetPageColumns(int columns);
    const PageSetup& Setup() const { return setup_; }

    // Job options: the title the print queue shows, whether closing shows the
    // preview, and where printing goes (a file, else a printer queue).
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    bool Preview() const { return preview_; }
    void SetPreview(bool preview) { preview_ = preview; }
    void SetPreviewHandler(PreviewHandler handler) { previewHandler_ = std::move(handler); }
    const std::string& OutputFile() const { return outputFile_; }
    void SetOutputFile(std::string path) { outputFile_ = std::move(path); }
    const std::string& PrinterQueue() const { return printerQueue_; }
    void SetPrinterQueue(std::string queue) { printerQueue_ = std::move(queue); }
    // The spooler program run for a printer queue ("lp", found on the PATH).
    void SetLpProgram(std::string program) { lpProgram_ = std::move(program); }

    // Starts a job; the pages of the previous one are dropped.
    // rtl::Exception when a job is already open.
    void Open();
    bool IsOpen() const { return open_; }
    // Ends the current page; what follows goes on a new one.
    void NewPage();
    // Left-aligned: the first character lands in `column`. `kind` says whether
    // the text is a number, which is never cut (PrintedPage.h); `label` names
    // the value for NumbersNotPrintedWhole.
    void Print(int row, int column, std::string_view text, int style, TextKind kind = TextKind::Text,
               std::string_view label = {});
    // Right-aligned: the text ends just before `column`, its width measured in
    // page columns (see PageSetup), starting no further left than column 1.
    void PrintRight(int row, int column, std::string_view text, int style, TextKind kind = TextKind::Text,
                    std::string_view label = {});
    // Ends the job, then shows the preview or prints (above). Closing a job
    // that is not open does nothing.
    void Close();

    // The pages of the open or last closed job.
    const std::vector<PrintedPage>& Pages() const { return pages_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // Preview of a page (1-based).
    PageGrid PageGridOf(int page) const;
    // The job as an ESC/P byte stream.
    std::string EscpStream() const;
    // Prints the job: writes the stream to the output file or sends it to the
    // printer queue; rtl::Exception when neither is set or the output fails.
    void PrintJob() const;

private:
    void CheckNotOpen(const char* what) const;
    void CheckOpen(const char* what) const;
    void Place(PlacedText placed);

    PageSetup setup_;
    std::string title_;
    bool preview_ = false;
    PreviewHandler previewHandler_;
    std::string outputFile_;
    std::string printerQueue_;
    std::string lpProgram_ = "lp";

    bool open_ = false;
    std::vector<PrintedPage> pages_;
};

}  // namespace dotmatrix

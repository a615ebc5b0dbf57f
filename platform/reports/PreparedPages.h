// TPreparedPages: the pages a report has prepared, each one a recorded drawing
// (a cairo recording surface: our "metafile"), and what can be made of them:
// a PDF file (one PDF page per prepared page), PNG pictures of single pages at
// a stated resolution, and the drawing of a page onto any cairo context (the
// preview window's viewer does that).
//
// Both report platforms (the banded reports of QuickRep.h and the pipeline
// reports of PipelineReport.h) prepare into this one page model, so every
// output works the same for both.
//
// Units: a page is measured in PostScript points (1/72 inch); an A4 page is
// 595 x 842 points (portrait) and 842 x 595 (landscape). Drawing on a page
// uses the same units, origin at the top left corner of the paper.
//
//   reports::TPreparedPages pages;
//   cairo_t* cr = pages.AddPage(595.28, 841.89);  // draw, then cairo_destroy(cr)
//   pages.SaveToPdf("/tmp/x.pdf");
//   pages.SavePagePng(0, "/tmp/x-1.png", 96);
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/reports/HeapHole.h"
#include "platform/text/PageText.h"

namespace reports {

// Conversions between the units the report components use. The banded
// reports measure their elements in screen pixels at 96 per inch, as the
// report component they stand in for did; the pipeline reports measure in
// millimetres (or inches); pages are in points.
constexpr double kPointsPerInch = 72.0;
constexpr double kPixelsPerInch = 96.0;
constexpr double kMmPerInch = 25.4;
constexpr double MmToPt(double mm) { return mm * kPointsPerInch / kMmPerInch; }
constexpr double PtToMm(double pt) { return pt * kMmPerInch / kPointsPerInch; }
constexpr double PxToPt(double px) { return px * kPointsPerInch / kPixelsPerInch; }
constexpr double PtToPx(double pt) { return pt * kPixelsPerInch / kPointsPerInch; }
constexpr double MmToPx(double mm) { return mm * kPixelsPerInch / kMmPerInch; }
constexpr double PxToMm(double px) { return px * kMmPerInch / kPixelsPerInch; }
constexpr double InchToMm(double inch) { return inch * kMmPerInch; }

// A drawing that a page shows only where it is replayed onto a raster surface
// (a picture, a screen), over everything recorded on the page: for marks that
// must fall on whole device pixels there, as a bar code's bars must to scan,
// while a PDF keeps the exact vector drawing that was recorded beneath. It is
// called with the replaying context at the matrix the recording context had
// when it was added (page points); cairo_user_to_device gives its pixels.
using TRasterDrawing = std::function<void(cairo_t* cr)>;

// Adds a raster drawing to the page that `cr` draws on (a context of AddPage
// or TPreparedPage::Draw); on any other context, and on a page without
// pictures (TPreparedPage), it does nothing.
void AddRasterDrawing(cairo_t* cr, TRasterDrawing drawing);

// Text on a page has two forms. cairo's image surfaces put each glyph of a
// text at a whole pixel, which opens gaps inside words at screen resolution,
// so where a page is replayed onto pixels its texts are drawn from what
// `keep` keeps of them instead (from pictures of their glyphs where the
// glyphs really stand), in their place among the page's other drawing; PDF
// keeps the text as text, drawn by `vector`. `keep` is called at once with
// cr at the text's matrix and current point, then `vector` with cr (and
// draws on the page's vector form only). Returns false, calling neither,
// when cr does not draw on a page that may be drawn onto pixels (a context
// of AddPage or TPreparedPage::Draw): the caller then draws the text as on
// any surface.
bool DrawPageText(cairo_t* cr, const std::function<void(cairo_t* cr)>& vector,
                  const std::function<std::unique_ptr<text::TKeptText>(cairo_t* cr)>& keep);

// One recorded page.
class TPreparedPage {
public:
    // `pictures`: whether the page may be drawn onto pixels. A page that
    // only a writer takes (a PDF document) records its vector form alone, and
    // onto pixels shows cairo's own drawing of it.
    TPreparedPage(double widthPt, double heightPt, bool pictures = true);
    ~TPreparedPage();
    TPreparedPage(const TPreparedPage&) = delete;
    TPreparedPage& operator=(const TPreparedPage&) = delete;

    double WidthPt() const { return widthPt_; }
    double HeightPt() const { return heightPt_; }
    bool Landscape() const { return widthPt_ > heightPt_; }
    // Pages alive in the process now, kept or not (how tests see that a long
    // report written page by page holds only a page or two).
    static int Alive();
    // A new context drawing onto the recording (more can be added later, as
    // the "page N of M" texts are once the count is known). The caller
    // destroys it.
    cairo_t* Draw() const;
    // Replays the recording onto cr, in page points at cr's current matrix,
    // then, on a raster surface, the page's raster drawings in their order.
    // On a raster surface the page's texts are drawn in their raster form,
    // made from what the page kept of them (DrawPageText).
    void Replay(cairo_t* cr) const;

    // What a raster surface is given of the page: the drawing between two
    // texts, recorded on its own, and what is kept of each text.
    struct RasterSide;

private:
    double widthPt_, heightPt_;
    cairo_surface_t* recording_;  // what vector surfaces are given
    // What Draw's contexts draw on: the recording and the raster side's
    // latest drawing alike. It holds the raster side, which a context drawing
    // on a page let go (one past the keep limit) still uses. A page without
    // pictures draws on the recording itself.
    cairo_surface_t* tee_ = nullptr;
    RasterSide* raster_ = nullptr;
};

// Takes the pages of a report one at a time, as each is complete, so that
// writing a report holds one page at a time, not the whole report. Pages
// prepared for a writer (TPreparedPages::SetWriter) are pages without
// pictures (TPreparedPage).
class TPageWriter {
public:
    virtual ~TPageWriter() = default;
    virtual void WritePage(const TPreparedPage& page) = 0;
};

// Writes pages into a PDF document as they come (one PDF page per page, each
// of its own size), into a file or into bytes. The file is written under a
// name of its own beside it and takes its name at Finish, so a document that
// fails half way leaves no file behind (and an older file of that name
// as it was).
//
//   reports::TPdfWriter pdf("/tmp/x.pdf");
//   pages.SetWriter(&pdf);  ...prepare...;  pages.Flush();  pdf.Finish();
class TPdfWriter : public TPageWriter {
public:
    explicit TPdfWriter(std::string path);
    explicit TPdfWriter(std::string* bytes);
    ~TPdfWriter() override;
    TPdfWriter(const TPdfWriter&) = delete;
    TPdfWriter& operator=(const TPdfWriter&) = delete;

    // rtl::Exception naming the file when it cannot be written.
    void WritePage(const TPreparedPage& page) override;
    int PageCount() const { return pages_; }
    // The size of the first page written (zero before any).
    double FirstPageWidthPt() const { return firstWidthPt_; }
    double FirstPageHeightPt() const { return firstHeightPt_; }
    // Ends the document; rtl::Exception when it has no page ("The report has
    // no pages to write") or cannot be written.
    void Finish();

private:
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);
    void Fail(const std::string& what);
    std::string path_, partPath_;
    std::string* bytes_ = nullptr;
    int fd_ = -1;
    bool writeFailed_ = false;
    // From the first page to Finish: where what each page takes while it is
    // written comes from, so that no page takes it from the system again.
    std::optional<THeapHole> hole_;
    cairo_surface_t* pdf_ = nullptr;
    cairo_t* cr_ = nullptr;
    int pages_ = 0;
    double firstWidthPt_ = 0, firstHeightPt_ = 0;
};

class TPreparedPages {
public:
    // Pages kept (Page(0) to Page(Count() - 1)).
    int Count() const { return static_cast<int>(pages_.size()); }
    // Every page added since Clear: kept, handed to the writer or dropped
    // past the keep limit.
    int PreparedCount() const { return prepared_; }
    // The page at index (from 0); std::out_of_range when there is none.
    const TPreparedPage& Page(int index) const { return *pages_.at(static_cast<size_t>(index)); }
    // Appends a white page and returns a context drawing onto it (the caller
    // destroys it). With a writer, the page before it goes to the writer and
    // is let go. Pages for a writer, and pages past the keep limit, are
    // pages without pictures (TPreparedPage).
    cairo_t* AddPage(double widthPt, double heightPt);
    // Drops every page (the writer and the keep limit stay).
    void Clear() {
        pages_.clear();
        prepared_ = 0;
    }

    // From now on each page goes to `writer` once the next one is added (the
    // last one at Flush) and is not kept; nullptr keeps pages again.
    void SetWriter(TPageWriter* writer) { writer_ = writer; }
    // Hands the page being drawn to the writer (nothing without one).
    void Flush();
    // Keeps at most `pages` pages; later ones are counted and dropped (0: no
    // limit).
    void SetKeepLimit(int pages) { keepLimit_ = pages; }
    int KeepLimit() const { return keepLimit_; }

    // The whole document as PDF bytes (one PDF page per page, each of its own
    // size); rtl::Exception when there are no pages or cairo fails.
    std::string RenderPdf() const;
    // Writes RenderPdf(); rtl::Exception naming the file when it cannot.
    void SaveToPdf(const std::string& path) const;
    // A picture of one page as PNG bytes, `dpi` pixels per inch (96 gives a
    // 794 x 1123 picture of an A4 page).
    std::string RenderPagePng(int index, double dpi) const;
    void SavePagePng(int index, const std::string& path, double dpi) const;
    // Writes every page as <prefix>-<n>.png (n from 1); returns the paths.
    std::vector<std::string> SavePagePngs(const std::string& prefix, double dpi) const;

private:
    std::vector<std::unique_ptr<TPreparedPage>> pages_;
    TPageWriter* writer_ = nullptr;
    int prepared_ = 0;
    int keepLimit_ = 0;
};

// Writes bytes to a file; rtl::Exception naming it when that fails.
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace reports

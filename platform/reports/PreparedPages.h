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
#include <string>
#include <vector>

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
// or TPreparedPage::Draw); on any other context it does nothing.
void AddRasterDrawing(cairo_t* cr, TRasterDrawing drawing);

// One recorded page.
class TPreparedPage {
public:
    TPreparedPage(double widthPt, double heightPt);
    ~TPreparedPage();
    TPreparedPage(const TPreparedPage&) = delete;
    TPreparedPage& operator=(const TPreparedPage&) = delete;

    double WidthPt() const { return widthPt_; }
    double HeightPt() const { return heightPt_; }
    bool Landscape() const { return widthPt_ > heightPt_; }
    // A new context drawing onto the recording (more can be added later, as
    // the "page N of M" texts are once the count is known). The caller
    // destroys it.
    cairo_t* Draw() const;
    // Replays the recording onto cr, in page points at cr's current matrix,
    // then, on a raster surface, the page's raster drawings in their order.
    void Replay(cairo_t* cr) const;

private:
    double widthPt_, heightPt_;
    cairo_surface_t* recording_;
};

class TPreparedPages {
public:
    int Count() const { return static_cast<int>(pages_.size()); }
    // The page at index (from 0); std::out_of_range when there is none.
    const TPreparedPage& Page(int index) const { return *pages_.at(static_cast<size_t>(index)); }
    // Appends a white page and returns a context drawing onto it (the caller
    // destroys it).
    cairo_t* AddPage(double widthPt, double heightPt);
    void Clear() { pages_.clear(); }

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
};

// Writes bytes to a file; rtl::Exception naming it when that fails.
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace reports

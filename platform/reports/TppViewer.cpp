// The viewer of prepared pages.
#include "platform/reports/TppViewer.h"

#include <algorithm>
#include <cmath>

#include "platform/reports/PipelineReport.h"
#include "platform/reports/Printers.h"

namespace reports {

namespace {

// Draws the current prepared page into a PNG picture that the image control shows, sized to the
// viewer and shifted by its two scroll-box states. SetPages, GotoPage and the zoom and scroll
// setters each store their value and then call Refresh. Refresh asks Scale for pixels per page
// point, lays out both scroll ranges, clamps the positions and repaints. GotoPage also updates the
// status text and runs OnPageChange. AppendPng is the cairo stream callback that appends the
// encoded bytes to the std::string passed as the closure.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

TppViewer::TppViewer(rtl::TComponent* owner) : ui::TImage(owner) { SetColor(ui::clBtnShadow); }

void TppViewer::SetPages(const TPreparedPages* pages) {
    pages_ = pages;
    // Resetting to 0 first makes GotoPage(1) see a change, so OnPageChange runs even when the new
    // pages also open on page 1.
    page_ = 0;
    GotoPage(1);
}

void TppViewer::ShowPages() { SetPages(report_ ? &report_->Pages() : nullptr); }

void TppViewer::GotoPage(int page) {
    int count = PageCount();
    // With 3 pages, 5 becomes 3 and 0 becomes 1; with no pages the target is 0, which means
    // nothing is shown.
    int target = count == 0 ? 0 : std::clamp(page, 1, count);
    bool changed = target != page_;
    page_ = target;
    Refresh();
    // With neither pages nor a pages object, the status text is left as it was.
    if (count > 0) SetStatus("Página " + std::to_string(page_) + " de " + std::to_string(count));
    else if (pages_) SetStatus(kNothingToPrint);
    if (changed && OnPageChange) OnPageChange(this);
}

void TppViewer::SetZoomSetting(TppZoomSetting setting) {
    zoomSetting_ = setting;
    if (setting == TppZoomSetting::zs100Percent) zoomPercent_ = 100;
    Refresh();
}

void TppViewer::SetZoomPercentage(int percent) {
    zoomSetting_ = TppZoomSetting::zsPercentage;
    zoomPercent_ = std::clamp(percent, 1, 1000);
    Refresh();
}

double TppViewer::Scale() const {
    double natural = kPixelsPerInch / kPointsPerInch;
    // Without a page there is nothing to fit, so every setting falls back to the stored
    // percentage.
    if (!pages_ || page_ == 0) return natural * zoomPercent_ / 100.0;
    const TPreparedPage& page = pages_->Page(page_ - 1);
    // The fit scales leave DeadSpace on each side: a 660-pixel-wide viewer with DeadSpace 30 and a
    // 600-point page gives 600 / 600 = 1.0. The max keeps a tiny viewer from giving a zero or
    // negative scale.
    double fitWidth = std::max(1.0, double(Width() - 2 * DeadSpace)) / page.WidthPt();
    double fitHeight = std::max(1.0, double(Height() - 2 * DeadSpace)) / page.HeightPt();
    switch (zoomSetting_) {
        case TppZoomSetting::zsPageWidth: return fitWidth;
        case TppZoomSetting::zsWholePage: return std::min(fitWidth, fitHeight);
        case TppZoomSetting::zs100Percent: return natural;
        case TppZoomSetting::zsPercentage: return natural * zoomPercent_ / 100.0;
    }
    return natural;
}

int TppViewer::ZoomPercentage() const {
    if (zoomSetting_ == TppZoomSetting::zsPercentage || zoomSetting_ == TppZoomSetting::zs100Percent)
        return zoomSetting_ == TppZoomSetting::zs100Percent ? 100 : zoomPercent_;
    // The fit settings store no percentage, so the scale is turned back into one: 1.5 times the
    // natural scale reads as 150.
    return static_cast<int>(std::lround(Scale() / (kPixelsPerInch / kPointsPerInch) * 100));
}

void TppViewer::SetVertPosition(int position) {
    // With a range of 1000 and a client height of 400, the position runs from 0 to 600; content
    // shorter than the client pins it at 0.
    vert_.Position = std::clamp(position, 0, std::max(0, vert_.Range - ClientHeight()));
    Refresh();
}

void TppViewer::SetHorzPosition(int position) {
    horz_.Position = std::clamp(position, 0, std::max(0, horz_.Range - ClientWidth()));
    Refresh();
}

void TppViewer::SetStatus(std::string status) {
    if (status == status_) return;
    status_ = std::move(status);
    if (OnStatusChange) OnStatusChange(this);
}

void TppViewer::Print(const std::string& printerName, const std::string& title) {
    // The report prints whole, also past the pages the screen keeps.
    if (report_) {
        report_->PrintToPrinter(printerName, title);
        return;
    }
    if (!pages_ || pages_->Count() == 0) return;
    // Without a report, the shown pages go out as one PDF whose paper size is taken from the first
    // page.
    PrintDocument(printerName, title, pages_->RenderPdf(), {pages_->Page(0).WidthPt(), pages_->Page(0).HeightPt()});
}

void TppViewer::Refresh() {
    int width = std::max(1, Width()), height = std::max(1, Height());
    // With no page, the scroll box collapses and the picture is emptied.
    if (!pages_ || page_ == 0) {
        vert_.Range = horz_.Range = 0;
        vert_.Position = horz_.Position = 0;
        SetPictureData("");
        return;
    }
    const TPreparedPage& page = pages_->Page(page_ - 1);
    double scale = Scale();
    int pageW = static_cast<int>(std::lround(page.WidthPt() * scale));
    int pageH = static_cast<int>(std::lround(page.HeightPt() * scale));
    // The ranges are recomputed before the positions are clamped, since a zoom change can shrink
    // the content below the old position.
    vert_.Range = pageH + 2 * DeadSpace;
    horz_.Range = pageW + 2 * DeadSpace;
    vert_.Position = std::clamp(vert_.Position, 0, std::max(0, vert_.Range - height));
    horz_.Position = std::clamp(horz_.Position, 0, std::max(0, horz_.Range - width));
    // The picture of the visible part: the background, the page with a
    // shadow, centred across when narrower than the viewer.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    std::uint32_t back = ui::ColorToRGB(Color()), paper = ui::ColorToRGB(PageColor);
    // The colour is read as red in bits 16-23, green in 8-15 and blue in 0-7, each scaled to 0..1.
    cairo_set_source_rgb(cr, ((back >> 16) & 0xFF) / 255.0, ((back >> 8) & 0xFF) / 255.0, (back & 0xFF) / 255.0);
    cairo_paint(cr);
    // A page narrower than the viewer is centred and ignores the horizontal position: width 800
    // and pageW 600 give a range of 660, so x is 100. Otherwise the page starts DeadSpace pixels
    // in, shifted left by the scroll.
    double x = horz_.Range < width ? (width - pageW) / 2.0 : DeadSpace - horz_.Position;
    double y = DeadSpace - vert_.Position;
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    // The shadow is the page rectangle moved 4 pixels right and down, filled first so that the
    // paper covers all of it but its edge.
    cairo_rectangle(cr, x + 4, y + 4, pageW, pageH);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, ((paper >> 16) & 0xFF) / 255.0, ((paper >> 8) & 0xFF) / 255.0, (paper & 0xFF) / 255.0);
    cairo_rectangle(cr, x, y, pageW, pageH);
    cairo_fill(cr);
    // After the translation to the page's corner and the scaling, the page replays in its own
    // points.
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    page.Replay(cr);
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, AppendPng, &png);
    cairo_surface_destroy(surface);
    SetPictureData(std::move(png));
}

}  // namespace reports

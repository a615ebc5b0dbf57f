// TppViewer: the on-screen viewer of prepared report pages, as a control of
// the window toolkit (its picture is the visible part of the current page, so
// window pictures show it).
//
// The model the preview windows act on: the pages (a pipeline report's, once
// produced, or any prepared pages), the current page, the zoom (a setting:
// whole page, page width or a percentage), a scroll box with a range,
// a position, the client size and an increment per direction, and a status
// text. Every change of page or status runs OnPageChange / OnStatusChange.
//
// Geometry: the viewer's own Width and Height are its client size in screen
// pixels; a page is drawn at 96 pixels per inch times the zoom percentage,
// with DeadSpace pixels around it.
//
//   viewer->SetReport(&report);  report.PrintToDevices(reports::kPreviewPageLimit);  viewer->ShowPages();
//   viewer->NextPage();  viewer->SetZoomPercentage(150);
#pragma once

#include <string>

#include "platform/reports/PreparedPages.h"
#include "platform/ui/ExtCtrls.h"

namespace reports {

class TppReport;

// The status of a viewer given pages when there are none, and what its
// windows' print and save buttons then say.
inline constexpr const char* kNothingToPrint = "Não há nada para imprimir.";

enum class TppZoomSetting { zsWholePage, zsPageWidth, zs100Percent, zsPercentage };

// One direction of the scroll box.
struct TScrollBarState {
    int Range = 0;       // the content's size, pixels
    int Position = 0;    // from 0 to Range less the client size
    int Increment = 8;   // one step
};

class TppViewer : public ui::TImage {
public:
    explicit TppViewer(rtl::TComponent* owner);

    TppReport* Report() const { return report_; }
    // The report whose pages the viewer shows once it produced them.
    void SetReport(TppReport* report) { report_ = report; }
    // Shows these pages instead (not owned; they must outlive the viewer's use).
    void SetPages(const TPreparedPages* pages);
    // Takes the report's pages (after PrintToDevices) and shows the first.
    void ShowPages();
    const TPreparedPages* Pages() const { return pages_; }
    int PageCount() const { return pages_ ? pages_->Count() : 0; }

    // 1-based page shown; 0 when there is none.
    int AbsolutePageNo() const { return page_; }
    // Goes to the page (clamped to the pages there are).
    void GotoPage(int page);
    void FirstPage() { GotoPage(1); }
    void PriorPage() { GotoPage(page_ - 1); }
    void NextPage() { GotoPage(page_ + 1); }
    void LastPage() { GotoPage(PageCount()); }

    TppZoomSetting ZoomSetting() const { return zoomSetting_; }
    void SetZoomSetting(TppZoomSetting setting);
    // The zoom in percent: the one set, or the one the setting works out to.
    int ZoomPercentage() const;
    // Sets a percentage (the setting becomes zsPercentage; 100 is the same
    // zoom as zs100Percent).
    void SetZoomPercentage(int percent);

    TScrollBarState& VertScrollBar() { return vert_; }
    TScrollBarState& HorzScrollBar() { return horz_; }
    int ClientHeight() const { return Height(); }
    int ClientWidth() const { return Width(); }
    // Scrolls (clamped to 0 .. range less client size).
    void SetVertPosition(int position);
    void SetHorzPosition(int position);

    // "Página 1 de 3"; kNothingToPrint for pages that are none; empty
    // before the viewer has pages.
    const std::string& Status() const { return status_; }
    void SetStatus(std::string status);

    ui::TColor PageColor = ui::clWindow;
    int DeadSpace = 30;

    // Prints on printerName (the default printer when empty): the report
    // prepared again and written page by page, or, without a report, the
    // pages shown. EPrinter when there is no printer.
    void Print(const std::string& printerName, const std::string& title);

    ui::TNotifyEvent OnPageChange;
    ui::TNotifyEvent OnStatusChange;

    // Lays the scroll box out for the current page and zoom and redraws.
    void Refresh();

private:
    double Scale() const;  // screen pixels per page point
    TppReport* report_ = nullptr;
    const TPreparedPages* pages_ = nullptr;
    int page_ = 0;
    TppZoomSetting zoomSetting_ = TppZoomSetting::zsPageWidth;
    int zoomPercent_ = 100;
    TScrollBarState vert_, horz_;
    std::string status_;
};

}  // namespace reports

// Pipeline reports: our stand-in of the report component the preview window,
// the inconsistency list and the ICMS conference report were designed with
// (TppReport, its data pipelines, bands, groups, sub-reports and elements).
//
// A report runs through a data pipeline (TppDBPipeline: a data source's data
// set) and prints, top to bottom on each page:
//   header band     at the top of every page
//   group headers   when the value of the group's break field changes (and
//                   at the start); group footers before the next header
//   detail band     once per record; its height may change in BeforePrint,
//                   and it stretches to hold stretching memos and sub-reports
//   summary band    once, after the last record
//   footer band     at the bottom of every page
// A sub-report (TppSubReport) sits on a detail band and prints, per detail
// row, its own report over its own pipeline: a title band, then one detail
// band per record.
//
// Page breaks: a band that does not fit in what is left of the page starts
// the next page. Group headers are printed again at the top of every later
// page of their group, and a group header never stays alone at the foot of a
// page: it goes with the first band of its group. A band taller than an
// empty page (a long stretching memo, a sub-report of many rows) is split:
// it begins where it is and its memos and sub-reports go on, line by line
// and row by row, on the next pages, each with its header and footer.
//
// Texts stay inside their elements' boxes, never drawn over the next
// element: a line too wide for its box prints as its kind says (TTextKind:
// a caption narrowed, a text's beginning ending in "…", a value as "###");
// what is taller is cut at the box (stretching memos wrap and grow instead).
//
// Units: every position and size is in millimetres (the designs' inch
// figures convert with InchToMm), fonts in points (ui::TFont; Arial is drawn
// with Liberation Sans).
//
// Devices: DeviceType "Screen" shows the prepared pages in the preview
// window, "Printer" prints them (Printers.h), "PDF" writes TextFileName.
//
// Memory: a report written to PDF or to the printer holds a page or two at a
// time, however long it is; each page is written as it completes. A report
// with a page count in its texts ("Página N de M", the page count) is laid
// out twice for that: a first run counts the pages and keeps none, the
// second writes them with the count known. The report's BeforePrint runs
// once per output; the bands' BeforePrint runs in both runs (it decides how
// the bands are laid out, so both runs must see it), over the same records.
// The screen keeps at most kPreviewPageLimit pages (QuickRep.h), counting
// the rest; printing and saving from it prepare the whole report again.
//
//   reports::TppReport rep(nullptr);
//   rep.SetDataPipeline(&pipeline);
//   auto* detail = rep.AddBand(reports::TppBandType::Detail, "ppDetailBand1");
//   auto* t = detail->Add<reports::TppDBText>("ppDBText1");
//   t->SetDataField("DESTINO");  t->SetBounds(0.5, 0.3, 40, 3.5);
//   rep.SetDeviceType("PDF");  rep.SetTextFileName("/tmp/r.pdf");  rep.Print();
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/reports/PreparedPages.h"
#include "platform/reports/TPicture.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Graphics.h"

namespace db {
class TDataSet;
class TDataSource;
class TField;
}  // namespace db

namespace reports {

class TppReport;
class TppBand;
struct TppPrintContext;
struct TppBandProgress;

// How far an element that runs over pages has printed.
struct TppProgress {
    size_t printed = 0;     // a memo: bytes of its text; a sub-report: its bands (titles, rows, summaries)
    bool prepared = false;  // a sub-report: its next band has had its BeforePrint
    std::unique_ptr<TppBandProgress> cut;  // a sub-report: where the band that a page cut stands
};

// How far a band that runs over pages has printed.
struct TppBandProgress {
    bool begun = false;                 // its first part (with every fixed element) is printed
    std::vector<TppProgress> elements;  // in the band's element order
    std::vector<bool> done;
};

// The data a report reads: the data set of a data source.
class TppDBPipeline : public rtl::TComponent {
public:
    explicit TppDBPipeline(rtl::TComponent* owner) : rtl::TComponent(owner) {}
    db::TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(db::TDataSource* ds) { dataSource_ = ds; }
    // The data set (nullptr without a data source).
    db::TDataSet* DataSet() const;
    // The field of the current record; nullptr when closed or absent.
    db::TField* FieldByName(const std::string& name) const;

private:
    db::TDataSource* dataSource_ = nullptr;
};

// Anything placed on a band.
class TppComponent : public rtl::TComponent {
public:
    explicit TppComponent(TppBand* band);
    TppBand* Band() const { return band_; }
    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    void SetLeft(double mm) { left_ = mm; }
    void SetTop(double mm) { top_ = mm; }
    void SetWidth(double mm) { width_ = mm; }
    void SetHeight(double mm) { height_ = mm; }
    void SetBounds(double left, double top, double width, double height);
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    ui::TFont& Font() { return font_; }
    void SetFont(const ui::TFont& f) { font_ = f; }
    ui::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(ui::TAlignment a) { alignment_ = a; }
    // The pipeline of a data-aware element; the report's when not set.
    TppDBPipeline* DataPipeline() const;
    void SetDataPipeline(TppDBPipeline* p) { pipeline_ = p; }
    const std::string& DataField() const { return dataField_; }
    void SetDataField(std::string f) { dataField_ = std::move(f); }
    // What the element's text is, which says how a line too wide for its
    // box prints (TTextKind): the kind set here, else the element's own (a
    // label's caption is a Caption, a field's value a Value when the field
    // holds a number or a date, the printing's data a Value, anything else
    // a Text). A label that prints data sets it to Text.
    text::TTextKind TextKind() const { return kindSet_ ? kind_ : OwnTextKind(); }
    void SetTextKind(text::TTextKind kind) {
        kind_ = kind;
        kindSet_ = true;
    }

    // Height when printed now (more than Height() for what stretches).
    virtual double PrintHeight(TppPrintContext& ctx) { (void)ctx; return height_; }
    // Draws the element with its band's top left corner at (x, y) points.
    virtual void Print(TppPrintContext& ctx, double x, double y) = 0;
    // Elements that can go on over a page break (stretching memos,
    // sub-reports). PrintPart draws, from where `progress` stands, what fits
    // in roomMm below y (the part's top, points; x is the band's left edge),
    // advances `progress`, sets `done` when nothing is left, and returns the
    // height it took in mm. At the top of a page (atPageTop) it prints at
    // least something even when nothing fits, so every page moves on.
    virtual bool Splits() const { return false; }
    virtual double PrintPart(TppPrintContext& ctx, double x, double y, double roomMm, TppProgress& progress,
                             bool atPageTop, bool& done);

protected:
    db::TField* Field() const;
    // The data-aware elements' kind: that of their field's value.
    text::TTextKind FieldTextKind() const;
    virtual text::TTextKind OwnTextKind() const { return text::TTextKind::Text; }

private:
    TppBand* band_;
    double left_ = 0, top_ = 0, width_ = 20, height_ = 4;
    bool visible_ = true;
    ui::TFont font_{"Arial", 10, ui::clBlack};
    ui::TAlignment alignment_ = ui::TAlignment::LeftJustify;
    TppDBPipeline* pipeline_ = nullptr;
    std::string dataField_;
    text::TTextKind kind_ = text::TTextKind::Text;
    bool kindSet_ = false;
};

class TppLabel : public TppComponent {
public:
    explicit TppLabel(TppBand* band) : TppComponent(band) {}
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string c) { caption_ = std::move(c); }
    void Print(TppPrintContext& ctx, double x, double y) override;

protected:
    text::TTextKind OwnTextKind() const override { return text::TTextKind::Caption; }

private:
    std::string caption_;
};

// A field's value. DisplayFormat formats numbers (rtl::FormatFloat, with
// "0.00 %" printing the value and a percent sign) and dates.
class TppDBText : public TppComponent {
public:
    explicit TppDBText(TppBand* band) : TppComponent(band) {}
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(std::string f) { displayFormat_ = std::move(f); }
    std::string Text() const;
    void Print(TppPrintContext& ctx, double x, double y) override;

protected:
    text::TTextKind OwnTextKind() const override { return FieldTextKind(); }

private:
    std::string displayFormat_;
};

// A field's text over several lines; with Stretch it grows down to hold
// them all. CharWrap breaks at any character instead of between words.
class TppDBMemo : public TppComponent {
public:
    explicit TppDBMemo(TppBand* band) : TppComponent(band) {}
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v) { stretch_ = v; }
    bool CharWrap() const { return charWrap_; }
    void SetCharWrap(bool v) { charWrap_ = v; }
    double PrintHeight(TppPrintContext& ctx) override;
    void Print(TppPrintContext& ctx, double x, double y) override;
    bool Splits() const override { return stretch_; }
    double PrintPart(TppPrintContext& ctx, double x, double y, double roomMm, TppProgress& progress,
                     bool atPageTop, bool& done) override;

private:
    std::string FieldText() const;
    bool stretch_ = true;
    bool charWrap_ = false;
};

// A box ticked when the field's text equals BooleanTrue.
class TppDBCheckBox : public TppComponent {
public:
    explicit TppDBCheckBox(TppBand* band) : TppComponent(band) { SetBounds(0, 0, 3.2, 3.2); }
    std::string BooleanTrue = "1";
    std::string BooleanFalse = "0";
    bool Checked() const;
    void Print(TppPrintContext& ctx, double x, double y) override;
};

enum class TppVarType { PrintDate, PrintTime, PrintDateTime, PageNo, PageNoDesc, PageCount };

// Data of the printing: "dd/mm/yyyy", "hh:nn:ss", both, the page number, its
// description "Página N de M", the page count.
class TppSystemVariable : public TppComponent {
public:
    explicit TppSystemVariable(TppBand* band) : TppComponent(band) {}
    TppVarType VarType() const { return varType_; }
    void SetVarType(TppVarType t) { varType_ = t; }
    void Print(TppPrintContext& ctx, double x, double y) override;

protected:
    text::TTextKind OwnTextKind() const override { return text::TTextKind::Value; }

private:
    TppVarType varType_ = TppVarType::PrintDate;
};

enum class TppLinePosition { Top, Bottom, Left, Right };

// A rule along one side of its box.
class TppLine : public TppComponent {
public:
    explicit TppLine(TppBand* band) : TppComponent(band) {}
    TppLinePosition Position() const { return position_; }
    void SetPosition(TppLinePosition p) { position_ = p; }
    double Weight = 0.75;  // points
    void Print(TppPrintContext& ctx, double x, double y) override;

private:
    TppLinePosition position_ = TppLinePosition::Top;
};

// A filled rectangle (the grey bars of group headers).
class TppShape : public TppComponent {
public:
    explicit TppShape(TppBand* band) : TppComponent(band) {}
    ui::TColor BrushColor = ui::clWhite;
    ui::TColor PenColor = ui::clBlack;
    bool PenVisible = false;
    void Print(TppPrintContext& ctx, double x, double y) override;
};

// A picture, stretched to its box (keeping proportions when
// MaintainAspectRatio) or at its own size, centred when Center.
class TppImage : public TppComponent {
public:
    explicit TppImage(TppBand* band) : TppComponent(band) {}
    TPicture& Picture() { return picture_; }
    bool Stretch = true;
    bool Center = false;
    bool MaintainAspectRatio = false;
    void Print(TppPrintContext& ctx, double x, double y) override;

private:
    TPicture picture_;
};

enum class TppBandType { Title, Header, Detail, Summary, Footer, GroupHeader, GroupFooter };

class TppBand : public rtl::TComponent {
public:
    TppBand(TppReport* report, TppBandType type);
    ~TppBand() override;
    TppReport* Report() const { return report_; }
    TppBandType BandType() const { return type_; }
    double Height() const { return height_; }
    void SetHeight(double mm) { height_ = mm; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    // Detail bands: the height grows to hold stretching elements.
    bool DynamicHeight = true;
    // Runs before each printing of the band.
    std::function<void(TppBand* sender)> BeforePrint;

    template <class T>
    T* Add(const std::string& name = "") {
        T* element = new T(this);
        if (!name.empty()) element->SetName(name);
        return element;
    }
    const std::vector<TppComponent*>& Components() const { return elements_; }
    void Attach(TppComponent* c) { elements_.push_back(c); }
    void Notification(rtl::TComponent* component, bool removing) override;

private:
    TppReport* report_;
    TppBandType type_;
    double height_ = 10;
    bool visible_ = true;
    std::vector<TppComponent*> elements_;
};

// A break on a field: a header band when its value changes, a footer band
// after the last record of each value.
class TppGroup : public rtl::TComponent {
public:
    TppGroup(TppReport* report, std::string breakName);
    const std::string& BreakName() const { return breakName_; }
    TppBand* HeaderBand() const { return header_; }
    TppBand* FooterBand() const { return footer_; }

private:
    std::string breakName_;
    TppBand* header_;
    TppBand* footer_;
};

// The report of a sub-report element: printed inside the detail band of its
// parent, once per parent record.
class TppSubReport : public TppComponent {
public:
    explicit TppSubReport(TppBand* band);
    ~TppSubReport() override;
    TppReport* Report() const { return child_; }
    double PrintHeight(TppPrintContext& ctx) override;
    void Print(TppPrintContext& ctx, double x, double y) override;
    bool Splits() const override { return true; }
    double PrintPart(TppPrintContext& ctx, double x, double y, double roomMm, TppProgress& progress,
                     bool atPageTop, bool& done) override;

private:
    TppReport* child_;
};

// What a band printed (for the preview's status and for tests): its name, the
// page (from 1), where it began and how tall it was, in millimetres.
struct TppPrintedBand {
    std::string name;
    int page = 0;
    double topMm = 0;
    double heightMm = 0;
};

class TppReport : public rtl::TComponent {
public:
    explicit TppReport(rtl::TComponent* owner);
    ~TppReport() override;

    TppDBPipeline* DataPipeline() const { return pipeline_; }
    void SetDataPipeline(TppDBPipeline* p) { pipeline_ = p; }
    // Paper in portrait millimetres; A4 by default.
    void SetPaperMm(double widthMm, double heightMm) { paperW_ = widthMm; paperH_ = heightMm; }
    bool Landscape = false;
    double MarginLeft = 6.35, MarginRight = 6.35, MarginTop = 6.35, MarginBottom = 6.35;  // mm
    double PageWidthMm() const { return Landscape ? paperH_ : paperW_; }
    double PageHeightMm() const { return Landscape ? paperW_ : paperH_; }
    // Width inside the margins.
    double PrintableWidthMm() const { return PageWidthMm() - MarginLeft - MarginRight; }

    const std::string& DeviceType() const { return deviceType_; }
    void SetDeviceType(std::string d) { deviceType_ = std::move(d); }
    const std::string& TextFileName() const { return textFileName_; }
    void SetTextFileName(std::string f) { textFileName_ = std::move(f); }
    std::string PrinterName;  // empty: the default printer
    std::string Title;        // the print job's name

    // Runs when the report starts printing.
    std::function<void(TppReport* sender)> BeforePrint;

    TppBand* AddBand(TppBandType type, const std::string& name = "");
    TppGroup* AddGroup(const std::string& breakName, const std::string& name = "");
    TppBand* Band(TppBandType type) const;  // the first of that kind
    const std::vector<TppBand*>& Bands() const { return bands_; }
    const std::vector<TppGroup*>& Groups() const { return groups_; }

    // Prepares the pages (Pages(), PrintedBands()), keeping the first
    // `keepPages` of them (0: every one) and counting the rest; returns the
    // report's page count. Errors of the events propagate; no page is then
    // kept.
    int PrintToDevices(int keepPages = 0);
    // Pages of the latest preparation or output, kept, written or counted.
    int PageCount() const { return pageCount_; }
    // Prepares and writes the PDF file page by page, keeping no page
    // (Pages() stays as it was); rtl::Exception naming the file when it
    // cannot be written, and then no file.
    void SaveToPdf(const std::string& path);
    // Prepares and prints on `printer` (empty: the default printer) as the
    // job `title`, the document written page by page to a temporary file;
    // EPrinter when no printer can take it.
    void PrintToPrinter(const std::string& printer, const std::string& title);
    // Sends the report to DeviceType: "Screen" (the preview window),
    // "Printer" (PrinterName; EPrinter when there is none), "PDF"
    // (TextFileName).
    void Print();
    // The pages and bands of the latest PrintToDevices.
    const TPreparedPages& Pages() const { return pages_; }
    const std::vector<TppPrintedBand>& PrintedBands() const { return printed_; }

    // Used by the bands, groups and sub-reports.
    void AddBandObject(TppBand* band) { bands_.push_back(band); }
    void AddGroupObject(TppGroup* group) { groups_.push_back(group); }
    void Notification(rtl::TComponent* component, bool removing) override;
    // Prints this report as the sub-report of a parent at (x, y) points in
    // the parent's context, or measures it (cr of ctx nullptr-safe); returns
    // its height in points.
    double PrintInside(TppPrintContext& ctx, double x, double y, bool draw);
    // Prints the part of this sub-report's report that fits in roomMm from
    // (x, y) points on, as TppComponent::PrintPart does; whole bands go on
    // the next page, and only a band taller than a page is split.
    double PrintPartInside(TppPrintContext& ctx, double x, double y, double roomMm, TppProgress& progress,
                           bool atPageTop, bool& done);

private:
    class Layout;
    // Hands each page to `writer` as it completes, after a counting run
    // when the report prints its page count; returns the page count.
    int WriteTo(TPageWriter& writer);
    std::string JobTitle() const { return Title.empty() ? Name() : Title; }
    TppDBPipeline* pipeline_ = nullptr;
    double paperW_ = 210, paperH_ = 297;
    std::string deviceType_ = "Screen";
    std::string textFileName_;
    std::vector<TppBand*> bands_;
    std::vector<TppGroup*> groups_;
    TPreparedPages pages_;
    std::vector<TppPrintedBand> printed_;
    int pageCount_ = 0;
};

// What an element needs while it prints. Deferred texts (the page count) are
// drawn once the count is known: on each page as it ends when a counting run
// found it, else once every page exists.
struct TppPrintContext {
    cairo_t* cr = nullptr;
    TppReport* report = nullptr;
    int pageNumber = 0;
    rtl::TDateTime printedAt = 0;
    struct Deferred {
        int page;
        double x, y, w, h;
        ui::TFont font;
        ui::TAlignment alignment;
        TppVarType type;
        text::TTextKind kind;
    };
    std::vector<Deferred>* deferred = nullptr;
};

}  // namespace reports

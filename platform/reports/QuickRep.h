// Banded reports: our stand-in of the report component the report bases, the
// run-time listings and the bank-slip layouts were designed with (TQuickRep
// and its bands and printable elements).
//
// A report (TQuickRep) has a page frame (TQRPage: paper, orientation,
// margins), a data set it runs through, and bands stacked down the page:
//   title          once, at the top of the first page (below its page header)
//   page header    at the top of every page
//   column header  below the page header (and the title), on every page
//   detail         once per record of the report's data set (once when the
//                  report has no data set, or as long as OnNeedData says so)
//   sub-detail     after each detail, once per record of its own data set
//                  (once when it has none)
//   summary        once, after the last detail
//   page footer    at the bottom of every page
// A band has a height, a colour, a frame and an enabled flag. A disabled band
// (or one whose BeforePrint says no) is skipped and the bands below it move
// up. Several bands of one kind print in the order they were created.
//
// Units. Element and band geometry is in screen pixels at 96 per inch, as the
// report component measured it (an A4 portrait band is 718 pixels wide inside
// 10 mm margins); the page frame is in millimetres. MmToPx/PxToMm
// (PreparedPages.h) convert: a layout drawn in millimetres sets
//   label->SetBounds(MmToPx(12.5), MmToPx(3), MmToPx(40), MmToPx(4));
// Fonts are ui::TFont (name, points, colour, bold, italic, underline; Arial
// is drawn with Liberation Sans), colours are ui::TColor (ui::clSilver, or
// RgbColor(207, 207, 207)).
//
// Building a report:
//   reports::TQuickRep rep(nullptr);
//   rep.SetDataSet(&query);
//   auto* header = rep.CreateBand(reports::TQRBandType::rbPageHeader, "QRBand2");
//   header->SetHeight(40);
//   auto* title = header->Add<reports::TQRLabel>("QRLabel1");
//   title->SetCaption("Título do Relatório");
//   title->SetBounds(0, 4, 300, 20);
//   auto* detail = rep.CreateBand(reports::TQRBandType::rbDetail, "DetailBand1");
//   auto* name = detail->AddPrintable<reports::TQRDBText>();   // 10 px right of the rightmost
//   name->SetDataSet(&query);  name->SetDataField("NOME");
//   rep.Prepare();  rep.Pages().SaveToPdf("/tmp/x.pdf");
//
// Elements are components owned by their band and found by name through the
// report (FindPrintable("QRLabel5")). Events: the report's BeforePrint (can
// refuse the whole report), each band's BeforePrint (can skip the band this
// time), each text element's OnPrint (can change the text printed).
//
// Outputs: Prepare() lays the pages out as recorded drawings (Pages());
// Preview() shows them in the preview window, Print() sends them to the
// printer (Printers.h), SaveToPdf() writes a PDF file. Each prepares first;
// printing and saving write each page as it is complete and keep none, so a
// report of any length holds one page in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/reports/PreparedPages.h"
#include "platform/reports/TPicture.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/DateTime.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Graphics.h"

namespace db {
class TDataSet;
}

namespace reports {

class TQuickRep;
class TQRBand;
struct TQRPrintContext;

enum class TQRBandType { rbTitle, rbPageHeader, rbColumnHeader, rbDetail, rbSubDetail, rbSummary, rbPageFooter };
enum class TPrinterOrientation { poPortrait, poLandscape };
enum class TQRPaperSize { A4, Letter, Legal, Custom };
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psClear };
enum class TBrushStyle { bsSolid, bsClear };

// Lines around a band or an element.
struct TQRFrame {
    bool drawTop = false, drawBottom = false, drawLeft = false, drawRight = false;
    double width = 1;  // pixels
    ui::TColor color = ui::clBlack;
    TPenStyle style = TPenStyle::psSolid;
    bool Any() const { return drawTop || drawBottom || drawLeft || drawRight; }
};

// The page frame. Paper sizes are portrait millimetres; Width/Height give the
// oriented size.
class TQRPage {
public:
    TQRPaperSize PaperSize() const { return paper_; }
    // A4 210 x 297, Letter 215.9 x 279.4, Legal 215.9 x 355.6.
    void SetPaperSize(TQRPaperSize paper);
    // Any size (portrait millimetres); the paper becomes Custom.
    void SetPaperMm(double widthMm, double heightMm);
    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation o) { orientation_ = o; }
    double WidthMm() const { return orientation_ == TPrinterOrientation::poPortrait ? paperW_ : paperH_; }
    double HeightMm() const { return orientation_ == TPrinterOrientation::poPortrait ? paperH_ : paperW_; }
    double LeftMargin = 10, RightMargin = 10, TopMargin = 10, BottomMargin = 10;  // mm

private:
    TQRPaperSize paper_ = TQRPaperSize::A4;
    double paperW_ = 210, paperH_ = 297;
    TPrinterOrientation orientation_ = TPrinterOrientation::poPortrait;
};

// Anything placed on a band.
class TQRPrintable : public rtl::TComponent {
public:
    explicit TQRPrintable(TQRBand* band);
    TQRBand* Band() const { return band_; }

    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    void SetLeft(double v) { left_ = v; }
    void SetTop(double v) { top_ = v; }
    void SetWidth(double v) { width_ = v; }
    void SetHeight(double v) { height_ = v; }
    void SetBounds(double left, double top, double width, double height);
    // Disabled elements are not printed.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    TQRFrame& Frame() { return frame_; }
    ui::TColor Color() const { return color_; }
    void SetColor(ui::TColor c) { color_ = c; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }

    // The height the element takes when printed (more than Height() for a
    // stretching text); the band grows to hold it.
    virtual double PrintHeight(TQRPrintContext& ctx) { (void)ctx; return height_; }
    // Draws the element with its band's top left corner at (x, y) points.
    virtual void Print(TQRPrintContext& ctx, double x, double y) = 0;

protected:
    void PrintBackgroundAndFrame(TQRPrintContext& ctx, double x, double y, double heightPx);

private:
    TQRBand* band_;
    double left_ = 0, top_ = 0, width_ = 65, height_ = 17;
    bool enabled_ = true;
    TQRFrame frame_;
    ui::TColor color_ = ui::clWhite;
    bool transparent_ = true;
};

// Elements that print a text: labels, data-field texts, memos, system data.
class TQRCustomText : public TQRPrintable {
public:
    using PrintEvent = std::function<void(TQRCustomText* sender, std::string& value)>;
    explicit TQRCustomText(TQRBand* band);

    ui::TFont& Font() { return font_; }
    void SetFont(const ui::TFont& f) { font_ = f; }
    ui::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(ui::TAlignment a) { alignment_ = a; }
    // Aligned inside the whole band's width instead of its own box.
    bool AlignToBand() const { return alignToBand_; }
    void SetAlignToBand(bool v) { alignToBand_ = v; }
    // The box takes the width of its text (labels and system data).
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }
    // The box grows down to hold every line of a wrapped text.
    bool AutoStretch() const { return autoStretch_; }
    void SetAutoStretch(bool v) { autoStretch_ = v; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; }
    // What the text is, which says how a line too wide for the box prints
    // (TTextKind): the kind set here, else the element's own (a label's
    // caption is a Caption, a field's value a Value when the field holds a
    // number or a date, the printing's data a Value, anything else a Text).
    // A label that prints data sets it: label->SetTextKind(TTextKind::Text).
    text::TTextKind TextKind() const { return kindSet_ ? kind_ : OwnTextKind(); }
    void SetTextKind(text::TTextKind kind) {
        kind_ = kind;
        kindSet_ = true;
    }

    // Runs before each printing of the element; it may change the text.
    PrintEvent OnPrint;

    // The text this element prints now (before OnPrint).
    virtual std::string PrintText(TQRPrintContext& ctx) = 0;

    double PrintHeight(TQRPrintContext& ctx) override;
    void Print(TQRPrintContext& ctx, double x, double y) override;

protected:
    virtual text::TTextKind OwnTextKind() const { return text::TTextKind::Text; }

private:
    std::string TextToPrint(TQRPrintContext& ctx);
    ui::TFont font_{"Arial", 10, ui::clBlack};
    ui::TAlignment alignment_ = ui::TAlignment::LeftJustify;
    bool alignToBand_ = false;
    bool autoSize_ = true;
    bool autoStretch_ = false;
    bool wordWrap_ = false;
    text::TTextKind kind_ = text::TTextKind::Text;
    bool kindSet_ = false;
};

class TQRLabel : public TQRCustomText {
public:
    explicit TQRLabel(TQRBand* band) : TQRCustomText(band) {}
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string c) { caption_ = std::move(c); }
    std::string PrintText(TQRPrintContext&) override { return caption_; }

protected:
    text::TTextKind OwnTextKind() const override { return text::TTextKind::Caption; }

private:
    std::string caption_;
};

// The value of one field of the current record of a data set, as a grid
// shows it (the field's DisplayText: its display format, "1.234,56" for
// ",0.00"). A Mask formats numbers (rtl::FormatFloat: "#,##0.00") and dates
// (rtl::FormatDateTime) instead.
class TQRDBText : public TQRCustomText {
public:
    explicit TQRDBText(TQRBand* band) : TQRCustomText(band) { SetAutoSize(false); }
    db::TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(db::TDataSet* ds) { dataSet_ = ds; }
    const std::string& DataField() const { return dataField_; }
    void SetDataField(std::string f) { dataField_ = std::move(f); }
    const std::string& Mask() const { return mask_; }
    void SetMask(std::string m) { mask_ = std::move(m); }
    // Empty when there is no data set, it is closed or has no such field.
    std::string PrintText(TQRPrintContext&) override;

protected:
    text::TTextKind OwnTextKind() const override;

private:
    db::TDataSet* dataSet_ = nullptr;
    std::string dataField_;
    std::string mask_;
};

// Lines of text (joined with line feeds).
class TQRMemo : public TQRCustomText {
public:
    explicit TQRMemo(TQRBand* band) : TQRCustomText(band) { SetAutoSize(false); SetWordWrap(true); }
    const std::string& Lines() const { return lines_; }
    void SetLines(std::string text) { lines_ = std::move(text); }
    std::string PrintText(TQRPrintContext&) override { return lines_; }

private:
    std::string lines_;
};

enum class TQRSysDataType { qrsDate, qrsTime, qrsDateTime, qrsPageNumber, qrsReportTitle, qrsDetailNo };

// Data of the printing itself: the date and time the report was prepared
// ("dd/mm/yyyy", "hh:nn:ss"), the page number, the report's title, the
// number of the current detail. Text is printed before the value.
class TQRSysData : public TQRCustomText {
public:
    explicit TQRSysData(TQRBand* band) : TQRCustomText(band) {}
    TQRSysDataType Data() const { return data_; }
    void SetData(TQRSysDataType d) { data_ = d; }
    const std::string& Text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    std::string PrintText(TQRPrintContext& ctx) override;

protected:
    text::TTextKind OwnTextKind() const override {
        return data_ == TQRSysDataType::qrsReportTitle ? text::TTextKind::Caption : text::TTextKind::Value;
    }

private:
    TQRSysDataType data_ = TQRSysDataType::qrsDate;
    std::string text_;
};

enum class TQRShapeType { qrsRectangle, qrsHorLine, qrsVertLine, qrsTopAndBottom, qrsRightAndLeft, qrsRoundRect,
                          qrsCircle };

struct TQRPen {
    double width = 1;  // pixels
    ui::TColor color = ui::clBlack;
    TPenStyle style = TPenStyle::psSolid;
};
struct TQRBrush {
    ui::TColor color = ui::clWhite;
    TBrushStyle style = TBrushStyle::bsClear;
};

// Lines, boxes and circles. A horizontal line runs across the middle of the
// element's box, a vertical one down its middle; a rectangle fills with the
// brush and outlines with the pen.
class TQRShape : public TQRPrintable {
public:
    explicit TQRShape(TQRBand* band) : TQRPrintable(band) {}
    TQRShapeType Shape() const { return shape_; }
    void SetShape(TQRShapeType s) { shape_ = s; }
    TQRPen& Pen() { return pen_; }
    TQRBrush& Brush() { return brush_; }
    void Print(TQRPrintContext& ctx, double x, double y) override;

private:
    TQRShapeType shape_ = TQRShapeType::qrsRectangle;
    TQRPen pen_;
    TQRBrush brush_;
};

// A picture: drawn at its own size (pixels at 96 per inch) from the top left
// of the box or centred in it, or stretched to fill the box (keeping its
// proportions when KeepAspect). An empty picture prints nothing.
class TQRImage : public TQRPrintable {
public:
    explicit TQRImage(TQRBand* band) : TQRPrintable(band) {}
    TPicture& Picture() { return picture_; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v) { stretch_ = v; }
    bool Center() const { return center_; }
    void SetCenter(bool v) { center_ = v; }
    bool KeepAspect() const { return keepAspect_; }
    void SetKeepAspect(bool v) { keepAspect_ = v; }
    void Print(TQRPrintContext& ctx, double x, double y) override;

private:
    TPicture picture_;
    bool stretch_ = false;
    bool center_ = false;
    bool keepAspect_ = false;
};

class TQRBand : public rtl::TComponent {
public:
    using BeforePrintEvent = std::function<void(TQRBand* sender, bool& printBand)>;
    TQRBand(TQuickRep* report, TQRBandType type);
    ~TQRBand() override;

    TQuickRep* Report() const { return report_; }
    TQRBandType BandType() const { return type_; }
    double Height() const { return height_; }
    void SetHeight(double px) { height_ = px; }
    // The band's width: the page's width inside the margins, in pixels.
    double Width() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    ui::TColor Color() const { return color_; }
    void SetColor(ui::TColor c) { color_ = c; }
    TQRFrame& Frame() { return frame_; }
    // Starts a new page before the band prints (not on an empty page).
    bool ForceNewPage() const { return forceNewPage_; }
    void SetForceNewPage(bool v) { forceNewPage_ = v; }

    // Runs before each printing of the band; setting printBand false skips
    // it this time.
    BeforePrintEvent BeforePrint;

    // The elements, in the order they were added.
    const std::vector<TQRPrintable*>& Printables() const { return printables_; }
    // A new element on this band, named `name`.
    template <class T>
    T* Add(const std::string& name = "") {
        T* element = new T(this);
        if (!name.empty()) element->SetName(name);
        return element;
    }
    // A new element placed as the report component places what is added at
    // run time: 10 pixels right of the rightmost element already on the band
    // (the first at 1), at the top.
    template <class T>
    T* AddPrintable() {
        double left = NextFreeLeft();
        T* element = Add<T>();
        element->SetLeft(left);
        return element;
    }
    double NextFreeLeft() const;

    // Data set of a sub-detail band (rbSubDetail only).
    db::TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(db::TDataSet* ds) { dataSet_ = ds; }

    // Used by the elements and the report.
    void Attach(TQRPrintable* element) { printables_.push_back(element); }
    void Notification(rtl::TComponent* component, bool removing) override;

private:
    TQuickRep* report_;
    TQRBandType type_;
    double height_ = 40;
    bool enabled_ = true;
    ui::TColor color_ = ui::clWhite;
    TQRFrame frame_;
    bool forceNewPage_ = false;
    db::TDataSet* dataSet_ = nullptr;
    std::vector<TQRPrintable*> printables_;
};

// What an element needs while it prints.
struct TQRPrintContext {
    cairo_t* cr = nullptr;
    TQuickRep* report = nullptr;
    TQRBand* band = nullptr;
    int pageNumber = 0;
    int detailNumber = 0;
    rtl::TDateTime printedAt = 0;
};

// The pages a preview keeps; a longer report shows its first pages, and
// prints and saves whole. About 170 KB a page of a listing.
constexpr int kPreviewPageLimit = 1000;

class TQuickRep : public rtl::TComponent {
public:
    using ReportEvent = std::function<void(TQuickRep* sender, bool& printReport)>;
    using NeedDataEvent = std::function<void(TQuickRep* sender, bool& moreData)>;
    using PreviewHandler = std::function<void(TQuickRep& report)>;

    explicit TQuickRep(rtl::TComponent* owner);
    ~TQuickRep() override;

    TQRPage& Page() { return page_; }
    const TQRPage& Page() const { return page_; }
    db::TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(db::TDataSet* ds) { dataSet_ = ds; }
    // Without it, a report whose data set has no records prepares no page.
    bool PrintIfEmpty() const { return printIfEmpty_; }
    void SetPrintIfEmpty(bool v) { printIfEmpty_ = v; }
    const std::string& ReportTitle() const { return reportTitle_; }
    void SetReportTitle(std::string t) { reportTitle_ = std::move(t); }
    // The page header on the first page, the page footer on the last.
    bool FirstPageHeader = true;
    bool LastPageFooter = true;
    // Queue to print on; empty means the default printer (Printers.h).
    std::string PrinterName;

    // Runs when preparing starts; printReport false prepares no page.
    ReportEvent BeforePrint;
    // Without a data set, the detail band prints once per call that sets
    // moreData (when set; else once).
    NeedDataEvent OnNeedData;

    TQRBand* CreateBand(TQRBandType type, const std::string& name = "");
    const std::vector<TQRBand*>& Bands() const { return bands_; }
    // A band or element of this report by name (no case); nullptr when none.
    TQRBand* FindBand(const std::string& name) const;
    TQRPrintable* FindPrintable(const std::string& name) const;
    // Width inside the margins, pixels.
    double BandWidth() const;

    // Lays the pages out (Pages() holds them afterwards) and returns their
    // count. Errors of the events propagate; the pages are then empty.
    int Prepare();
    // The pages Prepare and Preview keep.
    const TPreparedPages& Pages() const { return pages_; }
    // Pages of the latest preparation, whether kept or written.
    int PageCount() const { return pageCount_; }
    // Prepares and writes the PDF file page by page, keeping no page (Pages()
    // stays as it was); rtl::Exception when there is no page, and then no file.
    void SaveToPdf(const std::string& path);
    // Prepares, keeping the first kPreviewPageLimit pages, and shows them in
    // the preview window (modal); its print and save buttons prepare the
    // whole report again.
    void Preview();
    // Prepares and prints on PrinterName (Printers.h), the document written
    // page by page to a temporary file; raises EPrinter when no printer can
    // take it.
    void Print();

    // Replaces the preview window (ShowPreview, Preview.h) by another
    // viewer; an empty handler puts the window back. Returns the previous one.
    static PreviewHandler SetPreviewHandler(PreviewHandler handler);

    // Used by the bands.
    void AddBand(TQRBand* band) { bands_.push_back(band); }
    void Notification(rtl::TComponent* component, bool removing) override;

private:
    class Layout;
    int PrepareInto(TPreparedPages& pages);
    TQRPage page_;
    db::TDataSet* dataSet_ = nullptr;
    bool printIfEmpty_ = true;
    std::string reportTitle_;
    std::vector<TQRBand*> bands_;
    TPreparedPages pages_;
    int pageCount_ = 0;
};

}  // namespace reports

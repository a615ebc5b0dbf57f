// Banded reports: band stacking, page breaks and the drawing of the elements.
#include "platform/reports/QuickRep.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/db/TDataSet.h"
#include "platform/reports/DrawHelpers.h"
#include "platform/reports/Preview.h"
#include "platform/reports/Printers.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/LibraryLifetime.h"
#include "platform/text/TextLayout.h"

namespace reports {

namespace {

using detail::SetRgb;
using detail::ToReportFont;

// Sets the line width, colour and dash for a pen given in pixels. The width is converted to points
// and kept at 0.1 pt or more, so a zero-width pen still draws a hairline. Dashes and gaps grow
// with the width: a pen 2 pt wide dashes as 7 pt on, 4 pt off.
void SetPen(cairo_t* cr, double widthPx, ui::TColor color, TPenStyle style) {
    double width = std::max(PxToPt(widthPx), 0.1);
    cairo_set_line_width(cr, width);
    SetRgb(cr, color);
    switch (style) {
        case TPenStyle::psDash: { double d[] = {3 * width + 1, 1.5 * width + 1}; cairo_set_dash(cr, d, 2, 0); break; }
        case TPenStyle::psDot: { double d[] = {width, width + 0.75}; cairo_set_dash(cr, d, 2, 0); break; }
        case TPenStyle::psDashDot: {
            double d[] = {3 * width + 1, width + 0.75, width, width + 0.75};
            cairo_set_dash(cr, d, 4, 0);
            break;
        }
        // Solid and clear pens land here. The dash is cleared so that a pattern left on the
        // context by an earlier call does not carry over.
        default: cairo_set_dash(cr, nullptr, 0, 0); break;
    }
}

// Compares the colour after ColorToRGB, so any value it maps to pure white counts as white and
// gets no band background.
bool IsWhite(ui::TColor color) { return ui::ColorToRGB(color) == 0xFFFFFF; }

// Draws the chosen sides of a frame around a box in points.
void DrawFrame(cairo_t* cr, const TQRFrame& frame, double x, double y, double w, double h) {
    // Nothing is drawn when no side is chosen or the pen is clear. Each chosen side is its own
    // subpath, so the corners are not joined.
    if (!frame.Any() || frame.style == TPenStyle::psClear) return;
    // The save and restore keep the frame's width, colour and dash off whatever draws next on the
    // same context.
    cairo_save(cr);
    SetPen(cr, frame.width, frame.color, frame.style);
    if (frame.drawTop) { cairo_move_to(cr, x, y); cairo_line_to(cr, x + w, y); }
    if (frame.drawBottom) { cairo_move_to(cr, x, y + h); cairo_line_to(cr, x + w, y + h); }
    if (frame.drawLeft) { cairo_move_to(cr, x, y); cairo_line_to(cr, x, y + h); }
    if (frame.drawRight) { cairo_move_to(cr, x + w, y); cairo_line_to(cr, x + w, y + h); }
    detail::StrokeRules(cr);
    cairo_restore(cr);
}

// A single function-local static handler, created on first use and shared by every report;
// SetPreviewHandler writes it and Preview reads it.
TQuickRep::PreviewHandler& PreviewHandlerSlot() {
    static rtl::LibraryLifetime<TQuickRep::PreviewHandler> handler;
    return *handler;
}

}  // namespace

// --- page frame

void TQRPage::SetPaperSize(TQRPaperSize paper) {
    // Custom leaves the stored millimetres alone, so switching to it keeps the last size. Sizes
    // are portrait; WidthMm and HeightMm swap them for landscape.
    paper_ = paper;
    switch (paper) {
        case TQRPaperSize::A4: paperW_ = 210; paperH_ = 297; break;
        case TQRPaperSize::Letter: paperW_ = 215.9; paperH_ = 279.4; break;
        case TQRPaperSize::Legal: paperW_ = 215.9; paperH_ = 355.6; break;
        case TQRPaperSize::Custom: break;
    }
}

// Explicit millimetres always mark the paper Custom, so a later SetPaperSize(Custom) keeps these
// values.
void TQRPage::SetPaperMm(double widthMm, double heightMm) {
    paper_ = TQRPaperSize::Custom;
    paperW_ = widthMm;
    paperH_ = heightMm;
}

// --- elements

TQRPrintable::TQRPrintable(TQRBand* band) : rtl::TComponent(band), band_(band) { band->Attach(this); }

void TQRPrintable::SetBounds(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// x and y are the band's top left in points; the element's pixel box is converted and offset from
// there. The height comes in separately so a stretched text gets a background and frame of its
// printed height.
void TQRPrintable::PrintBackgroundAndFrame(TQRPrintContext& ctx, double x, double y, double heightPx) {
    double bx = x + PxToPt(left_), by = y + PxToPt(top_), bw = PxToPt(width_), bh = PxToPt(heightPx);
    // The fill comes before the frame, so the frame lines sit on top of it.
    if (!transparent_) {
        cairo_save(ctx.cr);
        SetRgb(ctx.cr, color_);
        cairo_rectangle(ctx.cr, bx, by, bw, bh);
        cairo_fill(ctx.cr);
        cairo_restore(ctx.cr);
    }
    DrawFrame(ctx.cr, frame_, bx, by, bw, bh);
}

TQRCustomText::TQRCustomText(TQRBand* band) : TQRPrintable(band) {}

// OnPrint sees the text from PrintText and may replace it; the returned string is what gets drawn.
std::string TQRCustomText::TextToPrint(TQRPrintContext& ctx) {
    std::string text = PrintText(ctx);
    if (OnPrint) OnPrint(this, text);
    return text;
}

double TQRCustomText::PrintHeight(TQRPrintContext& ctx) {
    // Only a text that both stretches and wraps, and is not auto-sized, can grow; all others keep
    // their design height.
    if (!autoStretch_ || !wordWrap_ || autoSize_) return Height();
    std::string text = PrintText(ctx);
    // A band stays on one page: of a text taller than a page only a page's
    // worth is measured, and any height past the page prints the same.
    double page = ctx.report ? MmToPt(ctx.report->Page().HeightMm()) : std::numeric_limits<double>::infinity();
    // Wraps at the element's own width in points and converts the measured height back to pixels;
    // the max keeps the result from dropping below Height().
    double needed = PtToPx(text::TextHeight(ctx.cr, text, ToReportFont(font_), PxToPt(Width()), text::TWrap::Word, page));
    return std::max(Height(), needed);
}

void TQRCustomText::Print(TQRPrintContext& ctx, double x, double y) {
    std::string text = TextToPrint(ctx);
    // The same height feeds the background, the frame and the text box, so all three match the
    // band's grown height.
    double heightPx = PrintHeight(ctx);
    PrintBackgroundAndFrame(ctx, x, y, heightPx);
    text::TReportFont font = ToReportFont(font_);
    // Any alignment other than right or centre prints left.
    text::THAlign align = alignment_ == ui::TAlignment::RightJustify ? text::THAlign::Right
                    : alignment_ == ui::TAlignment::Center     ? text::THAlign::Center
                                                               : text::THAlign::Left;
    text::TBox box{x + PxToPt(Left()), y + PxToPt(Top()), PxToPt(Width()), PxToPt(heightPx)};
    // The box spans the whole band from its left edge, so the alignment works across the band
    // rather than the element's own width.
    if (alignToBand_) {
        box.x = x;
        box.w = PxToPt(Band()->Width());
    }
    // AutoSize overrides WordWrap: a box sized to its text has no fixed width to wrap in.
    bool wrap = wordWrap_ && !autoSize_;
    if (autoSize_ && !alignToBand_) {
        // The box takes the text's width, keeping the edge its alignment
        // holds; of a text longer than the page, what the page can show.
        if (ctx.report)
            text = text::ShownText(text, font, MmToPt(ctx.report->Page().WidthMm()), MmToPt(ctx.report->Page().HeightMm()),
                             align);
        double width = text::TextWidth(ctx.cr, text, font);
        // Keeps the edge the alignment holds. In a 100 pt box with 40 pt of text, right alignment
        // moves x by 60 and centring by 30.
        if (align == text::THAlign::Right) box.x += box.w - width;
        else if (align == text::THAlign::Center) box.x += (box.w - width) / 2;
        box.w = width;
        // The box already sits where the alignment wants it, so the text is drawn left-aligned and
        // unwrapped.
        text::DrawText(ctx.cr, box, text, font, text::THAlign::Left, text::TWrap::None, text::TVAlign::Top, false, TextKind());
        return;
    }
    text::DrawText(ctx.cr, box, text, font, align, wrap ? text::TWrap::Word : text::TWrap::None, text::TVAlign::Top, !alignToBand_,
             TextKind());
}

std::string TQRDBText::PrintText(TQRPrintContext&) {
    // Empty for no data set, a closed one, a missing field or a null value.
    if (!dataSet_ || !dataSet_->Active()) return "";
    db::TField* field = dataSet_->FindField(dataField_);
    if (!field || field->IsNull()) return "";
    // A mask applies only to float, integer and date-time fields. Integers go through AsFloat, so
    // "#,##0.00" works on them too. Any other type, or an empty mask, falls back to DisplayText.
    if (!mask_.empty()) {
        switch (field->DataType()) {
            case db::TFieldType::Float:
            case db::TFieldType::Integer: return rtl::FormatFloat(mask_, field->AsFloat());
            case db::TFieldType::DateTime: return rtl::FormatDateTime(mask_, field->AsDateTime());
            default: break;
        }
    }
    return field->DisplayText();
}

text::TTextKind TQRDBText::OwnTextKind() const {
    // The field is looked up only on an open data set; otherwise TextKindOf gets nullptr.
    return detail::TextKindOf(dataSet_ && dataSet_->Active() ? dataSet_->FindField(dataField_) : nullptr);
}

std::string TQRSysData::PrintText(TQRPrintContext& ctx) {
    std::string value;
    switch (data_) {
        // Every date and time comes from ctx.printedAt, set once when the layout starts, so all
        // pages show the same moment.
        case TQRSysDataType::qrsDate: value = rtl::FormatDateTime("dd/mm/yyyy", ctx.printedAt); break;
        case TQRSysDataType::qrsTime: value = rtl::FormatDateTime("hh:nn:ss", ctx.printedAt); break;
        case TQRSysDataType::qrsDateTime: value = rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", ctx.printedAt); break;
        case TQRSysDataType::qrsPageNumber: value = std::to_string(ctx.pageNumber); break;
        case TQRSysDataType::qrsReportTitle: value = ctx.report ? ctx.report->ReportTitle() : ""; break;
        case TQRSysDataType::qrsDetailNo: value = std::to_string(ctx.detailNumber); break;
    }
    // The prefix is always prepended, even to an empty value such as a missing report title.
    return text_ + value;
}

void TQRShape::Print(TQRPrintContext& ctx, double x, double y) {
    cairo_t* cr = ctx.cr;
    double bx = x + PxToPt(Left()), by = y + PxToPt(Top()), bw = PxToPt(Width()), bh = PxToPt(Height());
    // Closed shapes are inset by half the pen width, so the stroke, which is centred on the path,
    // stays inside the box. A 2 pt pen on a 50 by 20 box traces 48 by 18.
    double half = PxToPt(pen_.width) / 2;
    cairo_save(cr);
    bool fill = brush_.style == TBrushStyle::bsSolid;
    // No stroke for a clear pen or a width of zero or less, even though SetPen would draw such a
    // width as a 0.1 pt line.
    bool stroke = pen_.style != TPenStyle::psClear && pen_.width > 0;
    switch (shape_) {
        case TQRShapeType::qrsHorLine:
            cairo_move_to(cr, bx, by + bh / 2);
            cairo_line_to(cr, bx + bw, by + bh / 2);
            // Lines never fill, whatever the brush.
            fill = false;
            break;
        case TQRShapeType::qrsVertLine:
            cairo_move_to(cr, bx + bw / 2, by);
            cairo_line_to(cr, bx + bw / 2, by + bh);
            fill = false;
            break;
        case TQRShapeType::qrsTopAndBottom:
            cairo_move_to(cr, bx, by + half); cairo_line_to(cr, bx + bw, by + half);
            cairo_move_to(cr, bx, by + bh - half); cairo_line_to(cr, bx + bw, by + bh - half);
            fill = false;
            break;
        case TQRShapeType::qrsRightAndLeft:
            cairo_move_to(cr, bx + half, by); cairo_line_to(cr, bx + half, by + bh);
            cairo_move_to(cr, bx + bw - half, by); cairo_line_to(cr, bx + bw - half, by + bh);
            fill = false;
            break;
        case TQRShapeType::qrsRectangle:
            // Clamped at zero so that a pen wider than the box does not give a negative rectangle.
            cairo_rectangle(cr, bx + half, by + half, std::max(bw - 2 * half, 0.0), std::max(bh - 2 * half, 0.0));
            break;
        case TQRShapeType::qrsRoundRect: {
            // The corner radius is an eighth of the shorter side: an 80 by 40 box gets 5. The arcs
            // run from the top right corner round through the bottom corners.
            double r = std::min(bw, bh) / 8, l = bx + half, t = by + half, w = bw - 2 * half, h = bh - 2 * half;
            // Starts a fresh subpath so the first arc gets no connecting line from an earlier
            // current point.
            cairo_new_sub_path(cr);
            cairo_arc(cr, l + w - r, t + r, r, -M_PI / 2, 0);
            cairo_arc(cr, l + w - r, t + h - r, r, 0, M_PI / 2);
            cairo_arc(cr, l + r, t + h - r, r, M_PI / 2, M_PI);
            cairo_arc(cr, l + r, t + r, r, M_PI, 3 * M_PI / 2);
            cairo_close_path(cr);
            break;
        }
        case TQRShapeType::qrsCircle:
            // A unit circle under a scale makes a non-square box an ellipse. Restoring before the
            // stroke keeps the pen width unscaled, and the 0.01 floor keeps the scale matrix
            // invertible, as cairo requires.
            cairo_save(cr);
            cairo_translate(cr, bx + bw / 2, by + bh / 2);
            cairo_scale(cr, std::max(bw / 2 - half, 0.01), std::max(bh / 2 - half, 0.01));
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            break;
    }
    if (fill) {
        SetRgb(cr, brush_.color);
        // fill_preserve keeps the path for the stroke that follows; a plain fill consumes it.
        if (stroke) cairo_fill_preserve(cr); else cairo_fill(cr);
    }
    if (stroke) {
        SetPen(cr, pen_.width, pen_.color, pen_.style);
        detail::StrokeRules(cr);
    }
    // Drops any path left unpainted, such as lines drawn with a clear pen, so it cannot join the
    // next drawing.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void TQRImage::Print(TQRPrintContext& ctx, double x, double y) {
    // Background and frame use the design height; an image never grows the band.
    PrintBackgroundAndFrame(ctx, x, y, Height());
    if (picture_.Empty()) return;
    detail::DrawPicture(ctx.cr, picture_.Surface(), x + PxToPt(Left()), y + PxToPt(Top()), PxToPt(Width()),
                        PxToPt(Height()), stretch_, center_, keepAspect_);
}

// --- bands

TQRBand::TQRBand(TQuickRep* report, TQRBandType type) : rtl::TComponent(report), report_(report), type_(type) {
    // Bands register in creation order, and PrintAll prints bands of one kind in that order.
    report->AddBand(this);
}

TQRBand::~TQRBand() {
    BeginDestroy();
    DestroyComponents();
}

// Every band shares the report's width.
double TQRBand::Width() const { return report_->BandWidth(); }

// The right edge of the rightmost element, disabled ones included, plus 10; the first element goes
// at 1. Elements ending at 65 and 120 give 130.
double TQRBand::NextFreeLeft() const {
    double right = -1;
    bool any = false;
    for (TQRPrintable* p : printables_) {
        right = std::max(right, p->Left() + p->Width());
        any = true;
    }
    return any ? right + 10 : 1;
}

void TQRBand::Notification(rtl::TComponent* component, bool removing) {
    // Compared by address: an element freed on its own is no longer a
    // TQRPrintable when its owner hears of it.
    if (removing)
        std::erase_if(printables_, [&](TQRPrintable* p) { return static_cast<rtl::TComponent*>(p) == component; });
}

// --- the report

TQuickRep::TQuickRep(rtl::TComponent* owner) : rtl::TComponent(owner) {}

TQuickRep::~TQuickRep() {
    BeginDestroy();
    DestroyComponents();
}

TQRBand* TQuickRep::CreateBand(TQRBandType type, const std::string& name) {
    auto* band = new TQRBand(this, type);
    // An empty name is left unset.
    if (!name.empty()) band->SetName(name);
    return band;
}

TQRBand* TQuickRep::FindBand(const std::string& name) const {
    // Case-insensitive and in creation order; the first match wins.
    for (TQRBand* band : bands_)
        if (rtl::SameText(band->Name(), name)) return band;
    return nullptr;
}

TQRPrintable* TQuickRep::FindPrintable(const std::string& name) const {
    // Bands in creation order, then each band's elements, so duplicate names across bands find the
    // earliest.
    for (TQRBand* band : bands_)
        for (TQRPrintable* p : band->Printables())
            if (rtl::SameText(p->Name(), name)) return p;
    return nullptr;
}

double TQuickRep::BandWidth() const {
    // Rounded to whole pixels: an A4 portrait page with 10 mm margins leaves 190 mm, which gives
    // 718.
    return std::round(MmToPx(page_.WidthMm() - page_.LeftMargin - page_.RightMargin));
}

void TQuickRep::Notification(rtl::TComponent* component, bool removing) {
    // Drops a band being removed, so that lookups and layout no longer reach it.
    if (removing) std::erase_if(bands_, [&](TQRBand* b) { return static_cast<rtl::TComponent*>(b) == component; });
}

TQuickRep::PreviewHandler TQuickRep::SetPreviewHandler(PreviewHandler handler) {
    // Swaps in the new handler and returns the old one, so a caller can put it back.
    PreviewHandler old = std::move(PreviewHandlerSlot());
    PreviewHandlerSlot() = std::move(handler);
    return old;
}

// Stacks the bands down the pages.
class TQuickRep::Layout {
public:
    // The page measures are converted to points once. bottomPt_ is the bottom margin line, and
    // footerPt_ reserves room above it for every page footer enabled when the layout starts.
    Layout(TQuickRep& rep, TPreparedPages& pages) : rep_(rep), pages_(pages) {
        ctx_.report = &rep;
        ctx_.printedAt = rtl::Now();
        widthPt_ = MmToPt(rep.page_.WidthMm());
        heightPt_ = MmToPt(rep.page_.HeightMm());
        leftPt_ = MmToPt(rep.page_.LeftMargin);
        topPt_ = MmToPt(rep.page_.TopMargin);
        bottomPt_ = heightPt_ - MmToPt(rep.page_.BottomMargin);
        for (TQRBand* band : rep.bands_)
            if (band->BandType() == TQRBandType::rbPageFooter && band->Enabled()) footerPt_ += PxToPt(band->Height());
    }
    // Closes the page context when Run leaves early through an exception.
    ~Layout() { EndCairo(); }

    void Run() {
        NewPage();
        PrintAll(TQRBandType::rbTitle, true);
        PrintAll(TQRBandType::rbColumnHeader, false);
        db::TDataSet* ds = rep_.dataSet_;
        if (ds) {
            // The data set is restored to its bookmark and controls on both the normal and the
            // failing path; the error is then rethrown.
            ds->DisableControls();
            db::TBookmark mark = ds->GetBookmark();
            try {
                for (ds->First(); !ds->Eof(); ds->Next()) Detail();
            } catch (...) {
                Restore(ds, mark);
                throw;
            }
            Restore(ds, mark);
        } else if (rep_.OnNeedData) {
            // A detail prints for each call that sets more; the first call that leaves it false
            // stops the loop, possibly before any detail.
            for (;;) {
                bool more = false;
                rep_.OnNeedData(&rep_, more);
                if (!more) break;
                Detail();
            }
        } else {
            // With neither a data set nor OnNeedData, the detail bands print once.
            Detail();
        }
        PrintAll(TQRBandType::rbSummary, true);
        // Earlier pages get their footers through NextPage; this flag decides only the last
        // page's.
        Footers(rep_.LastPageFooter);
        EndCairo();
    }

private:
    static void Restore(db::TDataSet* ds, db::TBookmark mark) {
        // Returns to the record that was current before the run, but only if its bookmark is still
        // valid.
        if (ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
        ds->EnableControls();
    }

    void Detail() {
        // Counted before the bands print, so qrsDetailNo shows 1 on the first record.
        ++ctx_.detailNumber;
        PrintAll(TQRBandType::rbDetail, true);
        // Loops over a copy of bands_, so that an event that creates or frees a band cannot
        // invalidate the loop.
        for (TQRBand* band : std::vector<TQRBand*>(rep_.bands_)) {
            if (band->BandType() != TQRBandType::rbSubDetail || !band->Enabled()) continue;
            db::TDataSet* sub = band->DataSet();
            // A sub-detail with no data set prints once per detail; one with a closed data set
            // does not print.
            if (!sub) {
                PrintBand(band, true);
                continue;
            }
            if (!sub->Active()) continue;
            for (sub->First(); !sub->Eof(); sub->Next()) PrintBand(band, true);
        }
    }

    void PrintAll(TQRBandType type, bool body) {
        // body is false for headers: they neither break pages nor mark the page as holding body
        // bands.
        for (TQRBand* band : std::vector<TQRBand*>(rep_.bands_))
            if (band->BandType() == type) PrintBand(band, body);
    }

    // Prints one band at the cursor, first starting a new page when it does
    // not fit above the footer (unless the page holds nothing but headers).
    void PrintBand(TQRBand* band, bool body) {
        if (!band->Enabled()) return;
        bool print = true;
        ctx_.band = band;
        if (band->BeforePrint) band->BeforePrint(band, print);
        // BeforePrint may also disable the band, so Enabled is checked again.
        if (!print || !band->Enabled()) return;
        // Breaks only after body bands, so a forced break never leaves a blank page.
        if (body && band->ForceNewPage() && pageHasBody_) NextPage();
        double height = PxToPt(BandHeight(band));
        // Breaks only when the page already holds body bands, so a band taller than the free space
        // still prints on a fresh page instead of looping. The 0.01 tolerance absorbs rounding:
        // with a limit of 760, y 745 and a band of 15, the band fits.
        if (body && pageHasBody_ && y_ + height > bottomPt_ - footerPt_ + 0.01) NextPage();
        Draw(band, y_, height);
        y_ += height;
        if (body) pageHasBody_ = true;
    }

    // In pixels: the larger of the band's height and each enabled element's top plus its printed
    // height.
    double BandHeight(TQRBand* band) {
        double height = band->Height();
        for (TQRPrintable* p : band->Printables())
            if (p->Enabled()) height = std::max(height, p->Top() + p->PrintHeight(ctx_));
        return height;
    }

    void Draw(TQRBand* band, double y, double heightPt) {
        ctx_.band = band;
        double bandWidth = PxToPt(rep_.BandWidth());
        if (!IsWhite(band->Color())) {
            cairo_save(cr_);
            SetRgb(cr_, band->Color());
            cairo_rectangle(cr_, leftPt_, y, bandWidth, heightPt);
            cairo_fill(cr_);
            cairo_restore(cr_);
        }
        DrawFrame(cr_, band->Frame(), leftPt_, y, bandWidth, heightPt);
        // Elements draw from a copy of the list, at the left margin and the band's top.
        for (TQRPrintable* p : std::vector<TQRPrintable*>(band->Printables()))
            if (p->Enabled()) p->Print(ctx_, leftPt_, y);
    }

    void Footers(bool print) {
        // Nothing happens without an open page.
        if (!cr_) return;
        if (print) {
            // Footers stack downward from the space reserved in the constructor. A footer that its
            // BeforePrint skips leaves its share of that space blank.
            double y = bottomPt_ - footerPt_;
            for (TQRBand* band : std::vector<TQRBand*>(rep_.bands_)) {
                if (band->BandType() != TQRBandType::rbPageFooter || !band->Enabled()) continue;
                bool go = true;
                ctx_.band = band;
                if (band->BeforePrint) band->BeforePrint(band, go);
                if (!go) continue;
                double height = PxToPt(band->Height());
                Draw(band, y, height);
                y += height;
            }
        }
    }

    void NextPage() {
        // The old page gets its footers before the new page opens with its headers and column
        // headers.
        Footers(true);
        NewPage();
        PrintAll(TQRBandType::rbColumnHeader, false);
    }

    void NewPage() {
        EndCairo();
        cr_ = pages_.AddPage(widthPt_, heightPt_);
        ctx_.cr = cr_;
        ++ctx_.pageNumber;
        y_ = topPt_;
        pageHasBody_ = false;
        // Page headers print on the first page only when FirstPageHeader is set.
        if (ctx_.pageNumber > 1 || rep_.FirstPageHeader) PrintAll(TQRBandType::rbPageHeader, false);
    }

    void EndCairo() {
        if (cr_) cairo_destroy(cr_);
        cr_ = nullptr;
        // After closing, ctx_.cr holds a measuring context, so text measured through it always has
        // one.
        ctx_.cr = text::MeasuringContext();
    }

    TQuickRep& rep_;
    TPreparedPages& pages_;
    TQRPrintContext ctx_;
    cairo_t* cr_ = nullptr;
    double widthPt_ = 0, heightPt_ = 0, leftPt_ = 0, topPt_ = 0, bottomPt_ = 0, footerPt_ = 0;
    double y_ = 0;
    bool pageHasBody_ = false;
};

int TQuickRep::PrepareInto(TPreparedPages& pages) {
    // The pages and count are cleared first, so a refused or empty report leaves none.
    pages.Clear();
    pageCount_ = 0;
    bool print = true;
    if (BeforePrint) BeforePrint(this, print);
    if (!print) return 0;
    if (dataSet_ && !dataSet_->Active()) dataSet_->Open();
    if (dataSet_ && dataSet_->IsEmpty() && !printIfEmpty_) return 0;
    text::TTextSession text;
    try {
        Layout(*this, pages).Run();
        pages.Flush();
    } catch (...) {
        // On any error the pages are cleared and pageCount_ stays 0.
        pages.Clear();
        throw;
    }
    pageCount_ = pages.PreparedCount();
    return pageCount_;
}

int TQuickRep::Prepare() {
    // Prepare resets the keep limit that Preview sets.
    pages_.SetKeepLimit(0);
    return PrepareInto(pages_);
}

void TQuickRep::SaveToPdf(const std::string& path) {
    TPdfWriter pdf(path);
    TPreparedPages pages;
    pages.SetWriter(&pdf);
    // Pages go to the writer and pages_ is untouched; an exception skips Finish.
    PrepareInto(pages);
    pdf.Finish();
}

void TQuickRep::Preview() {
    pages_.SetKeepLimit(kPreviewPageLimit);
    PrepareInto(pages_);
    // A custom handler gets only the report. The default window gets callbacks that prepare the
    // report again for print and save, plus the page count. The title falls back to Name().
    if (PreviewHandlerSlot()) PreviewHandlerSlot()(*this);
    else
        ShowPreview(pages_, reportTitle_.empty() ? Name() : reportTitle_,
                    {[this] { Print(); }, [this](const std::string& path) { SaveToPdf(path); }, pageCount_});
}

void TQuickRep::Print() {
    TTemporaryPdf file;
    TPdfWriter pdf(file.Path());
    TPreparedPages pages;
    pages.SetWriter(&pdf);
    // With no pages, nothing is finished or sent to the printer.
    if (PrepareInto(pages) == 0) return;
    pdf.Finish();
    // The paper size handed to the printer is the first page's size.
    PrintDocumentFile(PrinterName, reportTitle_.empty() ? Name() : reportTitle_, file.Path(),
                      {pdf.FirstPageWidthPt(), pdf.FirstPageHeightPt()});
}

}  // namespace reports

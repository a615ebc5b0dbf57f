// Pipeline reports: groups, stretching details, sub-reports, deferred page
// counts.
#include "platform/reports/PipelineReport.h"

#include <algorithm>

#include "platform/db/TDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/reports/DrawHelpers.h"
#include "platform/reports/Preview.h"
#include "platform/reports/Printers.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace reports {

namespace {

using detail::SetRgb;
using detail::ToHAlign;
using detail::ToReportFont;

// Text drawn in an element's box (points), not clipped: labels grow to
// their text as the report component's auto-sized labels do.
void BoxText(TppPrintContext& ctx, const TppComponent& c, double x, double y, const std::string& text,
             ui::TFont font) {
    TBox box{x + MmToPt(c.Left()), y + MmToPt(c.Top()), MmToPt(c.Width()), MmToPt(c.Height())};
    DrawText(ctx.cr, box, text, ToReportFont(font), ToHAlign(const_cast<TppComponent&>(c).Alignment()),
             TWrap::None, TVAlign::Top, false);
}

std::string SystemText(TppVarType type, const TppPrintContext& ctx, int pageCount) {
    switch (type) {
        case TppVarType::PrintDate: return rtl::FormatDateTime("dd/mm/yyyy", ctx.printedAt);
        case TppVarType::PrintTime: return rtl::FormatDateTime("hh:nn:ss", ctx.printedAt);
        case TppVarType::PrintDateTime: return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", ctx.printedAt);
        case TppVarType::PageNo: return std::to_string(ctx.pageNumber);
        case TppVarType::PageNoDesc:
            return "Página " + std::to_string(ctx.pageNumber) + " de " + std::to_string(pageCount);
        case TppVarType::PageCount: return std::to_string(pageCount);
    }
    return "";
}

bool SameAddress(const void* a, const void* b) { return a == b; }

}  // namespace

db::TDataSet* TppDBPipeline::DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }

db::TField* TppDBPipeline::FieldByName(const std::string& name) const {
    db::TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return nullptr;
    return ds->FindField(name);
}

TppComponent::TppComponent(TppBand* band) : rtl::TComponent(band), band_(band) { band->Attach(this); }

void TppComponent::SetBounds(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

TppDBPipeline* TppComponent::DataPipeline() const {
    return pipeline_ ? pipeline_ : band_->Report()->DataPipeline();
}

db::TField* TppComponent::Field() const {
    TppDBPipeline* p = DataPipeline();
    return p ? p->FieldByName(dataField_) : nullptr;
}

void TppLabel::Print(TppPrintContext& ctx, double x, double y) { BoxText(ctx, *this, x, y, caption_, Font()); }

std::string TppDBText::Text() const {
    db::TField* field = Field();
    if (!field || field->IsNull()) return "";
    if (!displayFormat_.empty()) {
        switch (field->DataType()) {
            case db::TFieldType::Float:
            case db::TFieldType::Integer:
                // A day count read as a number still prints as a date through a date format.
                if (displayFormat_.find("dd") != std::string::npos || displayFormat_.find("yy") != std::string::npos)
                    return rtl::FormatDateTime(displayFormat_, field->AsFloat());
                return detail::FormatNumber(displayFormat_, field->AsFloat());
            case db::TFieldType::DateTime: return rtl::FormatDateTime(displayFormat_, field->AsDateTime());
            default: break;
        }
    }
    return field->AsString();
}

void TppDBText::Print(TppPrintContext& ctx, double x, double y) { BoxText(ctx, *this, x, y, Text(), Font()); }

double TppDBMemo::PrintHeight(TppPrintContext& ctx) {
    if (!stretch_) return Height();
    db::TField* field = Field();
    std::string text = field ? field->AsString() : "";
    double needed = PtToMm(TextHeight(ctx.cr, text, ToReportFont(Font()), MmToPt(Width()),
                                      charWrap_ ? TWrap::Char : TWrap::Word));
    return std::max(Height(), text.empty() ? 0.0 : needed);
}

void TppDBMemo::Print(TppPrintContext& ctx, double x, double y) {
    db::TField* field = Field();
    if (!field) return;
    double height = PrintHeight(ctx);
    TBox box{x + MmToPt(Left()), y + MmToPt(Top()), MmToPt(Width()), MmToPt(height)};
    DrawText(ctx.cr, box, field->AsString(), ToReportFont(Font()), ToHAlign(Alignment()),
             charWrap_ ? TWrap::Char : TWrap::Word, TVAlign::Top, true);
}

bool TppDBCheckBox::Checked() const {
    db::TField* field = Field();
    return field && field->AsString() == BooleanTrue;
}

void TppDBCheckBox::Print(TppPrintContext& ctx, double x, double y) {
    double size = MmToPt(std::min(Width(), Height()));
    double bx = x + MmToPt(Left()), by = y + MmToPt(Top());
    cairo_t* cr = ctx.cr;
    cairo_save(cr);
    cairo_set_line_width(cr, 0.5);
    SetRgb(cr, Font().color);
    cairo_rectangle(cr, bx, by, size, size);
    cairo_stroke(cr);
    if (Checked()) {
        cairo_set_line_width(cr, 0.9);
        cairo_move_to(cr, bx + size * 0.2, by + size * 0.55);
        cairo_line_to(cr, bx + size * 0.42, by + size * 0.78);
        cairo_line_to(cr, bx + size * 0.82, by + size * 0.22);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void TppSystemVariable::Print(TppPrintContext& ctx, double x, double y) {
    if ((varType_ == TppVarType::PageNoDesc || varType_ == TppVarType::PageCount) && ctx.deferred) {
        ctx.deferred->push_back(TppPrintContext::Deferred{ctx.pageNumber, x + MmToPt(Left()), y + MmToPt(Top()),
                                                          MmToPt(Width()), MmToPt(Height()), Font(), Alignment(),
                                                          varType_});
        return;
    }
    BoxText(ctx, *this, x, y, SystemText(varType_, ctx, ctx.pageNumber), Font());
}

void TppLine::Print(TppPrintContext& ctx, double x, double y) {
    double bx = x + MmToPt(Left()), by = y + MmToPt(Top()), bw = MmToPt(Width()), bh = MmToPt(Height());
    cairo_t* cr = ctx.cr;
    cairo_save(cr);
    cairo_set_line_width(cr, Weight);
    SetRgb(cr, Font().color);
    double half = Weight / 2;
    switch (position_) {
        case TppLinePosition::Top: cairo_move_to(cr, bx, by + half); cairo_line_to(cr, bx + bw, by + half); break;
        case TppLinePosition::Bottom: cairo_move_to(cr, bx, by + bh - half); cairo_line_to(cr, bx + bw, by + bh - half); break;
        case TppLinePosition::Left: cairo_move_to(cr, bx + half, by); cairo_line_to(cr, bx + half, by + bh); break;
        case TppLinePosition::Right: cairo_move_to(cr, bx + bw - half, by); cairo_line_to(cr, bx + bw - half, by + bh); break;
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void TppShape::Print(TppPrintContext& ctx, double x, double y) {
    cairo_t* cr = ctx.cr;
    cairo_save(cr);
    cairo_rectangle(cr, x + MmToPt(Left()), y + MmToPt(Top()), MmToPt(Width()), MmToPt(Height()));
    SetRgb(cr, BrushColor);
    if (PenVisible) {
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.5);
        SetRgb(cr, PenColor);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void TppImage::Print(TppPrintContext& ctx, double x, double y) {
    detail::DrawPicture(ctx.cr, picture_.Surface(), x + MmToPt(Left()), y + MmToPt(Top()), MmToPt(Width()),
                        MmToPt(Height()), Stretch, Center, MaintainAspectRatio);
}

// --- bands, groups, sub-reports

TppBand::TppBand(TppReport* report, TppBandType type) : rtl::TComponent(report), report_(report), type_(type) {
    report->AddBandObject(this);
}

TppBand::~TppBand() {
    BeginDestroy();
    DestroyComponents();
}

void TppBand::Notification(rtl::TComponent* component, bool removing) {
    if (removing) std::erase_if(elements_, [&](TppComponent* c) { return SameAddress(static_cast<rtl::TComponent*>(c), component); });
}

TppGroup::TppGroup(TppReport* report, std::string breakName)
    : rtl::TComponent(report), breakName_(std::move(breakName)) {
    header_ = report->AddBand(TppBandType::GroupHeader);
    footer_ = report->AddBand(TppBandType::GroupFooter);
    footer_->SetHeight(0);
    report->AddGroupObject(this);
}

TppSubReport::TppSubReport(TppBand* band) : TppComponent(band), child_(new TppReport(this)) {}

TppSubReport::~TppSubReport() {
    BeginDestroy();
    DestroyComponents();
}

double TppSubReport::PrintHeight(TppPrintContext& ctx) {
    if (!Visible()) return 0;
    return child_->PrintInside(ctx, 0, 0, false);  // below the sub-report's top
}

void TppSubReport::Print(TppPrintContext& ctx, double x, double y) {
    child_->PrintInside(ctx, x + MmToPt(Left()), y + MmToPt(Top()), true);
}

// --- the report

TppReport::TppReport(rtl::TComponent* owner) : rtl::TComponent(owner) {}

TppReport::~TppReport() {
    BeginDestroy();
    DestroyComponents();
}

TppBand* TppReport::AddBand(TppBandType type, const std::string& name) {
    auto* band = new TppBand(this, type);
    if (!name.empty()) band->SetName(name);
    return band;
}

TppGroup* TppReport::AddGroup(const std::string& breakName, const std::string& name) {
    auto* group = new TppGroup(this, breakName);
    if (!name.empty()) group->SetName(name);
    return group;
}

TppBand* TppReport::Band(TppBandType type) const {
    for (TppBand* band : bands_)
        if (band->BandType() == type) return band;
    return nullptr;
}

void TppReport::Notification(rtl::TComponent* component, bool removing) {
    if (!removing) return;
    std::erase_if(bands_, [&](TppBand* b) { return SameAddress(static_cast<rtl::TComponent*>(b), component); });
    std::erase_if(groups_, [&](TppGroup* g) { return SameAddress(static_cast<rtl::TComponent*>(g), component); });
}

namespace {

// The band's height now: its own, or more to hold what stretches.
double BandHeightMm(TppBand* band, TppPrintContext& ctx) {
    double height = band->Height();
    if (band->DynamicHeight)
        for (TppComponent* c : band->Components())
            if (c->Visible()) {
                double h = c->PrintHeight(ctx);
                if (dynamic_cast<TppSubReport*>(c)) height = std::max(height, c->Top() + h);
                else if (h > c->Height()) height = std::max(height, c->Top() + h);
            }
    return height;
}

void DrawBand(TppBand* band, TppPrintContext& ctx, double x, double y) {
    for (TppComponent* c : std::vector<TppComponent*>(band->Components()))
        if (c->Visible()) c->Print(ctx, x, y);
}

}  // namespace

double TppReport::PrintInside(TppPrintContext& ctx, double x, double y, bool draw) {
    cairo_t* saved = ctx.cr;
    if (!ctx.cr) ctx.cr = detail::MeasuringContext();
    double top = y, yy = y;
    auto print = [&](TppBand* band) {
        if (band->BeforePrint && draw) band->BeforePrint(band);
        if (!band->Visible()) return;
        double h = MmToPt(BandHeightMm(band, ctx));
        if (draw) DrawBand(band, ctx, x, yy);
        yy += h;
    };
    for (TppBand* band : std::vector<TppBand*>(bands_))
        if (band->BandType() == TppBandType::Title) print(band);
    db::TDataSet* ds = pipeline_ ? pipeline_->DataSet() : nullptr;
    if (ds && ds->Active()) {
        db::TBookmark mark = ds->GetBookmark();
        for (ds->First(); !ds->Eof(); ds->Next())
            for (TppBand* band : std::vector<TppBand*>(bands_))
                if (band->BandType() == TppBandType::Detail) print(band);
        if (ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
    }
    for (TppBand* band : std::vector<TppBand*>(bands_))
        if (band->BandType() == TppBandType::Summary) print(band);
    ctx.cr = saved;
    return PtToMm(yy - top);
}

class TppReport::Layout {
public:
    explicit Layout(TppReport& rep) : rep_(rep) {
        ctx_.report = &rep;
        ctx_.printedAt = rtl::Now();
        ctx_.deferred = &deferred_;
        left_ = MmToPt(rep.MarginLeft);
        top_ = MmToPt(rep.MarginTop);
        bottom_ = MmToPt(rep.PageHeightMm() - rep.MarginBottom);
        for (TppBand* band : rep.bands_)
            if (band->BandType() == TppBandType::Footer && band->Visible()) footer_ += MmToPt(band->Height());
    }
    ~Layout() { End(); }

    void Run() {
        NewPage();
        for (TppBand* band : Of(TppBandType::Title)) Print(band, true);
        db::TDataSet* ds = rep_.pipeline_ ? rep_.pipeline_->DataSet() : nullptr;
        std::vector<std::string> values(rep_.groups_.size());
        if (ds) {
            if (!ds->Active()) ds->Open();
            ds->DisableControls();
            db::TBookmark mark = ds->GetBookmark();
            struct Restore {
                db::TDataSet* ds;
                db::TBookmark mark;
                ~Restore() {
                    if (ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
                    ds->EnableControls();
                }
            } restore{ds, mark};
            bool first = true;
            for (ds->First(); !ds->Eof(); ds->Next()) {
                size_t changed = rep_.groups_.size();
                for (size_t g = 0; g < rep_.groups_.size(); ++g) {
                    db::TField* f = ds->FindField(rep_.groups_[g]->BreakName());
                    std::string v = f ? f->AsString() : "";
                    if (first || v != values[g]) {
                        changed = std::min(changed, g);
                    }
                    values[g] = v;
                }
                if (!first)
                    for (size_t g = rep_.groups_.size(); g-- > changed;) Print(rep_.groups_[g]->FooterBand(), true);
                for (size_t g = changed; g < rep_.groups_.size(); ++g) Print(rep_.groups_[g]->HeaderBand(), true);
                for (TppBand* band : Of(TppBandType::Detail)) Print(band, true);
                first = false;
            }
            if (!first)
                for (size_t g = rep_.groups_.size(); g-- > 0;) Print(rep_.groups_[g]->FooterBand(), true);
        } else {
            for (TppBand* band : Of(TppBandType::Detail)) Print(band, true);
        }
        for (TppBand* band : Of(TppBandType::Summary)) Print(band, true);
        Footer();
        End();
        // The page counts, now that the count is known.
        int count = rep_.pages_.Count();
        for (const auto& d : deferred_) {
            cairo_t* cr = rep_.pages_.Page(d.page - 1).Draw();
            TppPrintContext c = ctx_;
            c.pageNumber = d.page;
            DrawText(cr, TBox{d.x, d.y, d.w, d.h}, SystemText(d.type, c, count), ToReportFont(d.font),
                     ToHAlign(d.alignment), TWrap::None, TVAlign::Top, false);
            cairo_destroy(cr);
        }
    }

private:
    std::vector<TppBand*> Of(TppBandType type) const {
        std::vector<TppBand*> list;
        for (TppBand* band : rep_.bands_)
            if (band->BandType() == type) list.push_back(band);
        return list;
    }

    void Print(TppBand* band, bool body) {
        if (band->BeforePrint) band->BeforePrint(band);
        if (!band->Visible()) return;
        double h = MmToPt(BandHeightMm(band, ctx_));
        if (h <= 0) return;
        if (body && pageHasBody_ && y_ + h > bottom_ - footer_ + 0.01) {
            Footer();
            NewPage();
        }
        Draw(band, y_, h);
        y_ += h;
        if (body) pageHasBody_ = true;
    }

    void Draw(TppBand* band, double y, double h) {
        DrawBand(band, ctx_, left_, y);
        rep_.printed_.push_back(TppPrintedBand{band->Name(), ctx_.pageNumber, PtToMm(y), PtToMm(h)});
    }

    void Footer() {
        double y = bottom_ - footer_;
        for (TppBand* band : Of(TppBandType::Footer)) {
            if (band->BeforePrint) band->BeforePrint(band);
            if (!band->Visible()) continue;
            double h = MmToPt(band->Height());
            Draw(band, y, h);
            y += h;
        }
    }

    void NewPage() {
        End();
        cr_ = rep_.pages_.AddPage(MmToPt(rep_.PageWidthMm()), MmToPt(rep_.PageHeightMm()));
        ctx_.cr = cr_;
        ++ctx_.pageNumber;
        y_ = top_;
        pageHasBody_ = false;
        for (TppBand* band : Of(TppBandType::Header)) Print(band, false);
    }

    void End() {
        if (cr_) cairo_destroy(cr_);
        cr_ = nullptr;
        ctx_.cr = detail::MeasuringContext();
    }

    TppReport& rep_;
    TppPrintContext ctx_;
    std::vector<TppPrintContext::Deferred> deferred_;
    cairo_t* cr_ = nullptr;
    double left_ = 0, top_ = 0, bottom_ = 0, footer_ = 0, y_ = 0;
    bool pageHasBody_ = false;
};

int TppReport::PrintToDevices() {
    pages_.Clear();
    printed_.clear();
    if (BeforePrint) BeforePrint(this);
    TTextSession text;
    try {
        Layout(*this).Run();
    } catch (...) {
        pages_.Clear();
        throw;
    }
    return pages_.Count();
}

void TppReport::Print() {
    PrintToDevices();
    std::string title = Title.empty() ? Name() : Title;
    if (rtl::SameText(deviceType_, "Printer")) {
        PrintDocument(PrinterName, title, pages_.RenderPdf());
    } else if (rtl::SameText(deviceType_, "PDF")) {
        if (textFileName_.empty()) throw rtl::Exception("The report " + title + " has no PDF file name");
        pages_.SaveToPdf(textFileName_);
    } else {
        ShowPreview(pages_, title);
    }
}

}  // namespace reports

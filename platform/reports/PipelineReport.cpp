// Pipeline reports: groups, stretching details, sub-reports, deferred page
// counts.
#include "platform/reports/PipelineReport.h"

#include <algorithm>

#include "platform/db/TDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/reports/DrawHelpers.h"
#include "platform/reports/Preview.h"
#include "platform/reports/Printers.h"
#include "platform/reports/QuickRep.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Utf8.h"

namespace reports {

namespace {

using detail::SetRgb;
using detail::ToHAlign;
using detail::ToReportFont;

// Slack when comparing heights (mm): what fits exactly still fits.
constexpr double kFitSlackMm = 0.01;

// Text drawn in an element's box (points), on one line inside it as the
// banded listings draw theirs: a text longer than its column never runs
// over the next one, and what it prints instead is what the page's text (a
// PDF's, searched or copied) holds; the box's clip cuts what a line is
// taller than the box.
void BoxText(cairo_t* cr, const text::TBox& box, const std::string& text, const ui::TFont& font, ui::TAlignment alignment,
             text::TTextKind kind) {
    text::DrawText(cr, box, text, ToReportFont(font), ToHAlign(alignment), text::TWrap::None, text::TVAlign::Top, true, kind);
}

void BoxText(TppPrintContext& ctx, const TppComponent& c, double x, double y, const std::string& text,
             const ui::TFont& font) {
    text::TBox box{x + MmToPt(c.Left()), y + MmToPt(c.Top()), MmToPt(c.Width()), MmToPt(c.Height())};
    BoxText(ctx.cr, box, text, font, c.Alignment(), c.TextKind());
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

text::TTextKind TppComponent::FieldTextKind() const {
    return detail::TextKindOf(Field());
}

double TppComponent::PrintPart(TppPrintContext& ctx, double x, double y, double roomMm, TppProgress& progress,
                               bool atPageTop, bool& done) {
    (void)ctx; (void)x; (void)y; (void)roomMm; (void)progress; (void)atPageTop;
    done = true;
    return 0;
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
                return rtl::FormatFloat(displayFormat_, field->AsFloat());
            case db::TFieldType::DateTime: return rtl::FormatDateTime(displayFormat_, field->AsDateTime());
            default: break;
        }
    }
    return field->AsString();
}

void TppDBText::Print(TppPrintContext& ctx, double x, double y) { BoxText(ctx, *this, x, y, Text(), Font()); }

std::string TppDBMemo::FieldText() const {
    db::TField* field = Field();
    return field ? field->AsString() : "";
}

double TppDBMemo::PrintHeight(TppPrintContext& ctx) {
    if (!stretch_) return Height();
    std::string text = FieldText();
    double needed = PtToMm(text::TextHeight(ctx.cr, text, ToReportFont(Font()), MmToPt(Width()),
                                      charWrap_ ? text::TWrap::Char : text::TWrap::Word));
    return std::max(Height(), text.empty() ? 0.0 : needed);
}

void TppDBMemo::Print(TppPrintContext& ctx, double x, double y) {
    db::TField* field = Field();
    if (!field) return;
    double height = PrintHeight(ctx);
    text::TBox box{x + MmToPt(Left()), y + MmToPt(Top()), MmToPt(Width()), MmToPt(height)};
    text::DrawText(ctx.cr, box, field->AsString(), ToReportFont(Font()), ToHAlign(Alignment()),
             charWrap_ ? text::TWrap::Char : text::TWrap::Word, text::TVAlign::Top, true);
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\t'; }

// Where a memo's text may end on one page and go on on the next, in bytes
// from its start: after each blank or line break for word wrap, so that the
// lines of the first part are the lines the whole text has; before every
// character for character wrap (and for a word longer than the line).
std::vector<size_t> BreakCandidates(std::string_view text, bool words) {
    std::vector<size_t> at;
    if (words) {
        for (size_t i = 0; i < text.size(); ++i)
            if (IsBlank(text[i])) at.push_back(i + 1);
        return at;
    }
    for (size_t i = 0; i < text.size();) {
        if (i > 0) at.push_back(i);
        rtl::utf8::Next(text, i);
    }
    return at;
}

// The places inside the word that starts at `from` (before each of its
// characters but the first) when the word is wider than a line of `width`
// points: word wrap breaks such a word at its characters, so its lines are
// lines of the whole text too. None for a word that fits on a line.
std::vector<size_t> InsideLongWord(cairo_t* cr, std::string_view text, size_t from, const text::TReportFont& font,
                                   double width) {
    size_t end = from;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    std::vector<size_t> at;
    if (end == from || text::TextWidth(cr, text.substr(from, end - from), font) <= width) return at;
    for (size_t i = from;;) {
        rtl::utf8::Next(text, i);
        if (i >= end) break;
        at.push_back(i);
    }
    return at;
}

// The longest of the candidate beginnings of text whose lines need no more
// than roomPt; 0 when not even the first fits. Lines only grow as text is
// added, so a binary search finds it.
size_t LongestFit(cairo_t* cr, std::string_view text, const std::vector<size_t>& candidates, const text::TReportFont& font,
                  double width, text::TWrap wrap, double roomPt) {
    size_t lo = 0, hi = candidates.size();  // candidates[0, lo) fit
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (text::TextHeight(cr, text.substr(0, candidates[mid]), font, width, wrap) <= roomPt + MmToPt(kFitSlackMm))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo == 0 ? 0 : candidates[lo - 1];
}

}  // namespace

double TppDBMemo::PrintPart(TppPrintContext& ctx, double x, double y, double roomMm, TppProgress& progress,
                            bool atPageTop, bool& done) {
    std::string text = FieldText();
    std::string_view rest = std::string_view(text).substr(std::min(progress.printed, text.size()));
    done = rest.empty();
    if (done) return 0;
    text::TReportFont font = ToReportFont(Font());
    text::TWrap wrap = charWrap_ ? text::TWrap::Char : text::TWrap::Word;
    double width = MmToPt(Width());
    size_t take = rest.size();
    if (PtToMm(text::TextHeight(ctx.cr, rest, font, width, wrap)) > roomMm + kFitSlackMm) {
        double roomPt = MmToPt(roomMm);
        take = charWrap_ ? 0 : LongestFit(ctx.cr, rest, BreakCandidates(rest, true), font, width, wrap, roomPt);
        // A word longer than a line after the words that fit begins on this
        // page as its lines do, instead of leaving the page's rest empty.
        if (!charWrap_)
            take = std::max(take, LongestFit(ctx.cr, rest, InsideLongWord(ctx.cr, rest, take, font, width), font,
                                             width, wrap, roomPt));
        if (take == 0) {
            std::vector<size_t> characters = BreakCandidates(rest, false);
            take = LongestFit(ctx.cr, rest, characters, font, width, wrap, roomPt);
            if (take == 0 && atPageTop) take = characters.empty() ? rest.size() : characters.front();
        }
        if (take == 0) return 0;
    }
    std::string_view part = rest.substr(0, take);
    double height = text::TextHeight(ctx.cr, part, font, width, wrap);
    text::DrawText(ctx.cr, text::TBox{x + MmToPt(Left()), y, width, height}, part, font, ToHAlign(Alignment()), wrap,
             text::TVAlign::Top, true);
    progress.printed += take;
    done = progress.printed >= text.size();
    return PtToMm(height);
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
                                                          varType_, TextKind()});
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
    detail::StrokeRules(cr);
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

double TppSubReport::PrintPart(TppPrintContext& ctx, double x, double y, double roomMm, TppProgress& progress,
                               bool atPageTop, bool& done) {
    return child_->PrintPartInside(ctx, x + MmToPt(Left()), y, roomMm, progress, atPageTop, done);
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

bool BandSplits(TppBand* band) {
    for (TppComponent* c : band->Components())
        if (c->Visible() && c->Splits()) return true;
    return false;
}

// The part of a band that fits in roomMm at (x, y) points: its first part
// draws every fixed element (the caller has made room for the band's own
// height) and begins what stretches; later parts go on with what the
// stretching elements have left, from the top of the part. Returns the
// height taken in mm: all of roomMm while something is left.
double FlowBand(TppBand* band, TppPrintContext& ctx, double x, double y, double roomMm, TppBandProgress& progress,
                bool atPageTop, bool& done) {
    std::vector<TppComponent*> elements = band->Components();
    bool first = !progress.begun;
    if (first) {
        progress.begun = true;
        progress.elements.clear();
        progress.elements.resize(elements.size());
        progress.done.assign(elements.size(), false);
    }
    double height = first ? band->Height() : 0;
    done = true;
    for (size_t i = 0; i < elements.size() && i < progress.elements.size(); ++i) {
        TppComponent* c = elements[i];
        if (progress.done[i]) continue;
        if (!c->Visible() || (!c->Splits() && !first)) {
            progress.done[i] = true;
            continue;
        }
        if (!c->Splits()) {
            c->Print(ctx, x, y);
            progress.done[i] = true;
            continue;
        }
        double top = first ? c->Top() : 0;
        bool elementDone = false;
        // An element below the foot of a first part waits for the next page.
        bool force = atPageTop && (!first || roomMm - top > 0);
        double used = c->PrintPart(ctx, x, y + MmToPt(top), roomMm - top, progress.elements[i], force, elementDone);
        progress.done[i] = elementDone;
        done = done && elementDone;
        height = std::max(height, top + used);
    }
    return done ? height : std::max(height, roomMm);
}

}  // namespace

double TppReport::PrintPartInside(TppPrintContext& ctx, double x, double y, double roomMm, TppProgress& progress,
                                  bool atPageTop, bool& done) {
    cairo_t* saved = ctx.cr;
    if (!ctx.cr) ctx.cr = text::MeasuringContext();
    auto of = [&](TppBandType type) {
        std::vector<TppBand*> list;
        for (TppBand* band : bands_)
            if (band->BandType() == type) list.push_back(band);
        return list;
    };
    // The bands in the order they print: titles, the detail bands of each
    // record, summaries; progress.printed counts the ones done.
    std::vector<TppBand*> titles = of(TppBandType::Title), details = of(TppBandType::Detail),
                          summaries = of(TppBandType::Summary);
    db::TDataSet* ds = pipeline_ ? pipeline_->DataSet() : nullptr;
    if (ds && !ds->Active()) ds = nullptr;
    size_t records = ds && !details.empty() ? static_cast<size_t>(ds->RecordCount()) : 0;
    size_t total = titles.size() + records * details.size() + summaries.size();
    db::TBookmark mark = ds ? ds->GetBookmark() : db::kNoBookmark;
    size_t current = records;  // the data set's record, once placed
    double used = 0;
    done = false;
    while (progress.printed < total) {
        size_t k = progress.printed;
        TppBand* band = nullptr;
        if (k < titles.size()) {
            band = titles[k];
        } else if (k < titles.size() + records * details.size()) {
            size_t record = (k - titles.size()) / details.size();
            band = details[(k - titles.size()) % details.size()];
            if (current > record) {
                ds->First();
                current = 0;
            }
            for (; current < record; ++current) ds->Next();
        } else {
            band = summaries[k - titles.size() - records * details.size()];
        }
        bool atTop = atPageTop && used == 0;
        if (progress.cut) {
            bool bandDone = false;
            used += FlowBand(band, ctx, x, y + MmToPt(used), roomMm - used, *progress.cut, atTop, bandDone);
            if (!bandDone) break;
            progress.cut.reset();
            progress.prepared = false;
            ++progress.printed;
            continue;
        }
        if (!progress.prepared) {
            if (band->BeforePrint) band->BeforePrint(band);
            progress.prepared = true;
        }
        if (!band->Visible()) {
            progress.prepared = false;
            ++progress.printed;
            continue;
        }
        double h = BandHeightMm(band, ctx);
        double room = roomMm - used;
        if (h <= room + kFitSlackMm || (atTop && !BandSplits(band))) {
            // Whole; or, at the top of a page, a band that cannot be split
            // and is taller than the page: as much of it as the page holds.
            DrawBand(band, ctx, x, y + MmToPt(used));
            used += h;
            progress.prepared = false;
            ++progress.printed;
            continue;
        }
        if (BandSplits(band) && (atTop || std::min(h, band->Height()) <= room + kFitSlackMm)) {
            progress.cut = std::make_unique<TppBandProgress>();
            continue;
        }
        break;  // the next page goes on with this band
    }
    done = progress.printed >= total;
    if (ds && ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
    ctx.cr = saved;
    return done ? used : std::max(used, roomMm);
}

double TppReport::PrintInside(TppPrintContext& ctx, double x, double y, bool draw) {
    cairo_t* saved = ctx.cr;
    if (!ctx.cr) ctx.cr = text::MeasuringContext();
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

namespace {

// Whether the report, or one of its sub-reports, prints the page count
// (hidden elements too: an event may show them).
bool PrintsPageCount(const TppReport& report) {
    for (TppBand* band : report.Bands())
        for (TppComponent* c : band->Components()) {
            if (auto* v = dynamic_cast<TppSystemVariable*>(c)) {
                if (v->VarType() == TppVarType::PageNoDesc || v->VarType() == TppVarType::PageCount) return true;
            } else if (auto* sub = dynamic_cast<TppSubReport*>(c)) {
                if (PrintsPageCount(*sub->Report())) return true;
            }
        }
    return false;
}

// The pages of a counting run: counted, then let go.
class DiscardingWriter : public TPageWriter {
public:
    void WritePage(const TPreparedPage&) override {}
};

// The report's records while it runs: its data set opened when closed, its
// controls quiet and its record put back afterwards, once around every run
// of one output, so that each run walks the same records.
class RecordScope {
public:
    explicit RecordScope(TppDBPipeline* pipeline) : ds_(pipeline ? pipeline->DataSet() : nullptr) {
        if (!ds_) return;
        if (!ds_->Active()) ds_->Open();
        ds_->DisableControls();
        mark_ = ds_->GetBookmark();
    }
    ~RecordScope() {
        if (!ds_) return;
        if (ds_->BookmarkValid(mark_)) ds_->GotoBookmark(mark_);
        ds_->EnableControls();
    }
    RecordScope(const RecordScope&) = delete;
    RecordScope& operator=(const RecordScope&) = delete;

private:
    db::TDataSet* ds_;
    db::TBookmark mark_ = db::kNoBookmark;
};

}  // namespace

class TppReport::Layout {
public:
    // What becomes of the page counts: drawn on the kept pages once the run
    // has counted them, left out (a counting run), or drawn on each page as
    // it ends with the count a counting run found.
    enum class Counts { AfterTheRun, None, OnEachPage };

    // Lays rep out into pages (printed, when given, gets what each band
    // printed); pageCount is the count OnEachPage draws.
    Layout(TppReport& rep, TPreparedPages& pages, std::vector<TppPrintedBand>* printed, Counts counts,
           int pageCount = 0)
        : rep_(rep), pages_(pages), printed_(printed), counts_(counts), pageCount_(pageCount) {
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
        for (TppBand* band : Of(TppBandType::Title)) Print(band);
        // Open and quiet by the caller's RecordScope.
        db::TDataSet* ds = rep_.pipeline_ ? rep_.pipeline_->DataSet() : nullptr;
        std::vector<std::string> values(rep_.groups_.size());
        if (ds) {
            db::TBookmark mark = ds->GetBookmark();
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
                    for (size_t g = rep_.groups_.size(); g-- > changed;) {
                        Print(rep_.groups_[g]->FooterBand());
                        open_ = g;
                    }
                for (size_t g = changed; g < rep_.groups_.size(); ++g) Hold(rep_.groups_[g]->HeaderBand());
                for (TppBand* band : Of(TppBandType::Detail)) Print(band);
                open_ = rep_.groups_.size();
                first = false;
            }
            if (!first)
                for (size_t g = rep_.groups_.size(); g-- > 0;) {
                    Print(rep_.groups_[g]->FooterBand());
                    open_ = g;
                }
            // The summaries see the record that was current.
            if (ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
        } else {
            for (TppBand* band : Of(TppBandType::Detail)) Print(band);
        }
        for (TppBand* band : Of(TppBandType::Summary)) Print(band);
        DrawHeld();
        Footer();
        EndPage();
        if (counts_ != Counts::AfterTheRun) return;
        // The page counts, now that the count is known, on the pages kept.
        int count = pages_.PreparedCount();
        for (const auto& d : deferred_)
            if (d.page <= pages_.Count()) DrawDeferred(pages_.Page(d.page - 1).Draw(), d, count);
        deferred_.clear();
    }

private:
    struct Held {
        TppBand* band;
        double height;  // points
    };

    std::vector<TppBand*> Of(TppBandType type) const {
        std::vector<TppBand*> list;
        for (TppBand* band : rep_.bands_)
            if (band->BandType() == type) list.push_back(band);
        return list;
    }

    double Limit() const { return bottom_ - footer_ + 0.01; }
    double HeldHeight() const {
        double h = 0;
        for (const Held& held : held_) h += held.height;
        return h;
    }
    // The room an empty page leaves below its header and the headers of the
    // groups it goes on with.
    double FreshRoom() {
        double used = top_;
        for (TppBand* band : Of(TppBandType::Header))
            if (band->Visible()) used += MmToPt(BandHeightMm(band, ctx_));
        for (size_t g = 0; g < open_ && g < rep_.groups_.size(); ++g)
            if (rep_.groups_[g]->HeaderBand()->Visible())
                used += MmToPt(BandHeightMm(rep_.groups_[g]->HeaderBand(), ctx_));
        return Limit() - used;
    }

    // A group header waits for the band that follows it, so that the two
    // begin the same page.
    void Hold(TppBand* band) {
        if (band->BeforePrint) band->BeforePrint(band);
        if (!band->Visible()) return;
        double h = MmToPt(BandHeightMm(band, ctx_));
        if (h > 0) held_.push_back(Held{band, h});
    }

    void DrawHeld() {
        if (!held_.empty()) open_ = rep_.groups_.size();
        for (const Held& held : held_) {
            Draw(held.band, y_, held.height);
            y_ += held.height;
            pageHasBody_ = true;
        }
        held_.clear();
    }

    // A band of the report's body, with the group headers held for it.
    void Print(TppBand* band) {
        if (band->BeforePrint) band->BeforePrint(band);
        double h = band->Visible() ? MmToPt(BandHeightMm(band, ctx_)) : 0;
        if (h <= 0) return;
        double held = HeldHeight();
        if (y_ + held + h <= Limit()) {
            DrawHeld();
        } else if (pageHasBody_ && held + h <= FreshRoom()) {
            BreakPage();
            DrawHeld();
        } else if (!BandSplits(band)) {
            // Taller than an empty page and nothing in it can go on: as
            // much of it as the page holds.
            if (pageHasBody_) BreakPage();
            DrawHeld();
        } else {
            // Taller than an empty page: it begins here when its own
            // height fits, and goes on over the next pages.
            if (pageHasBody_ && y_ + held + MmToPt(std::min(band->Height(), PtToMm(h))) > Limit()) BreakPage();
            DrawHeld();
            Split(band);
            return;
        }
        Draw(band, y_, h);
        y_ += h;
        pageHasBody_ = true;
    }

    void Split(TppBand* band) {
        TppBandProgress progress;
        for (;;) {
            double room = PtToMm(Limit() - y_);
            bool done = false;
            double used = MmToPt(FlowBand(band, ctx_, left_, y_, room, progress, !pageHasBody_, done));
            Record(band, y_, used);
            y_ += used;
            pageHasBody_ = true;
            if (done) return;
            BreakPage();
        }
    }

    void Draw(TppBand* band, double y, double h) {
        DrawBand(band, ctx_, left_, y);
        Record(band, y, h);
    }

    void Record(TppBand* band, double y, double h) {
        if (printed_) printed_->push_back(TppPrintedBand{band->Name(), ctx_.pageNumber, PtToMm(y), PtToMm(h)});
    }

    // A page count text, drawn with its own context (cr, destroyed here)
    // over everything else on its page.
    void DrawDeferred(cairo_t* cr, const TppPrintContext::Deferred& d, int count) {
        TppPrintContext c = ctx_;
        c.pageNumber = d.page;
        BoxText(cr, text::TBox{d.x, d.y, d.w, d.h}, SystemText(d.type, c, count), d.font, d.alignment, d.kind);
        cairo_destroy(cr);
    }

    void BreakPage() {
        Footer();
        NewPage();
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

    // A new page with the report's header and the headers of the groups
    // that go on from the page before.
    void NewPage() {
        EndPage();
        cr_ = pages_.AddPage(MmToPt(rep_.PageWidthMm()), MmToPt(rep_.PageHeightMm()));
        ctx_.cr = cr_;
        ++ctx_.pageNumber;
        y_ = top_;
        pageHasBody_ = false;
        for (TppBand* band : Of(TppBandType::Header)) PrintAtTop(band);
        for (size_t g = 0; g < open_ && g < rep_.groups_.size(); ++g) PrintAtTop(rep_.groups_[g]->HeaderBand());
    }

    void PrintAtTop(TppBand* band) {
        if (band->BeforePrint) band->BeforePrint(band);
        if (!band->Visible()) return;
        double h = MmToPt(BandHeightMm(band, ctx_));
        if (h <= 0) return;
        Draw(band, y_, h);
        y_ += h;
    }

    // Ends the page being drawn: with the count known, its page counts go
    // on it before the next page sends it to the writer.
    void EndPage() {
        if (cr_ && counts_ == Counts::OnEachPage)
            for (const auto& d : deferred_) DrawDeferred(cairo_create(cairo_get_target(cr_)), d, pageCount_);
        if (counts_ != Counts::AfterTheRun) deferred_.clear();
        End();
    }

    void End() {
        if (cr_) cairo_destroy(cr_);
        cr_ = nullptr;
        ctx_.cr = text::MeasuringContext();
    }

    TppReport& rep_;
    TPreparedPages& pages_;
    std::vector<TppPrintedBand>* printed_;
    Counts counts_;
    int pageCount_;
    TppPrintContext ctx_;
    std::vector<TppPrintContext::Deferred> deferred_;
    cairo_t* cr_ = nullptr;
    double left_ = 0, top_ = 0, bottom_ = 0, footer_ = 0, y_ = 0;
    bool pageHasBody_ = false;
    size_t open_ = 0;  // groups whose headers are printed and whose records go on
    std::vector<Held> held_;
};

int TppReport::PrintToDevices(int keepPages) {
    pages_.Clear();
    pages_.SetKeepLimit(keepPages);
    printed_.clear();
    pageCount_ = 0;
    if (BeforePrint) BeforePrint(this);
    text::TTextSession text;
    RecordScope records(pipeline_);
    try {
        Layout(*this, pages_, &printed_, Layout::Counts::AfterTheRun).Run();
    } catch (...) {
        pages_.Clear();
        printed_.clear();
        throw;
    }
    pageCount_ = pages_.PreparedCount();
    return pageCount_;
}

int TppReport::WriteTo(TPageWriter& writer) {
    pageCount_ = 0;
    if (BeforePrint) BeforePrint(this);
    text::TTextSession text;
    RecordScope records(pipeline_);
    int count = 0;
    if (PrintsPageCount(*this)) {
        DiscardingWriter discard;
        TPreparedPages counting;
        counting.SetWriter(&discard);
        Layout(*this, counting, nullptr, Layout::Counts::None).Run();
        counting.Flush();
        count = counting.PreparedCount();
    }
    TPreparedPages pages;
    pages.SetWriter(&writer);
    Layout(*this, pages, nullptr, count > 0 ? Layout::Counts::OnEachPage : Layout::Counts::None, count).Run();
    pages.Flush();
    pageCount_ = pages.PreparedCount();
    return pageCount_;
}

void TppReport::SaveToPdf(const std::string& path) {
    TPdfWriter pdf(path);
    WriteTo(pdf);
    pdf.Finish();
}

void TppReport::PrintToPrinter(const std::string& printer, const std::string& title) {
    TTemporaryPdf file;
    TPageSize firstPage;
    {
        TPdfWriter pdf(file.Path());
        WriteTo(pdf);
        pdf.Finish();
        firstPage = {pdf.FirstPageWidthPt(), pdf.FirstPageHeightPt()};
    }
    PrintDocumentFile(printer, title, file.Path(), firstPage);
}

void TppReport::Print() {
    if (rtl::SameText(deviceType_, "Printer")) {
        PrintToPrinter(PrinterName, JobTitle());
    } else if (rtl::SameText(deviceType_, "PDF")) {
        if (textFileName_.empty()) throw rtl::Exception("The report " + JobTitle() + " has no PDF file name");
        SaveToPdf(textFileName_);
    } else {
        PrintToDevices(kPreviewPageLimit);
        ShowPreview(pages_, JobTitle(),
                    {[this] { PrintToPrinter(PrinterName, JobTitle()); },
                     [this](const std::string& path) { SaveToPdf(path); }, pageCount_});
    }
}

}  // namespace reports

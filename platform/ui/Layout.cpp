// The placement of a container's children and of a page control's tabs, and
// the overlap and cut-caption checks.
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Control.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FormPainter.h"
#include "platform/ui/StdCtrls.h"

namespace ui {

bool TRect::Intersects(const TRect& other) const {
    if (width <= 0 || height <= 0 || other.width <= 0 || other.height <= 0) return false;
    return left < other.left + other.width && other.left < left + width && top < other.top + other.height &&
           other.top < top + height;
}

std::vector<TPlacedControl> PlaceChildren(const TWinControl& parent, const TRect& client) {
    std::vector<TPlacedControl> placed;
    TRect free = client;
    const TAlign order[] = {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right, TAlign::Client};
    for (TAlign align : order) {
        for (int i = 0; i < parent.ControlCount(); ++i) {
            TControl* c = parent.Controls(i);
            if (!c->Visible() || c->Align() != align) continue;
            TRect r = free;
            switch (align) {
                case TAlign::Top:
                    r.height = c->Height();
                    free.top += r.height;
                    free.height -= r.height;
                    break;
                case TAlign::Bottom:
                    r.height = c->Height();
                    r.top = free.top + free.height - r.height;
                    free.height -= r.height;
                    break;
                case TAlign::Left:
                    r.width = c->Width();
                    free.left += r.width;
                    free.width -= r.width;
                    break;
                case TAlign::Right:
                    r.width = c->Width();
                    r.left = free.left + free.width - r.width;
                    free.width -= r.width;
                    break;
                case TAlign::Client:
                case TAlign::None: break;
            }
            placed.push_back({c, r});
        }
    }
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* c = parent.Controls(i);
        if (!c->Visible() || c->Align() != TAlign::None) continue;
        placed.push_back({c, TRect{client.left + c->Left(), client.top + c->Top(), c->Width(), c->Height()}});
    }
    // Back into the parent's order, which is also the drawing order.
    std::vector<TPlacedControl> ordered;
    for (int i = 0; i < parent.ControlCount(); ++i)
        for (const TPlacedControl& p : placed)
            if (p.control == parent.Controls(i)) ordered.push_back(p);
    return ordered;
}

// ---- page controls

namespace {

// The arrow buttons of a strip whose tabs do not fit, side by side at the
// right end of the tab row.
constexpr int kArrowWidth = 17, kArrowHeight = 18;
// Room left of the first tab and between the last tab shown and the arrows.
constexpr int kTabMargin = 2;
// A tab is its caption and this much room around it.
constexpr int kTabPadding = 16;

}  // namespace

TRect PageClientRect(const TPageControl& pages) {
    return TRect{4, kTabHeight + 4, pages.Width() - 8, pages.Height() - kTabHeight - 8};
}

bool TTabStrip::Shows(int pageIndex) const {
    for (const TTab& tab : tabs)
        if (tab.pageIndex == pageIndex) return true;
    return false;
}

TTabStrip LayOutTabStrip(const TPageControl& pages) { return LayOutTabStrip(pages, pages.FirstTab()); }

TTabStrip LayOutTabStrip(const TPageControl& pages, int firstTab) {
    struct Tab {
        int pageIndex, width;
    };
    std::vector<Tab> row;
    int total = 0;
    for (int i = 0; i < pages.PageCount(); ++i) {
        const TTabSheet* sheet = pages.Pages(i);
        if (!sheet->TabVisible()) continue;
        int width = int(std::ceil(TextWidthPx(CaptionText(sheet->Caption()), pages.Font()))) + kTabPadding;
        row.push_back({i, width});
        total += width;
    }
    TTabStrip strip;
    int end = pages.Width();
    int count = int(row.size());
    int maxFirst = 0;
    if (kTabMargin + total > end) {
        strip.arrows = true;
        strip.scrollLeft = TRect{end - 2 * kArrowWidth - 1, 1, kArrowWidth, kArrowHeight};
        strip.scrollRight = TRect{end - kArrowWidth - 1, 1, kArrowWidth, kArrowHeight};
        end = strip.scrollLeft.left - kTabMargin;
        // Scrolled as far as the last tab showing whole, and no further.
        maxFirst = count - 1;
        for (int rest = row.back().width; maxFirst > 0 && kTabMargin + rest + row[size_t(maxFirst - 1)].width <= end;)
            rest += row[size_t(--maxFirst)].width;
    }
    strip.firstTab = std::clamp(firstTab, 0, std::max(maxFirst, 0));
    int x = kTabMargin;
    for (int i = strip.firstTab; i < count; ++i) {
        const Tab& tab = row[size_t(i)];
        if (x + tab.width > end) {
            // A tab wider than the whole row still shows, cut at the arrows.
            if (strip.tabs.empty()) strip.tabs.push_back({tab.pageIndex, TRect{x, 0, std::max(end - x, 0), kTabHeight}});
            break;
        }
        strip.tabs.push_back({tab.pageIndex, TRect{x, 0, tab.width, kTabHeight}});
        x += tab.width;
    }
    strip.canScrollLeft = strip.firstTab > 0;
    strip.canScrollRight = strip.firstTab < maxFirst;
    return strip;
}

// ---- captions drawn inside their control

namespace {

// A check box's or radio button's round or square button and the room after it.
constexpr double kCheckButton = 17;
// A radio group's frame around its items, and the room its caption takes above them.
constexpr double kGroupSide = 8, kGroupTop = 14, kGroupFrame = 16;

}  // namespace

TTextBox CheckCaptionBox(const TTextBox& bounds) {
    return TTextBox{bounds.left + kCheckButton, bounds.top, bounds.width - kCheckButton, bounds.height};
}

TTextBox RadioItemBox(const TRadioGroup& group, const TTextBox& bounds, int index) {
    const int columns = std::max(group.Columns(), 1);
    const int rows = std::max((group.Items().Count() + columns - 1) / columns, 1);
    const double rowHeight = (bounds.height - kGroupFrame) / rows;
    const double columnWidth = (bounds.width - kGroupFrame) / columns;
    return TTextBox{bounds.left + kGroupSide + (index / rows) * columnWidth, bounds.top + kGroupTop + (index % rows) * rowHeight,
                    columnWidth, rowHeight};
}

// ---- the checks

namespace {

// Controls meant to lie under others: a bevel is a frame or a line drawn
// around or along them, and a picture filling its container is the
// window's background.
bool LiesBeneath(const TPlacedControl& p, const TRect& client) {
    if (dynamic_cast<const TBevel*>(p.control)) return true;
    if (!dynamic_cast<const TImage*>(p.control)) return false;
    const TRect& r = p.bounds;
    return r.left <= 0 && r.top <= 0 && r.left + r.width >= client.width && r.top + r.height >= client.height;
}

// Calls visit(container, its client size) for `root` and every container
// that shows inside it, each page of a page control as if it were active.
template <class Visit>
void EachContainer(const TWinControl& parent, const TRect& client, const Visit& visit) {
    if (const auto* pages = dynamic_cast<const TPageControl*>(&parent)) {
        const TRect page = PageClientRect(*pages);
        for (int i = 0; i < pages->PageCount(); ++i) EachContainer(*pages->Pages(i), TRect{0, 0, page.width, page.height}, visit);
        return;
    }
    visit(parent, client);
    for (const TPlacedControl& p : PlaceChildren(parent, client))
        if (auto* container = dynamic_cast<const TWinControl*>(p.control))
            EachContainer(*container, TRect{0, 0, p.bounds.width, p.bounds.height}, visit);
}

TRect ClientOf(const TWinControl& root) { return TRect{0, 0, root.Width(), root.Height()}; }

std::string Describe(const TPlacedControl& p) {
    const TRect& r = p.bounds;
    return p.control->Name() + " (" + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.width) + "x" + std::to_string(r.height) + ")";
}

// A size in whole pixels, rounded up for what a text needs and down for
// what it has, so that a line never says "needs 12, has 12".
std::string Size(double width, double height, bool need) {
    auto px = [need](double v) { return std::to_string(int(need ? std::ceil(v - 1e-9) : std::floor(v + 1e-9))); };
    return px(width) + "x" + px(height);
}

}  // namespace

std::vector<TOverlap> OverlappingSiblings(const TWinControl& root) {
    std::vector<TOverlap> found;
    EachContainer(root, ClientOf(root), [&found](const TWinControl& parent, const TRect& client) {
        std::vector<TPlacedControl> placed = PlaceChildren(parent, client);
        for (size_t i = 0; i < placed.size(); ++i) {
            if (LiesBeneath(placed[i], client)) continue;
            for (size_t j = i + 1; j < placed.size(); ++j)
                if (!LiesBeneath(placed[j], client) && placed[i].bounds.Intersects(placed[j].bounds))
                    found.push_back({&parent, placed[i], placed[j]});
        }
    });
    return found;
}

std::string DescribeOverlaps(const TWinControl& root) {
    std::string text;
    for (const TOverlap& o : OverlappingSiblings(root))
        text += o.parent->Name() + ": " + Describe(o.first) + " overlaps " + Describe(o.second) + "\n";
    return text;
}

std::vector<TCutCaption> CutCaptions(const TWinControl& root) {
    std::vector<TCutCaption> found;
    auto check = [&found](const TControl& c, const char* what, const std::string& caption, const TTextBox& box) {
        // Blanks after the text show nothing, so cutting them cuts nothing.
        std::string text = CaptionText(caption);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (text.empty()) return;
        // A hair of tolerance for the sums of fractions behind the boxes.
        const double width = TextWidthPx(text, c.Font()), height = TextHeightPx(c.Font()), slack = 1e-6;
        if (width > box.width + slack || height > box.height + slack) found.push_back({&c, what, text, width, height, box});
    };
    EachContainer(root, ClientOf(root), [&check](const TWinControl& parent, const TRect& client) {
        for (const TPlacedControl& p : PlaceChildren(parent, client)) {
            const TControl& c = *p.control;
            const TTextBox bounds{double(p.bounds.left), double(p.bounds.top), double(p.bounds.width), double(p.bounds.height)};
            if (dynamic_cast<const TCheckBox*>(&c) || dynamic_cast<const TRadioButton*>(&c)) {
                check(c, "caption", c.Caption(), CheckCaptionBox(bounds));
            } else if (const auto* group = dynamic_cast<const TRadioGroup*>(&c)) {
                for (int i = 0; i < group->Items().Count(); ++i)
                    check(c, "item", group->Items()[i], CheckCaptionBox(RadioItemBox(*group, bounds, i)));
            } else if (dynamic_cast<const TLabel*>(&c)) {
                check(c, "caption", c.Caption(), bounds);
            }
        }
    });
    return found;
}

std::string DescribeCutCaptions(const TWinControl& root) {
    std::string text;
    for (const TCutCaption& cut : CutCaptions(root))
        text += cut.control->Name() + ": " + cut.what + " \"" + cut.text + "\" needs " +
                Size(cut.needWidth, cut.needHeight, true) + ", has " + Size(cut.box.width, cut.box.height, false) + "\n";
    return text;
}

}  // namespace ui

// The placement of a container's children and the overlap check.
#include "platform/ui/Layout.h"

#include "platform/ui/Control.h"
#include "platform/ui/ExtCtrls.h"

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

namespace {

// Controls meant to lie under others: a bevel is a frame or a line drawn
// around or along them, and a picture filling its container is the
// window's background.
bool LiesBeneath(const TPlacedControl& p, const TWinControl& parent) {
    if (dynamic_cast<const TBevel*>(p.control)) return true;
    if (!dynamic_cast<const TImage*>(p.control)) return false;
    const TRect& r = p.bounds;
    return r.left <= 0 && r.top <= 0 && r.left + r.width >= parent.Width() && r.top + r.height >= parent.Height();
}

void Collect(const TWinControl& parent, std::vector<TOverlap>& found) {
    std::vector<TPlacedControl> placed = PlaceChildren(parent, TRect{0, 0, parent.Width(), parent.Height()});
    bool pages = dynamic_cast<const TPageControl*>(&parent) != nullptr;
    for (size_t i = 0; i < placed.size() && !pages; ++i) {
        if (LiesBeneath(placed[i], parent)) continue;
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (!LiesBeneath(placed[j], parent) && placed[i].bounds.Intersects(placed[j].bounds))
                found.push_back({&parent, placed[i], placed[j]});
    }
    for (const TPlacedControl& p : placed)
        if (auto* container = dynamic_cast<const TWinControl*>(p.control)) Collect(*container, found);
}

std::string Describe(const TPlacedControl& p) {
    const TRect& r = p.bounds;
    return p.control->Name() + " (" + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.width) + "x" + std::to_string(r.height) + ")";
}

}  // namespace

std::vector<TOverlap> OverlappingSiblings(const TWinControl& root) {
    std::vector<TOverlap> found;
    Collect(root, found);
    return found;
}

std::string DescribeOverlaps(const TWinControl& root) {
    std::string text;
    for (const TOverlap& o : OverlappingSiblings(root))
        text += o.parent->Name() + ": " + Describe(o.first) + " overlaps " + Describe(o.second) + "\n";
    return text;
}

}  // namespace ui

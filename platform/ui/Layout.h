// Where the toolkit places a container's children and a page control's
// tabs, and the checks that find a window a user could not read: visible
// sibling controls lying over one another, and captions cut by their own
// control.
//
// Aligned children take their strips of the container's free area in the
// class library's order (top, bottom, left, right, then the client), the
// others stand at their own bounds. The window pictures draw by this
// placement, and the tests check every window they open, every page of its
// page controls included, so a control laid over another (a label under an
// edit, buttons narrower apart than they are wide) or a caption its control
// is too small for (a radio item in a group too low for its row) is found
// before a user sees it.
//
//   for (const TOverlap& o : OverlappingSiblings(form)) ...
//   DescribeOverlaps(form) == "Panel1: B_Igual (8,20 75x25) overlaps B_Diferente (48,20 75x25)\n"
//   DescribeCutCaptions(form) == "rgForma: item \"Base Única (Por Fora)\" needs 108x13, has 267x6\n"
#pragma once

#include <string>
#include <vector>

namespace ui {

class TControl;
class TWinControl;
class TPageControl;
class TRadioGroup;

struct TRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool Intersects(const TRect& other) const;
    bool Contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};

struct TPlacedControl {
    TControl* control;
    TRect bounds;  // in the coordinates of `client`
};

// The visible children of `parent` with their places inside the client
// rectangle, in the parent's control order.
std::vector<TPlacedControl> PlaceChildren(const TWinControl& parent, const TRect& client);

// ---- page controls

// The height of a page control's row of tabs.
constexpr int kTabHeight = 20;

// Where a page control shows its pages, in its own coordinates: below the
// tabs and inside the frame.
TRect PageClientRect(const TPageControl& pages);

// The row of tabs as it shows: each tab as wide as its caption, left to
// right from the first one scrolled to. When they do not all fit, two arrow
// buttons stand at the right end and only the tabs that fit whole before
// them show; scrolling stops once the last tab shows.
struct TTabStrip {
    struct TTab {
        int pageIndex;
        TRect bounds;  // in the page control's coordinates
    };
    std::vector<TTab> tabs;  // the tabs shown, left to right
    bool arrows = false;     // the tabs do not all fit
    TRect scrollLeft, scrollRight;
    bool canScrollLeft = false, canScrollRight = false;
    // The number of tabs scrolled past (the one given, kept in range).
    int firstTab = 0;
    // Whether the tab of that page shows whole.
    bool Shows(int pageIndex) const;
};
// The strip with `firstTab` tabs (of those whose tab is visible) scrolled
// past; the page control's own scrolling when left out.
TTabStrip LayOutTabStrip(const TPageControl& pages);
TTabStrip LayOutTabStrip(const TPageControl& pages, int firstTab);

// ---- captions drawn inside their control

// A place for a text, in pixels (rows of a radio group divide its height).
struct TTextBox {
    double left = 0, top = 0, width = 0, height = 0;
};
// Where a check box or radio button of those bounds draws its caption,
// beside its round or square button.
TTextBox CheckCaptionBox(const TTextBox& bounds);
// The place of a radio group's item (its button and caption), the group
// at those bounds; items run down the columns in equal rows.
TTextBox RadioItemBox(const TRadioGroup& group, const TTextBox& bounds, int index);

// ---- the checks

// Two visible children of one container whose places overlap.
struct TOverlap {
    const TWinControl* parent;
    TPlacedControl first, second;  // first comes before second in the parent's order
};

// Every overlap of visible siblings in `root` and the containers inside it
// that are shown, and inside every page of its page controls, whichever
// page is active. Controls without area overlap nothing; pages are not
// compared with one another; bevels and a picture filling its container (a
// background) lie beneath the others by design.
std::vector<TOverlap> OverlappingSiblings(const TWinControl& root);

// One line per overlap, naming the container and both controls with their
// places; empty when there is none.
std::string DescribeOverlaps(const TWinControl& root);

// A caption that its own control cuts: a label's, a check box's or radio
// button's caption, a radio group's item, wider or taller than the place
// the control draws it in. The texts are measured as the window pictures
// draw them; where the controls are looked for is as OverlappingSiblings
// says. A label showing a field's value or a text set by code is checked
// with what it shows at the time.
struct TCutCaption {
    const TControl* control;
    std::string what;  // "caption" or "item"
    std::string text;  // without the accelerator marks
    double needWidth, needHeight;
    TTextBox box;
};
std::vector<TCutCaption> CutCaptions(const TWinControl& root);

// One line per cut caption, naming the control and what the text needs
// against what it has; empty when every caption shows whole.
std::string DescribeCutCaptions(const TWinControl& root);

}  // namespace ui

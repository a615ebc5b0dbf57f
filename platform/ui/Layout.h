// Where the toolkit places a container's children, and a check that finds
// visible sibling controls lying over one another.
//
// Aligned children take their strips of the container's free area in the
// class library's order (top, bottom, left, right, then the client), the
// others stand at their own bounds. The window pictures draw by this
// placement, and the tests check every window they open with
// OverlappingSiblings, so a control laid over another (a label under an
// edit, buttons narrower apart than they are wide) is found before a user
// sees it.
//
//   for (const TOverlap& o : OverlappingSiblings(form)) ...
//   DescribeOverlaps(form) == "Panel1: B_Igual (8,20 75x25) overlaps B_Diferente (48,20 75x25)\n"
#pragma once

#include <string>
#include <vector>

namespace ui {

class TControl;
class TWinControl;

struct TRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool Intersects(const TRect& other) const;
};

struct TPlacedControl {
    TControl* control;
    TRect bounds;  // in the coordinates of `client`
};

// The visible children of `parent` with their places inside the client
// rectangle, in the parent's control order.
std::vector<TPlacedControl> PlaceChildren(const TWinControl& parent, const TRect& client);

// Two visible children of one container whose places overlap.
struct TOverlap {
    const TWinControl* parent;
    TPlacedControl first, second;  // first comes before second in the parent's order
};

// Every overlap of visible siblings in `root` and the containers inside it
// that are shown. Controls without area overlap nothing; the pages of a page
// control show one at a time and are not compared; bevels and a picture
// filling its container (a background) lie beneath the others by design.
std::vector<TOverlap> OverlappingSiblings(const TWinControl& root);

// One line per overlap, naming the container and both controls with their
// places; empty when there is none.
std::string DescribeOverlaps(const TWinControl& root);

}  // namespace ui

// Containers and graphic controls.
#include "platform/ui/ExtCtrls.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"

namespace ui {

namespace {

bool IsInside(const TControl& control, const TWinControl& container) {
    // The walk starts at the control itself, so a container counts as inside itself.
    for (const TControl* c = &control; c; c = c->Parent())
        if (c == &container) return true;
    return false;
}

}  // namespace

TPanel::TPanel(rtl::TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

TBevel::TBevel(rtl::TComponent* owner) : TControl(owner) { SetBounds(0, 0, 50, 50); }

TImage::TImage(rtl::TComponent* owner) : TControl(owner) { SetBounds(0, 0, 105, 105); }

TToolBar::TToolBar(rtl::TComponent* owner) : TWinControl(owner) {
    SetAlign(TAlign::Top);
    SetBounds(0, 0, 150, 29);
}

// Visible children are laid out left to right at top 2 with no gaps, and hidden ones take no room.
// For example, widths 23 and 8 give lefts 0 and 23.
void TToolBar::Arrange() {
    int x = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        c->SetLeft(x);
        c->SetTop(2);
        x += c->Width();
    }
}

TToolButton::TToolButton(rtl::TComponent* owner) : TControl(owner) { SetBounds(0, 0, 8, 22); }

TSpeedButton::TSpeedButton(rtl::TComponent* owner) : TControl(owner) { SetBounds(0, 0, 23, 22); }

TTabSheet::TTabSheet(rtl::TComponent* owner) : TWinControl(owner) {}

TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }

void TTabSheet::SetPageControl(TPageControl* pages) {
    SetParent(pages);
    // A sheet joining a control with no active page becomes active. Any other sheet is hidden
    // unless it is already the active one, and a null control hides it.
    if (pages && !pages->ActivePage()) pages->SetActivePage(this);
    else SetVisible(pages && pages->ActivePage() == this);
}

void TTabSheet::SetTabVisible(bool v) {
    tabVisible_ = v;
    // Changing tab visibility shifts tab positions, so the strip is re-scrolled to keep the active
    // tab in view.
    if (TPageControl* pages = PageControl()) pages->ShowActiveTab();
}

// The index counts only TTabSheet children, so other controls among them do not shift it. A sheet
// not found gives -1.
int TTabSheet::PageIndex() const {
    TPageControl* pages = PageControl();
    if (!pages) return -1;
    for (int i = 0; i < pages->PageCount(); ++i)
        if (pages->Pages(i) == this) return i;
    return -1;
}

TPageControl::TPageControl(rtl::TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

int TPageControl::PageCount() const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TTabSheet*>(Controls(i))) ++n;
    return n;
}

TTabSheet* TPageControl::Pages(int index) const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* sheet = dynamic_cast<TTabSheet*>(Controls(i)))
            if (n++ == index) return sheet;
    // Negative indexes also reach this throw.
    throw rtl::Exception("Page index " + std::to_string(index) + " out of range");
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page == activePage_) return;
    activePage_ = page;
    // Exactly one sheet, the new active one, is made visible. A null page hides them all.
    for (int i = 0; i < PageCount(); ++i) Pages(i)->SetVisible(Pages(i) == page);
    ShowActiveTab();
}

void TPageControl::ShowActiveTab() {
    if (!activePage_ || !activePage_->TabVisible()) return;
    const int index = activePage_->PageIndex();
    // For example, with four pages, the second tab hidden and page 3 active, position is 2.
    int position = 0;  // among the tabs that show
    for (int i = 0; i < index; ++i)
        if (Pages(i)->TabVisible()) ++position;
    // The first shown tab is first pulled back left to at most position, and the layout then
    // decides the first tab it can actually use.
    firstTab_ = LayOutTabStrip(*this, std::min(firstTab_, position)).firstTab;
    // Further right, one tab at a time until it shows whole (the row never
    // scrolls past the place where its last tab shows).
    while (firstTab_ < position && !LayOutTabStrip(*this, firstTab_).Shows(index)) {
        const int next = LayOutTabStrip(*this, firstTab_ + 1).firstTab;
        // An unchanged result means the layout will scroll no further, which ends the loop.
        if (next == firstTab_) break;
        firstTab_ = next;
    }
}

// The layout's adjusted first tab is kept, not the raw sum, so the row never scrolls out of range.
void TPageControl::ScrollTabs(int tabs) { firstTab_ = LayOutTabStrip(*this, firstTab_ + tabs).firstTab; }

void TPageControl::MouseClick(int x, int y) {
    const TTabStrip strip = LayOutTabStrip(*this);
    // The arrows are tested before the tabs, and a click on a disabled arrow is consumed without
    // effect.
    if (strip.arrows && strip.scrollLeft.Contains(x, y)) {
        if (strip.canScrollLeft) ScrollTabs(-1);
        return;
    }
    if (strip.arrows && strip.scrollRight.Contains(x, y)) {
        if (strip.canScrollRight) ScrollTabs(1);
        return;
    }
    for (const TTabStrip::TTab& tab : strip.tabs)
        if (tab.bounds.Contains(x, y)) {
            ClickTab(tab.pageIndex);
            return;
        }
}

int TPageControl::ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }

// A negative index clears the active page.
void TPageControl::SetActivePageIndex(int index) { SetActivePage(index < 0 ? nullptr : Pages(index)); }

void TPageControl::SelectNextPage(bool forward) {
    const int count = PageCount();
    const int from = ActivePageIndex();
    TTabSheet* next = nullptr;
    for (int step = 1; step <= count && !next; ++step) {
        // The index wraps in both directions. From 3 of 4 forward the next is 0, and from 0
        // backward it is ((-1) % 4 + 4) % 4 = 3. With no active page, forward starts at 0 and
        // backward at count - 1, and each page is tried at most once.
        const int i = from < 0 ? (forward ? step - 1 : count - step) : ((from + (forward ? step : -step)) % count + count) % count;
        if (Pages(i)->TabVisible()) next = Pages(i);
    }
    if (!next || next == activePage_) return;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    TForm* form = ParentForm();
    // When the focus is inside the old page, it is cleared first so the control's exit runs before
    // the page changes. OnChanging has already fired by then.
    const bool focusLeaves = form && activePage_ && form->ActiveControl() && IsInside(*form->ActiveControl(), *activePage_);
    if (focusLeaves) {
        form->SetActiveControl(nullptr);
        if (form->ActiveControl()) return;  // its exit kept the focus
    }
    SetActivePage(next);
    // The focus moves to the first control in tab order inside the new page that is a tab stop and
    // can take focus.
    if (focusLeaves)
        for (TWinControl* c : form->TabOrderList())
            if (c->TabStop() && c->CanFocus() && IsInside(*c, *next)) {
                form->SetActiveControl(c);
                break;
            }
    if (OnChange) OnChange(this);
}

void TPageControl::ClickTab(int index) {
    // Unlike SelectNextPage, a tab click does no focus handling. A hidden or already active tab is
    // ignored.
    TTabSheet* page = Pages(index);
    if (page == activePage_ || !page->TabVisible()) return;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    SetActivePage(page);
    if (OnChange) OnChange(this);
}

}  // namespace ui

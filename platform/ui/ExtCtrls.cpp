// Containers and graphic controls.
#include "platform/ui/ExtCtrls.h"

#include "platform/rtl/Exceptions.h"

namespace ui {

TPanel::TPanel(rtl::TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

TBevel::TBevel(rtl::TComponent* owner) : TControl(owner) { SetBounds(0, 0, 50, 50); }

TImage::TImage(rtl::TComponent* owner) : TControl(owner) { SetBounds(0, 0, 105, 105); }

TToolBar::TToolBar(rtl::TComponent* owner) : TWinControl(owner) {
    SetAlign(TAlign::Top);
    SetBounds(0, 0, 150, 29);
}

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
    if (pages && !pages->ActivePage()) pages->SetActivePage(this);
    else SetVisible(pages && pages->ActivePage() == this);
}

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
    throw rtl::Exception("Page index " + std::to_string(index) + " out of range");
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page == activePage_) return;
    activePage_ = page;
    for (int i = 0; i < PageCount(); ++i) Pages(i)->SetVisible(Pages(i) == page);
}

int TPageControl::ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) { SetActivePage(index < 0 ? nullptr : Pages(index)); }

void TPageControl::ClickTab(int index) {
    TTabSheet* page = Pages(index);
    if (page == activePage_ || !page->TabVisible()) return;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    SetActivePage(page);
    if (OnChange) OnChange(this);
}

}  // namespace ui

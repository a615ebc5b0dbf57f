// Containers and graphic controls: panel, bevel, image, tool bar with its
// dividers, speed button, page control with its tab sheets.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

enum class TBevelCut { None, Lowered, Raised };

class TPanel : public TWinControl {
public:
    explicit TPanel(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    bool IsContainer() const override { return true; }
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut b) { bevelOuter_ = b; }
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut b) { bevelInner_ = b; }

private:
    TBevelCut bevelOuter_ = TBevelCut::Raised;
    TBevelCut bevelInner_ = TBevelCut::None;
};

enum class TBevelShape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine, Spacer };

class TBevel : public TControl {
public:
    explicit TBevel(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape s) { shape_ = s; }

private:
    TBevelShape shape_ = TBevelShape::Box;
};

// A picture: PNG bytes (drawn when set) or a named placeholder.
class TImage : public TControl {
public:
    explicit TImage(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    const std::string& PictureData() const { return pictureData_; }
    void SetPictureData(std::string pngBytes) { pictureData_ = std::move(pngBytes); }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v) { stretch_ = v; }

private:
    std::string pictureData_;
    bool stretch_ = false;
};

class TToolBar : public TWinControl {
public:
    explicit TToolBar(rtl::TComponent* owner);
    bool IsContainer() const override { return true; }
    int ButtonWidth() const { return buttonWidth_; }
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonSize(int width, int height) { buttonWidth_ = width; buttonHeight_ = height; }
    bool Flat() const { return flat_; }
    void SetFlat(bool v) { flat_ = v; }
    // Lays its controls out left to right in their order.
    void Arrange();

private:
    int buttonWidth_ = 23;
    int buttonHeight_ = 22;
    bool flat_ = false;
};

// A divider (or plain button) of a tool bar.
enum class TToolButtonStyle { Button, Separator, Divider };

class TToolButton : public TControl {
public:
    explicit TToolButton(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle s) { style_ = s; }

private:
    TToolButtonStyle style_ = TToolButtonStyle::Button;
};

enum class TButtonLayout { GlyphLeft, GlyphRight, GlyphTop, GlyphBottom };

// A flat button that never takes the focus: clicking it leaves the focused
// control (and its pending exit) alone.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    bool Flat() const { return flat_; }
    void SetFlat(bool v) { flat_ = v; }
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout l) { layout_ = l; }
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int n) { numGlyphs_ = n; }
    bool Down() const { return down_; }
    void SetDown(bool d) { down_ = d; }

private:
    bool flat_ = false;
    TButtonLayout layout_ = TButtonLayout::GlyphLeft;
    int numGlyphs_ = 1;
    bool down_ = false;
};

class TPageControl;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(rtl::TComponent* owner);
    bool IsContainer() const override { return true; }
    TPageControl* PageControl() const;
    void SetPageControl(TPageControl* pages);
    int PageIndex() const;
    bool TabVisible() const { return tabVisible_; }
    // Showing the active page's tab scrolls the tabs to it, as any change of
    // the tabs does.
    void SetTabVisible(bool v);

private:
    bool tabVisible_ = true;
};

// Pages under one row of tabs. Tabs that do not fit in the row scroll: two
// arrow buttons at its right end move it by one tab a click, and the active
// page's tab is brought into view whenever the page or the tabs change
// (ui/Layout.h lays the row out). Ctrl+Tab and Ctrl+Shift+Tab, pressed on a
// control inside, go to the next and the previous page.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    bool IsContainer() const override { return true; }
    int PageCount() const;
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return activePage_; }
    // Shows that page, hides the others and scrolls the tabs to its tab
    // (code's change: no events).
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    std::function<void(rtl::TComponent* sender, bool& allowChange)> OnChanging;
    TNotifyEvent OnChange;
    // A user click on a tab: OnChanging may refuse, OnChange follows.
    void ClickTab(int index);
    // The next (or previous) page whose tab shows, wrapping, as Ctrl+Tab
    // (Ctrl+Shift+Tab) selects it: OnChanging may refuse; a focus on the
    // page left goes to the first control of the new one (the exit of the
    // focused control may refuse, which keeps the page); OnChange follows.
    void SelectNextPage(bool forward);

    // How many tabs the row is scrolled past.
    int FirstTab() const { return firstTab_; }
    // Scrolls the row by that many tabs (to the left when negative), as far
    // as it goes, as the arrow buttons do.
    void ScrollTabs(int tabs);
    // A user click at a point: on an arrow button it scrolls, on a tab it is
    // ClickTab.
    void MouseClick(int x, int y) override;

private:
    friend class TTabSheet;
    void ShowActiveTab();
    TTabSheet* activePage_ = nullptr;
    int firstTab_ = 0;
};

}  // namespace ui

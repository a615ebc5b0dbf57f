// Page control tabs (clicks, the scrolling row, Ctrl+Tab), speed buttons and
// the hourglass cursor.
#include "platform/ui/ExtCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/FormPainter.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/User.h"

namespace {

using namespace ui;

TEST(PageControl, ATabClickShowsItsPageUnlessRefused) {
    TForm form(nullptr);
    auto* pages = new TPageControl(&form);
    pages->SetParent(&form);
    auto* first = new TTabSheet(&form);
    first->SetPageControl(pages);
    auto* second = new TTabSheet(&form);
    second->SetPageControl(pages);
    auto* onSecond = new TEdit(&form);
    onSecond->SetParent(second);
    form.ShowForm();
    // The first sheet given to the control is the active page once the form shows.
    EXPECT_EQ(pages->ActivePage(), first);
    EXPECT_FALSE(onSecond->CanFocus());  // its page is hidden
    bool allow = false;
    int changes = 0;
    // OnChanging passes allow on; while it is false, ClickTab(1) is refused, the index stays 0 and
    // OnChange does not run.
    pages->OnChanging = [&](rtl::TComponent*, bool& a) { a = allow; };
    pages->OnChange = [&](rtl::TComponent*) { ++changes; };
    pages->ClickTab(1);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    allow = true;
    pages->ClickTab(1);
    EXPECT_EQ(pages->ActivePage(), second);
    // Only the allowed change counts.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(onSecond->CanFocus());
}

// A page control 300 wide with `count` pages "Página 1".. of one edit each;
// tabs are 16 pixels wider than their captions, so about five fit.
struct TabRow : ::testing::Test {
    // A 300-wide control on a 320 by 200 form; each page gets one edit in the tab order, and edits
    // holds them by page index.
    void Build(int count) {
        form.SetName("F_Pages");
        form.SetClientSize(320, 200);
        pages = new TPageControl(&form);
        pages->SetName("Pages");
        pages->SetParent(&form);
        pages->SetBounds(0, 0, 300, 180);
        for (int i = 0; i < count; ++i) {
            auto* sheet = new TTabSheet(&form);
            sheet->SetName("Page" + std::to_string(i + 1));
            sheet->SetCaption("Página " + std::to_string(i + 1));
            sheet->SetPageControl(pages);
            auto* edit = new TEdit(&form);
            edit->SetName("Edit" + std::to_string(i + 1));
            edit->SetParent(sheet);
            edit->SetTabStop(true);
            edits.push_back(edit);
        }
        form.ShowForm();
    }
    // The pages whose tabs show, in their order.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        // LayOutTabStrip works the tabs out afresh from the pages' state each time, so Shown
        // always reflects the latest scroll or hide.
        for (const TTabStrip::TTab& tab : LayOutTabStrip(*pages).tabs) shown.push_back(tab.pageIndex);
        return shown;
    }
    // Clicks in the middle of the rectangle.
    static void ClickIn(TControl& c, const TRect& r) { user::ClickAt(c, r.left + r.width / 2, r.top + r.height / 2); }
    TForm form{nullptr};
    TPageControl* pages = nullptr;
    std::vector<TEdit*> edits;
};

TEST_F(TabRow, TabsThatFitShowWithoutArrows) {
    Build(3);
    TTabStrip strip = LayOutTabStrip(*pages);
    EXPECT_FALSE(strip.arrows);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    // Each tab is as wide as its caption and the room around it, one after
    // the other from the left.
    int x = 2;
    for (const TTabStrip::TTab& tab : strip.tabs) {
        EXPECT_EQ(tab.bounds.left, x);
        EXPECT_GE(tab.bounds.width, TextWidthPx(pages->Pages(tab.pageIndex)->Caption(), TFont{}) + 16);
        x += tab.bounds.width;
    }
}

TEST_F(TabRow, ArrowsScrollTheRowOneTabAtATimeAsFarAsTheLastTab) {
    Build(10);
    TTabStrip strip = LayOutTabStrip(*pages);
    ASSERT_TRUE(strip.arrows);
    EXPECT_FALSE(strip.canScrollLeft);
    EXPECT_TRUE(strip.canScrollRight);
    // Only whole tabs show, and they end before the arrows at the right end.
    ASSERT_FALSE(strip.tabs.empty());
    const TRect& last = strip.tabs.back().bounds;
    // The last whole tab ends at or before the left arrow, and the right arrow ends at 299, the
    // last pixel of the 300-wide control.
    EXPECT_LE(last.left + last.width, strip.scrollLeft.left);
    EXPECT_EQ(strip.scrollRight.left + strip.scrollRight.width, 299);
    const std::vector<int> first = Shown();
    // One click on the right arrow moves the first tab shown by one.
    ClickIn(*pages, strip.scrollRight);
    EXPECT_EQ(pages->FirstTab(), 1);
    EXPECT_EQ(Shown().front(), first[1]);
    EXPECT_EQ(pages->ActivePageIndex(), 0) << "scrolling leaves the page as it is";
    // Far more clicks than are needed, to show that scrolling stops.
    for (int i = 0; i < 20; ++i) ClickIn(*pages, LayOutTabStrip(*pages).scrollRight);
    strip = LayOutTabStrip(*pages);
    EXPECT_EQ(strip.tabs.back().pageIndex, 9) << "stops once the last tab shows";
    EXPECT_FALSE(strip.canScrollRight);
    // Laid out from one tab further left, page 9 would not fit, so the row stops at the first
    // place where it shows.
    EXPECT_FALSE(LayOutTabStrip(*pages, strip.firstTab - 1).Shows(9)) << "and not before";
    ClickIn(*pages, strip.scrollLeft);
    EXPECT_EQ(pages->FirstTab(), strip.firstTab - 1);
    // A click on a tab that shows selects its page.
    const TTabStrip::TTab tab = LayOutTabStrip(*pages).tabs.front();
    ClickIn(*pages, tab.bounds);
    EXPECT_EQ(pages->ActivePageIndex(), tab.pageIndex);
}

TEST_F(TabRow, TheActivePagesTabIsBroughtIntoView) {
    Build(10);
    // Making page 9 active scrolls the row until its tab shows; clicking page 1's tab scrolls back
    // only until 1 is the first tab.
    pages->SetActivePageIndex(9);
    EXPECT_TRUE(LayOutTabStrip(*pages).Shows(9));
    pages->ClickTab(1);
    EXPECT_TRUE(LayOutTabStrip(*pages).Shows(1));
    EXPECT_EQ(Shown().front(), 1) << "scrolled back just as far as needed";
    // Tabs hidden before the active one bring it into view again.
    pages->SetActivePageIndex(8);
    // Tabs 1, 3, 5 and 7 are hidden, which takes room from the row before page 8, so its tab shows
    // again; the hidden tab 1 does not.
    for (int i = 0; i < 8; ++i) pages->Pages(i)->SetTabVisible(i % 2 == 0);
    EXPECT_TRUE(LayOutTabStrip(*pages).Shows(8));
    EXPECT_FALSE(LayOutTabStrip(*pages).Shows(1));
}

TEST_F(TabRow, CtrlTabTurnsToTheNextPageWhoseTabShows) {
    Build(4);
    // Page 2's tab is hidden, so Ctrl+Tab passes over it.
    pages->Pages(2)->SetTabVisible(false);
    int changes = 0;
    pages->OnChange = [&](rtl::TComponent*) { ++changes; };
    user::Focus(*edits[0]);
    // Ctrl+Tab turns to the next page and moves the focus to that page's edit.
    user::Press(form, VK_TAB, ssCtrl);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_EQ(form.ActiveControl(), edits[1]) << "the focus goes along to the new page";
    user::Press(form, VK_TAB, ssCtrl);
    EXPECT_EQ(pages->ActivePageIndex(), 3) << "past the hidden tab";
    user::Press(form, VK_TAB, ssCtrl);
    EXPECT_EQ(pages->ActivePageIndex(), 0) << "round to the first";
    // Backwards from page 0 wraps round to page 3.
    user::Press(form, VK_TAB, ssCtrl | ssShift);
    EXPECT_EQ(pages->ActivePageIndex(), 3);
    EXPECT_EQ(form.ActiveControl(), edits[3]);
    // Four changes: to pages 1, 3, 0 and 3.
    EXPECT_EQ(changes, 4);
    // A control that refuses to let the focus go keeps its page; so does a
    // refused change.
    edits[3]->OnExit = [](rtl::TComponent*) { throw rtl::Exception("Valor inválido"); };
    EXPECT_THROW(user::Press(form, VK_TAB, ssCtrl), rtl::Exception);
    EXPECT_EQ(pages->ActivePageIndex(), 3);
    edits[3]->OnExit = nullptr;
    pages->OnChanging = [](rtl::TComponent*, bool& allow) { allow = false; };
    // A refused change keeps the page, the focus and the count all as they were.
    user::Press(form, VK_TAB, ssCtrl);
    EXPECT_EQ(pages->ActivePageIndex(), 3);
    EXPECT_EQ(form.ActiveControl(), edits[3]);
    EXPECT_EQ(changes, 4);
}

TEST(SpeedButton, AClickLeavesTheFocusWhereItWas) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    int exits = 0, clicks = 0;
    edit->OnExit = [&](rtl::TComponent*) { ++exits; };
    auto* button = new TSpeedButton(&form);
    button->SetParent(&form);
    button->OnClick = [&](rtl::TComponent*) { ++clicks; };
    form.ShowForm();
    // The edit took the focus when the form showed; the click runs OnClick without moving it, so
    // OnExit never fires.
    user::Click(*button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(form.ActiveControl(), edit);
}

TEST(Screen, TheHourglassIsPutBackAlsoOnFailure) {
    try {
        // The cursor is the hourglass while the scope lives and goes back to Default when it ends,
        // also when an exception leaves it.
        ScopedCursor busy;
        EXPECT_EQ(Screen().Cursor(), TCursor::HourGlass);
        throw rtl::Exception("falhou");
    } catch (const rtl::Exception&) {
    }
    EXPECT_EQ(Screen().Cursor(), TCursor::Default);
}

}  // namespace

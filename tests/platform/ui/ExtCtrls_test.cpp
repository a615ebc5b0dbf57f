// Page control tabs, speed buttons and the hourglass cursor.
#include "platform/ui/ExtCtrls.h"

#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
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
    EXPECT_EQ(pages->ActivePage(), first);
    EXPECT_FALSE(onSecond->CanFocus());  // its page is hidden
    bool allow = false;
    int changes = 0;
    pages->OnChanging = [&](rtl::TComponent*, bool& a) { a = allow; };
    pages->OnChange = [&](rtl::TComponent*) { ++changes; };
    pages->ClickTab(1);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    allow = true;
    pages->ClickTab(1);
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(onSecond->CanFocus());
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
    user::Click(*button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(form.ActiveControl(), edit);
}

TEST(Screen, TheHourglassIsPutBackAlsoOnFailure) {
    try {
        ScopedCursor busy;
        EXPECT_EQ(Screen().Cursor(), TCursor::HourGlass);
        throw rtl::Exception("falhou");
    } catch (const rtl::Exception&) {
    }
    EXPECT_EQ(Screen().Cursor(), TCursor::Default);
}

}  // namespace

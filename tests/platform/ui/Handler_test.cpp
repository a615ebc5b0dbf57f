// The handler adapter: a member function as an event handler.
#include "platform/ui/Handler.h"

#include <gtest/gtest.h>

#include "platform/ui/Control.h"
#include "platform/ui/Forms.h"

namespace {

using namespace ui;

// Window is an ownerless form whose members take the three handler shapes used here: a sender
// only, a key by reference with shift state, and a character by reference.
struct Window : TForm {
    Window() : TForm(nullptr) {}
    // Virtual so that DerivedWindow can show that a handler bound through the base member still
    // runs the override.
    virtual void B_OKClick(rtl::TComponent* sender) { clickedBy = sender; }
    void EditKeyDown(rtl::TComponent*, TKey& key, TShiftState) {
        // Only F3 is swallowed, by writing 0 through the reference; the test checks that this
        // change reaches the caller's variable.
        if (key == VK_F3) key = 0;
    }
    void EditKeyPress(rtl::TComponent*, char32_t& key) { key = U'X'; }
    rtl::TComponent* clickedBy = nullptr;
};

struct DerivedWindow : Window {
    void B_OKClick(rtl::TComponent*) override { overridden = true; }
    bool overridden = false;
};

TEST(Handler, ForwardsTheEventsArgumentsToTheMember) {
    Window w;
    // Handler binds the object and the member into a callable that is stored in the event type the
    // control expects.
    TNotifyEvent click = Handler(&w, &Window::B_OKClick);
    click(&w);
    EXPECT_EQ(w.clickedBy, &w);
}

TEST(Handler, PassesReferenceArgumentsThrough) {
    Window w;
    TKeyEvent keyDown = Handler(&w, &Window::EditKeyDown);
    TKey key = VK_F3;
    keyDown(&w, key, {});
    EXPECT_EQ(key, 0);
    TKeyPressEvent keyPress = Handler(&w, &Window::EditKeyPress);
    char32_t typed = U'a';
    keyPress(&w, typed);
    EXPECT_EQ(typed, U'X');
}

TEST(Handler, RunsTheOverrideOfAMemberOfABase) {
    DerivedWindow w;
    TNotifyEvent click = Handler(&w, &Window::B_OKClick);
    // A null sender is passed on as it is, and the base body never runs, so clickedBy stays null
    // while overridden turns true.
    click(nullptr);
    EXPECT_TRUE(w.overridden);
    EXPECT_EQ(w.clickedBy, nullptr);
}

}  // namespace

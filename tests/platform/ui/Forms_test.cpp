// Windows: showing, modal runs driven by the responder, closing, focus, keys
// and shortcuts, as the user meets them.
#include "platform/ui/Forms.h"

#include <gtest/gtest.h>

#include "platform/rtl/Application.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/User.h"

namespace {

using namespace ui;

// A small window: two edits in a panel, a memo, a disabled group box with an
// edit, a close button, and a pop-up menu with Esc and Ctrl+F.
class TestWindow : public TForm {
public:
    // Builds the parts in this order: Panel first, so that Edit1 and Edit2 can be put in it, then
    // Memo1. The tab tests expect Edit1, Edit2, Memo1, which is the order they are made here.
    explicit TestWindow(rtl::TComponent* owner) : TForm(owner) {
        SetName("F_Test");
        SetCaption("Teste");
        Panel = Make<TPanel>("Panel1", this);
        Edit1 = Make<TEdit>("Edit1", Panel);
        Edit2 = Make<TEdit>("Edit2", Panel);
        Memo1 = Make<TMemo>("Memo1", this);
        Group = Make<TGroupBox>("GroupBox1", this);
        Edit3 = Make<TEdit>("Edit3", Group);
        B_Sair = Make<TSpeedButton>("B_Sair", this);
        // The pop-up menu is owned by the window but has no parent. SetPopupMenu below is what
        // lets its shortcuts answer the window's keys: Esc runs Sair1 and Ctrl+F runs Find1.
        Popup = new TPopupMenu(this);
        Sair1 = Popup->AddItem("Sair1", "&Sair", ShortCut(VK_ESCAPE));
        Find1 = Popup->AddItem("Find1", "&Filtro", ShortCut('F', ssCtrl));
        SetPopupMenu(Popup);
        // The click goes through the virtual B_SairClick, so DerivedWindow's override runs in its
        // place. Sair1 reaches it only by clicking B_Sair, so Esc leads to Sair1, then B_Sair,
        // then B_SairClick, then Close.
        B_Sair->OnClick = [this](rtl::TComponent* s) { B_SairClick(s); };
        Sair1->OnClick = [this](rtl::TComponent*) { B_Sair->Click(); };
        Find1->OnClick = [this](rtl::TComponent*) { ++finds; };
        // Every lifecycle handler appends to events, and the tests compare the whole string, such
        // as "create;show;activate;close;".
        OnShow = [this](rtl::TComponent*) { events += "show;"; };
        OnActivate = [this](rtl::TComponent*) { events += "activate;"; };
        // While refuseClose is set, the action becomes None and the window stays open, though
        // "close;" is still logged.
        OnClose = [this](rtl::TComponent*, TCloseAction& a) {
            events += "close;";
            if (refuseClose) a = TCloseAction::None;
        };
        // OnCreate is set last. CreateFormRunsTheCreateEventOnceBuilt expects "create;" after
        // building, so the handler has to be in place before the constructor returns.
        OnCreate = [this](rtl::TComponent*) { events += "create;"; };
    }
    // Each control is owned by the window, which frees it, and shown inside parent, which can be
    // another control: Edit3 is owned by the window but sits in Group.
    template <class T, class P>
    T* Make(const char* name, P* parent) {
        T* c = new T(this);
        c->SetName(name);
        c->SetParent(parent);
        return c;
    }
    // Virtual so that a derived window can replace it. Close then runs the window's close
    // handlers.
    virtual void B_SairClick(rtl::TComponent*) { Close(); }

    TPanel* Panel;
    TEdit *Edit1, *Edit2, *Edit3;
    TMemo* Memo1;
    TGroupBox* Group;
    TSpeedButton* B_Sair;
    TPopupMenu* Popup;
    TMenuItem *Sair1, *Find1;
    std::string events;
    bool refuseClose = false;
    int finds = 0;
};

// A derived window replaces the close handler and calls the base one itself.
class DerivedWindow : public TestWindow {
public:
    using TestWindow::TestWindow;
    // Logs "derived;" before calling the base handler, so the log reads "derived;close;".
    void B_SairClick(rtl::TComponent* s) override {
        events += "derived;";
        TestWindow::B_SairClick(s);
    }
};

TEST(Form, CreateFormRunsTheCreateEventOnceBuilt) {
    std::unique_ptr<TestWindow> f(CreateForm<TestWindow>(nullptr));
    EXPECT_EQ(f->events, "create;");
}

// The responder plays the lambda while ShowModal runs. Esc closes the window, and ShowModal
// returns mrCancel. The log holds one ModalForm request answered with that result.
TEST(Form, ShowModalIsPlayedByTheResponderAndReturnsTheResult) {
    std::unique_ptr<TestWindow> f(CreateForm<TestWindow>(nullptr));
    ScriptedResponder user;
    ScopedResponder scope(user);
    user.Play([](TForm& form) {
        auto& w = static_cast<TestWindow&>(form);
        EXPECT_TRUE(w.Showing());
        EXPECT_EQ(w.ActiveControl(), w.Edit1);  // first control in tab order
        user::Press(w, VK_ESCAPE);               // pop-up menu shortcut -> B_Sair -> Close
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_FALSE(f->Showing());
    EXPECT_EQ(f->events, "create;show;activate;close;");
    ASSERT_EQ(user.Log().size(), 1u);
    EXPECT_EQ(user.Log()[0].request.kind, DialogRequest::Kind::ModalForm);
    EXPECT_EQ(user.Log()[0].answer.result, mrCancel);
}

// With no responder in scope, ShowModal throws ENoResponder. Its message carries the window's name
// "F_Test", and the window is not left showing.
TEST(Form, ShowModalWithoutResponderIsAnErrorNamingTheWindow) {
    std::unique_ptr<TestWindow> f(CreateForm<TestWindow>(nullptr));
    try {
        f->ShowModal();
        FAIL() << "no error";
    } catch (const ENoResponder& e) {
        EXPECT_NE(std::string(e.what()).find("F_Test"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(f->Showing());
}

// A script that neither closes the window nor sets a modal result makes ShowModal throw, and the
// window ends up hidden.
TEST(Form, AResponderThatLeavesTheWindowOpenIsAnError) {
    std::unique_ptr<TestWindow> f(CreateForm<TestWindow>(nullptr));
    ScriptedResponder user;
    ScopedResponder scope(user);
    user.Play([](TForm&) {});
    EXPECT_THROW(f->ShowModal(), rtl::Exception);
    EXPECT_FALSE(f->Showing());
}

// The click with refuseClose set leaves ModalResult at mrNone. The run ends only once mrOk is set
// by hand, after the flag is cleared.
TEST(Form, CloseActionNoneKeepsTheModalWindowOpen) {
    std::unique_ptr<TestWindow> f(CreateForm<TestWindow>(nullptr));
    ScriptedResponder user;
    ScopedResponder scope(user);
    user.Play([](TForm& form) {
        auto& w = static_cast<TestWindow&>(form);
        w.refuseClose = true;
        user::Click(*w.B_Sair);
        EXPECT_TRUE(w.Showing());
        EXPECT_EQ(w.ModalResult(), mrNone);
        w.refuseClose = false;
        w.SetModalResult(mrOk);
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
}

// OnCloseQuery sets canClose from allow. While it is false, Close returns false and the window
// stays shown.
TEST(Form, CloseQueryCanRefuse) {
    std::unique_ptr<TestWindow> f(CreateForm<TestWindow>(nullptr));
    bool allow = false;
    f->OnCloseQuery = [&](rtl::TComponent*, bool& canClose) { canClose = allow; };
    f->ShowForm();
    EXPECT_FALSE(f->Close());
    EXPECT_TRUE(f->Showing());
    allow = true;
    EXPECT_TRUE(f->Close());
    EXPECT_FALSE(f->Showing());
}

TEST(Form, DerivedHandlerReplacesTheBaseOneAndCallsIt) {
    std::unique_ptr<DerivedWindow> f(CreateForm<DerivedWindow>(nullptr));
    f->ShowForm();
    user::Press(*f, VK_ESCAPE);
    EXPECT_FALSE(f->Showing());
    EXPECT_EQ(f->events, "create;show;activate;derived;close;");
}

// Disabling Group makes Edit3 unfocusable, so Tab goes Edit1, Edit2, Memo1 and wraps back to
// Edit1, and Shift+Tab wraps back to Memo1. After that, SetTabOrder(0) makes Edit2 the first
// control.
TEST(Form, TabOrderSkipsDisabledContainersAndWraps) {
    std::unique_ptr<TestWindow> f(CreateForm<TestWindow>(nullptr));
    f->Group->SetEnabled(false);  // Edit3 inside is unreachable
    f->ShowForm();
    EXPECT_FALSE(f->Edit3->CanFocus());
    EXPECT_EQ(f->ActiveControl(), f->Edit1);
    user::Press(*f, VK_TAB);
    EXPECT_EQ(f->ActiveControl(), f->Edit2);
    user::Press(*f, VK_TAB);
    EXPECT_EQ(f->ActiveControl(), f->Memo1);
    user::Press(*f, VK_TAB);
    EXPECT_EQ(f->ActiveControl(), f->Edit1);
    user::Press(*f, VK_TAB, ssShift);
    EXPECT_EQ(f->ActiveControl(), f->Memo1);
    f->Edit2->SetTabOrder(0);
    EXPECT_EQ(f->FindNextControl(nullptr, true, true), f->Edit2);
}

// Stubborn's DoExit returns false, so once it has the focus, clicking Edit1 does not take the
// focus away. It is made last, so the first Tab still goes from Edit1 to Edit2, logging exit then
// enter.
TEST(Form, AControlThatRefusesToLoseFocusKeepsIt) {
    struct Stubborn : TEdit {
        using TEdit::TEdit;
        bool DoExit() override { return false; }
    };
    std::unique_ptr<TestWindow> f(CreateForm<TestWindow>(nullptr));
    auto* stubborn = f->Make<Stubborn>("Stubborn", f.get());
    std::string log;
    f->Edit2->OnEnter = [&](rtl::TComponent*) { log += "enter2;"; };
    f->Edit1->OnExit = [&](rtl::TComponent*) { log += "exit1;"; };
    f->ShowForm();
    user::Press(*f, VK_TAB);
    EXPECT_EQ(log, "exit1;enter2;");
    stubborn->SetFocus();
    user::Click(*f->Edit1);
    EXPECT_EQ(f->ActiveControl(), stubborn);
}

// The typed "ab" lands in Edit1. Ctrl+F runs Find1 and adds nothing to the text. Once Find1 is
// disabled, Ctrl+F no longer counts. Alt+F4, which no menu item takes, closes the window.
TEST(Form, ShortcutsDispatchAndEatTheKey) {
    std::unique_ptr<TestWindow> f(CreateForm<TestWindow>(nullptr));
    f->ShowForm();
    user::Type(*f, "ab");
    user::Press(*f, 'F', ssCtrl);
    EXPECT_EQ(f->finds, 1);
    EXPECT_EQ(f->Edit1->Text(), "ab");
    f->Find1->SetEnabled(false);
    user::Press(*f, 'F', ssCtrl);
    EXPECT_EQ(f->finds, 1);
    user::Press(*f, VK_F4, ssAlt);  // no item claims it: the system close
    EXPECT_FALSE(f->Showing());
}

// With KeyPreview set, the window's OnKeyPress sees each key before Edit1. Setting key to 0 drops
// Enter after moving the focus, and an 'x' is passed on as 'y'.
TEST(Form, KeyPreviewSeesKeysFirstAndCanDropThem) {
    std::unique_ptr<TestWindow> f(CreateForm<TestWindow>(nullptr));
    f->SetKeyPreview(true);
    f->OnKeyPress = [&](rtl::TComponent*, char32_t& key) {
        if (key == kEnter) {
            key = 0;
            f->SelectNext(f->ActiveControl(), true, true);
        }
        if (key == U'x') key = U'y';
    };
    f->ShowForm();
    user::Type(*f, "x");
    user::Press(*f, VK_RETURN);
    EXPECT_EQ(f->Edit1->Text(), "y");
    EXPECT_EQ(f->ActiveControl(), f->Edit2);
}

// An exception thrown from a click handler goes to the owning application's OnException handler
// instead of out of user::Click, and the window stays shown.
TEST(Form, EventErrorsGoToTheOwningApplication) {
    rtl::TApplication app;
    auto* f = CreateForm<TestWindow>(&app);
    std::string seen;
    app.SetOnException([&](rtl::TComponent*, const std::exception& e) { seen = e.what(); });
    f->B_Sair->OnClick = [](rtl::TComponent*) { throw rtl::Exception("falhou"); };
    f->ShowForm();
    user::Click(*f->B_Sair);
    EXPECT_EQ(seen, "falhou");
    EXPECT_TRUE(f->Showing());
}

// TCloseAction::Free frees the window after the close event. OnDestroy runs, and the application,
// which owned it, is left with no components.
TEST(Form, ReleaseFreesAfterTheEventAndRunsDestroy) {
    rtl::TApplication app;
    auto* f = CreateForm<TestWindow>(&app);
    bool destroyed = false;
    f->OnDestroy = [&](rtl::TComponent*) { destroyed = true; };
    f->OnClose = [](rtl::TComponent*, TCloseAction& a) { a = TCloseAction::Free; };
    f->ShowForm();
    user::Press(*f, VK_ESCAPE);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(app.ComponentCount(), 0);
}

// Clicking a disabled button, or picking a disabled menu item, throws rtl::Exception.
TEST(Form, UserCannotClickDisabledControls) {
    std::unique_ptr<TestWindow> f(CreateForm<TestWindow>(nullptr));
    f->ShowForm();
    f->B_Sair->SetEnabled(false);
    EXPECT_THROW(user::Click(*f->B_Sair), rtl::Exception);
    // The comma expression first disables Sair1, then passes Sair1 itself to ClickMenu.
    EXPECT_THROW(user::ClickMenu(*(f->Sair1->SetEnabled(false), f->Sair1)), rtl::Exception);
}

}  // namespace

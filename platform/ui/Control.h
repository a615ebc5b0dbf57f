// TControl and TWinControl: the base of every control of the window toolkit.
//
// The toolkit is headless: nothing is painted on a screen, but controls have
// their places, colours, texts and states, sit in a parent tree inside a form,
// take the focus in tab order and receive keys and clicks as the class library
// delivers them. A test (or the host program) plays the user through
// ui/User.h; a picture of a window comes from ui/FormPainter.h.
//
// Ownership follows the class library: the owner (a TComponent, usually the
// form) frees the control; a parent frees the child controls it still holds
// when it goes first. Parent pointers are non-owning.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/ControlVisitor.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Keys.h"

namespace ui {

class TWinControl;
class TForm;
class TPopupMenu;

using TNotifyEvent = std::function<void(rtl::TComponent* sender)>;
using TKeyEvent = std::function<void(rtl::TComponent* sender, TKey& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(rtl::TComponent* sender, char32_t& key)>;

// The class name of a component as the class library reports it: the C++
// class name without namespaces ("TEdit", "TF_Grupo_Icms").
std::string ClassNameOf(const rtl::TComponent& component);

class TControl : public rtl::TComponent {
public:
    explicit TControl(rtl::TComponent* owner);
    // Calls the visitor's overload of this control's class (ControlVisitor.h).
    virtual void Accept(ControlVisitor& visitor) { visitor.Visit(*this); }
    ~TControl() override;

    std::string ClassName() const { return ClassNameOf(*this); }

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    // The form this control sits in (walking the parents), or nullptr.
    TForm* ParentForm() const;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int v) { left_ = v; }
    void SetTop(int v) { top_ = v; }
    void SetWidth(int v) { width_ = v; }
    void SetHeight(int v) { height_ = v; }
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align) { align_ = align; }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    // Enabled and visible, and so is every parent up to the form.
    bool IsEffectivelyEnabled() const;
    bool IsEffectivelyVisible() const;

    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font) { font_ = font; }

    // Caption of labels, buttons, panels, check boxes; Text of edits. The
    // class library keeps both in one slot.
    virtual const std::string& Caption() const { return text_; }
    virtual void SetCaption(std::string caption) { text_ = std::move(caption); }

    const std::string& Hint() const { return hint_; }
    void SetHint(std::string hint) { hint_ = std::move(hint); }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v) { showHint_ = v; }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor) { cursor_ = cursor; }
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    // Runs the click (OnClick), whatever the enabled state, as code does.
    virtual void Click();
    virtual void DblClick();
    // A mouse click of the user at a point of the control (client
    // coordinates); the default is Click().
    virtual void MouseClick(int x, int y);

protected:
    std::string text_;

private:
    friend class TWinControl;
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 75, height_ = 25;
    TAlign align_ = TAlign::None;
    bool visible_ = true;
    bool enabled_ = true;
    bool showHint_ = false;
    TColor color_ = clBtnFace;
    TFont font_;
    std::string hint_;
    TCursor cursor_ = TCursor::Default;
    TPopupMenu* popupMenu_ = nullptr;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }

    // Tab order among the siblings: 0 first. Setting it moves the control.
    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }

    // Visible and enabled up to a showing form, and a control that can hold
    // the focus at all (a label or panel cannot).
    virtual bool CanFocus() const;
    bool Focused() const;
    // Makes this the focused control of its form; raises rtl::Exception
    // "Cannot focus a disabled or invisible window" when it cannot take it.
    void SetFocus();

    // The enter and exit events. DoExit runs when the focus leaves: it may
    // refuse (return false), which keeps the focus here; an exception from an
    // exit handler propagates and keeps the focus too.
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    virtual void DoEnter();
    virtual bool DoExit();

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    // The key events, run by the form after its preview. KeyDown and
    // KeyPress fire OnKeyDown and OnKeyPress (a control that filters keys
    // overrides them, calling the base first); what the control does with a
    // key happens in HandleKeyDown and HandleChar, which run only when the key
    // was not dropped (set to 0).
    virtual void KeyDown(TKey& key, TShiftState shift);
    virtual void KeyPress(char32_t& key);
    virtual void HandleKeyDown(TKey key, TShiftState shift) { (void)key; (void)shift; }
    virtual void HandleChar(char32_t key) { (void)key; }
    // Whether the control handles Enter, Esc or Tab itself instead of the
    // form's dialog navigation.
    virtual bool WantsKey(TKey key) const { (void)key; return false; }

    // Whether this control is a container only (it never takes the focus).
    virtual bool IsContainer() const { return false; }

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    std::vector<TControl*> controls_;  // in tab order
    bool tabStop_ = false;
};

}  // namespace ui

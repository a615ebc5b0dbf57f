// Menus: TMenuItem, TPopupMenu and TMainMenu, with shortcuts that the form
// dispatches.
//
// A key is offered to the pop-up menus of the focused control and of each of
// its parents up to the form (the form's own PopupMenu last), then to the
// form's main menu, before the focused control sees it; the first enabled,
// visible item with that shortcut is clicked and the key goes no further.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

class TMenuItem : public rtl::TComponent {
public:
    explicit TMenuItem(rtl::TComponent* owner);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string c) { caption_ = std::move(c); }
    // A caption of "-" makes a separator.
    bool IsSeparator() const { return caption_ == "-"; }
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut s) { shortCut_ = s; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    bool Checked() const { return checked_; }
    void SetChecked(bool v) { checked_ = v; }
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string h) { hint_ = std::move(h); }

    // Sub-items, in order (not owned: the window owns every item).
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    TMenuItem* ParentItem() const { return parentItem_; }

    TNotifyEvent OnClick;
    // Runs OnClick (code's click, whatever the enabled state).
    virtual void Click();
    // The enabled, visible item (this or below) with that shortcut, or nullptr.
    TMenuItem* FindShortCut(TShortCut shortCut);

private:
    std::string caption_;
    std::string hint_;
    TShortCut shortCut_ = scNone;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    std::vector<TMenuItem*> items_;
    TMenuItem* parentItem_ = nullptr;
};

class TMenu : public rtl::TComponent {
public:
    explicit TMenu(rtl::TComponent* owner);
    ~TMenu() override;
    TMenuItem& Items() { return *root_; }
    // Creates an item owned by the menu's owner, appends it to the top level.
    TMenuItem* AddItem(const std::string& name, const std::string& caption, TShortCut shortCut = scNone);
    // Clicks the item with that shortcut; true when one was found.
    bool IsShortCut(TShortCut shortCut);

private:
    TMenuItem* root_;
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(rtl::TComponent* owner) : TMenu(owner) {}
    TNotifyEvent OnPopup;
    // Opens the menu (OnPopup runs); the user then picks an item by clicking it.
    void Popup();
};

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(rtl::TComponent* owner) : TMenu(owner) {}
};

}  // namespace ui

// The standard controls: label, edit, memo, button, check box, radio button,
// group box, radio group, combo box and list box.
//
// Edits keep their text as UTF-8 with the caret and selection counted in
// characters (code points), so that a typed "ç" is one character as the user
// sees it. Typing goes through the form (ui/User.h): a character reaches
// HandleChar only after the form's preview and the OnKeyPress event let it
// through.
#pragma once

#include <string>

#include "platform/rtl/StringList.h"
#include "platform/ui/Control.h"

namespace ui {

enum class TEditCharCase { Normal, UpperCase, LowerCase };
enum class TBorderStyle { None, Single };

// A text painted on its parent; never takes the focus.
class TLabel : public TControl {
public:
    explicit TLabel(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a) { alignment_ = a; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* c) { focusControl_ = c; }

private:
    TAlignment alignment_ = TAlignment::LeftJustify;
    bool transparent_ = true;
    TWinControl* focusControl_ = nullptr;
};

// Single-line (TCustomEdit) and multi-line (TCustomMemo) text editing.
class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }

    virtual std::string Text() const { return text_; }
    // The text the control shows (a control that formats its value while it
    // does not have the focus overrides it).
    virtual std::string ShownText() const { return Text(); }
    // Where a one-line edit draws its text (an edit that aligns its text
    // overrides it).
    virtual TAlignment TextAlignment() const { return TAlignment::LeftJustify; }
    // Sets the text and puts the caret at the start (fires OnChange when changed).
    virtual void SetText(std::string text);
    const std::string& Caption() const override { return text_; }
    void SetCaption(std::string caption) override { SetText(std::move(caption)); }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v) { maxLength_ = v; }
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase c) { charCase_ = c; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle b) { borderStyle_ = b; }
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }

    // Caret and selection, in characters from 0.
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    void SetSelStart(int pos);
    void SetSelLength(int length);
    void SelectAll();
    std::string SelText() const;
    // Replaces the selection with text (no checks: code's own insertion).
    void SetSelText(const std::string& text);
    // Number of characters in the text.
    int TextLength() const;

    void CopyToClipboard() const;
    void CutToClipboard();
    void PasteFromClipboard();

    TNotifyEvent OnChange;

    bool CanFocus() const override;
    void DoEnter() override;
    void HandleKeyDown(TKey key, TShiftState shift) override;
    void HandleChar(char32_t key) override;

protected:
    // Text changed by the user or code: runs OnChange.
    virtual void Change();
    // Whether a typed change may go ahead (data edits put their data set into
    // edit state here and refuse when it cannot be edited).
    virtual bool BeginUserEdit() { return !readOnly_; }
    // The most characters the user may type in: MaxLength, 0 for no limit
    // (a data edit takes its field's size when MaxLength is 0).
    virtual int InputLimit() const { return maxLength_; }
    void ReplaceSelection(const std::string& text, bool userEdit);

private:
    bool readOnly_ = false;
    int maxLength_ = 0;
    TEditCharCase charCase_ = TEditCharCase::Normal;
    TBorderStyle borderStyle_ = TBorderStyle::Single;
    bool autoSelect_ = true;
    bool modified_ = false;
    int selStart_ = 0;
    int selLength_ = 0;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(rtl::TComponent* owner) : TCustomEdit(owner) {}
};

// Which scroll bars a memo has: always shown, as the window style gives them,
// and without a thumb while the text fits.
enum class TScrollStyle { None, Horizontal, Vertical, Both };

class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(rtl::TComponent* owner);
    // The lines of the text (split at line breaks).
    rtl::TStringList Lines() const;
    void SetLines(const rtl::TStringList& lines) { SetText(lines.Text()); }
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool v) { wantReturns_ = v; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool v) { wantTabs_ = v; }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle bars) { scrollBars_ = bars; }
    bool WantsKey(TKey key) const override;
    void HandleChar(char32_t key) override;

private:
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    TScrollStyle scrollBars_ = TScrollStyle::None;
};

class TMemo : public TCustomMemo {
public:
    explicit TMemo(rtl::TComponent* owner) : TCustomMemo(owner) {}
};

enum class TModalResult : int { None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

class TButton : public TWinControl {
public:
    explicit TButton(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult r) { modalResult_ = r; }
    bool Default() const { return default_; }
    void SetDefault(bool v) { default_ = v; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }
    // Runs OnClick, then hands the button's modal result to its form.
    void Click() override;
    void HandleChar(char32_t key) override;

private:
    TModalResult modalResult_ = TModalResult::None;
    bool default_ = false;
    bool cancel_ = false;
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    bool Checked() const { return checked_; }
    // Changing the state runs OnClick, as in the class library.
    virtual void SetChecked(bool checked);
    // A click of the user (or the space bar) toggles.
    void MouseClick(int x, int y) override;
    void HandleChar(char32_t key) override;

private:
    bool checked_ = false;
};

// Radio buttons with the same parent form one group: checking one unchecks
// the others.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    bool Checked() const { return checked_; }
    // Checking unchecks the other radio buttons of the parent; runs OnClick.
    void SetChecked(bool checked);
    void MouseClick(int x, int y) override;

private:
    bool checked_ = false;
};

// A framed container with a caption. Disabling it disables what it holds.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    bool IsContainer() const override { return true; }
};

// A group box that draws one radio button per item.
class TRadioGroup : public TGroupBox {
public:
    explicit TRadioGroup(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    rtl::TStringList& Items() { return items_; }
    const rtl::TStringList& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    // Selecting an item runs OnClick.
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int c) { columns_ = c; }
    bool CanFocus() const override;
    bool IsContainer() const override { return false; }
    void HandleKeyDown(TKey key, TShiftState shift) override;
    // A click on the item's row (items stacked in equal rows).
    void MouseClick(int x, int y) override;

private:
    rtl::TStringList items_;
    int itemIndex_ = -1;
    int columns_ = 1;
};

enum class TComboBoxStyle { DropDown, DropDownList };

class TCustomComboBox : public TWinControl {
public:
    explicit TCustomComboBox(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    rtl::TStringList& Items() { return items_; }
    const rtl::TStringList& Items() const { return items_; }
    int ItemIndex() const;
    // Selects an item (its text becomes the text); -1 clears. Runs OnChange.
    void SetItemIndex(int index);
    virtual std::string Text() const { return text_; }
    virtual void SetText(std::string text);
    const std::string& Caption() const override { return text_; }
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle s) { style_ = s; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    TNotifyEvent OnChange;
    void HandleKeyDown(TKey key, TShiftState shift) override;
    void HandleChar(char32_t key) override;

protected:
    virtual bool BeginUserEdit() { return !readOnly_; }
    virtual void Change();

private:
    rtl::TStringList items_;
    int itemIndex_ = -1;
    TComboBoxStyle style_ = TComboBoxStyle::DropDown;
    bool readOnly_ = false;
};

class TComboBox : public TCustomComboBox {
public:
    explicit TComboBox(rtl::TComponent* owner) : TCustomComboBox(owner) {}
};

class TListBox : public TWinControl {
public:
    explicit TListBox(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    rtl::TStringList& Items() { return items_; }
    const rtl::TStringList& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v) { multiSelect_ = v; }
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    void HandleKeyDown(TKey key, TShiftState shift) override;
    TNotifyEvent OnChange;

private:
    rtl::TStringList items_;
    std::vector<bool> selected_;
    int itemIndex_ = -1;
    bool multiSelect_ = false;
};

}  // namespace ui

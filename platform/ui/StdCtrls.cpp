// The standard controls.
#include "platform/ui/StdCtrls.h"

#include <algorithm>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Utf8.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

// Used by SetText, by typing and by pasting, so that the stored text always follows CharCase.
std::string ApplyCase(TEditCharCase charCase, std::string text) {
    switch (charCase) {
        case TEditCharCase::UpperCase: return rtl::UpperCase(text);
        case TEditCharCase::LowerCase: return rtl::LowerCase(text);
        case TEditCharCase::Normal: break;
    }
    return text;
}

}  // namespace

TLabel::TLabel(rtl::TComponent* owner) : TControl(owner) { SetBounds(0, 0, 65, 13); }

// ---- TCustomEdit

TCustomEdit::TCustomEdit(rtl::TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
}

void TCustomEdit::SetText(std::string text) {
    // The case is applied before the comparison, so setting "abc" on an UpperCase edit that
    // already holds "ABC" fires nothing. The caret still goes back to 0.
    text = ApplyCase(charCase_, std::move(text));
    bool changed = text != text_;
    text_ = std::move(text);
    selStart_ = 0;
    selLength_ = 0;
    if (changed) Change();
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

int TCustomEdit::TextLength() const { return rtl::utf8::Length(text_); }

void TCustomEdit::SetSelStart(int pos) {
    // Clamps the caret to 0..TextLength and collapses the selection.
    selStart_ = std::clamp(pos, 0, TextLength());
    selLength_ = 0;
}

// Clamps to what follows the caret: with 5 characters and the caret at 3, SetSelLength(10) gives
// 2.
void TCustomEdit::SetSelLength(int length) { selLength_ = std::clamp(length, 0, TextLength() - selStart_); }

void TCustomEdit::SelectAll() {
    selStart_ = 0;
    selLength_ = TextLength();
}

std::string TCustomEdit::SelText() const { return rtl::utf8::Sub(text_, selStart_, selLength_); }

void TCustomEdit::SetSelText(const std::string& text) { ReplaceSelection(text, false); }

void TCustomEdit::ReplaceSelection(const std::string& text, bool userEdit) {
    // A refused user edit, such as one on a read-only edit, leaves everything as it was and does
    // not beep.
    if (userEdit && !BeginUserEdit()) return;
    int length = TextLength();
    // Re-clamps the selection so the slicing below stays inside the text.
    selStart_ = std::clamp(selStart_, 0, length);
    selLength_ = std::clamp(selLength_, 0, length - selStart_);
    std::string insert = text;
    // The limit applies only to user edits. Room is the limit minus what is left once the
    // selection goes: with a limit of 10, 8 characters and 2 selected, room is 4, and pasting
    // "abcdef" inserts "abcd". With no room, a non-empty insert beeps and changes nothing, while a
    // deletion always goes ahead.
    if (const int limit = userEdit ? InputLimit() : 0; limit > 0) {
        int room = limit - (length - selLength_);
        if (room < rtl::utf8::Length(insert)) {
            insert = rtl::utf8::Sub(insert, 0, std::max(room, 0));
            if (insert.empty() && !text.empty()) {
                Beep();
                return;
            }
        }
    }
    // Splices by code points. The caret ends after the inserted text, and Modified and OnChange
    // follow every splice, including a deletion or a SetSelText from code.
    std::string before = rtl::utf8::Sub(text_, 0, selStart_);
    std::string after = rtl::utf8::Sub(text_, selStart_ + selLength_, length);
    text_ = before + insert + after;
    selStart_ += rtl::utf8::Length(insert);
    selLength_ = 0;
    modified_ = true;
    Change();
}

void TCustomEdit::CopyToClipboard() const {
    // With nothing selected, the clipboard is left as it was.
    if (selLength_ > 0) Clipboard().SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
    if (selLength_ == 0) return;
    // Copies before the user-edit check, so on a read-only edit the selection is copied but not
    // removed.
    CopyToClipboard();
    ReplaceSelection("", true);
}

void TCustomEdit::PasteFromClipboard() { ReplaceSelection(ApplyCase(charCase_, Clipboard().AsText()), true); }

bool TCustomEdit::CanFocus() const { return TWinControl::CanFocus(); }

void TCustomEdit::DoEnter() {
    // The selection is made before TWinControl::DoEnter runs.
    if (autoSelect_) SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::HandleKeyDown(TKey key, TShiftState shift) {
    (void)shift;
    switch (key) {
        // With a selection, Left goes to its start and Right to its end. Otherwise the caret moves
        // one character and SetSelStart stops it at either end. Shift is ignored, so keys never
        // extend a selection.
        case VK_LEFT: SetSelStart(selLength_ > 0 ? selStart_ : selStart_ - 1); break;
        case VK_RIGHT: SetSelStart(selLength_ > 0 ? selStart_ + selLength_ : selStart_ + 1); break;
        case VK_HOME: SetSelStart(0); break;
        case VK_END: SetSelStart(TextLength()); break;
        case VK_DELETE:
            // Delete with no selection takes the character after the caret and does nothing at the
            // end of the text.
            if (selLength_ == 0 && selStart_ < TextLength()) selLength_ = 1;
            if (selLength_ > 0) ReplaceSelection("", true);
            break;
        default: break;
    }
}

void TCustomEdit::HandleChar(char32_t key) {
    switch (key) {
        // The Ctrl+C, Ctrl+X and Ctrl+V codes are handled before other codes below 32 are dropped.
        case kCtrlC: CopyToClipboard(); return;
        case kCtrlX: CutToClipboard(); return;
        case kCtrlV: PasteFromClipboard(); return;
        case kBackspace:
            // Backspace with no selection selects the character before the caret, and does nothing
            // at position 0.
            if (selLength_ == 0 && selStart_ > 0) {
                --selStart_;
                selLength_ = 1;
            }
            if (selLength_ > 0) ReplaceSelection("", true);
            return;
        default: break;
    }
    if (key < 32) return;
    ReplaceSelection(ApplyCase(charCase_, rtl::utf8::Encode(key)), true);
}

// ---- TCustomMemo

TCustomMemo::TCustomMemo(rtl::TComponent* owner) : TCustomEdit(owner) {
    // A memo keeps the caret where it was on entering, rather than selecting all.
    SetAutoSelect(false);
    SetBounds(0, 0, 185, 89);
}

// Builds a new list from the text on every call, so changing the result does not reach the memo;
// SetLines does.
rtl::TStringList TCustomMemo::Lines() const {
    rtl::TStringList lines;
    lines.SetText(Text());
    return lines;
}

bool TCustomMemo::WantsKey(TKey key) const {
    return (key == VK_RETURN && wantReturns_) || (key == VK_TAB && wantTabs_);
}

void TCustomMemo::HandleChar(char32_t key) {
    // When returns or tabs are not wanted, the character is swallowed here, not passed on to
    // TCustomEdit.
    if (key == kEnter) {
        if (wantReturns_) ReplaceSelection("\r\n", true);
        return;
    }
    if (key == U'\t') {
        if (wantTabs_) ReplaceSelection("\t", true);
        return;
    }
    TCustomEdit::HandleChar(key);
}

// ---- TButton

TButton::TButton(rtl::TComponent* owner) : TWinControl(owner) { SetTabStop(true); }

void TButton::Click() {
    // The form's modal result is set before TWinControl::Click runs.
    if (modalResult_ != TModalResult::None)
        if (TForm* form = ParentForm()) form->SetModalResult(static_cast<int>(modalResult_));
    TWinControl::Click();
}

void TButton::HandleChar(char32_t key) {
    if (key == U' ') Click();
}

// ---- TCheckBox

TCheckBox::TCheckBox(rtl::TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetChecked(bool checked) {
    // Click runs only on a real change, whether code or the user changed the state.
    if (checked == checked_) return;
    checked_ = checked;
    Click();
}

void TCheckBox::MouseClick(int x, int y) {
    (void)x;
    (void)y;
    SetChecked(!checked_);
}

void TCheckBox::HandleChar(char32_t key) {
    if (key == U' ') SetChecked(!checked_);
}

// ---- TRadioButton

TRadioButton::TRadioButton(rtl::TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    // Checking makes this button the tab stop and unchecks every other radio button of the same
    // parent; their SetChecked(false) clears their tab stop without a Click. Without a parent,
    // only this button changes.
    if (checked) {
        SetTabStop(true);
        if (TWinControl* parent = Parent())
            for (int i = 0; i < parent->ControlCount(); ++i)
                if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i)); other && other != this)
                    other->SetChecked(false);
        Click();
    } else {
        SetTabStop(false);
    }
}

void TRadioButton::MouseClick(int x, int y) {
    (void)x;
    (void)y;
    if (CanFocus()) SetFocus();
    SetChecked(true);
}

// ---- TGroupBox, TRadioGroup

TGroupBox::TGroupBox(rtl::TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 105); }

TRadioGroup::TRadioGroup(rtl::TComponent* owner) : TGroupBox(owner) { SetTabStop(true); }

void TRadioGroup::SetItemIndex(int index) {
    // Any index outside -1..Count-1 becomes -1. With 5 items, SetItemIndex(7) clears the selection
    // and clicks only if an item was selected.
    if (index < -1 || index >= items_.Count()) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    Click();
}

bool TRadioGroup::CanFocus() const { return items_.Count() > 0 && TWinControl::CanFocus(); }

void TRadioGroup::HandleKeyDown(TKey key, TShiftState shift) {
    (void)shift;
    if (items_.Count() == 0) return;
    // From -1 both directions select item 0, and the index stops at either end. SetItemIndex does
    // not click when the index stays the same.
    if (key == VK_DOWN || key == VK_RIGHT) SetItemIndex(std::min(itemIndex_ + 1, items_.Count() - 1));
    if (key == VK_UP || key == VK_LEFT) SetItemIndex(std::max(itemIndex_ - 1, 0));
}

void TRadioGroup::MouseClick(int x, int y) {
    (void)x;
    if (items_.Count() == 0) return;
    // Rows are ceil(Count/Columns). The row comes from y below a 14-pixel top inside Height-16.
    // With 4 items, 1 column and height 105, y=60 gives (46*4)/89 = 2. x is ignored, so the item
    // is the row's index.
    int rows = (items_.Count() + columns_ - 1) / columns_;
    int inner = std::max(Height() - 16, 1);
    int row = std::clamp((y - 14) * rows / inner, 0, rows - 1);
    if (CanFocus()) SetFocus();
    SetItemIndex(std::min(row, items_.Count() - 1));
}

// ---- TCustomComboBox

TCustomComboBox::TCustomComboBox(rtl::TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
}

int TCustomComboBox::ItemIndex() const {
    // itemIndex_ can be out of range after Items changes, so it is reported as -1.
    if (itemIndex_ >= 0 && itemIndex_ < items_.Count()) return itemIndex_;
    return -1;
}

void TCustomComboBox::SetItemIndex(int index) {
    // Out-of-range indexes clear. The text follows the item, and Change is not called here: the
    // key handlers call it themselves.
    if (index < -1 || index >= items_.Count()) index = -1;
    itemIndex_ = index;
    std::string text = index >= 0 ? items_[index] : std::string();
    if (text != text_) {
        text_ = std::move(text);
    }
}

void TCustomComboBox::SetText(std::string text) {
    text_ = std::move(text);
    itemIndex_ = -1;
    for (int i = 0; i < items_.Count(); ++i)
        if (items_[i] == text_) itemIndex_ = i;
    if (style_ == TComboBoxStyle::DropDownList && itemIndex_ < 0) text_.clear();
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TCustomComboBox::HandleKeyDown(TKey key, TShiftState shift) {
    (void)shift;
    if (items_.Count() == 0 || (key != VK_DOWN && key != VK_UP)) return;
    if (!BeginUserEdit()) return;
    int index = ItemIndex();
    // From -1, either key selects item 0. Change runs only when the index moves.
    int next = key == VK_DOWN ? std::min(index + 1, items_.Count() - 1) : std::max(index - 1, 0);
    if (next != index) {
        SetItemIndex(next);
        Change();
    }
}

void TCustomComboBox::HandleChar(char32_t key) {
    if (style_ == TComboBoxStyle::DropDownList) {
        if (key < 32) return;
        // The typed character, upper-cased, selects the first item starting with it. BeginUserEdit
        // is asked only on a match, and Change runs even when that item was already selected.
        std::string typed = rtl::UpperCase(rtl::utf8::Encode(key));
        for (int i = 0; i < items_.Count(); ++i) {
            if (rtl::UpperCase(items_[i]).rfind(typed, 0) == 0) {
                if (!BeginUserEdit()) return;
                SetItemIndex(i);
                Change();
                return;
            }
        }
        return;
    }
    // In DropDown style, BeginUserEdit is asked before knowing whether the key is used. Backspace
    // drops the last code point, and SetText matches the item again.
    if (!BeginUserEdit()) return;
    if (key == kBackspace) {
        if (!text_.empty()) SetText(rtl::utf8::Sub(text_, 0, rtl::utf8::Length(text_) - 1));
    } else if (key >= 32) {
        SetText(text_ + rtl::utf8::Encode(key));
    } else {
        return;
    }
    Change();
}

// ---- TListBox

TListBox::TListBox(rtl::TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
}

void TListBox::SetItemIndex(int index) {
    if (index < -1 || index >= items_.Count()) index = -1;
    itemIndex_ = index;
    // In single-select mode, selected_ is rebuilt to hold exactly that item. In multi-select mode
    // it is left untouched.
    if (!multiSelect_) {
        selected_.assign(static_cast<size_t>(items_.Count()), false);
        if (index >= 0) selected_[static_cast<size_t>(index)] = true;
    }
}

bool TListBox::Selected(int index) const {
    if (index < 0 || index >= items_.Count()) return false;
    if (!multiSelect_) return index == itemIndex_;
    // selected_ can be shorter than Items, and indexes beyond it read as unselected.
    return static_cast<size_t>(index) < selected_.size() && selected_[static_cast<size_t>(index)];
}

void TListBox::SetSelected(int index, bool selected) {
    if (index < 0 || index >= items_.Count()) return;
    if (!multiSelect_) {
        // In single-select mode, deselecting any index clears ItemIndex, even when that index was
        // not the selected one.
        SetItemIndex(selected ? index : -1);
        return;
    }
    selected_.resize(static_cast<size_t>(items_.Count()), false);
    selected_[static_cast<size_t>(index)] = selected;
}

int TListBox::SelCount() const {
    int n = 0;
    for (int i = 0; i < items_.Count(); ++i)
        if (Selected(i)) ++n;
    return n;
}

void TListBox::HandleKeyDown(TKey key, TShiftState shift) {
    (void)shift;
    if (items_.Count() == 0) return;
    int index = itemIndex_;
    if (key == VK_DOWN) index = std::min(index + 1, items_.Count() - 1);
    else if (key == VK_UP) index = std::max(index - 1, 0);
    else if (key == VK_HOME) index = 0;
    else if (key == VK_END) index = items_.Count() - 1;
    else return;
    // OnChange and Click run after every handled key, even when the index did not move, for
    // example Down on the last item.
    SetItemIndex(index);
    if (OnChange) OnChange(this);
    Click();
}

}  // namespace ui

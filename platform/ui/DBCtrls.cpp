// The data-aware controls that are not plain text editors.
#include "platform/ui/DBCtrls.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/rtl/FormatSettings.h"

namespace ui {

// ---- TDBComboBox

std::string TDBComboBox::Text() const { return Typing() ? TCustomComboBox::Text() : link_.FieldText(); }

void TDBComboBox::UpdateRecord() {
    // With nothing typed the field keeps its value.
    if (!typed_) return;
    // When the typing run the link tracks is no longer current, the text is dropped instead of
    // being written into another edit.
    if (!link_.TypingCurrent()) {  // posted or cancelled meanwhile
        typed_ = false;
        return;
    }
    // The combo's own text is written, not Text(), which could return the field's text.
    link_.WriteText(TCustomComboBox::Text());
    typed_ = false;
}

bool TDBComboBox::DoExit() {
    UpdateRecord();
    return TCustomComboBox::DoExit();
}

void TDBComboBox::DoEnter() {
    // Unless typing is still current, the field's text replaces whatever was left from an earlier
    // record.
    if (!Typing()) {
        typed_ = false;
        TCustomComboBox::SetText(link_.FieldText());
    }
    TCustomComboBox::DoEnter();
}

bool TDBComboBox::BeginUserEdit() {
    if (!TCustomComboBox::BeginUserEdit()) return false;
    if (!Typing()) {
        typed_ = false;
        TCustomComboBox::SetText(link_.FieldText());
    }
    // If the data set cannot enter edit state, the key is refused.
    if (!link_.Edit()) return false;
    // BeginTyping marks only the first key of a run; typed_ stays true until UpdateRecord or a
    // reload.
    if (!typed_) link_.BeginTyping();
    typed_ = true;
    return true;
}

// ---- TDBLookupComboBox

TDBLookupComboBox::TDBLookupComboBox(rtl::TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
}

// A bound control reads the field; an unbound one reads key_.
rtl::Variant TDBLookupComboBox::KeyValue() const { return link_.Field() ? link_.FieldValue() : key_; }

void TDBLookupComboBox::SetKeyValue(const rtl::Variant& key) {
    if (link_.Field()) {
        // A failed Edit drops the chosen key.
        if (!link_.Edit()) return;
        link_.WriteValue(key);
    } else {
        key_ = key;
    }
}

std::string TDBLookupComboBox::Text() const {
    db::TDataSet* list = listSource_ ? listSource_->DataSet() : nullptr;
    rtl::Variant key = KeyValue();
    if (!list || !list->Active() || key.IsNull()) return std::string();
    db::TField* keyField = list->FindField(keyField_);
    db::TField* shown = list->FindField(listField_);
    if (!keyField || !shown) return std::string();
    db::TBookmark here = list->GetBookmark();
    std::string text;
    for (list->First(); !list->Eof(); list->Next()) {
        // Keys are compared as strings, so 1 and "1" match; the first matching row wins.
        if (keyField->AsString() == key.AsString()) {
            text = shown->AsString();
            break;
        }
    }
    // The list's current record is put back after the search.
    if (here != db::kNoBookmark && list->BookmarkValid(here)) list->GotoBookmark(here);
    return text;
}

void TDBLookupComboBox::HandleKeyDown(TKey key, TShiftState shift) {
    (void)shift;
    if ((key != VK_DOWN && key != VK_UP) || readOnly_) return;
    db::TDataSet* list = listSource_ ? listSource_->DataSet() : nullptr;
    if (!list || !list->Active() || list->IsEmpty()) return;
    db::TField* keyField = list->FindField(keyField_);
    if (!keyField) return;
    // Step to the next (previous) list row after the current key.
    std::vector<rtl::Variant> keys;
    // The keys are collected in list order; the list is left after its last row.
    for (list->First(); !list->Eof(); list->Next()) keys.push_back(keyField->Value());
    int at = -1;
    rtl::Variant current = KeyValue();
    for (size_t i = 0; i < keys.size(); ++i)
        if (!current.IsNull() && keys[i].AsString() == current.AsString()) at = static_cast<int>(i);
    // Clamped at both ends: with 3 keys and at = 2, Down stays on index 2.
    int next = key == VK_DOWN ? std::min(at + 1, static_cast<int>(keys.size()) - 1) : std::max(at - 1, 0);
    SetKeyValue(keys[static_cast<size_t>(next)]);
}

// ---- TDBText

const std::string& TDBText::Caption() const {
    // The field's text is read again on each call and cached in the mutable shown_, so a reference
    // can be returned.
    shown_ = link_.FieldText();
    return shown_;
}

// ---- TDBCheckBox

bool TDBCheckBox::FieldChecked() const { return rtl::SameText(link_.FieldText(), ValueChecked); }

void TDBCheckBox::MouseClick(int x, int y) {
    // Unbound, it behaves like a plain check box.
    if (!link_.Field()) {
        TCheckBox::MouseClick(x, y);
        return;
    }
    // The new state comes from the field, not the box; anything but ValueChecked (ignoring case)
    // turns into checked.
    bool checked = !FieldChecked();
    // If the data set cannot enter edit state, neither the field nor the box changes.
    if (!link_.Edit()) return;
    link_.WriteText(checked ? ValueChecked : ValueUnchecked);
    SetChecked(checked);
}

}  // namespace ui

// The data-aware controls: TDBEdit, TDBMemo, TDBComboBox, TDBLookupComboBox,
// TDBDateEdit, TDBText and TDBCheckBox, each bound to one field through a
// TDataSource (see ui/DataLink.h).
//
// A data edit shows the field's text while the user has not typed into it;
// the first typed key puts the data set into edit state; leaving the control
// (or clearing the form's active control) writes the text into the field.
#pragma once

#include "platform/rtl/Variant.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/DataEdit.h"
#include "platform/ui/StdCtrls.h"

namespace ui {

class TDBEdit : public TDataEdit<TCustomEdit> {
public:
    explicit TDBEdit(rtl::TComponent* owner) : TDataEdit<TCustomEdit>(owner) {}
};

class TDBMemo : public TDataEdit<TCustomMemo> {
public:
    explicit TDBMemo(rtl::TComponent* owner) : TDataEdit<TCustomMemo>(owner) {}
};

class TDBComboBox : public TCustomComboBox, public TDataControl {
public:
    explicit TDBComboBox(rtl::TComponent* owner) : TCustomComboBox(owner) {}
    std::string Text() const override;
    void UpdateRecord() override;
    bool DoExit() override;
    void DoEnter() override;

protected:
    bool BeginUserEdit() override;

private:
    bool Typing() const { return typed_ && link_.TypingCurrent(); }
    bool typed_ = false;
};

// A combo that shows ListField of the ListSource row whose KeyField equals the
// bound field, and writes the chosen row's key into the field.
class TDBLookupComboBox : public TWinControl, public TDataControl {
public:
    explicit TDBLookupComboBox(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    db::TDataSource* ListSource() const { return listSource_; }
    void SetListSource(db::TDataSource* s) { listSource_ = s; }
    const std::string& KeyField() const { return keyField_; }
    void SetKeyField(std::string f) { keyField_ = std::move(f); }
    const std::string& ListField() const { return listField_; }
    void SetListField(std::string f) { listField_ = std::move(f); }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    // The key: the bound field's value, or the chosen key when unbound.
    rtl::Variant KeyValue() const;
    // Chooses the row with that key: writes it into the bound field (the data
    // set goes into edit state) or keeps it when unbound.
    void SetKeyValue(const rtl::Variant& key);
    // The text shown: ListField of the row whose KeyField equals KeyValue.
    std::string Text() const;
    void UpdateRecord() override {}
    void HandleKeyDown(TKey key, TShiftState shift) override;
    // The user picks the list row with that key from the drop-down: the key
    // is chosen as SetKeyValue does, then the list closes (OnCloseUp).
    void PickFromList(const rtl::Variant& key) {
        SetKeyValue(key);
        if (OnCloseUp) OnCloseUp(this);
    }
    TNotifyEvent OnCloseUp;

private:
    db::TDataSource* listSource_ = nullptr;
    std::string keyField_;
    std::string listField_;
    rtl::Variant key_;
    bool readOnly_ = false;
};

// A date edit bound to a date field; its text is the short date.
class TDBDateEdit : public TDataEdit<TCustomEdit> {
public:
    explicit TDBDateEdit(rtl::TComponent* owner) : TDataEdit<TCustomEdit>(owner) {}
};

// A read-only text showing a field.
class TDBText : public TLabel, public TDataControl {
public:
    explicit TDBText(rtl::TComponent* owner) : TLabel(owner) {}
    const std::string& Caption() const override;
    void UpdateRecord() override {}

private:
    mutable std::string shown_;
};

class TDBCheckBox : public TCheckBox, public TDataControl {
public:
    explicit TDBCheckBox(rtl::TComponent* owner) : TCheckBox(owner) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    // The field holds ValueChecked or ValueUnchecked (texts compared without case).
    std::string ValueChecked = "True";
    std::string ValueUnchecked = "False";
    bool FieldChecked() const;
    // A click of the user writes the other value into the field.
    void MouseClick(int x, int y) override;
    void UpdateRecord() override {}
};

}  // namespace ui

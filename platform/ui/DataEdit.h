// TDataEdit<Base>: the behaviour every data-aware text editor shares, on top
// of its plain editor class (TCustomEdit, TCustomMemo, the suite's editor).
//
// Until the user types, the editor shows its field. The first typed change
// puts the data set into edit state (refused when it cannot be edited); the
// typed text goes into the field when the focus leaves (UpdateRecord before
// the exit event), so an exit handler sees the field already written. The
// user types at most MaxLength characters, or, when it is 0, as many as a
// text field's size (what its column holds).
#pragma once

#include "platform/db/TField.h"
#include "platform/rtl/Component.h"
#include "platform/ui/DataLink.h"

namespace ui {

template <class Base>
class TDataEdit : public Base, public TDataControl {
public:
    explicit TDataEdit(rtl::TComponent* owner) : Base(owner) {}

    // Out of editing the field shows its display text; while the control has
    // the focus, its edit text, which is what typing starts from.
    std::string Text() const override {
        if (Typing()) return Base::Text();
        return this->Focused() ? link_.EditText() : link_.FieldText();
    }

    void UpdateRecord() override {
        if (!typed_) return;
        if (!link_.TypingCurrent()) {  // posted or cancelled meanwhile
            typed_ = false;
            this->SetModified(false);
            return;
        }
        link_.WriteText(Base::Text());
        typed_ = false;
        this->SetModified(false);
    }

    bool DoExit() override {
        UpdateRecord();
        return Base::DoExit();
    }

    void DoEnter() override {
        if (!Typing()) {
            typed_ = false;
            this->text_ = link_.EditText();
        }
        Base::DoEnter();
    }

protected:
    // A text field's size bounds the typing when MaxLength sets no bound,
    // so that the user cannot type past what its column holds.
    int InputLimit() const override {
        if (Base::MaxLength() > 0) return Base::MaxLength();
        const db::TField* field = link_.Field();
        return field && field->DataType() == db::TFieldType::String ? field->Size() : 0;
    }

    bool BeginUserEdit() override {
        if (!Base::BeginUserEdit()) return false;
        if (!Typing()) {
            typed_ = false;
            std::string shown = link_.EditText();
            if (shown != this->text_) {
                int start = this->SelStart(), length = this->SelLength();
                this->text_ = shown;
                this->SetSelStart(start);
                this->SetSelLength(length);
            }
        }
        if (!link_.Edit()) return false;
        if (!typed_) link_.BeginTyping();
        typed_ = true;
        return true;
    }

private:
    bool Typing() const { return typed_ && link_.TypingCurrent(); }

    bool typed_ = false;
};

}  // namespace ui

// The grid suite's editors: TcxDateEdit, TcxDBDateEdit, TcxDBCalcEdit,
// TcxDBMemo and TcxDBTextEdit.
//
// Unlike the standard controls they keep their read-only flag in Properties()
// and their colour in Style(): HabilitaControle switches those, so the
// control's own Color stays as it was.
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/ui/DataEdit.h"
#include "platform/ui/StdCtrls.h"

namespace ui {

struct TcxEditProperties {
    bool ReadOnly = false;
};

struct TcxEditStyle {
    TColor Color = clWindow;
};

class TcxCustomEdit : public TCustomEdit {
public:
    explicit TcxCustomEdit(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    TcxEditProperties& Properties() { return properties_; }
    const TcxEditProperties& Properties() const { return properties_; }
    TcxEditStyle& Style() { return style_; }
    const TcxEditStyle& Style() const { return style_; }

protected:
    bool BeginUserEdit() override { return !properties_.ReadOnly && TCustomEdit::BeginUserEdit(); }

private:
    TcxEditProperties properties_;
    TcxEditStyle style_;
};

// A date editor; its text is the short date, empty for no date (Date() == 0
// when empty, as the suite reports a null date).
class TcxDateEdit : public TcxCustomEdit {
public:
    explicit TcxDateEdit(rtl::TComponent* owner) : TcxCustomEdit(owner) {}
    rtl::TDateTime Date() const;
    void SetDate(rtl::TDateTime date);
};

// Data-aware suite editor: shows the field until the user types, writes the
// text back on exit (see ui/DataEdit.h).
using TcxDBEditBase = TDataEdit<TcxCustomEdit>;

class TcxDBDateEdit : public TcxDBEditBase {
public:
    explicit TcxDBDateEdit(rtl::TComponent* owner) : TcxDBEditBase(owner) {}
};

class TcxDBCalcEdit : public TcxDBEditBase {
public:
    explicit TcxDBCalcEdit(rtl::TComponent* owner) : TcxDBEditBase(owner) {}
};

class TcxDBTextEdit : public TcxDBEditBase {
public:
    explicit TcxDBTextEdit(rtl::TComponent* owner) : TcxDBEditBase(owner) {}
};

class TcxDBMemo : public TcxDBEditBase {
public:
    explicit TcxDBMemo(rtl::TComponent* owner) : TcxDBEditBase(owner) {}
    bool WantsKey(TKey key) const override { return key == VK_RETURN; }
    void HandleChar(char32_t key) override;
};

}  // namespace ui

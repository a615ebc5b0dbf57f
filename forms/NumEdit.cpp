// The numeric edit control.
#include "forms/NumEdit.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Utf8.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"

namespace forms {

namespace {

std::string Mask(int decimals, bool thousands) {
    std::string mask = thousands ? "#,##0" : "0";
    if (decimals > 0) mask += "." + std::string(static_cast<size_t>(decimals), '0');
    return mask;
}

}  // namespace

TNumEdit::TNumEdit(rtl::TComponent* owner) : ui::TCustomEdit(owner) {}

void TNumEdit::SetAlignment(ui::TAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    if (Focused()) SelectAll();
}

std::string TNumEdit::FixedText(double value) const { return rtl::FormatFloat(Mask(decimals_, false), value); }

void TNumEdit::SetDecimals(int decimals) {
    double value = Value();
    decimals_ = decimals < 0 ? 0 : decimals;
    SetText(FixedText(value));
    if (Focused()) SelectAll();
}

double TNumEdit::Value() const {
    std::string text = Text();
    if (text == Name()) return 0;
    char separator = rtl::FormatSettings().decimalSeparator;
    std::string collected = "0";
    bool any = false;
    bool separatorSeen = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            collected += c;
            any = true;
        } else if (c == separator && !separatorSeen) {
            collected += c;
            separatorSeen = true;
            any = true;
        }
    }
    double value = 0;
    if (!rtl::TryStrToFloat(collected, value)) value = 0;
    return !text.empty() && text[0] == '-' && any ? -value : value;
}

void TNumEdit::SetValue(double value) {
    SetText(FixedText(value));
    if (Focused()) SelectAll();
}

std::string TNumEdit::DisplayText() const { return rtl::FormatFloat(Mask(decimals_, showSeparator_), Value()); }

void TNumEdit::DoEnter() {
    SetText(FixedText(Value()));
    ui::TCustomEdit::DoEnter();
    SelectAll();
}

void TNumEdit::MouseClick(int x, int y) {
    bool hadFocus = Focused();
    ui::TCustomEdit::MouseClick(x, y);
    if (!hadFocus) SelectAll();
}

bool TNumEdit::DoExit() {
    bool noRange = minValue_ == 0 && maxValue_ == 0;
    double value = Value();
    if (!noRange && (value < minValue_ || value > maxValue_)) {
        if (OnOutOfRange) OnOutOfRange(this);
        else ui::Beep();
        SelectAll();
        return false;  // the focus stays here and OnExit does not fire
    }
    return ui::TCustomEdit::DoExit();
}

void TNumEdit::Refuse(char32_t& key) {
    key = 0;
    ui::Beep();
}

void TNumEdit::KeyPress(char32_t& key) {
    ui::TCustomEdit::KeyPress(key);  // OnKeyPress may change or drop the key
    if (key == 0) return;
    const char32_t separator = static_cast<char32_t>(rtl::FormatSettings().decimalSeparator);

    // Validation.
    if (key == U',' || key == U'.') key = separator;
    bool accepted = key == ui::kCtrlC || key == ui::kBackspace || key == ui::kCtrlV || key == ui::kCtrlX ||
                    key == U',' || key == U'-' || key == U'.' || key == separator || (key >= U'0' && key <= U'9');
    if (accepted && Value() < 0 && SelStart() == 0 && SelLength() == 0) accepted = key == U'-';
    if (accepted && key == separator && decimals_ == 0) accepted = false;
    if (!accepted) {
        Refuse(key);
        return;
    }

    std::string text = Text();
    const std::string sep = rtl::utf8::Encode(separator);

    // Sign: typed over a whole selection, else it toggles.
    if (key == U'-') {
        if (AllSelected()) return;
        int caret = SelStart();
        double value = Value();
        if (value > 0) {
            SetText("-" + text);
            SetSelStart(caret + 1);
        } else if (value < 0) {
            SetText(text.substr(1));
            SetSelStart(caret > 0 ? caret - 1 : 0);
        }
        key = 0;
        return;
    }

    // Separator: jump behind an existing one, else keep at most Decimals
    // characters after the new one.
    if (key == separator) {
        size_t at = text.find(sep);
        if (at != std::string::npos && !AllSelected()) {
            SetSelStart(rtl::utf8::Length(text.substr(0, at)) + 1);
            key = 0;
            return;
        }
        if (!AllSelected() && SelStart() + decimals_ < TextLength()) {
            int caret = SelStart();
            SetText(rtl::utf8::Sub(text, 0, caret + decimals_));
            SetSelStart(caret);
        }
        return;
    }

    // Full decimals: the decimal places are all taken. At the end every key
    // but Backspace is refused. Before the end, a key that puts a character
    // in (a digit, a paste) first drops the last character, so the places
    // stay as many; Backspace and copying or cutting nothing drop nothing.
    size_t at = text.find(sep);
    if (at != std::string::npos && SelLength() == 0) {
        int position = rtl::utf8::Length(text.substr(0, at)) + 1;  // 1-based position of the separator
        if (SelStart() >= position && TextLength() - position >= decimals_) {
            bool inserts = (key >= U'0' && key <= U'9') || key == ui::kCtrlV;
            if (SelStart() >= TextLength()) {
                if (key != ui::kBackspace) Refuse(key);
            } else if (inserts) {
                int caret = SelStart();
                SetText(rtl::utf8::Sub(text, 0, TextLength() - 1));
                SetSelStart(caret);
            }
        }
    }
}

}  // namespace forms

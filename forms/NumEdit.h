// TNumEdit: a one-line edit for decimal numbers.
//
// It accepts digits, one decimal separator (a typed comma or full stop both
// become the process's separator) and a sign, keeps the number of decimal
// places fixed while the user types, shows the value formatted (with
// thousands separators when ShowSeparator) when it does not have the focus,
// and refuses to lose the focus while its value lies outside
// [MinValue, MaxValue] (both 0: no range). A refused key sounds the beep.
//
//   Decimals 2: typing "1", "2", ",", "5" shows "12,5"; leaving shows "12,50".
#pragma once

#include <string>

#include "platform/ui/StdCtrls.h"

namespace forms {

class TNumEdit : public ui::TCustomEdit {
public:
    explicit TNumEdit(rtl::TComponent* owner);

    ui::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(ui::TAlignment alignment);
    ui::TAlignment TextAlignment() const override { return alignment_; }
    int Decimals() const { return decimals_; }
    // Rewrites the text from the current value with the new count.
    void SetDecimals(int decimals);
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double v) { maxValue_ = v; }
    double MinValue() const { return minValue_; }
    void SetMinValue(double v) { minValue_ = v; }
    bool ShowSeparator() const { return showSeparator_; }
    void SetShowSeparator(bool v) { showSeparator_ = v; }

    // The number in the text: its digits and first separator, read behind a
    // leading 0; negative when the text begins with "-" and holds a digit or
    // separator. A text equal to the control's name, or empty, reads 0.
    double Value() const;
    // The text becomes the value with Decimals places (no thousands
    // separators); all text is selected when focused.
    void SetValue(double value);

    // What the control shows without the focus: the value formatted with
    // Decimals places, with thousands separators when ShowSeparator.
    std::string DisplayText() const;
    std::string ShownText() const override { return Focused() ? Text() : DisplayText(); }

    ui::TNotifyEvent OnOutOfRange;

    void DoEnter() override;
    bool DoExit() override;
    void KeyPress(char32_t& key) override;
    void MouseClick(int x, int y) override;

private:
    std::string FixedText(double value) const;
    bool AllSelected() const { return SelLength() == TextLength(); }
    void Refuse(char32_t& key);

    ui::TAlignment alignment_ = ui::TAlignment::RightJustify;
    int decimals_ = 2;
    double maxValue_ = 0;
    double minValue_ = 0;
    bool showSeparator_ = true;
};

}  // namespace forms

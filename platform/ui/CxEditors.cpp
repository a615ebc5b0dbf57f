// The grid suite's editors.
#include "platform/ui/CxEditors.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace ui {

// The owner is handed straight to TCustomEdit; properties_ and style_ start from their member
// defaults (not read-only, clWindow).
TcxCustomEdit::TcxCustomEdit(rtl::TComponent* owner) : TCustomEdit(owner) {}

rtl::TDateTime TcxDateEdit::Date() const {
    std::string text = rtl::Trim(Text());
    // Blank or all-space text gives 0, the suite's null date; SetDate maps 0 back to empty text,
    // so the two round-trip.
    if (text.empty()) return 0;
    rtl::TDateTime value = 0;
    if (!rtl::TryStrToDateTime(text, value)) throw rtl::EConvertError("'" + text + "' is not a valid date");
    return value;
}

void TcxDateEdit::SetDate(rtl::TDateTime date) { SetText(date == 0 ? std::string() : rtl::DateToStr(date)); }

void TcxDBMemo::HandleChar(char32_t key) {
    if (key == kEnter) {
        // Enter becomes a line break in the text and never reaches the base handler; WantsKey
        // claims VK_RETURN so the key arrives here.
        ReplaceSelection("\r\n", true);
        return;
    }
    TcxDBEditBase::HandleChar(key);
}

}  // namespace ui

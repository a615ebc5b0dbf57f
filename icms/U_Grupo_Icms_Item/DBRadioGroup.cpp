// The data-aware radio group of the item window.
#include "icms/U_Grupo_Icms_Item/DBRadioGroup.h"

#include "platform/db/TField.h"
#include "platform/rtl/FormatSettings.h"

namespace icms {

// Items and Values grow together, so an item's index is also its index in Values.
void TDBRadioGroup::AddItem(const std::string& caption, const std::string& value) {
    Items().Add(caption);
    Values.push_back(value);
}

std::string TDBRadioGroup::ValueOf(int index) const {
    // -1 and indexes past the end give an empty string.
    if (index < 0 || index >= static_cast<int>(Values.size())) return {};
    return Values[static_cast<size_t>(index)];
}

int TDBRadioGroup::IndexOfFieldValue() const {
    db::TField* field = Field();
    if (!field || field->IsNull()) return -1;
    const std::string text = field->AsString();
    double number = 0, candidate = 0;
    // Non-string fields also match by number, so a field holding 9.0 selects the item stored as
    // "9". The first match wins.
    const bool numeric = field->DataType() != db::TFieldType::String && rtl::TryStrToFloat(text, number);
    for (size_t i = 0; i < Values.size(); ++i) {
        if (rtl::SameText(Values[i], text)) return static_cast<int>(i);
        if (numeric && rtl::TryStrToFloat(Values[i], candidate) && candidate == number) return static_cast<int>(i);
    }
    return -1;
}

void TDBRadioGroup::ShowFieldValue() {
    // Cleared on the exception path too, so Click is never left skipping its write.
    showing_ = true;
    try {
        SetItemIndex(IndexOfFieldValue());
    } catch (...) {
        showing_ = false;
        throw;
    }
    showing_ = false;
}

void TDBRadioGroup::Click() {
    if (!showing_ && Field() && ItemIndex() >= 0 && IndexOfFieldValue() != ItemIndex()) {
        // If edit is refused, the stored value is reselected so the group shows no unwritten
        // choice.
        if (!link_.Edit()) {
            ShowFieldValue();
            return;
        }
        link_.WriteText(ValueOf(ItemIndex()));
    }
    ui::TRadioGroup::Click();
}

}  // namespace icms

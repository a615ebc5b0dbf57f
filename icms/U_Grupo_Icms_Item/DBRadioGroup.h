// TDBRadioGroup: a radio group bound to one field of the rule row, each item
// standing for one stored value ("G" / "P", 1 / 9).
//
// The item window's radio groups keep a code, not the item's index, in the
// record. Choosing an item writes its value into the field (the data set goes
// into edit state) before the click event runs, so a click handler reads the
// new value; ShowFieldValue selects the item of the stored value (none when
// the value is not among them) and runs the click event when the choice
// changes, as the class library's data-aware group does when the record moves.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/DataLink.h"
#include "platform/ui/StdCtrls.h"

namespace icms {

class TDBRadioGroup : public ui::TRadioGroup, public ui::TDataControl {
public:
    explicit TDBRadioGroup(rtl::TComponent* owner) : ui::TRadioGroup(owner) {}

    // One stored value per item, in the items' order.
    std::vector<std::string> Values;
    // Adds an item with its caption and stored value.
    void AddItem(const std::string& caption, const std::string& value);

    // Selects the item of the field's value (-1 when none matches).
    void ShowFieldValue();
    // The stored value of an item index; empty for -1.
    std::string ValueOf(int index) const;

    // A choice of the user (or of code) writes the chosen value first.
    void Click() override;
    void UpdateRecord() override {}

private:
    int IndexOfFieldValue() const;
    bool showing_ = false;
};

}  // namespace icms

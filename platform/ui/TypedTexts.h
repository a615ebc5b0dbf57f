// What the user typed into data-aware controls and has not yet left: written
// into the fields before their data sets are closed under the windows.
//
// A data-aware editor writes its text into its field only when the focus
// leaves it (DataEdit.h); a data set closed meanwhile takes the text with it.
// Whoever closes data sets that windows are editing writes the typed texts
// first, so that the data set's edit holds them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace db {
class TDataSet;
}

namespace ui {

// Writes the typed text of every data-aware control of every window bound
// to a data set that `among` accepts into its field. Returns one line for
// each text the field refused ("ALIQUOTA: <the field's error>"); never
// throws.
std::vector<std::string> WriteTypedTexts(const std::function<bool(const db::TDataSet&)>& among);

}  // namespace ui

// Enter handling of the base windows.
#include "forms/EnterKey.h"

#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace forms {

void MoveOnEnter(ui::TForm& form, char32_t& key, bool spareMemos) {
    if (key != ui::kEnter) return;
    ui::TWinControl* active = form.ActiveControl();
    if (auto* grid = dynamic_cast<ui::TDBGrid*>(active)) {
        int next = grid->SelectedIndex() + 1;
        // Wraps to the first column after the last: with 5 columns, index 4 gives next 5, which is
        // not below ColumnCount, so the grid selects 0.
        grid->SetSelectedIndex(next >= grid->ColumnCount() ? 0 : next);
        return;
    }
    // The key is left as is, so the memo still gets Enter.
    if (spareMemos && dynamic_cast<ui::TCustomMemo*>(active)) return;
    // Zeroing the key swallows it before the focus moves on.
    key = 0;
    form.SelectNext(active, true, true);
}

}  // namespace forms

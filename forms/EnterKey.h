// Enter moves to the next control: the key handling the base windows share.
//
// In a data grid Enter selects the next column (the first after the last)
// and passes on; in a memo, when the window spares memos, it passes on and
// breaks the line; anywhere else it is swallowed and the focus moves to the
// next control in tab order.
#pragma once

#include "platform/ui/Forms.h"

namespace forms {

void MoveOnEnter(ui::TForm& form, char32_t& key, bool spareMemos);

}  // namespace forms

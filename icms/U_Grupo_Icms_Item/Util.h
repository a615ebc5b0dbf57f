// Small helpers the item window's areas share: reading the rule's fields as
// numbers and texts the way the window compares them, the tax-situation
// look-ups, the colours and the refusal of an action with a message.
#pragma once

#include <string>

#include "platform/db/TField.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Graphics.h"

namespace icms::item {

// The colours the window gives its controls.
constexpr ui::TColor kWindowColour = ui::clWindow;
constexpr ui::TColor kButtonFace = ui::clBtnFace;
constexpr ui::TColor kMenuColour = ui::clMenu;

// A value read as a number: Null (and a text that is no number) reads 0.
double NumberOf(const rtl::Variant& value);
inline double NumberOf(const db::TField& field) { return NumberOf(field.Value()); }
// A value read as an integer the same way: Null reads 0.
int IntegerOf(const rtl::Variant& value);
// The field's text with blanks trimmed; empty for Null.
std::string TrimmedText(const db::TField& field);
inline bool IsEmptyText(const db::TField& field) { return TrimmedText(field).empty(); }

// A column of the CST's row in the tax-situation table; Null when the CST is
// not there (or the column is Null).
rtl::Variant SituacaoTributaria(const std::string& cst, const std::string& column);
// Whether the tax-situation table holds the CST.
bool SituacaoTributariaExiste(const std::string& cst);

// The deferral switch of a CST's deferral edit. A CST that the table does not
// hold, or whose deferral is Null, counts as "no deferral" instead of
// stopping the window with a conversion error.
void HabilitaDiferimentoDoCst(const std::string& cst, rtl::TComponent* control);

// The shared lookup window on one statement (WordSearch off): the value of
// column resultField of the chosen row, or Null when the user cancels.
rtl::Variant PesquisaGlobal(const std::string& sql, int resultField);
// The searching lookup window (default field 2, operator "Contendo").
rtl::Variant PesquisaGlobal2(const std::string& sql, int resultField);

// Shows the message (OK button) and aborts the action silently.
[[noreturn]] void Recusa(const std::string& message, ui::TMsgDlgType type);

}  // namespace icms::item

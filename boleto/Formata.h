// Filling of the message texts of the bank-slip code, which hold "%s" and
// "%d" placeholders for codes, names and counts.
//
//   Formata("O banco %s não está disponível", {"041"}) == "O banco 041 não está disponível"
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace boleto {

// Each "%s" or "%d" takes the next argument in order, shown as
// ControlBytesShown shows it; a placeholder without an argument is left as
// it stands.
std::string Formata(std::string_view pattern, std::initializer_list<std::string_view> args);

// The text as a message shows it: every control byte (below the blank, and
// DEL) as \xHH. A code or a field read from a bank file may hold any byte,
// and a NUL would end the message for whatever takes it as a C string, a
// line break or a tab would hide what the field holds.
//   ControlBytesShown(std::string("1\0" "4", 3)) == "1\\x004"
std::string ControlBytesShown(std::string_view text);
// The same, appended to `out`.
void AppendControlBytesShown(std::string& out, std::string_view text);

}  // namespace boleto

// Filling of the message texts of the bank-slip code, which hold "%s" and
// "%d" placeholders for codes, names and counts.
//
//   Formata("O banco %s não está disponível", {"041"}) == "O banco 041 não está disponível"
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace boleto {

// Each "%s" or "%d" takes the next argument in order; a placeholder without
// an argument is left as it stands.
std::string Formata(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace boleto

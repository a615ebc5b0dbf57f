// The line-break removal of the host's freight-bill window, as a free
// function so that the print layouts and the window share one definition.
//
// Every carriage return and line feed among the first n characters becomes a
// blank, n being the length of the text without its leading and trailing
// blanks; the rest is returned unchanged. For a text without leading blanks
// that is every line break:
//
//   RemoveQuebrasLinha("a\r\nb") == "a  b"
//   RemoveQuebrasLinha("  a\nb") == "  a\nb"   // n = 3 covers only "  a"
#pragma once

#include <string>
#include <string_view>

namespace hostwin {

std::string RemoveQuebrasLinha(std::string_view text);

}  // namespace hostwin

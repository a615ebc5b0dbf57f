// The Epson ESC/P byte stream of a dot-matrix print job.
//
// The job starts with a reset, the line spacing (n/216 inch per line), the page
// length in lines and the 10-per-inch pitch. Each page then lists its rows from
// the first down to the last one used, each row ending in CR LF; its texts,
// as they fit their rooms (PrintedPage.h: cut and marked, a blank before the
// next text of their row), are placed with an absolute horizontal position (1/60 inch units, counted from
// column 1) and printed in their style's pitch (condensed or not, sent only
// when it changes), accents transliterated. Every page ends with a form feed.
//
//   ESC @  ESC 3 36  ESC C 36  ESC P  SI      6 lines per inch, 36 lines, 17 per inch
//   CR LF ...  ESC $ 0 0  "Hello"  CR LF  FF  one page, "Hello" at row 2 column 1
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dotmatrix/PageSetup.h"
#include "platform/dotmatrix/PrintedPage.h"

namespace dotmatrix {

namespace escp {
#define ESCP_COMMAND(name, bytes) inline constexpr std::string_view name = bytes;
#include "platform/dotmatrix/EscpCommands.def"
}  // namespace escp

// The stream of a whole job (no page: the set-up alone).
std::string BuildEscpStream(const PageSetup& setup, const std::vector<PrintedPage>& pages);

}  // namespace dotmatrix

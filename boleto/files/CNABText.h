// Text of the bank files: Windows-1252 on disk, UTF-8 inside the program.
//
// Remittance and return files are lines of fixed width in the Windows code
// page 1252; everything else in the system holds UTF-8. These conversions sit
// at the file's edge so the writers and readers only ever see UTF-8 lines.
//
//   Utf8ToWindows1252("Ação") == "A\xE7\xE3o"
//   Windows1252ToUtf8("A\xE7\xE3o") == "Ação"
//   DecodeReturnText(bytes)  // 1252, or the encoding of a byte-order mark
#pragma once

#include <string>
#include <string_view>

namespace boleto {

// Every byte becomes its character; the five bytes that the code page leaves
// undefined (81, 8D, 8F, 90, 9D) become the control characters of the same
// number, as Windows converts them. Never fails.
std::string Windows1252ToUtf8(std::string_view bytes);

// Characters outside the code page, and broken UTF-8 sequences, become "?"
// (the code page's default character). Never fails.
std::string Utf8ToWindows1252(std::string_view text);
// The same, appended to `out`.
void AppendWindows1252(std::string& out, std::string_view text);

// Text of a return file as UTF-8: a file that starts with a byte-order mark
// (UTF-8, UTF-16 LE or BE) is read in that encoding, any other in 1252.
// Broken sequences become U+FFFD. Never fails.
std::string DecodeReturnText(std::string_view bytes);

}  // namespace boleto

// Code-point access to the system's UTF-8 texts for the dot-matrix printer.
//
// Page positions count characters, not bytes: "São" is three columns wide.
// Texts that are not valid UTF-8 (an old Latin-1 value from the database) are
// still printable: each stray byte is read as the Latin-1 character it names.
#pragma once

#include <string>
#include <string_view>

namespace dotmatrix {

// The code points of a text; never fails (invalid bytes read as Latin-1).
std::u32string DecodeUtf8(std::string_view text);
// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace dotmatrix

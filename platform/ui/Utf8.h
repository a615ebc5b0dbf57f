// UTF-8 helpers of the toolkit: edits count the caret in characters.
#pragma once

#include <string>
#include <string_view>

namespace ui::utf8 {

// Number of code points (continuation bytes are not counted).
int Length(std::string_view text);
// Byte offset of the code point at index (the end when past it).
size_t Offset(std::string_view text, int index);
// The characters [from, from + count) of text.
std::string Sub(std::string_view text, int from, int count);
std::string Encode(char32_t ch);
// The code points of text, in order (invalid bytes pass as themselves).
std::u32string Decode(std::string_view text);

}  // namespace ui::utf8

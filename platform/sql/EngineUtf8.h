// UTF-8 as the engine reads it: where SQLite's own LENGTH, SUBSTR, UNICODE
// and LIKE divide a text into characters and what each one is worth.
//
// The dialect's text functions and its LIKE run beside the engine's own
// functions in one statement, so they must cut a text at the same places
// the engine does, whatever bytes a value holds; rtl::utf8 (the strict
// reading, each malformed byte one U+FFFD) divides malformed text
// differently. The engine's rule is lenient: a byte from C0 to FF takes
// every continuation byte (80 to BF) after it, however many; any other byte
// (ASCII, or a continuation byte that follows none) is a character by
// itself. A character's value is the bits of all its bytes, U+FFFD where
// that is below 80, a surrogate or FFFE/FFFF.
//
//   EngineCharEnd("\xC3\xA9x", 0) == 2        // é
//   EngineCharEnd("\xC0\x80" "a", 0) == 2     // an overlong NUL: one character
//   EngineCharEnd("a\x80\x80", 1) == 2        // a stray continuation byte alone
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sql {

// True for 80 to BF, the bytes that go on a character.
inline bool IsEngineContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Where the character that begins at `at` (< text.size()) ends.
inline size_t EngineCharEnd(std::string_view text, size_t at) {
    if (static_cast<unsigned char>(text[at++]) >= 0xC0)
        while (at < text.size() && IsEngineContinuation(text[at])) ++at;
    return at;
}

// The number of characters of the text (a NUL counts as one).
size_t EngineCharCount(std::string_view text);

// The same step over NUL-terminated text, as the engine's LIKE takes it.
inline void SkipEngineChar(const unsigned char*& z) {
    if (*z++ >= 0xC0)
        while ((*z & 0xC0) == 0x80) ++z;
}

// Steps back over a text's characters, last first, as the engine divides
// them, in time linear over the whole walk: a run of stray continuation
// bytes is read back once, not once for each of its characters.
class EngineCharsBackward {
public:
    // Characters of text[from, ...): `from` is where a character begins.
    EngineCharsBackward(std::string_view text, size_t from) : text_(text), from_(from) {}
    // Where the character that ends at `end` (from < end, and `end` where a
    // character ends) begins.
    size_t StartBefore(size_t end);

private:
    std::string_view text_;
    size_t from_;
    // A run of stray continuation bytes read before, each one character.
    size_t strayFrom_ = 0, strayTo_ = 0;
};

// The character at `z` (NUL-terminated text) with `z` moved past it: its
// value as the engine's UNICODE and LIKE read it (0 for the NUL that ends
// the text, which is passed too).
uint32_t ReadEngineChar(const unsigned char*& z);

}  // namespace sql

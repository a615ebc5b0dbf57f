// The one UTF-8 decoder and encoder.
#include "platform/rtl/Utf8.h"

#include <algorithm>

namespace rtl::utf8 {

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // Each byte gives at most one code point, so the byte count is always room enough.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(Next(text, pos));
    return out;
}

int Length(std::string_view text) {
    int n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) Next(text, pos);
    return n;
}

size_t Offset(std::string_view text, int index) {
    size_t pos = 0;
    for (int n = 0; n < index && pos < text.size(); ++n) Next(text, pos);
    return pos;
}

std::string Sub(std::string_view text, int from, int count) {
    const size_t begin = Offset(text, from);
    // The end is counted from `begin` in the rest of the text, so a count past the end stops
    // there: Sub("São", 1, 5) gives "ão".
    const size_t end = begin + Offset(text.substr(begin), count);
    return std::string(text.substr(begin, end - begin));
}

size_t CharStart(std::string_view text, size_t at) {
    if (at >= text.size()) return text.size();
    // A character is at most four bytes: its start is one of the three
    // before `at` when a well-formed one from there reaches past `at`.
    char32_t code;
    for (size_t back = 1; back <= 3 && back <= at; ++back) {
        const size_t start = at - back;
        // A decoded length greater than `back` means the character from `start` covers `at`: in
        // "S\xC3\xA3o" with at 2, start 1 decodes two bytes, so 1 is returned; a malformed byte
        // finds no such start and stands alone at `at`.
        if (DecodeAt(text, start, code) > back) return start;
    }
    return at;
}

size_t PreviousCharStart(std::string_view text, size_t end) {
    if (end == 0) return 0;
    // The character that ends at `end` holds byte end - 1; an `end` past the text is taken as the
    // text's end.
    return CharStart(text, std::min(end, text.size()) - 1);
}

size_t EncodeInto(char32_t code, char* out) {
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | code >> 6);
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    // Surrogates and values past U+10FFFF all lie above 0x7FF, so this check comes only after the
    // one- and two-byte forms, and U+FFFD then takes three bytes.
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = kReplacement;
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | code >> 12);
        out[1] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | code >> 18);
    out[1] = static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

void Append(std::string& out, char32_t code) {
    char bytes[4];
    out.append(bytes, EncodeInto(code, bytes));
}

std::string Encode(char32_t code) {
    std::string out;
    Append(out, code);
    return out;
}

}  // namespace rtl::utf8

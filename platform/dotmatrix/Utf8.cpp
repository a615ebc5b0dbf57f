// UTF-8 decoding and encoding for the dot-matrix printer.
#include "platform/dotmatrix/Utf8.h"

namespace dotmatrix {

namespace {

// Length of the sequence a lead byte opens (0: not a lead byte).
int SequenceLength(unsigned char lead) {
    // Lead bytes 0x80 to 0xC1 give 0: the first half are continuation bytes, and C0 or C1 could
    // only open an overlong form of a value below 0x80. F5 to FF give 0 as well, since they would
    // encode values past U+10FFFF.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = SequenceLength(lead);
        // A sequence cut off by the end of the text is invalid, so only its lead byte is taken and
        // decoding resumes at the next byte.
        bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
        char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1Fu) : length == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
        for (int k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0u) != 0x80u) valid = false;
            // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. After a bad continuation byte the
            // value is still shifted once, but `valid` stops the loop and the value is dropped.
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong three- and four-byte forms, surrogates and values past U+10FFFF.
        if (valid && length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
        if (valid && length == 4 && (code < 0x10000 || code > 0x10FFFF)) valid = false;
        if (!valid) {
            // The lead byte, from 0x80 to 0xFF, is pushed as the code point itself, which is the
            // Latin-1 character of that byte. A lone 0xE9 becomes U+00E9.
            out.push_back(lead);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(length);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    // The form is chosen by range. For example, U+00E3 takes the two-byte branch: 0xC0 | 0x03
    // gives C3, and 0x80 | 0x23 gives A3.
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace dotmatrix

// Windows-1252 and UTF-8 conversions of the bank files.
#include "boleto/files/CNABText.h"

#include <cstdint>

#include "platform/rtl/Utf8.h"

namespace boleto {
namespace {

// Code points of the bytes 80-9F; the rest of the code page is Latin-1.
// Undefined bytes keep their own number (C1 controls).
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Gives the code page byte of a code point, or -1 when the code page has none. ASCII and A0-FF
// have the same number in both, so U+00E7 gives 0xE7. The 32 code points of bytes 80-9F are found
// by searching kHighControls, and index i gives byte 0x80 + i.
int ToWindows1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp) return 0x80 + i;
    return -1;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](size_t i) -> char32_t {
        auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0;
    };
    size_t i = 0;
    // The loop runs only while a whole two-byte unit is left, so an odd trailing byte leaves i one
    // short of the size.
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t u = unit(i);
        // A high surrogate is joined with a low one that follows it. For example, D83D then DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra i += 2 skips the low unit.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                rtl::utf8::Append(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A lone surrogate becomes the replacement character. This covers a high unit without a
        // low one after it, and a stray low unit.
        rtl::utf8::Append(out, u >= 0xD800 && u <= 0xDFFF ? rtl::utf8::kReplacement : u);
    }
    if (i < bytes.size()) rtl::utf8::Append(out, rtl::utf8::kReplacement);  // odd trailing byte
    return out;
}

// Rebuilds the text one decoded code point at a time, so whatever Next yields for a malformed
// sequence is what the result holds.
std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) rtl::utf8::Append(out, rtl::utf8::Next(text, pos));
    return out;
}

}  // namespace

// Each byte below 0x80 is copied as is; bytes 80-9F take their code point from kHighControls and
// A0-FF keep their own number. The extra eighth reserved covers the bytes above 7F, which grow to
// two or three bytes in UTF-8.
std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80) out += c;
        else rtl::utf8::Append(out, b < 0xA0 ? kHighControls[b - 0x80] : char32_t{b});
    }
    return out;
}

void AppendWindows1252(std::string& out, std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        // Runs of ASCII, nearly all of a bank file, are copied as they are.
        size_t ascii = pos;
        while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
        out.append(text, pos, ascii - pos);
        pos = ascii;
        if (pos == text.size()) break;
        // Next moves pos past one whole sequence, so each non-ASCII character gives exactly one
        // output byte, which is '?' when ToWindows1252 finds none.
        int mapped = ToWindows1252(rtl::utf8::Next(text, pos));
        out += mapped < 0 ? '?' : static_cast<char>(mapped);
    }
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendWindows1252(out, text);
    return out;
}

// A byte-order mark is dropped before its text is decoded. A text without one is read byte by byte
// as 1252, which accepts every byte.
std::string DecodeReturnText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return SanitizeUtf8(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return Utf16ToUtf8(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return Utf16ToUtf8(bytes.substr(2), true);
    return Windows1252ToUtf8(bytes);
}

}  // namespace boleto

// The engine's reading of UTF-8.
#include "platform/sql/EngineUtf8.h"

namespace sql {

namespace {

// The value bits a lead byte brings (C0 to FF), as the engine reads them.
constexpr unsigned char kLeadBits[64] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
};

}  // namespace

size_t EngineCharCount(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at = EngineCharEnd(text, at)) ++count;
    return count;
}

size_t EngineCharsBackward::StartBefore(size_t end) {
    if (end > strayFrom_ && end <= strayTo_) return end - 1;
    size_t start = end - 1;
    while (start > from_ && IsEngineContinuation(text_[start])) --start;
    if (static_cast<unsigned char>(text_[start]) >= 0xC0) return start;  // a lead takes the whole run
    if (start == end - 1) return start;                                  // one byte by itself
    // A run of continuation bytes after no lead: each is a character.
    strayFrom_ = IsEngineContinuation(text_[start]) ? start : start + 1;
    strayTo_ = end;
    return end - 1;
}

uint32_t ReadEngineChar(const unsigned char*& z) {
    uint32_t c = *z++;
    if (c >= 0xC0) {
        c = kLeadBits[c - 0xC0];
        while ((*z & 0xC0) == 0x80) c = (c << 6) + (0x3F & *z++);
        if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) c = 0xFFFD;
    }
    return c;
}

}  // namespace sql

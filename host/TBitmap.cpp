// BMP header reading.
#include "host/TBitmap.h"

#include <cstdint>
#include <cstdlib>

#include "platform/rtl/Exceptions.h"

namespace host {

namespace {

// Reads size bytes from offset at as a little-endian unsigned number, first byte lowest: bytes 36
// 00 00 00 give 54. The caller keeps at + size within the string.
uint32_t Little(const std::string& b, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return value;
}

}  // namespace

void TBitmap::LoadFromBytes(const std::string& bytes) {
    // File header (14 bytes) then at least the 40-byte information header.
    constexpr size_t kHeaders = 14 + 40;
    if (bytes.size() < kHeaders || bytes[0] != 'B' || bytes[1] != 'M')
        throw rtl::Exception("Bitmap image is not valid");
    // The BMP fields sit at fixed offsets: pixel data at 10, width at 18, height at 22, bits per
    // pixel at 28, all inside the 54 bytes checked above.
    uint32_t pixelsAt = Little(bytes, 10, 4);
    int32_t width = static_cast<int32_t>(Little(bytes, 18, 4));
    // Signed, because a negative height marks rows stored top-down; only its absolute value is
    // kept.
    int32_t height = static_cast<int32_t>(Little(bytes, 22, 4));
    uint32_t bits = Little(bytes, 28, 2);
    bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    // Pixel data may not start inside the headers or past the end, and width must be positive.
    if (pixelsAt < kHeaders || pixelsAt > bytes.size() || width <= 0 || height == 0 || !knownDepth)
        throw rtl::Exception("Bitmap image is not valid");
    bytes_ = bytes;
    width_ = width;
    height_ = std::abs(height);
}

}  // namespace host

// Pictures from file bytes: the forms company logos and slip layouts hold.
#include "platform/reports/TPicture.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/rtl/Exceptions.h"

namespace {

void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, size_t at, uint16_t v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8);
}

// A bottom-up 24-bit bitmap of 2 x 2: bottom row blue, red; top row white, black.
std::string Bitmap24() {
    std::string b(54 + 16, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, 2);
    Put32(b, 22, 2);
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    const unsigned char rows[16] = {255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i) b[54 + i] = char(rows[i]);
    return b;
}

uint32_t Pixel(const reports::TPicture& p, int x, int y) {
    unsigned char* data = cairo_image_surface_get_data(p.Surface());
    int stride = cairo_image_surface_get_stride(p.Surface());
    return reinterpret_cast<uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
}

TEST(Picture, ReadsABottomUpBitmap) {
    reports::TPicture p;
    p.LoadFromBytes(Bitmap24());
    ASSERT_EQ(p.Width(), 2);
    ASSERT_EQ(p.Height(), 2);
    EXPECT_EQ(Pixel(p, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(Pixel(p, 1, 0), 0x000000u);
    EXPECT_EQ(Pixel(p, 0, 1), 0x0000FFu);
    EXPECT_EQ(Pixel(p, 1, 1), 0xFF0000u);
}

TEST(Picture, BadBytesAreRefusedAndLeaveThePictureAsItWas) {
    reports::TPicture p;
    p.LoadFromBytes(Bitmap24());
    std::string truncated = Bitmap24().substr(0, 60);
    const std::string bad[] = {"", "not a picture", truncated, std::string("\x89PNG\r\n\x1a\n broken", 15),
                               std::string("\xFF\xD8\xFF\xE0 broken", 11)};
    for (const std::string& bytes : bad) {
        EXPECT_THROW(p.LoadFromBytes(bytes), rtl::Exception) << bytes.size();
        EXPECT_EQ(p.Width(), 2) << bytes.size();
    }
}

TEST(Picture, CopiesShareTheSurface) {
    reports::TPicture a;
    a.LoadFromBytes(Bitmap24());
    reports::TPicture b = a;
    EXPECT_EQ(a.Surface(), b.Surface());
    a.Clear();
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(b.Width(), 2);
}

}  // namespace

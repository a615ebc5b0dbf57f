// A small reader of Windows bitmap (BMP) files, for the pictures (slip logos,
// report images) stored as bitmaps.
//
// It reads what those files are: uncompressed (BI_RGB) pictures of 1, 4, 8,
// 24 or 32 bits per pixel, bottom-up or top-down, with the classic, V4 or V5
// information header. Every size and offset is checked against the bytes
// before it is used, so any input either decodes or fails with a message.
//
//   BmpImage image = ReadBmp(bytes);   // image.pixels[y * image.width + x] is 0xAARRGGBB
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace reports {

struct BmpImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // opaque 0xFFRRGGBB, rows from the top
};

// The picture; rtl::Exception with what is wrong ("não é um bitmap", "cortado",
// "formato não suportado", a size past the pictures' bound of
// PictureBounds.h...) when the bytes are not one it reads.
BmpImage ReadBmp(std::string_view bytes);

}  // namespace reports

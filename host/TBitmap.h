// TBitmap: a Windows bitmap (BMP) picture as the database stores it: the
// file bytes, with the header checked on loading.
//
//   TBitmap bmp;  bmp.LoadFromBytes(field->AsString());   // raises on a non-bitmap
//   bmp.Width(), bmp.Height()
#pragma once

#include <string>

namespace host {

class TBitmap {
public:
    // Reads a BMP file image; rtl::Exception "Bitmap image is not valid" when
    // the bytes are not one.
    void LoadFromBytes(const std::string& bytes);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace host

// The one size bound of every picture decoder (BMP, JPEG, PNG), for report
// pictures and slip logos alike.
//
// A picture file can declare any size in a few bytes, and a decoder asks for
// the memory of the declared size before it reads a pixel: a 333-byte JPEG
// saying 20000 x 20000 would take 1.6 GB. Company logos and bank logos are a
// few hundred pixels a side, so a picture is refused, before any pixel memory
// is asked for, when it has more pixels than a 4096 x 4096 one (64 MB as
// cairo holds it) or a side longer than cairo draws.
//
//   if (!PictureSizeAllowed(width, height)) refuse(PictureSizeText(width, height));
#pragma once

#include <cstdint>
#include <string>

namespace reports {

constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;
constexpr int64_t kMaxPictureSide = 32767;  // cairo's largest image surface side

inline bool PictureSizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

// "20000 x 20000" for the refusal's text.
inline std::string PictureSizeText(int64_t width, int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace reports

// Picture files made for the decoder tests: small good ones, the same cut
// short or corrupt, and "bombs" whose few bytes declare a huge picture (a
// forged size in a JPEG's frame header or a PNG's header chunk, a bitmap of
// one bit a pixel). Made here with libjpeg and cairo rather than kept as
// binary files, so each shows how it was forged.
//
//   std::string bomb = samples::HugeJpeg(20000, 20000, /*progressive=*/false);
#pragma once

#include <string>

namespace samples {

// A good picture of width x height with some detail in it.
std::string Jpeg(int width, int height, bool progressive = false);
std::string Png(int width, int height);
std::string Bmp24(int width, int height);

// A small JPEG whose frame header says width x height.
std::string HugeJpeg(int width, int height, bool progressive);
// A PNG whose header chunk says width x height, followed by the short zlib
// stream of a small picture.
std::string HugePng(int width, int height);
// A 1-bit bitmap of width x height, all its pixel rows present.
std::string HugeBmp(int width, int height);

// The PNG with its pixel data replaced by `data` in one chunk (the CRC made
// to match).
std::string PngWithPixelData(const std::string& png, const std::string& data);
// The bytes of the PNG's first chunk of pixel data.
std::string PngPixelData(const std::string& png);
// The PNG with one bit of its pixel data chunk's CRC flipped.
std::string PngWithBadCrc(const std::string& png);

}  // namespace samples

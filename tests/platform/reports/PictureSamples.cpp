// The forged and the good picture files of the decoder tests.
#include "tests/platform/reports/PictureSamples.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace samples {

namespace {

// A gradient with a checker over it, so that every compressed row differs.
unsigned char Shade(int x, int y, int channel) {
    // Each channel is a ramp in x and y, plus 100 on alternating 4 x 4 squares, kept to one byte.
    // At (0, 0) channel 0 gives 0, at (4, 0) it gives 28 + 100 = 128, and each further channel is
    // shifted by 85.
    return static_cast<unsigned char>((x * 7 + y * 3 + channel * 85 + ((x / 4 + y / 4) % 2) * 100) & 0xFF);
}

// Writes v over the four bytes starting at `at`, most significant byte first, which is how PNG
// stores lengths, sizes and CRCs. The string must already hold those four bytes.
void PutBig32(std::string& s, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}
// Reads the four bytes at `at` as a big-endian number, the inverse of PutBig32.
uint32_t Big32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

// The CRC-32 of PNG chunks (ISO 3309), bit by bit.
uint32_t Crc32(const std::string& bytes) {
    // Uses the reflected polynomial 0xEDB88320, starting from all ones and inverting at the end.
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A chunk without its length and CRC; Join computes both again from type and data.
struct Chunk {
    std::string type;
    std::string data;
};

std::vector<Chunk> Chunks(const std::string& png) {
    std::vector<Chunk> chunks;
    // Skips the 8-byte signature. Each chunk takes 12 + length bytes (length, type, data, CRC),
    // and fewer than 12 remaining bytes end the walk. The stored CRCs are dropped.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = Big32(png, at);
        chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

std::string Join(const std::vector<Chunk>& chunks) {
    // Rebuilds the file from the signature and the chunks, so any changed data gets a matching
    // length and a CRC over type plus data.
    std::string png = "\x89PNG\r\n\x1a\n";
    for (const Chunk& c : chunks) {
        std::string length(4, '\0');
        PutBig32(length, 0, static_cast<uint32_t>(c.data.size()));
        std::string crc(4, '\0');
        PutBig32(crc, 0, Crc32(c.type + c.data));
        png += length + c.type + c.data + crc;
    }
    return png;
}

// Write callback for cairo's PNG stream. The closure is the std::string the PNG bytes are
// collected in.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Appends the low `bytes` bytes of v, least significant first, as BMP headers store their numbers.
void PutLittle(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i));
}

// Builds 54 bytes: a 14-byte file header and a 40-byte info header. The palette and pixels follow
// directly, so pixel data starts at 54 + paletteBytes. A positive height means rows are stored
// bottom-up, compression 0 means none, and the colour count is paletteBytes / 4, at four bytes per
// entry.
std::string BmpHeader(int width, int height, int bits, uint32_t paletteBytes, uint32_t pixelBytes) {
    std::string b = "BM";
    PutLittle(b, 54 + paletteBytes + pixelBytes, 4);
    PutLittle(b, 0, 4);
    PutLittle(b, 54 + paletteBytes, 4);
    PutLittle(b, 40, 4);
    PutLittle(b, static_cast<uint32_t>(width), 4);
    PutLittle(b, static_cast<uint32_t>(height), 4);
    PutLittle(b, 1, 2);
    PutLittle(b, static_cast<uint32_t>(bits), 2);
    PutLittle(b, 0, 4);
    PutLittle(b, pixelBytes, 4);
    PutLittle(b, 0, 4);
    PutLittle(b, 0, 4);
    PutLittle(b, paletteBytes / 4, 4);
    PutLittle(b, 0, 4);
    return b;
}

}  // namespace

// Compresses width x height RGB pixels from Shade into a buffer that libjpeg allocates through
// jpeg_mem_dest. buffer and size are final only after jpeg_finish_compress.
std::string Jpeg(int width, int height, bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    // Progressive mode writes an FF C2 frame marker instead of FF C0, and HugeJpeg searches for
    // that marker.
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // One scanline of three bytes a pixel, refilled and handed to libjpeg for each row.
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) row[static_cast<size_t>(x) * 3 + static_cast<size_t>(c)] = Shade(x, y, c);
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied out before the compressor is destroyed and the buffer, allocated by
    // libjpeg, is released with free.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

std::string Png(int width, int height) {
    // RGB24 keeps each pixel in a 32-bit word with red in bits 16 to 23 and the top byte unused.
    // Rows are stride bytes apart, which may be more than width * 4.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // cairo requires a flush before its image memory is written directly and mark_dirty
    // afterwards.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<uint32_t*>(data + y * stride)[x] =
                uint32_t(Shade(x, y, 0)) << 16 | uint32_t(Shade(x, y, 1)) << 8 | Shade(x, y, 2);
    cairo_surface_mark_dirty(surface);
    std::string png;
    cairo_surface_write_to_png_stream(surface, Append, &png);
    cairo_surface_destroy(surface);
    return png;
}

std::string Bmp24(int width, int height) {
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, padded to 18.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    std::string b = BmpHeader(width, height, 24, 0, rowBytes * static_cast<uint32_t>(height));
    for (int row = 0; row < height; ++row) {
        // The file's first row is the picture's bottom row, and each pixel's channels are stored
        // blue, green, red.
        const int y = height - 1 - row;
        std::string line;
        for (int x = 0; x < width; ++x)
            for (int c = 2; c >= 0; --c) line += static_cast<char>(Shade(x, y, c));
        line.resize(rowBytes, '\0');
        b += line;
    }
    return b;
}

std::string HugeJpeg(int width, int height, bool progressive) {
    // Starts from a valid 8 x 8 picture and rewrites its frame header, so the file stays small
    // while declaring the given size.
    std::string bytes = Jpeg(8, 8, progressive);
    // The frame header: FF C0 (baseline) or FF C2 (progressive), its length,
    // the sample precision, then height and width, two bytes each.
    const size_t frame = bytes.find(progressive ? "\xFF\xC2" : "\xFF\xC0");
    if (frame == std::string::npos) throw std::logic_error("no frame header in the JPEG libjpeg wrote");
    // Offsets from the marker: length at 2-3, precision at 4, height at 5-6 and width at 7-8,
    // big-endian. Only the low 16 bits of each size are kept.
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}

std::string HugePng(int width, int height) {
    // A PNG's first chunk is IHDR, with width at offset 0 and height at 4. Join then gives it a
    // CRC matching the forged size, so only the size is wrong while the pixel data still holds the
    // 8 x 8 stream.
    std::vector<Chunk> chunks = Chunks(Png(8, 8));
    PutBig32(chunks.at(0).data, 0, static_cast<uint32_t>(width));
    PutBig32(chunks.at(0).data, 4, static_cast<uint32_t>(height));
    return Join(chunks);
}

std::string HugeBmp(int width, int height) {
    // One bit a pixel, with rows padded to 4 bytes: width 8192 gives 1024 bytes a row and 4097
    // gives 516. Every row is present, so a decoder can refuse this file only for its size, not
    // for short data.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) + 31) / 32 * 4;
    // Two palette entries of four bytes each (blue, green, red, reserved): black, then white.
    const std::string palette("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8);
    const uint32_t pixels = rowBytes * static_cast<uint32_t>(height);
    // 0x55 sets every other bit, so the pixels alternate between the two palette colours.
    return BmpHeader(width, height, 1, 8, pixels) + palette + std::string(pixels, '\x55');
}

std::string PngPixelData(const std::string& png) {
    // Only the first IDAT chunk counts; an empty string is returned when there is none.
    for (const Chunk& c : Chunks(png))
        if (c.type == "IDAT") return c.data;
    return {};
}

std::string PngWithPixelData(const std::string& png, const std::string& data) {
    std::vector<Chunk> chunks;
    bool replaced = false;
    for (Chunk& c : Chunks(png)) {
        if (c.type == "IDAT") {
            // Later IDAT chunks are dropped so the new data stands alone; every other chunk keeps
            // its place.
            if (replaced) continue;
            c.data = data;
            replaced = true;
        }
        chunks.push_back(c);
    }
    return Join(chunks);
}

std::string PngWithBadCrc(const std::string& png) {
    std::string bad = png;
    // The CRC of the pixel data chunk follows its data.
    const size_t idat = bad.find("IDAT");
    // The four bytes before the type hold the data length, so the CRC starts at the type's
    // position + 4 + length.
    const size_t crcAt = idat + 4 + Big32(bad, idat - 4);
    // Flipping the lowest bit of the CRC's first byte leaves the length and data intact, so only
    // the checksum check fails.
    bad[crcAt] = static_cast<char>(bad[crcAt] ^ 0x01);
    return bad;
}

}  // namespace samples

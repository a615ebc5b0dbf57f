// Writes the plain logo pictures of the slip layouts (Logos.def) into a folder:
// the bank's code and short name in a black box on white, in the file format
// the layout keeps each one in. Run once when a logo is added; the files are
// kept in the source tree and built into the library.
//
//   make_slip_logos boleto/layouts/logos
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// Paints a white picture with a two-pixel black frame and the caption centred in bold. The font
// starts at half the height and shrinks by 0.5 until the caption fits within width - 10 or the
// size drops below 6. For a height of 40 it starts at 20.
cairo_surface_t* Draw(const char* caption, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, 1, 1, width - 2, height - 2);
    cairo_stroke(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    double size = height * 0.5;
    cairo_text_extents_t ext;
    for (;;) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, caption, &ext);
        if (ext.width <= width - 10 || size < 6) break;
        size -= 0.5;
    }
    // Subtracting the bearings centres the ink box rather than the origin of the text.
    cairo_move_to(cr, (width - ext.width) / 2 - ext.x_bearing, (height - ext.height) / 2 - ext.y_bearing);
    cairo_show_text(cr, caption);
    cairo_destroy(cr);
    // The pixels are read straight from the surface's memory afterwards, so drawing has to be
    // flushed first.
    cairo_surface_flush(surface);
    return surface;
}

// An RGB24 surface keeps each pixel in a native 32-bit word with red in bits 16 to 23, green in
// bits 8 to 15 and blue in bits 0 to 7. Each word is copied out and split into three bytes per
// pixel, row by row. The stride may exceed width * 4.
std::vector<unsigned char> Rgb(cairo_surface_t* s) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<unsigned char> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p;
            std::memcpy(&p, data + y * stride + x * 4, 4);
            rgb.push_back((p >> 16) & 255);
            rgb.push_back((p >> 8) & 255);
            rgb.push_back(p & 255);
        }
    return rgb;
}

// Both writers are little-endian, the byte order of the BMP header and of the image container's
// count.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
}
void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 255);
    out += static_cast<char>((v >> 8) & 255);
}

std::string Bmp(cairo_surface_t* s) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::vector<unsigned char> rgb = Rgb(s);
    // BMP rows are padded to a multiple of four bytes. For w = 3: (72 + 31) / 32 = 3 words, so 12
    // bytes, which is 9 bytes of pixels and 3 of padding.
    int row = ((24 * w + 31) / 32) * 4;
    std::string out = "BM";
    // 54 is the 14-byte file header plus the 40-byte info header, so the pixels start right after
    // them.
    Put32(out, 54 + row * h);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, w);
    // A positive height means the rows are stored bottom-up, which is why the loop below starts at
    // h - 1.
    Put32(out, h);
    Put16(out, 1);
    Put16(out, 24);
    // Compression, image size, two resolutions and two colour counts. Only the image size (i == 1)
    // is not zero.
    for (int i = 0; i < 6; ++i) Put32(out, i == 1 ? row * h : 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &rgb[(y * w + x) * 3];
            // BMP stores each pixel as blue, green, red.
            out += static_cast<char>(p[2]);
            out += static_cast<char>(p[1]);
            out += static_cast<char>(p[0]);
        }
        out.append(row - w * 3, '\0');
    }
    return out;
}

std::string Jpeg(cairo_surface_t* s) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::vector<unsigned char> rgb = Rgb(s);
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and reports its size; the buffer is freed with free
    // after the bytes are copied.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One scanline at a time: next_scanline is advanced by jpeg_write_scanlines.
    while (info.next_scanline < info.image_height) {
        unsigned char* line = &rgb[info.next_scanline * w * 3];
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

// cairo's PNG writer calls this for each chunk, and the chunk is appended to the string passed as
// the closure.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_slip_logos <folder>\n");
        return 2;
    }
    // The trailing underscore lets format##_ in LOGO turn Logos.def's Bmp, Jpeg and Png into these
    // names without clashing with the writer functions.
    enum Format { Bmp_, Jpeg_, Png_, JpegContainer_ };
    struct Logo { const char* file; Format format; int width, height; const char* caption; };
// Each LOGO line of Logos.def becomes one initializer of logos. The id is dropped.
#define LOGO(id, file, format, width, height, caption) {file, format##_, width, height, caption},
    const Logo logos[] = {
#include "boleto/layouts/Logos.def"
    };
    for (const Logo& logo : logos) {
        cairo_surface_t* s = Draw(logo.caption, logo.width, logo.height);
        std::string bytes;
        switch (logo.format) {
        case Bmp_: bytes = Bmp(s); break;
        case Jpeg_: bytes = Jpeg(s); break;
        case Png_: cairo_surface_write_to_png_stream(s, AppendPng, &bytes); break;
        case JpegContainer_: {
            std::string jpeg = Jpeg(s);
            // The same layout JpegFromContainer reads: the length byte 10 (the length of
            // "TJPEGImage"), the name, a little-endian byte count, then the JPEG.
            bytes = std::string(1, static_cast<char>(10)) + "TJPEGImage";
            Put32(bytes, static_cast<uint32_t>(jpeg.size()));
            bytes += jpeg;
            break;
        }
        }
        cairo_surface_destroy(s);
        // The file is written from a temporary stream, which is closed at the end of the
        // statement.
        std::ofstream(std::string(argv[1]) + "/" + logo.file, std::ios::binary) << bytes;
    }
    return 0;
}

// Pictures for report elements and slip logos: PNG through cairo, JPEG
// through libjpeg, and Windows bitmaps through our own reader (BmpReader.h).
#include "platform/reports/TPicture.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "platform/reports/BmpReader.h"
#include "platform/reports/PictureBounds.h"
#include "platform/rtl/Exceptions.h"

namespace reports {

namespace {

[[noreturn]] void Invalid(const std::string& why) { throw EPictureInvalid(why); }

void CheckSize(const char* format, int64_t width, int64_t height) {
    if (!PictureSizeAllowed(width, height))
        Invalid(std::string(format) + ": " + PictureSizeText(width, height) +
                " pixels is not a size a picture may have (at most " + std::to_string(kMaxPicturePixels) +
                " pixels)");
}

// A new RGB24 surface of that size; EPictureInvalid when cairo could not make
// one (a surface in an error state has no pixels to write).
cairo_surface_t* NewSurface(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        Invalid("no memory for a picture of " + PictureSizeText(width, height));
    }
    return surface;
}

uint32_t BigEndian32(std::string_view b, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(b[at + i]);
    return value;
}

struct PngReader {
    std::string_view bytes;
    size_t at;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->bytes.size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->at, length);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// libjpeg warns (level -1) about data cut short or corrupt and decodes on,
// filling what is missing with grey: such a picture is refused like an error.
// Higher levels are trace messages.
void JpegMessage(j_common_ptr info, int level) {
    if (level < 0) JpegErrorExit(info);
}

}  // namespace

EPictureInvalid::EPictureInvalid(const std::string& why) : rtl::Exception("The picture is not valid: " + why), why_(why) {}

cairo_surface_t* DecodePng(std::string_view bytes) {
    // The size, from the header chunk that must come first (signature,
    // length, "IHDR", width, height), is checked before cairo asks for the
    // memory of the whole picture.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") Invalid("PNG: no header chunk");
    CheckSize("PNG", BigEndian32(bytes, 16), BigEndian32(bytes, 20));
    PngReader reader{bytes, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::string what = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        Invalid("PNG: " + what);
    }
    return surface;
}

cairo_surface_t* DecodeJpeg(std::string_view bytes) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.emit_message = JpegMessage;
    cairo_surface_t* volatile surface = nullptr;
    std::vector<unsigned char> row;  // made before setjmp, so a long jump does not skip its destructor
    // Only plain data is made between setjmp and longjmp here.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface) cairo_surface_destroy(surface);
        Invalid(std::string("JPEG: ") + error.message);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Before jpeg_start_decompress, which asks for the memory of the whole
    // picture (a progressive one keeps all its coefficients).
    try {
        CheckSize("JPEG", info.image_width, info.image_height);
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        surface = NewSurface(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
        row.resize(size_t(info.output_width) * 3);
    } catch (...) {
        jpeg_destroy_decompress(&info);
        if (surface) cairo_surface_destroy(surface);
        throw;
    }
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        unsigned y = info.output_scanline;
        jpeg_read_scanlines(&info, rows, 1);
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (unsigned x = 0; x < info.output_width; ++x)
            out[x] = 0xFF000000u | uint32_t(row[3 * x]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    cairo_surface_mark_dirty(surface);
    return surface;
}

cairo_surface_t* DecodeBmp(std::string_view bytes) {
    BmpImage image;
    try {
        image = ReadBmp(bytes);
    } catch (const rtl::Exception& e) {
        Invalid(e.what());
    }
    cairo_surface_t* surface = NewSurface(image.width, image.height);
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(pixels + static_cast<size_t>(y) * static_cast<size_t>(stride),
                    image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width),
                    static_cast<size_t>(image.width) * 4);
    cairo_surface_mark_dirty(surface);
    return surface;
}

TPicture::~TPicture() { Clear(); }

TPicture::TPicture(const TPicture& other) : surface_(other.surface_ ? cairo_surface_reference(other.surface_) : nullptr) {}

TPicture& TPicture::operator=(const TPicture& other) {
    if (this != &other) SetSurface(other.surface_);
    return *this;
}

int TPicture::Width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int TPicture::Height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

void TPicture::LoadFromBytes(const std::string& bytes) {
    cairo_surface_t* decoded = nullptr;
    if (bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) decoded = DecodePng(bytes);
    else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0) decoded = DecodeJpeg(bytes);
    else if (bytes.size() >= 2 && bytes.compare(0, 2, "BM") == 0) decoded = DecodeBmp(bytes);
    else Invalid("unknown picture format");
    Clear();
    surface_ = decoded;
}

void TPicture::SetSurface(cairo_surface_t* surface) {
    if (surface) cairo_surface_reference(surface);
    Clear();
    surface_ = surface;
}

void TPicture::Clear() {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
}

}  // namespace reports

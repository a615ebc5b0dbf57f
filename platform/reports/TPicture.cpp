// Pictures for report elements: PNG through cairo, JPEG through libjpeg, and
// Windows bitmaps read here (uncompressed, 1/4/8/24/32 bits per pixel, the
// forms the database's logos take).
#include "platform/reports/TPicture.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "platform/rtl/Exceptions.h"

namespace reports {

namespace {

[[noreturn]] void Invalid(const std::string& why) { throw rtl::Exception("The picture is not valid: " + why); }

struct PngReader {
    const std::string* bytes;
    size_t at;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->bytes->size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes->data() + reader->at, length);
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

void JpegQuiet(j_common_ptr, int) {}

uint32_t Le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

}  // namespace

cairo_surface_t* DecodePng(const std::string& bytes) {
    PngReader reader{&bytes, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        Invalid("unreadable PNG data");
    }
    return surface;
}

cairo_surface_t* DecodeJpeg(const std::string& bytes) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.emit_message = JpegQuiet;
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
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width > 20000 || info.output_height > 20000) {
        jpeg_destroy_decompress(&info);
        Invalid("bad JPEG size");
    }
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(info.output_width),
                                         static_cast<int>(info.output_height));
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    row.resize(size_t(info.output_width) * 3);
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

cairo_surface_t* DecodeBmp(const std::string& b) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') Invalid("not a bitmap");
    uint32_t dataOffset = Le32(b, 10);
    uint32_t headerSize = Le32(b, 14);
    if (headerSize < 40) Invalid("unsupported bitmap header");
    int32_t width = static_cast<int32_t>(Le32(b, 18));
    int32_t rawHeight = static_cast<int32_t>(Le32(b, 22));
    uint16_t bits = Le16(b, 28);
    uint32_t compression = Le32(b, 30);
    uint32_t colorsUsed = Le32(b, 46);
    bool topDown = rawHeight < 0;
    int64_t height = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
    if (width <= 0 || height <= 0 || width > 20000 || height > 20000) Invalid("bad bitmap size");
    if (compression != 0 && !(compression == 3 && (bits == 32 || bits == 16))) Invalid("compressed bitmap");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) Invalid("unsupported bitmap depth");
    std::vector<uint32_t> palette;
    if (bits <= 8) {
        uint32_t count = colorsUsed ? colorsUsed : (1u << bits);
        if (count > 256) Invalid("bad bitmap palette");
        size_t at = 14 + headerSize;
        if (at + size_t(count) * 4 > b.size()) Invalid("truncated bitmap palette");
        for (uint32_t i = 0; i < count; ++i) palette.push_back(Le32(b, at + 4 * i) & 0xFFFFFF);
    }
    size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    if (dataOffset > b.size() || (b.size() - dataOffset) / rowBytes < static_cast<size_t>(height))
        Invalid("truncated bitmap data");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, static_cast<int>(height));
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int64_t y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const uint8_t*>(b.data()) + dataOffset +
                         static_cast<size_t>(topDown ? y : height - 1 - y) * rowBytes;
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int32_t x = 0; x < width; ++x) {
            uint32_t rgb = 0;
            if (bits == 24) rgb = uint32_t(in[3 * x + 2]) << 16 | uint32_t(in[3 * x + 1]) << 8 | in[3 * x];
            else if (bits == 32) rgb = uint32_t(in[4 * x + 2]) << 16 | uint32_t(in[4 * x + 1]) << 8 | in[4 * x];
            else {
                unsigned index = bits == 8 ? in[x]
                                 : bits == 4 ? (in[x / 2] >> ((1 - x % 2) * 4)) & 0x0F
                                             : (in[x / 8] >> (7 - x % 8)) & 1;
                rgb = index < palette.size() ? palette[index] : 0;
            }
            out[x] = 0xFF000000u | rgb;
        }
    }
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

// The decoders of the slip pictures: each gives an ARGB32 cairo surface or a
// clear error.
#include "boleto/layouts/SlipPicture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "boleto/layouts/BmpReader.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {

SlipPicture::SlipPicture(cairo_surface_t* surface) : surface_(surface) {}
SlipPicture::~SlipPicture() { cairo_surface_destroy(surface_); }
int SlipPicture::Width() const { return cairo_image_surface_get_width(surface_); }
int SlipPicture::Height() const { return cairo_image_surface_get_height(surface_); }

namespace {

constexpr int kMaxSide = 8192;

// A surface of opaque 0xFFRRGGBB pixels, rows from the top.
cairo_surface_t* SurfaceFromPixels(int width, int height, const uint32_t* pixels) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * static_cast<size_t>(stride),
                    pixels + static_cast<size_t>(y) * static_cast<size_t>(width), static_cast<size_t>(width) * 4);
    cairo_surface_mark_dirty(surface);
    return surface;
}

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back into DecodeJpeg with the message kept.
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

// Decodes into `pixels`; false with `message` set when libjpeg refuses. Kept
// free of objects with destructors between setjmp and the jumps.
bool DecodeJpegPixels(std::string_view bytes, std::vector<uint32_t>& pixels, int& width, int& height,
                      std::string& message) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.emit_message = JpegQuiet;
    error.message[0] = '\0';
    std::vector<unsigned char>* row = new std::vector<unsigned char>();
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        delete row;
        message = error.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxSide ||
        info.image_height > kMaxSide) {
        jpeg_destroy_decompress(&info);
        delete row;
        message = "tamanho fora dos limites";
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    row->resize(static_cast<size_t>(width) * static_cast<size_t>(info.output_components));
    while (info.output_scanline < info.output_height) {
        unsigned char* line = row->data();
        const size_t y = info.output_scanline;
        jpeg_read_scanlines(&info, &line, 1);
        uint32_t* out = &pixels[y * static_cast<size_t>(width)];
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = line + static_cast<size_t>(x) * 3;
            out[x] = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[2]};
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    delete row;
    return true;
}

struct PngSource {
    std::string_view bytes;
    size_t at = 0;
};

cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* source = static_cast<PngSource*>(closure);
    if (source->bytes.size() - source->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, source->bytes.data() + source->at, length);
    source->at += length;
    return CAIRO_STATUS_SUCCESS;
}

[[noreturn]] void Refuse(std::string_view name, const std::string& what) {
    throw rtl::Exception("A figura " + std::string(name) + " não pôde ser lida: " + what);
}

}  // namespace

std::string_view JpegFromContainer(std::string_view container) {
    static constexpr std::string_view kClass = "TJPEGImage";
    if (container.empty()) throw rtl::Exception("contêiner de imagem vazio");
    const size_t nameLength = static_cast<unsigned char>(container[0]);
    if (container.size() < 1 + nameLength + 4) throw rtl::Exception("contêiner de imagem cortado");
    if (container.substr(1, nameLength) != kClass)
        throw rtl::Exception("contêiner de imagem com a classe " + std::string(container.substr(1, nameLength)));
    const size_t at = 1 + nameLength;
    uint32_t size = 0;
    for (int i = 3; i >= 0; --i) size = size << 8 | static_cast<unsigned char>(container[at + static_cast<size_t>(i)]);
    if (container.size() - at - 4 < size) throw rtl::Exception("contêiner de imagem cortado");
    return container.substr(at + 4, size);
}

std::shared_ptr<const SlipPicture> DecodeSlipPicture(std::string_view bytes, SlipPictureFormat format,
                                                     std::string_view name) {
    cairo_surface_t* surface = nullptr;
    switch (format) {
    case SlipPictureFormat::Bmp: {
        BmpImage image;
        try {
            image = ReadBmp(bytes);
        } catch (const rtl::Exception& e) {
            Refuse(name, e.what());
        }
        surface = SurfaceFromPixels(image.width, image.height, image.pixels.data());
        break;
    }
    case SlipPictureFormat::JpegContainer:
    case SlipPictureFormat::Jpeg: {
        std::string_view jpeg = bytes;
        if (format == SlipPictureFormat::JpegContainer) {
            try {
                jpeg = JpegFromContainer(bytes);
            } catch (const rtl::Exception& e) {
                Refuse(name, e.what());
            }
        }
        if (jpeg.empty()) Refuse(name, "JPEG vazio");
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        std::string message;
        if (!DecodeJpegPixels(jpeg, pixels, width, height, message)) Refuse(name, "JPEG: " + message);
        surface = SurfaceFromPixels(width, height, pixels.data());
        // The PDF keeps the JPEG as it is stored instead of compressing the
        // decoded pixels again.
        if (surface != nullptr) {
            auto* copy = new std::string(jpeg);
            cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG,
                                        reinterpret_cast<const unsigned char*>(copy->data()), copy->size(),
                                        [](void* held) { delete static_cast<std::string*>(held); }, copy);
        }
        break;
    }
    case SlipPictureFormat::Png: {
        PngSource source{bytes};
        surface = cairo_image_surface_create_from_png_stream(ReadPngBytes, &source);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            std::string what = cairo_status_to_string(cairo_surface_status(surface));
            cairo_surface_destroy(surface);
            Refuse(name, "PNG: " + what);
        }
        break;
    }
    }
    if (surface == nullptr) Refuse(name, "sem memória para a figura");
    return std::make_shared<const SlipPicture>(surface);
}

}  // namespace boleto

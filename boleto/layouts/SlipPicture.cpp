// The slip pictures: the report pictures' decoders (TPicture.h) read BMP, JPEG
// and PNG; here are the image container and the slip's own wording of errors.
#include "boleto/layouts/SlipPicture.h"

#include <string>

#include "platform/reports/TPicture.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {

// Takes over the caller's reference to the surface; the destructor releases it, and copying is
// deleted so only one object ever releases it.
SlipPicture::SlipPicture(cairo_surface_t* surface) : surface_(surface) {}
SlipPicture::~SlipPicture() { cairo_surface_destroy(surface_); }
int SlipPicture::Width() const { return cairo_image_surface_get_width(surface_); }
int SlipPicture::Height() const { return cairo_image_surface_get_height(surface_); }

namespace {

// Every refusal of a picture has this wording, so a caller sees which picture failed and why in
// one message.
[[noreturn]] void Refuse(std::string_view name, const std::string& what) {
    throw rtl::Exception("A figura " + std::string(name) + " não pôde ser lida: " + what);
}

}  // namespace

std::string_view JpegFromContainer(std::string_view container) {
    static constexpr std::string_view kClass = "TJPEGImage";
    if (container.empty()) throw rtl::Exception("contêiner de imagem vazio");
    // The first byte is the length of the class name, 0 to 255, read unsigned so a high byte is
    // never taken as negative.
    const size_t nameLength = static_cast<unsigned char>(container[0]);
    // One length byte, the name and a four-byte count must fit before anything is read; for
    // "TJPEGImage" that is at least 1 + 10 + 4 = 15 bytes.
    if (container.size() < 1 + nameLength + 4) throw rtl::Exception("contêiner de imagem cortado");
    if (container.substr(1, nameLength) != kClass)
        throw rtl::Exception("contêiner de imagem com a classe " + std::string(container.substr(1, nameLength)));
    const size_t at = 1 + nameLength;
    uint32_t size = 0;
    // The loop reads the last of the four bytes first, so the count is little-endian: bytes 0x10
    // 0x27 0x00 0x00 give 0x2710, that is 10000.
    for (int i = 3; i >= 0; --i) size = size << 8 | static_cast<unsigned char>(container[at + static_cast<size_t>(i)]);
    // The subtraction cannot wrap because the check above guarantees at least at + 4 bytes. Bytes
    // after the counted JPEG are ignored.
    if (container.size() - at - 4 < size) throw rtl::Exception("contêiner de imagem cortado");
    return container.substr(at + 4, size);
}

std::shared_ptr<const SlipPicture> DecodeSlipPicture(std::string_view bytes, SlipPictureFormat format,
                                                     std::string_view name) {
    cairo_surface_t* surface = nullptr;
    try {
        switch (format) {
        case SlipPictureFormat::Bmp:
            surface = reports::DecodeBmp(bytes);
            break;
        case SlipPictureFormat::JpegContainer:
        case SlipPictureFormat::Jpeg: {
            std::string_view jpeg = bytes;
            if (format == SlipPictureFormat::JpegContainer) {
                try {
                    jpeg = JpegFromContainer(bytes);
                } catch (const rtl::Exception& e) {
                    // Container errors are reworded with the picture's name, like the decoders'
                    // errors.
                    Refuse(name, e.what());
                }
            }
            // An empty JPEG, such as a container whose count is zero, is refused before the
            // decoder sees it.
            if (jpeg.empty()) Refuse(name, "JPEG vazio");
            surface = reports::DecodeJpeg(jpeg);
            // The PDF keeps the JPEG as it is stored instead of compressing the
            // decoded pixels again.
            auto* copy = new std::string(jpeg);
            // The bytes behind the view may not outlive this call, so cairo is given a heap copy
            // and a callback that deletes it when cairo drops the data.
            cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG,
                                        reinterpret_cast<const unsigned char*>(copy->data()), copy->size(),
                                        [](void* held) { delete static_cast<std::string*>(held); }, copy);
            break;
        }
        case SlipPictureFormat::Png:
            surface = reports::DecodePng(bytes);
            break;
        }
    } catch (const reports::EPictureInvalid& e) {
        Refuse(name, e.Why());
    }
    // Reached without an exception when a decoder returns no surface.
    if (surface == nullptr) Refuse(name, "sem memória para a figura");
    return std::make_shared<const SlipPicture>(surface);
}

}  // namespace boleto

// SlipPicture: a decoded picture of a slip layout (a bank logo, the bar code)
// held as a cairo image surface, and the decoders of the formats the layouts
// store their logos in.
//
// The stored formats are BMP, JPEG and PNG (read by the report pictures'
// decoders, platform/reports/TPicture.h) and a JPEG inside an image container:
// a length-prefixed class name ("TJPEGImage") followed by a 32-bit
// little-endian byte count and the JPEG bytes.
//
//   auto logo = DecodeSlipPicture(bytes, SlipPictureFormat::Png, "imgNomeBancoQI");
//   logo->Width(), logo->Height(), logo->Surface()
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>

namespace boleto {

enum class SlipPictureFormat { Bmp, Jpeg, Png, JpegContainer };

class SlipPicture {
public:
    // Takes over a reference to an image surface in a good state.
    explicit SlipPicture(cairo_surface_t* surface);
    ~SlipPicture();
    SlipPicture(const SlipPicture&) = delete;
    SlipPicture& operator=(const SlipPicture&) = delete;

    int Width() const;
    int Height() const;
    cairo_surface_t* Surface() const { return surface_; }

private:
    cairo_surface_t* surface_;
};

// The decoded picture. rtl::Exception "A figura %s não pôde ser lida: %s"
// (the name, then what is wrong) when the bytes are not a picture of the
// format; never a crash, whatever the bytes.
std::shared_ptr<const SlipPicture> DecodeSlipPicture(std::string_view bytes, SlipPictureFormat format,
                                                     std::string_view name);

// The JPEG bytes inside an image container; rtl::Exception when the
// container is cut short or holds another class.
std::string_view JpegFromContainer(std::string_view container);

}  // namespace boleto

// TPicture: a picture that a report element draws, held as a cairo image
// surface. Pictures come as file bytes (PNG, JPEG, or a Windows bitmap as the
// database stores company logos) or as a surface someone already drew.
//
//   reports::TPicture logo;
//   logo.LoadFromBytes(bytes);     // rtl::Exception when not a picture
//   image->Picture() = logo;       // shares the surface
#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

#include "platform/rtl/Exceptions.h"

namespace reports {

class TPicture {
public:
    TPicture() = default;
    ~TPicture();
    TPicture(const TPicture& other);
    TPicture& operator=(const TPicture& other);

    bool Empty() const { return surface_ == nullptr; }
    int Width() const;
    int Height() const;
    cairo_surface_t* Surface() const { return surface_; }

    // Reads PNG, JPEG or BMP bytes (told apart by their signatures).
    // rtl::Exception "The picture is not valid: ..." otherwise; the picture
    // is left as it was.
    void LoadFromBytes(const std::string& bytes);
    // Takes a reference to the surface (an image surface).
    void SetSurface(cairo_surface_t* surface);
    void Clear();

private:
    cairo_surface_t* surface_ = nullptr;
};

// What the decoders throw: "The picture is not valid: <why>"; Why() is the
// reason alone, for callers that word the error their own way.
class EPictureInvalid : public rtl::Exception {
public:
    explicit EPictureInvalid(const std::string& why);
    const std::string& Why() const { return why_; }

private:
    std::string why_;
};

// The decoders, each giving a new image surface (RGB24) or throwing
// EPictureInvalid naming what is wrong: a size past the bound of
// PictureBounds.h (refused before any pixel memory is asked for), data cut
// short or corrupt (never decoded into a part-grey picture), or no memory.
cairo_surface_t* DecodePng(std::string_view bytes);
cairo_surface_t* DecodeJpeg(std::string_view bytes);
cairo_surface_t* DecodeBmp(std::string_view bytes);

}  // namespace reports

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

// The decoders, each giving a new image surface (ARGB32) or throwing
// rtl::Exception naming what is wrong.
cairo_surface_t* DecodePng(const std::string& bytes);
cairo_surface_t* DecodeJpeg(const std::string& bytes);
cairo_surface_t* DecodeBmp(const std::string& bytes);

}  // namespace reports

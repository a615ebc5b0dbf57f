// Pictures and PDF files a test makes, compared byte for byte with their
// reference files (references/ beside the test, as ReferenceText.h keeps
// texts), and a failure that says what differs instead of two hash values:
// for a picture its size, how many pixels differ and where, with the picture
// made kept for a look; for a PDF the first lines of its page drawing (the
// inflated streams) that differ.
//
// A picture's reference is a PNG file. A cairo image surface is kept as the
// PNG cairo writes of it, which holds every pixel exactly (each premultiplied
// colour unpremultiplies to a colour of its own).
//
//   EXPECT_TRUE(testsupport::MatchesReferencePicture(SurfacePng(image), __FILE__, "memo.png"));
//   EXPECT_TRUE(testsupport::MatchesReferencePdf(pages.RenderPdf(), __FILE__, "page.pdf"));
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/PdfStreams.h"
#include "tests/support/PdfTools.h"
#include "tests/support/ReferenceText.h"

namespace testsupport {

// The PNG file cairo writes of a surface.
inline std::string SurfacePng(cairo_surface_t* surface) {
    std::string png;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    return png;
}

namespace detail {

struct PngReading {
    std::string_view bytes;
    size_t at = 0;
};

inline cairo_surface_t* SurfaceOfPng(std::string_view png) {
    PngReading reading{png};
    return cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<PngReading*>(closure);
            if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, r->bytes.data() + r->at, length);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reading);
}

// What differs between two pictures: their sizes, or the pixels that differ
// and the box around them.
inline std::string PictureDifference(std::string_view expectedPng, std::string_view actualPng) {
    cairo_surface_t* want = SurfaceOfPng(expectedPng);
    cairo_surface_t* got = SurfaceOfPng(actualPng);
    std::ostringstream out;
    if (cairo_surface_status(want) != CAIRO_STATUS_SUCCESS || cairo_surface_status(got) != CAIRO_STATUS_SUCCESS) {
        out << "a picture does not read as PNG";
    } else {
        cairo_surface_flush(want);
        cairo_surface_flush(got);
        const int w = cairo_image_surface_get_width(want), h = cairo_image_surface_get_height(want);
        const int gw = cairo_image_surface_get_width(got), gh = cairo_image_surface_get_height(got);
        if (w != gw || h != gh || cairo_image_surface_get_format(want) != cairo_image_surface_get_format(got)) {
            out << "the reference is " << w << " x " << h << " pixels, the picture made " << gw << " x " << gh;
        } else {
            const unsigned char* a = cairo_image_surface_get_data(want);
            const unsigned char* b = cairo_image_surface_get_data(got);
            const int strideA = cairo_image_surface_get_stride(want), strideB = cairo_image_surface_get_stride(got);
            long differing = 0;
            int left = w, top = h, right = -1, bottom = -1, largest = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const unsigned char* pa = a + size_t(y) * strideA + size_t(x) * 4;
                    const unsigned char* pb = b + size_t(y) * strideB + size_t(x) * 4;
                    if (std::memcmp(pa, pb, 4) == 0) continue;
                    ++differing;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    for (int c = 0; c < 4; ++c) largest = std::max(largest, std::abs(int(pa[c]) - int(pb[c])));
                }
            if (differing == 0)
                out << "the pixels are the same, the PNG bytes are not";
            else
                out << differing << " of " << long(w) * h << " pixels differ, within x " << left << " to " << right
                    << ", y " << top << " to " << bottom << " (a channel by up to " << largest << ")";
        }
    }
    cairo_surface_destroy(want);
    cairo_surface_destroy(got);
    return out.str();
}

// The page drawing of a PDF: each inflated stream under a line that numbers it.
inline std::string PdfDrawing(const std::string& pdf) {
    std::string text;
    int n = 0;
    for (const std::string& stream : reportstest::PdfStreams(pdf)) {
        text += "== stream " + std::to_string(++n) + "\n" + stream;
        if (!stream.empty() && stream.back() != '\n') text += "\n";
    }
    return text;
}

inline ::testing::AssertionResult MatchesReferenceBytes(const std::string& actual, std::string_view testSource,
                                                        std::string_view name, std::string (*explain)(const std::string&,
                                                                                                      const std::string&)) {
    const std::filesystem::path path = ReferencePath(testSource, name);
    if (UpdatingReferences()) return MatchesReference(actual, testSource, name);
    std::string expected;
    if (!ReadReference(path, expected)) return NoReference(path);
    if (expected == actual) return ::testing::AssertionSuccess();
    const std::string made = reportstest::KeptPicture("made-" + std::string(name));
    std::ofstream(made, std::ios::binary).write(actual.data(), static_cast<std::streamsize>(actual.size()));
    return ::testing::AssertionFailure() << path.filename() << " differs: " << explain(expected, actual)
                                         << "\nthe one made is kept in " << made
                                         << "\n(KELVO_UPDATE_REFERENCES=1 takes this run as the reference)";
}

}  // namespace detail

// Whether the PNG file `png` is the reference picture `name` of the test
// `testSource`, byte for byte.
inline ::testing::AssertionResult MatchesReferencePicture(const std::string& png, std::string_view testSource,
                                                          std::string_view name) {
    return detail::MatchesReferenceBytes(png, testSource, name, [](const std::string& expected, const std::string& actual) {
        return detail::PictureDifference(expected, actual);
    });
}

// Whether the PDF file `pdf` is the reference `name` of the test `testSource`,
// byte for byte once its creation date is blanked out.
inline ::testing::AssertionResult MatchesReferencePdf(std::string pdf, std::string_view testSource,
                                                      std::string_view name) {
    return detail::MatchesReferenceBytes(
        reportstest::WithoutCreationDate(std::move(pdf)), testSource, name,
        [](const std::string& expected, const std::string& actual) {
            const std::string want = detail::PdfDrawing(expected), got = detail::PdfDrawing(actual);
            if (want == got) return std::string("the page drawing is the same, the file's other bytes are not");
            return "the page drawing " + LineDifference(want, got);
        });
}

}  // namespace testsupport

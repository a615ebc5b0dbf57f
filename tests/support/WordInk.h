// The ink of the words of a page as a reader sees it in a picture: where each
// word lies (pdftotext's word boxes in the page's PDF), which pixels of it
// are ink and the widest gap between its letters, in our picture and in
// poppler's rendering of the same PDF page (pdftoppm -gray) for comparison.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/PdfTools.h"

namespace reportstest {

// A picture as grey levels (0 black to 255 white), row by row.
struct GreyPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> luma;
    unsigned char At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 255;
        return luma[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// The grey levels of an RGB24 or ARGB32 image surface (over white).
inline GreyPicture GreyOf(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    GreyPicture g;
    g.width = cairo_image_surface_get_width(surface);
    g.height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    g.luma.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const unsigned p = reinterpret_cast<const unsigned*>(data + static_cast<size_t>(y) * stride)[x];
            const unsigned a = alpha ? p >> 24 : 255;
            // Premultiplied: over white adds what the alpha leaves.
            const unsigned r = ((p >> 16) & 255) + 255 - a, gr = ((p >> 8) & 255) + 255 - a, b = (p & 255) + 255 - a;
            g.luma[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)] =
                static_cast<unsigned char>(std::min(255u, (r * 299 + gr * 587 + b * 114) / 1000));
        }
    return g;
}

inline cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::pair<const std::string*, size_t>*>(closure);
    if (bytes->second + length > bytes->first->size()) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(bytes->first->data() + bytes->second, length, data);
    bytes->second += length;
    return CAIRO_STATUS_SUCCESS;
}

// The grey levels of PNG bytes (empty when they do not read).
inline GreyPicture GreyOfPng(const std::string& png) {
    std::pair<const std::string*, size_t> reading{&png, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPngBytes, &reading);
    GreyPicture g;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) g = GreyOf(surface);
    cairo_surface_destroy(surface);
    return g;
}

// The picture in black and white: black where it is darker than `inkBelow`.
inline GreyPicture BlackAndWhite(GreyPicture picture, int inkBelow) {
    for (unsigned char& level : picture.luma) level = level < inkBelow ? 0 : 255;
    return picture;
}

// Poppler's picture of a page (from 1) of the PDF file at `dpi`, in grey
// (pdftoppm -gray); `prefix` names its file. Empty when it cannot be made.
inline GreyPicture PopplerPicture(const std::string& pdf, int page, int dpi, const std::string& prefix) {
    RunTool({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-f", std::to_string(page), "-l", std::to_string(page),
             "-singlefile", pdf, prefix});
    std::ifstream in(prefix + ".pgm", std::ios::binary);
    std::string magic;
    GreyPicture g;
    int maxval = 0;
    if (!(in >> magic >> g.width >> g.height >> maxval) || magic != "P5" || maxval != 255) return {};
    in.get();
    g.luma.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    if (!in.read(reinterpret_cast<char*>(g.luma.data()), static_cast<std::streamsize>(g.luma.size()))) return {};
    return g;
}

// A word of the page and its box in pixels at `dpi`, a pixel inside its
// box's top and bottom so that a rule along a text's box is not taken for it,
// with its baseline and its size.
struct WordPixels {
    std::string text;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the box
    double baseline = 0;                 // pixels down the page
    double size = 0;                     // points
};

// Poppler's word boxes reach from the font's ascent above the baseline to
// its descent below it: for Liberation Sans (the reports' Arial), as the
// PDF's font descriptors give them, 905 and 212 thousandths of the size.
constexpr double kAscent = 0.905, kDescent = 0.212;

inline std::vector<WordPixels> WordsInPixels(const std::string& pdf, int page, int dpi) {
    const double scale = dpi / 72.0;
    std::vector<WordPixels> words;
    for (const PdfWord& w : PdfWords(pdf, page)) {
        const double size = (w.y1 - w.y0) / (kAscent + kDescent);
        words.push_back({w.text, static_cast<int>(std::floor(w.x0 * scale)),
                         static_cast<int>(std::floor(w.y0 * scale)) + 1, static_cast<int>(std::ceil(w.x1 * scale)),
                         static_cast<int>(std::ceil(w.y1 * scale)) - 1, (w.y1 - kDescent * size) * scale, size});
    }
    return words;
}

// The pixels of the word darker than `inkBelow`.
inline int InkOf(const GreyPicture& picture, const WordPixels& word, int inkBelow) {
    int ink = 0;
    for (int y = word.y0; y < word.y1; ++y)
        for (int x = word.x0; x < word.x1; ++x) ink += picture.At(x, y) < inkBelow;
    return ink;
}

// Of the word's pixels darker than `inkBelow` in `reference`, the share
// that are darker than `inkBelow` in `picture` too (1 for a word without ink).
inline double InkKept(const GreyPicture& picture, const GreyPicture& reference, const WordPixels& word,
                      int inkBelow = 160) {
    int ink = 0, kept = 0;
    for (int y = word.y0; y < word.y1; ++y)
        for (int x = word.x0; x < word.x1; ++x)
            if (reference.At(x, y) < inkBelow) {
                ++ink;
                kept += picture.At(x, y) < inkBelow;
            }
    return ink == 0 ? 1 : static_cast<double>(kept) / ink;
}

// The widest gap between two letters of the word: the longest run of blank
// columns between its first and last columns of ink, a column being blank
// when all its ink, added up down the word, covers less than `blank` of a
// pixel.
inline int WidestGap(const GreyPicture& picture, const WordPixels& word, double blank = 0.2) {
    int widest = 0, run = 0;
    bool inked = false;
    for (int x = word.x0; x < word.x1; ++x) {
        int ink = 0;
        for (int y = word.y0; y < word.y1; ++y) ink += 255 - picture.At(x, y);
        if (ink >= blank * 255) {
            if (inked) widest = std::max(widest, run);
            inked = true;
            run = 0;
        } else {
            ++run;
        }
    }
    return widest;
}

// The words of `ours` with a gap between two letters two pixels wide or more
// and wider than in poppler's picture of the same page by more than `slack`
// pixels, each as "word (ours N, poppler M)". Letters drawn where they stand
// share their edge columns with the gaps beside them, and poppler draws a
// letter up to half a pixel or so to one side of where the PDF puts it (an
// "l" between two "I"s of 20 points, 0.6 pixel to the left), so a gap counts
// as wider only when it is so both with nearly white columns taken as blank
// (a fifth of a pixel of ink at most) and with columns up to half covered
// taken as blank: a letter put at the wrong whole pixel leaves white
// columns that are blank either way.
inline std::vector<std::string> WordsSpacedWider(const GreyPicture& ours, const GreyPicture& poppler,
                                                 const std::vector<WordPixels>& words, int slack = 0) {
    std::vector<std::string> wider;
    for (const WordPixels& w : words) {
        const int gap = WidestGap(ours, w), reference = WidestGap(poppler, w);
        const int loose = WidestGap(ours, w, 0.5), looseReference = WidestGap(poppler, w, 0.5);
        if (gap >= 2 && gap > reference + slack && loose > looseReference + slack)
            wider.push_back(w.text + " (ours " + std::to_string(gap) + ", poppler " + std::to_string(reference) + ")");
    }
    return wider;
}

inline std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& t : texts) joined += (joined.empty() ? "" : ", ") + t;
    return joined;
}

}  // namespace reportstest

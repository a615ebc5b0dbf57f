// Speed of slip output on one core, each figure beside a plain counterpart
// measured in the same run, in interleaved rounds:
//
// - PDF slips per second: a title to its filled layout to a PDF file
//   (GerarPDF without printing), each side in processes of its own that
//   make nothing but PDF slips (this program started again with "ours" or
//   "plain", taking turns), on the wall clock and in processor time, with
//   the ratio of the two (the median of the rounds' own ratios; goal 1.2)
//   and each side's page faults. The plain side is a program of its own
//   that draws, from the same filled layout, exactly what the slip draws
//   (below) with Pango straight into a cairo PDF surface and writes the file
//   the same way; before measuring, the benchmark reads the page's drawing
//   back out of both PDFs and stops unless the two are the same;
// - slip pictures (ImagemBoleto) in this process, after it has written PDF
//   slips, against the same call in a fresh process (this program started
//   again with "pictures"), and a picture of a prepared slip page
//   (RenderPagePng at 96 per inch);
// - where the time of a PDF slip goes: filling, building the report,
//   laying the texts out, the rest of the drawing (recording the page and
//   rendering it as PDF) and writing the file.
//
// For instruction counts (valgrind --tool=callgrind), one kind of work
// alone: `bench_slips ours N`, `plain N` (each prints its wall and processor
// seconds and page faults), `pictures N`, `pages N` (page pictures of one
// prepared page), `prepare N` (the slip's pages prepared, as GerarPDF
// prepares them, and nothing else), `after-pdf N M` (N PDF slips, then
// M pictures); `check` compares the two sides' drawing; `write FOLDER`
// writes one slip of each kind there to look at.
//
// Where the time goes (callgrind instruction counts, Release build): about
// 30.4 million instructions a PDF slip against 36.1 for the plain program
// (preparing the slip's page, about 4.0 million of ours).
// Four fifths of ours is cairo writing the PDF from the recorded page (its
// printing of numbers through snprintf, zlib compressing the page and the
// font subsets, its adding up of the boxes drawn), which the plain program
// pays alike for the same drawing; the slip's file has one stream more (the
// recorded page as a form), which the pinned PDFs hold. A logo over nothing
// printed before it is one image for all the bands that print it, a JPEG
// logo its JPEG: a soft mask for each logo, made afresh on each slip, cost
// about 2.5 million more. The plain program
// lays its 99 texts out again on each slip (about 10 million instructions),
// where ours keeps the layouts of the texts it drew before. A slip picture
// costs about 29 million instructions, most of them cairo rasterising the
// page: a prepared page keeps what lays its texts out, not their glyphs,
// which only pictures need, but the page being drawn holds the layouts it
// drew as well, so the picture made right after preparing it lays nothing
// out again (that took about 9 million more).
//
// Page faults: ours takes about 1 to 7 a slip, the plain program under 1.
// cairo compresses each stream of the file (six a slip) with a fresh zlib
// state of some 260 KB, which glibc, at its starting trim threshold of
// 128 KB, would give back with the heap's top when the stream ends and take
// again for the next; our PDF writer keeps a hole on the heap for it
// (platform/reports/HeapHole.h), where it was 10 to 16 faults a slip and
// about 17 brk calls. The host process's allocator settings are left alone.
//
// Tried and left out: a page-sized white rectangle as each page's first
// drawing makes cairo's adding up of the boxes drawn a single rectangle and
// saves 7.5% of a PDF slip's instructions, but a picture of the page then
// composes its antialiased text over opaque white instead of over nothing,
// and a few of its pixels come out one level darker, which the pinned page
// pictures do not allow.
#include <cairo-pdf.h>
#include <pango/pangocairo.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "boleto/Initialization.h"
#include "boleto/TblTitulo.h"
#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiles.h"
#include "boleto/layouts/SlipFiller.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Utf8.h"
#include "platform/text/TextLayout.h"
#include "tests/support/PdfStreams.h"

extern char** environ;

namespace {

// Processor time of this process: the goal is per core.
double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Fill(boleto::TblTitulo& t) {
    t.Cedente().ContaBancaria().Banco().SetCodigo("341");
    t.Cedente().ContaBancaria().CodigoAgencia = "0057";
    t.Cedente().ContaBancaria().NumeroConta = "12345";
    t.Carteira = "109";
    t.NossoNumero = "12345678";
    t.NumeroDocumento = "NF-1001";
    t.DataVencimento = rtl::EncodeDate(2025, 6, 30);
    t.DataDocumento = rtl::EncodeDate(2025, 6, 1);
    t.ValorDocumento = 1234.56;
    t.Cedente().Nome = "Transportes Kelvo Ltda";
    t.Sacado().Nome = "Comercial Horizonte Ltda";
    t.Sacado().NumeroCPFCGC = "12345678901";
    t.Sacado().Endereco().Rua = "Avenida Brasil";
    t.Sacado().Endereco().Numero = "1500";
    t.Sacado().Endereco().Cidade = "Vitória";
    t.Sacado().Endereco().SetCEP("29010000");
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.ValorMoraJuros = 0.82;
    t.Instrucoes.Add("Não receber após 30 dias do vencimento.");
}

// --- the plain counterpart: a program of its own drawing what the slip
// draws, from the same filled layout, with Pango straight into a cairo PDF
// surface: per label a white box as wide as its text and as tall as its
// ink, and the text (one too wide for its box narrowed when a caption, its
// beginning ending in "…" when a text, "###" when a value); per memo a
// white box and its wrapped lines; the logos (as they are where nothing
// printed before reaches into their boxes, else their white as the paper's)
// stretched into their clipped boxes; the bars; the rules and the dotted
// cut lines; a text clipped only where its ink leaves its box. Same fonts,
// sizes and unhinted metrics, so the page's drawing comes out operator for
// operator as the slip's (the "check" mode compares them); no report
// engine, no recorded page, no kept layouts: one Pango layout, each text
// laid out again on each slip.

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

constexpr double kPt = 0.75;  // layout units (1/96 inch) to points
constexpr double kInsideSlack = 0.01;

struct PlainBox {
    double x, y, w, h;
};

struct PlainPage {
    cairo_t* cr;
    PangoLayout* text;
    PangoFontDescription* font;
    std::vector<PlainBox> inked;  // the boxes of what the page has printed so far
};

void PlainFont(PlainPage& page, const boleto::SlipComponent& c) {
    pango_font_description_set_size(page.font, static_cast<gint>(std::lround(c.fontSize)) * PANGO_SCALE);
    pango_font_description_set_weight(page.font, c.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(page.text, page.font);
}

bool Inside(double from, double length, double start, double room) {
    return from >= start - kInsideSlack && from + length <= start + room + kInsideSlack;
}

// The laid-out text at (x, y), `narrow` times its width. Where its ink
// leaves its box, a one-line text too wide for it (not narrowed) shows the
// characters wholly inside the box instead (as the slip draws it); any other
// text is clipped to the box.
void PlainShow(PlainPage& page, double x, double y, double bx, double by, double bw, double bh, bool oneLine,
               double narrow = 1) {
    PangoRectangle ink;
    pango_layout_get_extents(page.text, &ink, nullptr);
    const double inkX = std::floor(ink.x * narrow) / PANGO_SCALE, inkW = std::ceil(ink.width * narrow) / PANGO_SCALE;
    const bool fitsHeight = Inside(y + double(ink.y) / PANGO_SCALE, double(ink.height) / PANGO_SCALE, by, bh);
    bool clip = !(fitsHeight && Inside(x + inkX, inkW, bx, bw));
    std::string shown;
    if (clip && fitsHeight && oneLine && narrow == 1 && pango_layout_get_line_count(page.text) == 1) {
        int from = -1, to = -1;
        double start = 0;
        PangoLayoutIter* iter = pango_layout_get_iter(page.text);
        do {
            PangoRectangle cluster;
            pango_layout_iter_get_cluster_extents(iter, nullptr, &cluster);
            const double at = x + double(cluster.x) / PANGO_SCALE;
            const bool inside = Inside(at, double(cluster.width) / PANGO_SCALE, bx, bw);
            if (inside && from < 0) {
                from = pango_layout_iter_get_index(iter);
                start = at;
            } else if (!inside && from >= 0) {
                to = pango_layout_iter_get_index(iter);
                break;
            }
        } while (pango_layout_iter_next_cluster(iter));
        pango_layout_iter_free(iter);
        if (from < 0) return;
        const char* text = pango_layout_get_text(page.text);
        shown.assign(text + from, to < 0 ? std::strlen(text + from) : size_t(to - from));
        pango_layout_set_text(page.text, shown.data(), static_cast<int>(shown.size()));
        x = start;
        clip = false;
    }
    cairo_save(page.cr);
    if (clip) {
        cairo_rectangle(page.cr, bx, by, bw, bh);
        cairo_clip(page.cr);
    }
    cairo_set_source_rgb(page.cr, 0, 0, 0);
    if (narrow != 1) {
        cairo_translate(page.cr, x, y);
        cairo_scale(page.cr, narrow, 1);
        cairo_move_to(page.cr, 0, 0);
    } else {
        cairo_move_to(page.cr, x, y);
    }
    pango_cairo_show_layout(page.cr, page.text);
    cairo_restore(page.cr);
}

// The width of a text on one line in the page's font (points).
double PlainWidth(PlainPage& page, std::string_view text) {
    pango_layout_set_text(page.text, text.data(), static_cast<int>(text.size()));
    int w = 0, h = 0;
    pango_layout_get_size(page.text, &w, &h);
    return double(w) / PANGO_SCALE;
}

// A one-line label `whole` points wide, too wide for its box, as the slip
// prints it: a caption whole but narrowed (the factor returned; the layout
// keeps the text), a text's beginning ending in "…", a value as "###"
// across the box (laid out last).
double PlainFit(PlainPage& page, const boleto::SlipComponent& c, double room, double whole, std::string& text) {
    if (c.textKind == boleto::SlipTextKind::Caption) return room / whole;
    if (c.textKind == boleto::SlipTextKind::Value) {
        const double one = PlainWidth(page, "#");
        std::string marks(one > 0 ? size_t(std::max(0.0, std::floor((room + kInsideSlack) / one))) : 0, '#');
        while (!marks.empty() && PlainWidth(page, marks) > room + kInsideSlack) marks.pop_back();
        text = marks;
        PlainWidth(page, text);
        return 1;
    }
    const std::string ellipsis = "\xE2\x80\xA6";
    const double mark = PlainWidth(page, ellipsis);
    if (mark > room + kInsideSlack) {
        text.clear();
        return 1;
    }
    // The characters whose ends lie within the room left beside the mark.
    pango_layout_set_text(page.text, text.data(), static_cast<int>(text.size()));
    std::string laid = pango_layout_get_text(page.text);
    size_t fits = laid.size();
    PangoLayoutIter* iter = pango_layout_get_iter(page.text);
    do {
        PangoRectangle cluster;
        pango_layout_iter_get_cluster_extents(iter, nullptr, &cluster);
        if (double(cluster.x + cluster.width) / PANGO_SCALE > room - mark + kInsideSlack) {
            fits = size_t(pango_layout_iter_get_index(iter));
            break;
        }
    } while (pango_layout_iter_next_cluster(iter));
    pango_layout_iter_free(iter);
    laid.resize(fits);
    for (;;) {
        while (!laid.empty() && (laid.back() == ' ' || laid.back() == '\t')) laid.pop_back();
        text = laid + ellipsis;
        if (laid.empty() || PlainWidth(page, text) <= room + kInsideSlack) return 1;
        laid.resize(rtl::utf8::PreviousCharStart(laid, laid.size()));
    }
}

void PlainLabel(PlainPage& page, const boleto::SlipComponent& c, double left, double top) {
    if (c.text.empty()) return;
    PlainFont(page, c);
    pango_layout_set_width(page.text, -1);
    pango_layout_set_alignment(page.text, PANGO_ALIGN_LEFT);
    const double bx = left + c.x * kPt, by = top + c.y * kPt, bw = c.w * kPt, bh = c.h * kPt;
    // The white box takes the width of the whole text and, down, its ink
    // (and that of what prints in its stead when it is too wide).
    const double textWidth = PlainWidth(page, c.text);
    double inkTop = 0, inkBottom = 0;
    auto inkOf = [&](std::string_view text, bool first) {
        if (!first) PlainWidth(page, text);
        PangoRectangle ink;
        pango_layout_get_extents(page.text, &ink, nullptr);
        const double t = double(ink.y) / PANGO_SCALE, b = double(ink.y + ink.height) / PANGO_SCALE;
        inkTop = first ? t : std::min(inkTop, t);
        inkBottom = first ? b : std::max(inkBottom, b);
    };
    inkOf(c.text, true);
    if (textWidth > bw && c.textKind != boleto::SlipTextKind::Caption)
        inkOf(c.textKind == boleto::SlipTextKind::Value ? "###" : "\xE2\x80\xA6", false);
    double boxX = bx, boxW = bw;
    if (textWidth < bw) {
        if (c.align == boleto::SlipAlign::Right) boxX += bw - textWidth;
        else if (c.align == boleto::SlipAlign::Center) boxX += (bw - textWidth) / 2;
        boxW = textWidth;
    }
    const double boxY = std::max(by, by + inkTop), boxH = std::min(by + bh, by + inkBottom) - boxY;
    if (inkBottom > inkTop && boxH > 0) {
        cairo_set_source_rgb(page.cr, 1, 1, 1);
        cairo_rectangle(page.cr, boxX, boxY, boxW, boxH);
        cairo_fill(page.cr);
    }
    // A text that fits is drawn from the layout that measured it.
    std::string text = c.text;
    double narrow = 1, width = textWidth;
    if (textWidth > bw + kInsideSlack) {
        narrow = PlainFit(page, c, bw, textWidth, text);
        if (text.empty()) return;
        if (text != c.text) width = PlainWidth(page, text);
        width *= narrow;
    }
    double x = bx;
    if (c.align == boleto::SlipAlign::Right) x += bw - width;
    else if (c.align == boleto::SlipAlign::Center) x += (bw - width) / 2;
    PlainShow(page, x, by, bx, by, bw, bh, true, narrow);
}

void PlainMemo(PlainPage& page, const boleto::SlipComponent& c, double left, double top) {
    const double bx = left + c.x * kPt, by = top + c.y * kPt, bw = c.w * kPt, bh = c.h * kPt;
    cairo_set_source_rgb(page.cr, 1, 1, 1);
    cairo_rectangle(page.cr, bx, by, bw, bh);
    cairo_fill(page.cr);
    if (c.lines.Count() == 0) return;
    const std::string text = c.lines.Join("\n");
    PlainFont(page, c);
    pango_layout_set_width(page.text, static_cast<int>(bw * PANGO_SCALE));
    pango_layout_set_alignment(page.text, c.align == boleto::SlipAlign::Right    ? PANGO_ALIGN_RIGHT
                                          : c.align == boleto::SlipAlign::Center ? PANGO_ALIGN_CENTER
                                                                                 : PANGO_ALIGN_LEFT);
    pango_layout_set_text(page.text, text.data(), static_cast<int>(text.size()));
    PlainShow(page, bx, by, bx, by, bw, bh, false);
}

// A logo with its white as the paper's (each pixel's distance from white its
// opacity), made once and kept with the logo; the logo read without a flush,
// which would let go of the JPEG it keeps for the PDF.
cairo_surface_t* PlainWhiteAsPaper(cairo_surface_t* opaque) {
    static const cairo_user_data_key_t key{};
    if (auto* kept = static_cast<cairo_surface_t*>(cairo_surface_get_user_data(opaque, &key))) return kept;
    const int iw = cairo_image_surface_get_width(opaque), ih = cairo_image_surface_get_height(opaque);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
    for (int y = 0; y < ih; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(opaque) +
                                                           size_t(y) * size_t(cairo_image_surface_get_stride(opaque)));
        auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(picture) +
                                                size_t(y) * size_t(cairo_image_surface_get_stride(picture)));
        for (int x = 0; x < iw; ++x) {
            const uint32_t r = (in[x] >> 16) & 255, g = (in[x] >> 8) & 255, b = in[x] & 255;
            const uint32_t white = std::min({r, g, b});
            out[x] = (255 - white) << 24 | (r - white) << 16 | (g - white) << 8 | (b - white);
        }
    }
    cairo_surface_mark_dirty(picture);
    cairo_surface_set_user_data(opaque, &key, picture, [](void* s) { cairo_surface_destroy(static_cast<cairo_surface_t*>(s)); });
    return picture;
}

// The logo as it is where nothing printed before it reaches into its box,
// else with its white as the paper's.
void PlainPicture(PlainPage& page, const boleto::SlipComponent& c, double left, double top) {
    if (!c.picture) return;
    cairo_surface_t* opaque = c.picture->Surface();
    const double bx = left + c.x * kPt, by = top + c.y * kPt, bw = c.w * kPt, bh = c.h * kPt;
    const bool overInk = std::any_of(page.inked.begin(), page.inked.end(), [&](const PlainBox& b) {
        return b.x < bx + bw && bx < b.x + b.w && b.y < by + bh && by < b.y + b.h;
    });
    cairo_surface_t* picture = overInk ? PlainWhiteAsPaper(opaque) : opaque;
    const double pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
    cairo_save(page.cr);
    cairo_rectangle(page.cr, bx, by, bw, bh);
    cairo_clip(page.cr);
    cairo_translate(page.cr, bx, by);
    if (c.stretch) cairo_scale(page.cr, bw / pw, bh / ph);
    else cairo_scale(page.cr, kPt, kPt);
    cairo_set_source_surface(page.cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(page.cr), CAIRO_FILTER_GOOD);
    cairo_paint(page.cr);
    cairo_restore(page.cr);
}

// Where a component printed may have left ink, in page points; false when
// it printed nothing. A rule is one unit wide about its line.
bool PlainInked(const boleto::SlipComponent& c, double left, double top, PlainBox& box) {
    box = {left + c.x * kPt, top + c.y * kPt, c.w * kPt, c.h * kPt};
    switch (c.kind) {
    case boleto::SlipComponentKind::Label: return !c.text.empty();
    case boleto::SlipComponentKind::Memo: return c.lines.Count() > 0;
    case boleto::SlipComponentKind::Picture: return c.picture != nullptr;
    case boleto::SlipComponentKind::BarCode: return !c.barPattern.empty();
    case boleto::SlipComponentKind::Rule:
    case boleto::SlipComponentKind::Cut:
        if (c.kind == boleto::SlipComponentKind::Cut || c.h == 0) box = {box.x, box.y - kPt / 2, box.w, kPt};
        else box = {box.x - kPt / 2, box.y, kPt, box.h};
        return true;
    }
    return false;
}

// Interleaved 2 of 5: "1" a wide element (three narrow), even elements bars.
void PlainBars(PlainPage& page, const boleto::SlipComponent& c, double left, double top) {
    int modules = 0;
    for (char e : c.barPattern) modules += e == '1' ? 3 : 1;
    const double module = c.w * kPt / modules;
    double at = left + c.x * kPt;
    cairo_set_source_rgb(page.cr, 0, 0, 0);
    for (size_t i = 0; i < c.barPattern.size(); ++i) {
        const double width = (c.barPattern[i] == '1' ? 3 : 1) * module;
        if (i % 2 == 0) cairo_rectangle(page.cr, at, top + c.y * kPt, width, c.h * kPt);
        at += width;
    }
    cairo_fill(page.cr);
}

void PlainRule(PlainPage& page, const boleto::SlipComponent& c, double left, double top, bool dotted) {
    static const double kDots[] = {kPt, kPt + 0.75};
    cairo_set_line_width(page.cr, kPt);
    cairo_set_source_rgb(page.cr, 0, 0, 0);
    cairo_set_dash(page.cr, dotted ? kDots : nullptr, dotted ? 2 : 0, 0);
    const bool across = dotted || c.h == 0;
    cairo_move_to(page.cr, left + c.x * kPt, top + c.y * kPt);
    if (across) cairo_line_to(page.cr, left + (c.x + c.w) * kPt, top + c.y * kPt);
    else cairo_line_to(page.cr, left + c.x * kPt, top + (c.y + c.h) * kPt);
    cairo_stroke(page.cr);
}

// A band is as tall as its height or its lowest shown component.
double PlainBandHeight(const boleto::SlipBand& band) {
    double height = band.height;
    for (const boleto::SlipComponent& c : band.components) {
        if (!c.visible) continue;
        const bool rule = c.kind == boleto::SlipComponentKind::Rule || c.kind == boleto::SlipComponentKind::Cut;
        const bool across = c.kind == boleto::SlipComponentKind::Cut || c.h == 0;
        height = std::max(height, rule && across ? c.y + 0.5 : double(c.y + c.h));
    }
    return height;
}

// The plain program's text: one Pango context and layout for the process,
// set up once (fonts, sizes in points, unhinted metrics, no added hyphens)
// and brought to each page's context.
PlainPage PlainText(cairo_t* cr) {
    static const PlainPage text = [] {
        PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        pango_cairo_context_set_resolution(context, 72);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        PangoLayout* layout = pango_layout_new(context);
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_context_set_round_glyph_positions(context, FALSE);  // glyphs where their advances put them
        return PlainPage{nullptr, layout, pango_font_description_from_string("Liberation Sans 10"), {}};
    }();
    pango_cairo_update_context(cr, pango_layout_get_context(text.text));
    pango_layout_context_changed(text.text);
    return {cr, text.text, text.font, {}};
}

void PlainDraw(cairo_t* cr, const boleto::SlipLayout& layout) {
    PlainPage page = PlainText(cr);
    const double left = 10 * 72 / 25.4;
    double top = 5 * 72 / 25.4;
    for (const boleto::SlipBand& band : layout.Bands()) {
        if (!band.enabled) continue;
        for (const boleto::SlipComponent& c : band.components) {
            if (!c.visible) continue;
            switch (c.kind) {
            case boleto::SlipComponentKind::Label: PlainLabel(page, c, left, top); break;
            case boleto::SlipComponentKind::Memo: PlainMemo(page, c, left, top); break;
            case boleto::SlipComponentKind::Picture: PlainPicture(page, c, left, top); break;
            case boleto::SlipComponentKind::BarCode:
                if (!c.barPattern.empty()) PlainBars(page, c, left, top);
                break;
            case boleto::SlipComponentKind::Rule: PlainRule(page, c, left, top, false); break;
            case boleto::SlipComponentKind::Cut: PlainRule(page, c, left, top, true); break;
            }
            PlainBox box{};
            if (PlainInked(c, left, top, box)) page.inked.push_back(box);
        }
        top += PlainBandHeight(band) * kPt;
    }
}

std::string PlainSlipPdf(const boleto::SlipLayout& layout) {
    std::string bytes;
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, 210 * 72 / 25.4, 297 * 72 / 25.4);
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "Kelvo");
    cairo_t* cr = cairo_create(pdf);
    PlainDraw(cr, layout);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    cairo_surface_destroy(pdf);
    return bytes;
}

// --- the work, one kind at a time

struct Bench {
    boleto::TblTitulo titulo;
    rtl::TStringList lines;
    std::string folder;

    Bench() {
        Fill(titulo);
        folder = boleto::PastaArquivosBoleto();
    }
    void OurSlip() { std::filesystem::remove(titulo.GerarPDF("", "A", lines)); }
    void PlainSlip() {
        boleto::SlipLayout layout(boleto::EscolherLayout(titulo));
        boleto::PreencherLayout(titulo, layout);
        std::filesystem::remove(boleto::GravarArquivoNovo(folder, "plain.pdf", PlainSlipPdf(layout)));
    }
    size_t Picture() { return static_cast<size_t>(titulo.ImagemBoleto()->Width()); }
    // The slip's pages prepared, from its filled layout, as GerarPDF
    // prepares them.
    std::unique_ptr<boleto::SlipLayout> preparedLayout;
    int Prepared() {
        if (!preparedLayout) {
            preparedLayout = std::make_unique<boleto::SlipLayout>(boleto::EscolherLayout(titulo));
            boleto::PreencherLayout(titulo, *preparedLayout);
        }
        return boleto::RelatorioDoLayout(*preparedLayout)->Prepare();
    }
    // A picture of the slip's prepared page (RenderPagePng at 96 per inch),
    // the page prepared once.
    std::unique_ptr<boleto::SlipLayout> pageLayout;
    std::unique_ptr<reports::TQuickRep> pageReport;
    size_t PagePicture() {
        if (!pageReport) {
            pageLayout = std::make_unique<boleto::SlipLayout>(boleto::EscolherLayout(titulo));
            boleto::PreencherLayout(titulo, *pageLayout);
            pageReport = boleto::RelatorioDoLayout(*pageLayout);
            pageReport->Prepare();
        }
        return pageReport->Pages().RenderPagePng(0, 96).size();
    }
};

template <class Work>
double Seconds(int count, Work&& work) {
    const double start = CpuNow();
    for (int i = 0; i < count; ++i) work();
    return CpuNow() - start;
}

double WallNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// What this program prints when run again with a mode: the figures of the
// run, one number after another.
std::vector<double> RunAgain(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv{self.data()};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    if (rc != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::vector<double> figures;
    for (const char* at = out.c_str(); *at;) {
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        if (end == at) break;
        figures.push_back(value);
        at = end;
    }
    return figures;
}

// The time of `pictures` slip pictures in a fresh run of this program (after
// one picture to load the fonts and logos); negative when it cannot run.
double FreshPictures(int pictures) {
    const std::vector<double> figures = RunAgain({"pictures", std::to_string(pictures)});
    return figures.empty() ? -1 : figures[0];
}

// One side's PDF slips in a process that makes nothing else: after one slip
// (fonts, logos, the slip folder), `slips` slips timed by the clock on the
// wall and by processor time, with the page faults they took.
struct SlipRun {
    double wall = 0, cpu = 0, faults = 0;
};

bool PdfSlipsAlone(const char* side, int slips, SlipRun& run) {
    const std::vector<double> figures = RunAgain({side, std::to_string(slips)});
    if (figures.size() < 3) return false;
    run = {figures[0] / slips, figures[1] / slips, figures[2] / slips};
    return true;
}

// --- that the plain side draws what the slip draws: the drawing of the page
// (the slip's page form, the plain program's page) inflated out of each PDF,
// with the names of the pictures and of the slip's page-wide transformation
// left out, must be the same text.

std::string PageDrawing(const std::string& pdf) {
    std::string drawing;
    for (std::string& s : reportstest::PdfStreams(pdf))
        if (s.find(" Tm\n") != std::string::npos && s.size() > drawing.size()) drawing = std::move(s);
    if (drawing.rfind("1 0 0 -1 0 ", 0) == 0) drawing.erase(0, drawing.find('\n') + 1);
    std::string named;
    for (size_t i = 0; i < drawing.size(); ++i) {
        named += drawing[i];
        if (drawing[i] == '/' && i + 1 < drawing.size() && drawing[i + 1] == 'x')
            for (named += drawing[++i];
                 i + 1 < drawing.size() && std::isdigit(static_cast<unsigned char>(drawing[i + 1]));)
                ++i;
    }
    return named;
}

bool PlainDrawsTheSlip(Bench& bench) {
    const std::string path = bench.titulo.GerarPDF("", "A", bench.lines);
    std::ifstream in(path, std::ios::binary);
    const std::string ours((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    boleto::SlipLayout layout(boleto::EscolherLayout(bench.titulo));
    boleto::PreencherLayout(bench.titulo, layout);
    const std::string slip = PageDrawing(ours), plain = PageDrawing(PlainSlipPdf(layout));
    if (!slip.empty() && slip == plain) return true;
    size_t at = 0;
    while (at < slip.size() && at < plain.size() && slip[at] == plain[at]) ++at;
    const size_t from = at < 80 ? 0 : at - 80;
    std::fprintf(stderr, "The plain program no longer draws what the slip draws (%zu and %zu bytes of drawing).\n"
                 "Slip from byte %zu:\n%.240s\nPlain:\n%.240s\n",
                 slip.size(), plain.size(), from, slip.c_str() + std::min(from, slip.size()),
                 plain.c_str() + std::min(from, plain.size()));
    return false;
}

void Breakdown(Bench& bench, int slips) {
    double fill = 0, build = 0, prepare = 0, prepareBare = 0, render = 0, write = 0;
    for (int i = 0; i < slips; ++i) {
        double t0 = CpuNow();
        boleto::SlipLayout layout(boleto::EscolherLayout(bench.titulo));
        boleto::PreencherLayout(bench.titulo, layout);
        double t1 = CpuNow();
        auto report = boleto::RelatorioDoLayout(layout);
        double t2 = CpuNow();
        report->Prepare();
        double t3 = CpuNow();
        std::string pdf = report->Pages().RenderPdf();
        double t4 = CpuNow();
        std::filesystem::remove(boleto::GravarArquivoNovo(bench.folder, "bench.pdf", pdf));
        double t5 = CpuNow();
        fill += t1 - t0;
        build += t2 - t1;
        prepare += t3 - t2;
        render += t4 - t3;
        write += t5 - t4;
        // Text layout: the same report prepared with every text emptied.
        for (auto& band : layout.Bands())
            for (auto& c : band.components) {
                c.text.clear();
                c.lines.Clear();
            }
        auto bare = boleto::RelatorioDoLayout(layout);
        double t6 = CpuNow();
        bare->Prepare();
        prepareBare += CpuNow() - t6;
    }
    const double text = prepare - prepareBare, drawing = prepareBare + render;
    const double total = fill + build + prepare + render + write;
    std::printf("Time of one PDF slip, %.2f ms in all:\n", 1000 * total / slips);
    std::printf("  filling the layout     %5.1f%%\n", 100 * fill / total);
    std::printf("  building the report    %5.1f%%\n", 100 * build / total);
    std::printf("  text layout            %5.1f%%\n", 100 * text / total);
    std::printf("  drawing (page and PDF) %5.1f%%\n", 100 * drawing / total);
    std::printf("  writing the file       %5.1f%%\n", 100 * write / total);
    std::printf("  (preparing the pages %.2f ms, of which text %.2f ms; rendering the PDF %.2f ms)\n",
                1000 * prepare / slips, 1000 * text / slips, 1000 * render / slips);
}

int Run(int argc, char** argv) {
    Bench bench;
    const std::string mode = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    if (mode == "pictures") {
        bench.Picture();  // fonts and logos
        std::printf("%.9f\n", Seconds(count, [&] { bench.Picture(); }));
        return 0;
    }
    if (mode == "prepare") {  // the slip's pages prepared
        bench.Prepared();
        std::printf("%.9f\n", Seconds(count, [&] { bench.Prepared(); }));
        return 0;
    }
    if (mode == "pages") {  // page pictures of one prepared slip page
        bench.PagePicture();
        std::printf("%.9f\n", Seconds(count, [&] { bench.PagePicture(); }));
        return 0;
    }
    if (mode == "write" && argc > 2) {  // both PDFs of one slip, to look at
        std::filesystem::copy_file(bench.titulo.GerarPDF("", "A", bench.lines), std::string(argv[2]) + "/ours.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
        boleto::SlipLayout layout(boleto::EscolherLayout(bench.titulo));
        boleto::PreencherLayout(bench.titulo, layout);
        boleto::GravarArquivoNovo(argv[2], "plain.pdf", PlainSlipPdf(layout));
        return 0;
    }
    if (mode == "check") return PlainDrawsTheSlip(bench) ? 0 : 1;
    if (mode == "ours" || mode == "plain") {  // PDF slips of one side alone: wall, processor seconds, faults
        const bool ours = mode == "ours";
        ours ? bench.OurSlip() : bench.PlainSlip();
        const long faults = MinorFaults();
        const double wall = WallNow(), cpu = CpuNow();
        for (int i = 0; i < count; ++i) ours ? bench.OurSlip() : bench.PlainSlip();
        std::printf("%.9f %.9f %ld\n", WallNow() - wall, CpuNow() - cpu, MinorFaults() - faults);
        return 0;
    }
    if (mode == "after-pdf") {
        bench.OurSlip();
        Seconds(count, [&] { bench.OurSlip(); });
        Seconds(argc > 3 ? std::max(1, std::atoi(argv[3])) : count, [&] { bench.Picture(); });
        return 0;
    }

    // Interleaved rounds: [rounds] [slips per round].
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int slips = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    const int pictures = std::max(1, slips / 4);
    if (!PlainDrawsTheSlip(bench)) return 1;
    std::vector<double> oursWall, plainWall, oursCpu, plainCpu, wallRatio, cpuRatio, oursFaults, plainFaults;
    std::vector<double> after, fresh, pages;
    bench.OurSlip();
    for (int r = 0; r < rounds; ++r) {
        // Each side in processes of its own that make nothing but PDF slips,
        // the side that goes first taking turns.
        SlipRun ours, plain;
        const bool oursFirst = r % 2 == 0;
        if (!PdfSlipsAlone(oursFirst ? "ours" : "plain", slips, oursFirst ? ours : plain) ||
            !PdfSlipsAlone(oursFirst ? "plain" : "ours", slips, oursFirst ? plain : ours)) {
            std::fprintf(stderr, "a process making PDF slips failed\n");
            return 1;
        }
        oursWall.push_back(1 / ours.wall);
        plainWall.push_back(1 / plain.wall);
        oursCpu.push_back(1 / ours.cpu);
        plainCpu.push_back(1 / plain.cpu);
        wallRatio.push_back(ours.wall / plain.wall);
        cpuRatio.push_back(ours.cpu / plain.cpu);
        oursFaults.push_back(ours.faults);
        plainFaults.push_back(plain.faults);
        // Pictures in this process, which has made PDF slips, and in a fresh one.
        Seconds(slips, [&] { bench.OurSlip(); });
        after.push_back(1000 * Seconds(pictures, [&] { bench.Picture(); }) / pictures);
        const double seconds = FreshPictures(pictures);
        if (seconds > 0) fresh.push_back(1000 * seconds / pictures);
        pages.push_back(1000 * Seconds(pictures, [&] { bench.PagePicture(); }) / pictures);
    }
    auto spread = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        static char text[64];
        std::snprintf(text, sizeof text, "%.2f (%.2f..%.2f)", Median(v), v.front(), v.back());
        return std::string(text);
    };
    std::printf("PDF slips, %d slips per process, each side in processes that make nothing else; medians of %d\n"
                "interleaved rounds (lowest..highest):\n", slips, rounds);
    const char* side = "  %-6s %4.0f per second on the wall clock, %4.0f per second of processor time, %.0f page faults"
                       " a slip\n";
    std::printf(side, "ours:", Median(oursWall), Median(oursCpu), Median(oursFaults));
    std::printf(side, "plain:", Median(plainWall), Median(plainCpu), Median(plainFaults));
    std::printf("  ours against the plain program drawing the same page (goal 1.2): %s on the wall clock, %s in\n"
                "  processor time (goal 300 slips a second)\n",
                spread(wallRatio).c_str(), spread(cpuRatio).c_str());
    std::printf("ImagemBoleto (794 x 1123, monochrome): %.2f ms after PDF slips, %.2f ms in a fresh process\n",
                Median(after), Median(fresh));
    std::printf("Page picture of a prepared slip (RenderPagePng, 96 per inch, PNG bytes): %.2f ms\n", Median(pages));
    Breakdown(bench, slips);
    std::printf("  (text handed to Pango so far: %zu bytes)\n", text::TextBytesLaidOut());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/slips-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    ::setenv("TMPDIR", pattern, 1);
    boleto::InitializeUnits();
    int rc = 0;
    {
        rtl::ScopedClock clock(rtl::EncodeDate(2025, 6, 1));
        rc = Run(argc, argv);
    }
    boleto::FinalizeUnits();
    std::filesystem::remove_all(pattern);
    return rc;
}

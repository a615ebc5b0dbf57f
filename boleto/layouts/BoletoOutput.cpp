// The title's slip output: layout choice, filling, the report, the PDF file,
// printing, preview and the slip pictures.
#include "boleto/layouts/BoletoOutput.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "boleto/TblTitulo.h"
#include "boleto/layouts/BarCodePicture.h"
#include "boleto/layouts/SlipFiles.h"
#include "boleto/layouts/SlipFiller.h"
#include "platform/reports/DrawHelpers.h"
#include "platform/reports/PreparedPages.h"
#include "platform/reports/Printers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/text/TextLayout.h"

namespace boleto {

namespace {

using reports::TQRBandType;

// The bar code as exact bars: the picture of the bars stretched to the box,
// drawn without resampling so every edge stays sharp in the PDF. A picture of
// the page draws the bars again over them on whole pixels, so they scan.
class SlipBarCode : public reports::TQRPrintable {
public:
    explicit SlipBarCode(reports::TQRBand* band) : TQRPrintable(band) {}
    std::string pattern;
    void Print(reports::TQRPrintContext& ctx, double x, double y) override {
        const double left = x + reports::PxToPt(Left()), top = y + reports::PxToPt(Top());
        const double width = reports::PxToPt(Width()), height = reports::PxToPt(Height());
        DrawBarCode(ctx.cr, pattern, left, top, width, height);
        reports::AddRasterDrawing(ctx.cr, [pattern = pattern, left, top, width, height](cairo_t* cr) {
            DrawBarCodePixels(cr, pattern, left, top, width, height);
        });
    }
};

// What a label's text is kept under: its font and its text.
std::string Chave(const std::string& text, const text::TReportFont& font) {
    std::string key = font.name;
    key += '\0';
    key += std::to_string(font.size);
    key += font.bold ? 'B' : 'N';
    key += text;
    return key;
}

// What a label's text measures: its width, and its ink from its top left.
struct Medida {
    double largura;
    text::TBox tinta;
};

// The measures of a label's text. Texts measure the same on every page (the
// engine lays them out unhinted at 72 per inch), and most labels are the
// layouts' fixed titles, so measures are kept and taken once, both under one
// key (a label takes both).
Medida Medir(cairo_t* cr, const std::string& text, const text::TReportFont& font) {
    static std::unordered_map<std::string, Medida> kept;
    std::string key = Chave(text, font);
    auto found = kept.find(key);
    if (found != kept.end()) return found->second;
    if (kept.size() > 4096) kept.clear();
    const Medida medida{text::TextWidth(cr, text, font), text::TextInk(cr, text, font)};
    kept.emplace(std::move(key), medida);
    return medida;
}

double Largura(cairo_t* cr, const std::string& text, const text::TReportFont& font) {
    return Medir(cr, text, font).largura;
}

// A label as the layouts' labels print: its white box takes the width of its
// text (kept at the edge its alignment holds), so an emptied label covers
// nothing and a short title leaves the field beside it alone, and the height
// of its text's ink, so it covers no mark of the field above or below it
// that reaches into its box (the tail of a "g" over a name, the accents of
// a name under its caption, a rule under a line of digits); box and text
// stay inside the label, so it stops at its field's edge instead of running
// over the rules and the fields beside it: a text too wide for it prints as
// its kind says (a caption narrowed to it, a long name's beginning ending in
// "…", a value too long for it as "###").
class SlipLabel : public reports::TQRLabel {
public:
    explicit SlipLabel(reports::TQRBand* band) : TQRLabel(band) {}
    size_t keepBytes = 0;  // SlipComponent::keepBytes
    void Print(reports::TQRPrintContext& ctx, double x, double y) override {
        if (Caption().empty()) return;
        const ui::TFont& f = Font();
        text::TReportFont font{f.name, double(f.size), 0, f.bold};
        const text::TBox label{x + reports::PxToPt(Left()), y + reports::PxToPt(Top()), reports::PxToPt(Width()),
                                  reports::PxToPt(Height())};
        const std::string text = EndKeptWhole(ctx.cr, font, label.w);
        const Medida medida = Medir(ctx.cr, text, font);
        const double width = medida.largura;
        const text::THAlign align = Alignment() == ui::TAlignment::RightJustify ? text::THAlign::Right
                                       : Alignment() == ui::TAlignment::Center     ? text::THAlign::Center
                                                                                   : text::THAlign::Left;
        text::TBox box = label;
        if (width < label.w) {
            if (align == text::THAlign::Right) box.x += box.w - width;
            else if (align == text::THAlign::Center) box.x += (box.w - width) / 2;
            box.w = width;
        }
        // Down, from the top of the text's ink to its foot (of what prints
        // in its stead too, when it is too wide), inside the label.
        text::TBox ink = medida.tinta;
        if (width > label.w && TextKind() != text::TTextKind::Caption) {
            const text::TBox mark = Medir(ctx.cr, TextKind() == text::TTextKind::Value ? "###" : "…", font).tinta;
            const double top = std::min(ink.y, mark.y), bottom = std::max(ink.y + ink.h, mark.y + mark.h);
            ink.y = top;
            ink.h = bottom - top;
        }
        box.y = std::max(label.y, label.y + ink.y);
        box.h = std::min(label.y + label.h, label.y + ink.y + ink.h) - box.y;
        if (ink.h > 0 && box.h > 0) {
            cairo_save(ctx.cr);
            cairo_set_source_rgb(ctx.cr, 1, 1, 1);
            cairo_rectangle(ctx.cr, box.x, box.y, box.w, box.h);
            cairo_fill(ctx.cr);
            cairo_restore(ctx.cr);
        }
        text::DrawText(ctx.cr, label, text, font, align, text::TWrap::None, text::TVAlign::Top, true,
                          TextKind());
    }

private:
    // The caption, or when it is too wide for the label and its end must
    // print whole, its beginning cut (as the end cut cuts it) to leave that
    // end its room: "DISTRIBUIDORA DE MATERIAIS ... IRMÃOS F…      CNPJ: 12345678000195".
    std::string EndKeptWhole(cairo_t* cr, const text::TReportFont& font, double room) const {
        const std::string& caption = Caption();
        if (keepBytes == 0 || keepBytes >= caption.size() || Largura(cr, caption, font) <= room) return caption;
        const std::string_view head(caption.data(), caption.size() - keepBytes);
        const std::string end = caption.substr(head.size());
        const double endWidth = Largura(cr, end, font);
        std::string shown = text::FittedToWidth(cr, head, font, room - endWidth, TextKind()) + end;
        // Kerning across the join may widen it by a little.
        const double over = Largura(cr, shown, font) - room;
        if (over > 0) shown = text::FittedToWidth(cr, head, font, room - endWidth - over, TextKind()) + end;
        return shown;
    }
};

// A memo whose last lines must print whole (SlipComponent::keepLines): when
// its lines do not fit its box, those before them are left out from the end
// (the last one shown ending in "…"), not the kept ones, which the memo's
// own cut of the lines past its foot would drop.
class SlipMemo : public reports::TQRMemo {
public:
    explicit SlipMemo(reports::TQRBand* band) : TQRMemo(band) {}
    std::vector<std::string> own, kept;  // the lines, split before the kept ones

    std::string PrintText(reports::TQRPrintContext& ctx) override {
        std::string whole = TQRMemo::PrintText(ctx);
        if (kept.empty()) return whole;
        const text::TReportFont font = reports::detail::ToReportFont(Font());
        const double width = reports::PxToPt(Width()), height = reports::PxToPt(Height());
        auto fits = [&](const std::string& lines) {
            return text::TextHeight(ctx.cr, lines, font, width, text::TWrap::Word, height) <= height;
        };
        if (fits(whole)) return whole;
        std::string keptLines;
        for (const std::string& line : kept) keptLines += "\n" + line;
        // Of the own lines, as many as fit before the kept ones with the
        // mark of the cut after the last: none ("…" alone) at the least.
        std::string best = "\xE2\x80\xA6" + keptLines;
        if (!fits(best)) return keptLines.substr(1);
        std::string shown;
        for (const std::string& line : own) {
            std::string cut = line;
            while (!cut.empty() && (cut.back() == ' ' || cut.back() == '\t')) cut.pop_back();
            std::string candidate = shown + cut + "\xE2\x80\xA6" + keptLines;
            if (!fits(candidate)) break;
            best = std::move(candidate);
            shown += line + "\n";
        }
        return best;
    }
};

// Notes where its band printed and draws nothing: the clearing-sheet picture
// takes its band from wherever the page layout put it, and a logo whether
// anything printed before it reaches into its box.
class SlipBandPlace : public reports::TQRPrintable {
public:
    explicit SlipBandPlace(reports::TQRBand* band) : TQRPrintable(band) { SetBounds(0, 0, 0, 0); }
    LugarDaFaixa lugar;
    void Print(reports::TQRPrintContext& ctx, double x, double y) override {
        lugar = {ctx.pageNumber - 1, x, y, reports::PxToPt(Band()->Width()), reports::PxToPt(Band()->Height())};
    }
};

// A logo's picture with its white as the paper's: it shows over white paper
// as the picture does, and its white covers nothing printed before it. Each
// pixel's distance from white is its opacity, the rest of it the colour it
// shows. Made once for each picture and kept with it, and the picture read
// without flushing it: a flush would let go of the JPEG that a JPEG logo
// keeps for the PDF (SlipPicture.cpp) and of what tells the PDF that each
// drawing of the logo is the same image, which the file then compressed
// again, once for each. An image surface has no drawing pending to flush.
const cairo_user_data_key_t kBrancoComoPapelKey{};

cairo_surface_t* FeitoBrancoComoPapel(cairo_surface_t* picture) {
    const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    cairo_surface_t* ink = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(ink) != CAIRO_STATUS_SUCCESS) return ink;
    const unsigned char* from = cairo_image_surface_get_data(picture);
    unsigned char* to = cairo_image_surface_get_data(ink);
    const int fromStride = cairo_image_surface_get_stride(picture), toStride = cairo_image_surface_get_stride(ink);
    for (int py = 0; py < height; ++py) {
        const auto* in = reinterpret_cast<const uint32_t*>(from + static_cast<size_t>(py) * fromStride);
        auto* out = reinterpret_cast<uint32_t*>(to + static_cast<size_t>(py) * toStride);
        for (int px = 0; px < width; ++px) {
            const uint32_t r = (in[px] >> 16) & 255, g = (in[px] >> 8) & 255, b = in[px] & 255;
            const uint32_t white = std::min({r, g, b});
            // Premultiplied: over white it gives back r, g, b.
            out[px] = (255 - white) << 24 | (r - white) << 16 | (g - white) << 8 | (b - white);
        }
    }
    cairo_surface_mark_dirty(ink);
    return ink;
}

// The picture with its white as the paper's, kept with it (a new reference);
// the picture itself when there is no memory for that.
cairo_surface_t* BrancoComoPapel(cairo_surface_t* picture) {
    auto* kept = static_cast<cairo_surface_t*>(cairo_surface_get_user_data(picture, &kBrancoComoPapelKey));
    if (kept == nullptr) {
        cairo_surface_t* ink = FeitoBrancoComoPapel(picture);
        if (cairo_surface_status(ink) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_set_user_data(picture, &kBrancoComoPapelKey, ink,
                                        [](void* s) { cairo_surface_destroy(static_cast<cairo_surface_t*>(s)); }) !=
                CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(ink);
            return cairo_surface_reference(picture);
        }
        kept = ink;
    }
    return cairo_surface_reference(kept);
}

// How a picture sits in its box (TQRImage's settings).
struct NaCaixa {
    text::TBox box;
    bool stretch, center, keepAspect;
    void Draw(cairo_t* cr, cairo_surface_t* picture) const {
        reports::detail::DrawPicture(cr, picture, box.x, box.y, box.w, box.h, stretch, center, keepAspect);
    }
};

// A logo with its white as the paper's, as pictures of the page draw it.
class LogoNaFigura : public text::TKeptText {
public:
    LogoNaFigura(cairo_surface_t* ink, NaCaixa place) : ink_(ink), place_(place) {}
    ~LogoNaFigura() override { cairo_surface_destroy(ink_); }
    LogoNaFigura(const LogoNaFigura&) = delete;
    LogoNaFigura& operator=(const LogoNaFigura&) = delete;
    // Recorded and replayed through a copy of its box on whole pixels, as
    // the page's other drawing reaches pixels, so that its edges come out as
    // those of a logo over earlier ink.
    void Draw(cairo_t* cr) const override {
        cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* into = cairo_create(recording);
        place_.Draw(into, ink_);
        cairo_destroy(into);
        double left = place_.box.x, top = place_.box.y, right = left + place_.box.w, bottom = top + place_.box.h;
        cairo_user_to_device(cr, &left, &top);
        cairo_user_to_device(cr, &right, &bottom);
        cairo_save(cr);
        cairo_set_source_surface(cr, recording, 0, 0);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, std::floor(std::min(left, right)), std::floor(std::min(top, bottom)),
                        std::ceil(std::max(left, right)) - std::floor(std::min(left, right)),
                        std::ceil(std::max(top, bottom)) - std::floor(std::min(top, bottom)));
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_surface_destroy(recording);
    }

private:
    cairo_surface_t* ink_;
    NaCaixa place_;
};

// A picture as the layouts' pictures print (a logo), with its white as the
// paper's (BrancoComoPapel): a logo taller than the row it heads would
// otherwise cut the rule below that row. Where nothing printed before it on
// its page reaches into its box, the PDF takes the picture as it is, which
// looks the same over the paper and spares the file a soft mask (an image
// stream more to compress) per logo; pictures of the page still draw its
// white as the paper's, so their pixels are those of a logo over earlier ink.
// The page's two forms of a text (DrawPageText) give each its drawing in its
// place among the page's other drawing.
class SlipImage : public reports::TQRImage {
public:
    explicit SlipImage(reports::TQRBand* band) : TQRImage(band) {}
    // What printed before it may have inked: the band it printed in, and
    // its box in that band in points.
    struct EarlierInk {
        const SlipBandPlace* band;
        text::TBox box;
    };
    std::vector<EarlierInk> earlier;

    void Print(reports::TQRPrintContext& ctx, double x, double y) override {
        cairo_surface_t* picture = Picture().Surface();
        if (picture == nullptr || cairo_image_surface_get_format(picture) != CAIRO_FORMAT_RGB24)
            return TQRImage::Print(ctx, x, y);
        const NaCaixa place{{x + reports::PxToPt(Left()), y + reports::PxToPt(Top()), reports::PxToPt(Width()),
                             reports::PxToPt(Height())},
                            Stretch(),
                            Center(),
                            KeepAspect()};
        if (OverEarlierInk(ctx.pageNumber - 1, place.box)) {
            cairo_surface_t* ink = BrancoComoPapel(picture);
            place.Draw(ctx.cr, ink);
            cairo_surface_destroy(ink);
            return;
        }
        const bool twoForms = reports::DrawPageText(
            ctx.cr, [&](cairo_t* cr) { place.Draw(cr, picture); },
            [&](cairo_t*) -> std::unique_ptr<text::TKeptText> {
                return std::make_unique<LogoNaFigura>(BrancoComoPapel(picture), place);
            });
        if (!twoForms) place.Draw(ctx.cr, picture);
    }

private:
    bool OverEarlierInk(int page, const text::TBox& box) const {
        for (const EarlierInk& e : earlier) {
            const LugarDaFaixa& at = e.band->lugar;
            if (at.pagina != page) continue;
            const double ex = at.x + e.box.x, ey = at.y + e.box.y;
            if (ex < box.x + box.w && box.x < ex + e.box.w && ey < box.y + box.h && box.y < ey + e.box.h) return true;
        }
        return false;
    }
};

TQRBandType TipoDaFaixa(SlipBandKind kind) {
    switch (kind) {
    case SlipBandKind::Title: return TQRBandType::rbTitle;
    case SlipBandKind::Summary: return TQRBandType::rbSummary;
    case SlipBandKind::SubDetail: break;
    }
    return TQRBandType::rbSubDetail;
}

text::TTextKind Especie(SlipTextKind kind) {
    switch (kind) {
    case SlipTextKind::Caption: return text::TTextKind::Caption;
    case SlipTextKind::Value: return text::TTextKind::Value;
    case SlipTextKind::Text: break;
    }
    return text::TTextKind::Text;
}

ui::TAlignment Alinhamento(SlipAlign align) {
    switch (align) {
    case SlipAlign::Center: return ui::TAlignment::Center;
    case SlipAlign::Right: return ui::TAlignment::RightJustify;
    case SlipAlign::Left: break;
    }
    return ui::TAlignment::LeftJustify;
}

void Texto(reports::TQRCustomText& text, const SlipComponent& c) {
    text.SetAutoSize(false);
    text.SetBounds(c.x, c.y, c.w, c.h);
    ui::TFont font{"Arial", static_cast<int>(std::lround(c.fontSize)), ui::clBlack, c.bold};
    text.SetFont(font);
    text.SetAlignment(Alinhamento(c.align));
    text.SetTransparent(false);
    text.SetColor(ui::clWhite);
    text.SetEnabled(c.visible);
    text.SetTextKind(Especie(c.textKind));
}

void Linha(reports::TQRBand& band, int x, int y, int w, int h, reports::TPenStyle style) {
    auto* shape = band.Add<reports::TQRShape>();
    if (h == 0) {
        shape->SetShape(reports::TQRShapeType::qrsHorLine);
        shape->SetBounds(x, y - 0.5, w, 1);
    } else {
        shape->SetShape(reports::TQRShapeType::qrsVertLine);
        shape->SetBounds(x - 0.5, y, 1, h);
    }
    shape->Pen().style = style;
}

// The box in its band where a component may leave ink, in points; none when
// it prints nothing. A rule is drawn one unit wide about its line.
std::optional<text::TBox> CaixaComTinta(const SlipComponent& c) {
    if (!c.visible) return std::nullopt;
    double x = c.x, y = c.y, w = c.w, h = c.h;
    switch (c.kind) {
    case SlipComponentKind::Label:
        if (c.text.empty()) return std::nullopt;
        break;
    case SlipComponentKind::Memo:
        if (c.lines.Count() == 0) return std::nullopt;
        break;
    case SlipComponentKind::Picture:
        if (!c.picture) return std::nullopt;
        break;
    case SlipComponentKind::BarCode:
        if (c.barPattern.empty()) return std::nullopt;
        break;
    case SlipComponentKind::Rule:
    case SlipComponentKind::Cut:
        if (c.kind == SlipComponentKind::Cut || c.h == 0) {
            y -= 0.5;
            h = 1;
        } else {
            x -= 0.5;
            w = 1;
        }
        break;
    }
    return text::TBox{reports::PxToPt(x), reports::PxToPt(y), reports::PxToPt(w), reports::PxToPt(h)};
}

void Componente(reports::TQRBand& band, const SlipComponent& c, const std::vector<SlipImage::EarlierInk>& earlier) {
    switch (c.kind) {
    case SlipComponentKind::Label: {
        auto* label = band.Add<SlipLabel>(c.name);
        Texto(*label, c);
        label->SetCaption(c.text);
        label->keepBytes = c.keepBytes;
        break;
    }
    case SlipComponentKind::Memo: {
        auto* memo = band.Add<SlipMemo>(c.name);
        Texto(*memo, c);
        memo->SetLines(c.lines.Join("\n"));
        const std::vector<std::string>& lines = c.lines.Lines();
        const size_t own = lines.size() - std::min(c.keepLines, lines.size());
        memo->own.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(own));
        memo->kept.assign(lines.begin() + static_cast<std::ptrdiff_t>(own), lines.end());
        break;
    }
    case SlipComponentKind::Picture: {
        auto* image = band.Add<SlipImage>(c.name);
        image->SetBounds(c.x, c.y, c.w, c.h);
        image->SetStretch(c.stretch);
        image->SetEnabled(c.visible);
        if (c.picture) {
            image->Picture().SetSurface(c.picture->Surface());
            image->earlier = earlier;
        }
        break;
    }
    case SlipComponentKind::BarCode: {
        auto* bars = band.Add<SlipBarCode>(c.name);
        bars->SetBounds(c.x, c.y, c.w, c.h);
        bars->SetEnabled(c.visible && !c.barPattern.empty());
        bars->pattern = c.barPattern;
        break;
    }
    case SlipComponentKind::Rule: Linha(band, c.x, c.y, c.w, c.h, reports::TPenStyle::psSolid); break;
    case SlipComponentKind::Cut: Linha(band, c.x, c.y, c.w, 0, reports::TPenStyle::psDot); break;
    }
}

void Preenchido(TblTitulo& titulo, SlipLayout& layout) { PreencherLayout(titulo, layout); }

}  // namespace

std::unique_ptr<reports::TQuickRep> RelatorioDoLayout(const SlipLayout& layout) {
    auto report = std::make_unique<reports::TQuickRep>(nullptr);
    report->SetName(layout.ClassName());
    report->Page().SetPaperSize(reports::TQRPaperSize::A4);
    report->Page().TopMargin = SlipPage::kTopMarginMm;
    report->Page().LeftMargin = SlipPage::kLeftMarginMm;
    report->Page().RightMargin = SlipPage::kRightMarginMm;
    report->Page().BottomMargin = SlipPage::kBottomMarginMm;
    report->SetPrintIfEmpty(true);
    report->SetReportTitle(layout.ReportTitle);
    std::vector<SlipImage::EarlierInk> earlier;  // of the components so far
    for (const SlipBand& band : layout.Bands()) {
        reports::TQRBand* out = report->CreateBand(TipoDaFaixa(band.kind), band.name);
        out->SetHeight(band.height);
        out->SetEnabled(band.enabled);
        const SlipBandPlace* place = out->Add<SlipBandPlace>();
        for (const SlipComponent& c : band.components) {
            Componente(*out, c, earlier);
            if (!band.enabled) continue;
            if (const std::optional<text::TBox> box = CaixaComTinta(c)) earlier.push_back({place, *box});
        }
    }
    return report;
}

LugarDaFaixa OndeImprimiu(const reports::TQuickRep& report, std::string_view band) {
    const reports::TQRBand* found = report.FindBand(std::string(band));
    if (found != nullptr)
        for (reports::TQRPrintable* p : found->Printables())
            if (const auto* place = dynamic_cast<const SlipBandPlace*>(p)) return place->lugar;
    return {};
}

void SelecionaImpressoraPDF(reports::TQuickRep& report) {
    for (const reports::TPrinterInfo& printer : reports::PrinterList())
        if (rtl::UpperCase(printer.name).find("PDF") != std::string::npos) {
            report.PrinterName = printer.name;
            return;
        }
}

namespace {

// The pixels of the last page picture let go, kept for the next one. cairo
// replays a page onto a picture through a copy of the page as large as the
// picture; when both are fresh memory at the top of the C library's heap,
// letting them go leaves more free there than it keeps, so it hands the
// memory back to the system and the next picture takes it again a page
// fault at a time (which made pictures several times slower in a process
// that had written PDF slips). A picture drawn into kept pixels leaves only
// the copy to come and go, which the heap keeps.
struct Pixels {
    size_t size = 0;
    std::unique_ptr<unsigned char[]> data;
};

struct SparePixels {
    std::unique_ptr<Pixels> pixels;
} sparePixels;

const cairo_user_data_key_t kPixelsKey{};

void GiveBackPixels(void* pixels) { sparePixels.pixels.reset(static_cast<Pixels*>(pixels)); }

// An RGB24 picture, in the spare pixels when they are of its size. Its
// pixels are not cleared: the caller paints every one.
cairo_surface_t* NovaFigura(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    if (stride <= 0 || width <= 0 || height <= 0) throw rtl::Exception("Sem memória para a figura do boleto");
    const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
    std::unique_ptr<Pixels> pixels;
    if (sparePixels.pixels && sparePixels.pixels->size == size) pixels = std::move(sparePixels.pixels);
    else pixels.reset(new Pixels{size, std::make_unique_for_overwrite<unsigned char[]>(size)});
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(pixels->data.get(), CAIRO_FORMAT_RGB24, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kPixelsKey, pixels.get(), GiveBackPixels) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw rtl::Exception("Sem memória para a figura do boleto");
    }
    pixels.release();  // the surface gives them back as it goes
    return surface;
}

// The grey of every pixel of an RGB24 picture, row by row (0 black, 255
// white).
std::vector<unsigned char> Cinzas(cairo_surface_t* picture) {
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    std::vector<unsigned char> grey(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            grey[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<unsigned char>((((p >> 16) & 255) * 299 + ((p >> 8) & 255) * 587 + (p & 255) * 114) / 1000);
        }
    }
    return grey;
}

}  // namespace

void EmPretoEBranco(cairo_surface_t* picture) {
    // Ink is every pixel a stroke covers by a quarter or more. The text is
    // antialiased: a stroke thinner than a pixel (those of 6-point captions
    // are about 0.6 pixel wide at 96 per inch) that falls across two pixels
    // leaves each of them no darker than mid-grey, and a cut at half
    // coverage dropped it ("NF-2CC1"); at a quarter every stroke half a
    // pixel wide or more keeps a pixel wherever it falls.
    //
    // Beside a pixel a stroke covers by three quarters or more, a quarter is
    // what the edge of that dark stroke spills over: the counters of the
    // 6-point bold digits are a pixel wide and took the grey of the strokes
    // on both sides ("12.345.678/0001-95" read "12.34█.67█0001-98"). There
    // ink is a pixel a stroke covers by 38% or more (darker than 157), the
    // cut at which every bold digit starting a label keeps its counters and
    // the guarantor's CNPJ reads right. Thin text has no such neighbour and
    // keeps the quarter. Measured on every digit and letter of the layouts'
    // fonts at each quarter pixel a glyph can stand on, 157 for every pixel
    // broke a stroke of one 5- or 6-point glyph in seven; this breaks one
    // in thirty-five, where a thin stroke leaves a dark one (telling that
    // from a counter takes more than a pixel's neighbours).
    //
    // The bar code is drawn on whole pixels, black on white, and stays as
    // it is.
    constexpr int kInkBelow = 192, kInkBesideDarkBelow = 157, kDarkBelow = 64;
    cairo_surface_flush(picture);
    const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    const std::vector<unsigned char> grey = Cinzas(picture);
    const auto at = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= width || y >= height) return 255;
        return grey[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    };
    const auto besideDark = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (at(x + dx, y + dy) < kDarkBelow) return true;
        return false;
    };
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < width; ++x) {
            const int level = at(x, y);
            const bool ink = level < kInkBesideDarkBelow || (level < kInkBelow && !besideDark(x, y));
            row[x] = ink ? 0xFF000000u : 0xFFFFFFFFu;
        }
    }
    cairo_surface_mark_dirty(picture);
}

std::shared_ptr<const SlipPicture> ImagemDaPagina(const reports::TPreparedPage& page, bool monochrome) {
    const int width = static_cast<int>(std::ceil(reports::PtToPx(page.WidthPt()) - 0.01));
    const int height = static_cast<int>(std::ceil(reports::PtToPx(page.HeightPt()) - 0.01));
    cairo_surface_t* surface = NovaFigura(width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, reports::kPixelsPerInch / reports::kPointsPerInch, reports::kPixelsPerInch / reports::kPointsPerInch);
    page.Replay(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (monochrome) EmPretoEBranco(surface);
    return std::make_shared<const SlipPicture>(surface);
}

void TblTitulo::Visualizar() {
    SlipLayout layout(EscolherLayout(*this));
    Preenchido(*this, layout);
    RelatorioDoLayout(layout)->Preview();
}

void TblTitulo::Imprimir() {
    SlipLayout layout(EscolherLayout(*this));
    Preenchido(*this, layout);
    RelatorioDoLayout(layout)->Print();
}

std::string TblTitulo::GerarPDF(std::string_view Operacao, std::string_view OrigemGeracao,
                                rtl::TStringList& MensagemInstrucao) {
    const std::string nome = NomeArquivoPDF(*this);
    SlipLayout layout(EscolherLayout(*this));
    Preenchido(*this, layout);
    MensagemInstrucao.Assign(layout.Component("txtInstrucoes").lines);

    auto report = RelatorioDoLayout(layout);
    if (OrigemGeracao != "A") SelecionaImpressoraPDF(*report);
    report->Prepare();
    // The file takes its name only once printing or preview went well: a
    // call that fails leaves the file an earlier call of the same second
    // returned under that name as it was. Another title's slip of that name
    // is never replaced: this one then takes a name beside it (SlipFiles.h).
    ArquivoNovo arquivo(PastaArquivosBoleto(), nome, report->Pages().RenderPdf(), TituloDoArquivo(*this));
    if (!Operacao.empty() && Operacao[0] == 'I') report->Print();
    else if (!Operacao.empty() && Operacao[0] == 'V') report->Preview();
    return arquivo.ColocarNoLugar();
}

std::shared_ptr<const SlipPicture> TblTitulo::ImagemBoleto() {
    SlipLayout layout(SlipLayoutKind::TBoleto);
    PreencherBoleto(*this, layout);
    auto report = RelatorioDoLayout(layout);
    if (report->Prepare() == 0) throw rtl::Exception("O boleto não preparou nenhuma página");
    return ImagemDaPagina(report->Pages().Page(0), true);
}

// The page picture's columns kFichaLeft to kFichaRight and the rows of the
// compensation band, pixel for pixel: scaling would undo the bar code's whole
// pixels. The band is taken from the page it printed on (the second when all
// four bands are printed).
std::shared_ptr<const SlipPicture> TblTitulo::ImagemFichaCompensacao() {
    SlipLayout layout(SlipLayoutKind::TBoleto);
    PreencherBoleto(*this, layout);
    auto report = RelatorioDoLayout(layout);
    report->Prepare();
    const LugarDaFaixa ficha = OndeImprimiu(*report, "bandDetalhe");
    if (ficha.pagina < 0) throw rtl::Exception("O boleto não imprimiu a ficha de compensação");
    std::shared_ptr<const SlipPicture> pagina = ImagemDaPagina(report->Pages().Page(ficha.pagina), true);
    const int top = std::max(0, static_cast<int>(std::floor(reports::PtToPx(ficha.y))));
    const int bottom =
        std::min(pagina->Height(), static_cast<int>(std::ceil(reports::PtToPx(ficha.y + ficha.altura))));
    const int width = kFichaRight - kFichaLeft;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, std::max(1, bottom - top));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw rtl::Exception("Sem memória para a figura da ficha de compensação");
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_surface(cr, pagina->Surface(), -kFichaLeft, -top);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return std::make_shared<const SlipPicture>(surface);
}

}  // namespace boleto

// SlipLayout: one of the four bank-slip print layouts (TBoleto, TBoleto104,
// TBoleto021, TBoletoSemRegistro) as a tree of bands and named components.
//
// A layout is built from its definition file (TBoleto.def ...), filled once by
// its filler, drawn through the report engine and freed; nothing a filler
// changes outlives it. The fillers address components by their names, as the
// layouts are known to the rest of the slip code:
//
//   SlipLayout boleto(SlipLayoutKind::TBoleto);
//   boleto.Component("txtDataVencimento3").text = "10/03/2026";
//   boleto.Band("QRFichaRegistro").enabled = false;
//   boleto.BringToFront("imgNomeBancoItau3");
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/layouts/SlipLogos.h"
#include "boleto/layouts/SlipPicture.h"
#include "platform/rtl/StringList.h"

namespace boleto {

enum class SlipLayoutKind { TBoleto, TBoleto104, TBoleto021, TBoletoSemRegistro };

// The layout's class name ("TBoleto104").
const char* SlipLayoutName(SlipLayoutKind kind);

// Title: printed first; SubDetail: the report's own sub-details, in order;
// Summary: printed last.
enum class SlipBandKind { Title, SubDetail, Summary };
enum class SlipComponentKind { Label, Memo, Picture, BarCode, Rule, Cut };
enum class SlipAlign { Left, Center, Right };
// What a label's or a memo's text is, which says what prints when a line of
// it is too wide for its box: a Caption (a text the layout fixes) prints
// whole, narrowed to the box; a Text (free data: names, addresses) its
// beginning ending in "…"; a Value (a number, date, code or money value)
// "###" across the box, never a part of its digits.
enum class SlipTextKind { Caption, Text, Value };

// The page: A4 portrait, margins in layout units of 1/96 inch (top 5 mm,
// left 10 mm, right 10 mm, bottom 0), bands 718 units wide.
struct SlipPage {
    static constexpr double kUnitsPerInch = 96.0;
    static constexpr double kWidthMm = 210.0;
    static constexpr double kHeightMm = 297.0;
    static constexpr double kTopMarginMm = 5.0;
    static constexpr double kLeftMarginMm = 10.0;
    static constexpr double kRightMarginMm = 10.0;
    static constexpr double kBottomMarginMm = 0.0;
    static constexpr int kBandWidth = 718;
};

struct SlipComponent {
    SlipComponentKind kind = SlipComponentKind::Label;
    std::string name;             // empty for the unnamed rules
    int x = 0, y = 0, w = 0, h = 0;
    // Labels and memos: Arial at `fontSize` points, black on an opaque white
    // background, so a component later in the band covers it.
    double fontSize = 10;
    bool bold = false;
    SlipAlign align = SlipAlign::Left;
    SlipTextKind textKind = SlipTextKind::Text;
    std::string text;             // a label's caption
    rtl::TStringList lines;       // a memo's lines
    // What of a text too long for its box must still print whole, the part
    // a payer checks before paying: of a label the last `keepBytes` bytes of
    // its text (the payee's CNPJ after the name), which the beginning, cut
    // and ending in "…", then precedes; of a memo its last `keepLines` lines
    // (the assignment notice), before which the lines that do not fit are
    // left out, the last one shown ending in "…".
    size_t keepBytes = 0;
    size_t keepLines = 0;
    bool visible = true;
    // Pictures: drawn stretched to the box, or at their own size from its
    // top-left corner. `picture` is what prints (null: nothing), `design` the
    // picture stored in the layout, which a filler restores.
    bool stretch = true;
    std::shared_ptr<const SlipPicture> picture;
    std::shared_ptr<const SlipPicture> design;
    SlipLogoId logo = SlipLogoId::None;  // which stored logo `design` is
    // The bar code: the element string of the interleaved 2 of 5 pattern
    // ("0" narrow, "1" wide); empty draws nothing.
    std::string barPattern;
};

struct SlipBand {
    std::string name;
    SlipBandKind kind = SlipBandKind::SubDetail;
    int height = 0;
    // A disabled band is not printed and the bands below it move up.
    bool enabled = true;
    // In z-order: a later component covers an earlier one.
    std::vector<SlipComponent> components;
};

class SlipLayout {
public:
    // Builds the layout from its definition with its stored pictures.
    // rtl::Exception naming the picture when a stored picture does not decode.
    explicit SlipLayout(SlipLayoutKind kind);

    SlipLayoutKind Kind() const { return kind_; }
    const char* ClassName() const { return SlipLayoutName(kind_); }

    // The report's title (what a print queue shows as the job's name).
    std::string ReportTitle;

    // The bands in print order: title, sub-details, summary.
    std::vector<SlipBand>& Bands() { return bands_; }
    const std::vector<SlipBand>& Bands() const { return bands_; }

    // A band or a component by name. rtl::Exception "O componente %s não
    // existe no layout %s" when the layout has none of that name.
    SlipBand& Band(std::string_view name);
    SlipComponent& Component(std::string_view name);
    const SlipComponent& Component(std::string_view name) const;
    bool Has(std::string_view name) const;

    // Moves a component to the top or the bottom of its band's z-order.
    void BringToFront(std::string_view name);
    void SendToBack(std::string_view name);

private:
    struct Place {
        size_t band = 0;
        size_t index = 0;
    };
    bool Find(std::string_view name, Place& place) const;

    SlipLayoutKind kind_;
    std::vector<SlipBand> bands_;
};

}  // namespace boleto

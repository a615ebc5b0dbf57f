// Pictures of windows, drawn with cairo.
#include "platform/ui/FormPainter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <tuple>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"
#include "platform/text/RasterText.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/CxEditors.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/StdCtrls.h"

namespace ui {

namespace {

// The drawing uses this one family for every text; each TFont supplies only the size, the bold and
// the italic.
constexpr const char* kFontFamily = "Liberation Sans";
constexpr int kCaptionHeight = 22;
constexpr int kFrame = 4;
constexpr double kScrollBar = 16;
// A single character (U+2026), so the cut text gains one glyph rather than three dots.
constexpr const char* kEllipsis = "\u2026";

// Declared ahead because FitText, just below, measures with it before its definition.
double MeasureText(cairo_t* cr, const std::string& text, const TFont& font);

// Cuts the text at a character so that it and an ellipsis fit the width.
std::string FitText(cairo_t* cr, const std::string& text, const TFont& font, double width) {
    // A text that already fits comes back whole, with no ellipsis.
    if (MeasureText(cr, text, font) <= width) return text;
    // The loop drops one whole UTF-8 character a turn, so a multi-byte character is never split.
    // For example, "Report total" in a box too narrow for it loses "l", then "al", and so on,
    // until "Report t…" or something shorter fits.
    std::string cut = text;
    while (!cut.empty()) {
        cut.resize(rtl::utf8::PreviousCharStart(cut, cut.size()));
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        if (MeasureText(cr, cut + kEllipsis, font) <= width) return cut + kEllipsis;
    }
    // When not even one character fits beside the ellipsis, the ellipsis alone is shown if it
    // fits, and nothing otherwise.
    return MeasureText(cr, kEllipsis, font) <= width ? kEllipsis : "";
}

// A rectangle in pixels, kept in doubles so that cairo can place lines on half pixels.
struct Rect {
    double x, y, w, h;
};

// Converts points to pixels at 96 pixels per inch against 72 points per inch: an 8-point font
// becomes 8 * 96 / 72 = 10.67 pixels.
double Px(int points) { return points * 96.0 / 72.0; }

// Every measuring and drawing call selects the font afresh from the TFont, so whatever a previous
// call left on the context does not matter.
void SelectPictureFont(cairo_t* cr, const TFont& font) {
    cairo_select_font_face(cr, kFontFamily, font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, Px(font.size));
}

double MeasureText(cairo_t* cr, const std::string& text, const TFont& font) {
    SelectPictureFont(cr, font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The advance, not the inked width, so a trailing blank counts and texts placed one after
    // another line up.
    return extents.x_advance;
}

// The height of one line is the ascent plus the descent, with no extra gap between lines.
double MeasureLineHeight(cairo_t* cr, const TFont& font) {
    SelectPictureFont(cr, font);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    // The same sum centres text vertically in Text, so measured and drawn heights agree.
    return extents.ascent + extents.descent;
}

// Draws one form's window into a cairo context. Containers recurse through Children, and each
// control reaches its own drawing routine through ControlDrawing. The painter only reads the
// controls, with one exception: TickedRows moves a grid's data set and then puts it back.
class Painter {
public:
    // Grid texts drawn cut to their columns are described into `cuts` when given.
    Painter(cairo_t* cr, TForm& form, std::string* cuts = nullptr) : cr_(cr), form_(form), cuts_(cuts) {}

    // Draws the frame and caption bar when the form has a border, then the client area and every
    // control inside it; PictureArea sizes the picture to match.
    void Window(const Rect& area) {
        bool framed = form_.BorderStyle() != TFormBorderStyle::None;
        Rect client = area;
        // A bordered form takes kFrame pixels on each side and a kCaptionHeight bar under the top
        // edge. The client rect is then inset by those amounts, which PictureArea adds back.
        if (framed) {
            Fill(area, 0xD4D0C8);
            Frame(area, 0x404040);
            // The bar is 2 pixels lower than kCaptionHeight, which leaves a strip of face colour
            // between the bar and the client area.
            Rect bar{area.x + kFrame, area.y + kFrame, area.w - 2 * kFrame, kCaptionHeight - 2};
            // The bar's colour tells an active form from an inactive one.
            Fill(bar, form_.Active() ? 0x0A246A : 0x808080);
            // The caption is drawn with its own font, not the form's; the colour that shows is the
            // one passed to Text.
            TFont captionFont{"", 8, clWhite, true};
            Text(Rect{bar.x + 4, bar.y, bar.w - 8, bar.h}, form_.Caption(), captionFont, 0xFFFFFF, TAlignment::LeftJustify);
            client = Rect{area.x + kFrame, area.y + kFrame + kCaptionHeight, area.w - 2 * kFrame,
                          area.h - 2 * kFrame - kCaptionHeight};
        }
        Fill(client, ColorToRGB(form_.Color()));
        Children(form_, client);
    }

private:
    // Lays out and draws the children of a container inside its client rect.
    void Children(const TWinControl& parent, Rect client) {
        // Drawn in the parent's order, so later controls lie on top.
        TRect area{int(client.x), int(client.y), int(client.w), int(client.h)};
        // Each child is clipped to its parent's client rect, so a control placed partly outside is
        // cut at the parent's edge. The save and restore pair keeps that clip from reaching the
        // next child.
        for (const TPlacedControl& p : PlaceChildren(parent, area)) {
            Rect r{double(p.bounds.left), double(p.bounds.top), double(p.bounds.width), double(p.bounds.height)};
            cairo_save(cr_);
            cairo_rectangle(cr_, client.x, client.y, client.w, client.h);
            cairo_clip(cr_);
            Control(*p.control, r);
            cairo_restore(cr_);
        }
    }

    // Each control is drawn by the drawing of its own class (ControlDrawing).
    void Control(TControl& c, const Rect& r);
    friend class ControlDrawing;

    // Single-line edits draw their text once, aligned as the edit says. Memos, and TcxDBMemo, draw
    // line by line with optional scroll bars.
    void Edit(TCustomEdit& edit, const Rect& r, uint32_t background, uint32_t textColor) {
        Fill(r, background);
        if (edit.BorderStyle() == TBorderStyle::Single) Sunken(r);
        Rect inner{r.x + 3, r.y + 2, r.w - 6, r.h - 4};
        std::string shown = edit.ShownText();
        auto* memo = dynamic_cast<TCustomMemo*>(&edit);
        if (memo || dynamic_cast<TcxDBMemo*>(&edit)) {
            // A TcxDBMemo that is not a TCustomMemo has no ScrollBars property here, so it never
            // shows bars.
            const TScrollStyle bars = memo ? memo->ScrollBars() : TScrollStyle::None;
            const bool vertical = bars == TScrollStyle::Vertical || bars == TScrollStyle::Both;
            const bool horizontal = bars == TScrollStyle::Horizontal || bars == TScrollStyle::Both;
            // The bars stand inside the border and the lines beside them.
            const Rect area{r.x + 2, r.y + 2, r.w - 4 - (vertical ? kScrollBar : 0),
                            r.h - 4 - (horizontal ? kScrollBar : 0)};
            // The text box is shrunk to end 1 pixel before the bar, or before the border when
            // there is no bar.
            inner.w = area.x + area.w - inner.x - 1;
            inner.h = area.y + area.h - inner.y;
            rtl::TStringList lines;
            lines.SetText(shown);
            // With an 8-point font, one line takes 10.67 + 3 = 13.67 pixels.
            const double lineHeight = Px(edit.Font().size) + 3;
            double widest = 0;
            cairo_save(cr_);
            Clip(inner);
            for (int i = 0; i < lines.Count(); ++i) {
                // Every line is measured for the horizontal thumb, even lines below the visible
                // part, because the widest line may be one that is not drawn.
                widest = std::max(widest, TextWidth(Plain(lines[i]), edit.Font()));
                // Only lines whose top lies inside the box are drawn; the clip cuts off the part
                // of the last line that overhangs.
                if (i * lineHeight < inner.h)
                    Text(Rect{inner.x, inner.y + i * lineHeight, inner.w, lineHeight}, lines[i], edit.Font(),
                         textColor, TAlignment::LeftJustify, false);
            }
            cairo_restore(cr_);
            // A bar gets its thumb once the text is more than the memo shows.
            const double textHeight = lines.Count() * lineHeight;
            // Passing 0 as the whole length makes ScrollBar draw the bar with no thumb.
            if (vertical)
                ScrollBar(Rect{area.x + area.w, area.y, kScrollBar, area.h}, true, inner.h,
                          textHeight > inner.h ? textHeight : 0);
            if (horizontal)
                ScrollBar(Rect{area.x, area.y + area.h, area.w, kScrollBar}, false, inner.w,
                          widest > inner.w ? widest : 0);
            // The square where the two bars meet is filled so that the corner looks closed.
            if (vertical && horizontal) Fill(Rect{area.x + area.w, area.y + area.h, kScrollBar, kScrollBar}, 0xD4D0C8);
        } else {
            Text(inner, shown, edit.Font(), textColor, edit.TextAlignment(), false);
        }
        Focus(edit, r);
    }

    // A sunken field with a raised drop-down button 16 pixels wide at its right. The text stops 24
    // pixels short of the right edge, so it never runs under the button.
    void Combo(const Rect& r, const std::string& text, uint32_t background, uint32_t textColor, TControl& c) {
        Fill(r, background);
        Sunken(r);
        Rect arrow{r.x + r.w - 18, r.y + 2, 16, r.h - 4};
        Fill(arrow, 0xD4D0C8);
        Raised(arrow, true);
        Triangle(arrow);
        Text(Rect{r.x + 3, r.y, r.w - 24, r.h}, text, c.Font(), textColor, TAlignment::LeftJustify);
        Focus(c, r);
    }

    // Rows are Px(size) + 5 pixels tall and start 2 pixels inside the border. Rows beyond the
    // bottom are still issued, but the clip set in Children cuts them off.
    void ListBox(TListBox& list, const Rect& r, uint32_t textColor) {
        Fill(r, ColorToRGB(list.Color()));
        Sunken(r);
        double rowHeight = Px(list.Font().size) + 5;
        for (int i = 0; i < list.Items().Count(); ++i) {
            Rect row{r.x + 2, r.y + 2 + i * rowHeight, r.w - 4, rowHeight};
            bool selected = list.Selected(i);
            // A selected row gets a filled background and white text; the other rows keep the
            // list's colour and the control's text colour.
            if (selected) Fill(row, 0x0A246A);
            Text(Rect{row.x + 2, row.y, row.w - 4, row.h}, list.Items()[i], list.Font(), selected ? 0xFFFFFF : textColor,
                 TAlignment::LeftJustify);
        }
        Focus(list, r);
    }

    // The 13-pixel box is centred vertically: with r.h = 17 it starts 2 pixels down. A round box
    // is drawn as a radio button, a square one as a check box.
    void Check(const Rect& r, const std::string& caption, bool checked, bool round, uint32_t textColor, TControl& c) {
        Rect box{r.x, r.y + (r.h - 13) / 2, 13, 13};
        if (round) {
            cairo_new_sub_path(cr_);  // no line from wherever the last drawing ended
            // 6.2832 is about 2π, so the arc is a full circle.
            cairo_arc(cr_, box.x + 6.5, box.y + 6.5, 6, 0, 6.2832);
            SetColor(0xFFFFFF);
            // fill_preserve keeps the circle's path so that the grey outline can be stroked over
            // the same shape.
            cairo_fill_preserve(cr_);
            SetColor(0x808080);
            cairo_set_line_width(cr_, 1);
            cairo_stroke(cr_);
            if (checked) {
                cairo_new_sub_path(cr_);
                cairo_arc(cr_, box.x + 6.5, box.y + 6.5, 2.5, 0, 6.2832);
                SetColor(0x000000);
                cairo_fill(cr_);
            }
        } else {
            Fill(box, 0xFFFFFF);
            Sunken(box);
            if (checked) {
                SetColor(0x000000);
                cairo_set_line_width(cr_, 2);
                // The tick is two strokes, 2 pixels wide, inside the box.
                cairo_move_to(cr_, box.x + 3, box.y + 6);
                cairo_line_to(cr_, box.x + 5.5, box.y + 9.5);
                cairo_line_to(cr_, box.x + 10, box.y + 3);
                cairo_stroke(cr_);
            }
        }
        // CheckCaptionBox places the caption beside the box; it is shared with whatever else needs
        // that position.
        const TTextBox text = CheckCaptionBox(TTextBox{r.x, r.y, r.w, r.h});
        Text(Rect{text.left, text.top, text.width, text.height}, caption, c.Font(), textColor, TAlignment::LeftJustify);
        Focus(c, r);
    }

    // Each item is drawn as a round check at the box RadioItemBox gives it. The item equal to
    // ItemIndex shows checked, so an ItemIndex of -1 checks none.
    void RadioGroup(TRadioGroup& group, const Rect& r, uint32_t textColor) {
        GroupFrame(r, group.Caption(), textColor);
        for (int i = 0; i < group.Items().Count(); ++i) {
            const TTextBox item = RadioItemBox(group, TTextBox{r.x, r.y, r.w, r.h}, i);
            Check(Rect{item.left, item.top, item.width, item.height}, group.Items()[i], i == group.ItemIndex(), true,
                  textColor, group);
        }
    }

    void GroupFrame(const Rect& r, const std::string& caption, uint32_t textColor) {
        // The frame starts 6 pixels down, so its top line runs through the middle of the 13-pixel
        // caption strip.
        Rect frame{r.x, r.y + 6, r.w, r.h - 6};
        Frame(frame, 0x808080);
        TFont font;
        // The caption is always measured and drawn in a default TFont, not the group's own font.
        double width = TextWidth(Plain(caption), font) + 6;
        // The strip behind the caption is filled to open a gap in the top line, 3 pixels wider
        // than the text on each side.
        Fill(Rect{r.x + 6, r.y, width, 13}, 0xD4D0C8);
        Text(Rect{r.x + 9, r.y, width, 13}, caption, font, textColor, TAlignment::LeftJustify);
    }

    // A check box or radio button standing on a group box's top line is its
    // caption: the line stops where the caption starts and goes on after its
    // text, as the class library draws it, instead of striking it through.
    void CaptionGaps(const TGroupBox& box, const Rect& r) {
        // Must match the 6-pixel offset in GroupFrame, or the gap would miss the line.
        const double lineY = r.y + 6;
        TRect area{int(r.x), int(r.y), int(r.w), int(r.h)};
        for (const TPlacedControl& p : PlaceChildren(box, area)) {
            if (!dynamic_cast<TCheckBox*>(p.control) && !dynamic_cast<TRadioButton*>(p.control)) continue;
            // Only children whose vertical span includes the line's y are treated as captions; the
            // others are left alone.
            if (p.bounds.top > lineY || p.bounds.top + p.bounds.height <= lineY) continue;
            // The gap is the child's width or 19 pixels more than its caption text, whichever is
            // less, so a wide check box does not open a gap along its whole width.
            double width = std::min<double>(p.bounds.width, 17 + TextWidth(Plain(p.control->Caption()), p.control->Font()) + 2);
            // The fill is 3 pixels tall around the line and overhangs 2 pixels on each side.
            Fill(Rect{double(p.bounds.left) - 2, lineY - 1, width + 4, 3}, ColorToRGB(box.Color()));
        }
    }

    // What a button without a caption shows in place of its picture: the
    // initial of its hint, or a magnifier, the glyph of the lookups that such
    // buttons mostly open.
    void Glyph(const Rect& r, const std::string& hint, uint32_t textColor, const TFont& font) {
        // A hint such as " &find" gives "F".
        std::string initial = Utf8Initial(hint);
        if (!initial.empty()) {
            TFont bold = font;
            bold.bold = true;
            return Text(r, initial, bold, textColor, TAlignment::Center);
        }
        // A 22 by 22 button gives size 14. Below 6, the button is left blank.
        double size = std::min(r.w, r.h) - 8;
        if (size < 6) return;
        // The circle is shifted up and left of the centre by 12% of the size, which leaves room
        // for the handle that runs down and right from its rim.
        double cx = r.x + r.w / 2 - size * 0.12, cy = r.y + r.h / 2 - size * 0.12, radius = size * 0.3;
        SetColor(textColor);
        cairo_set_line_width(cr_, 1.5);
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, cx, cy, radius, 0, 6.2832);
        cairo_stroke(cr_);
        cairo_set_line_width(cr_, 2.5);
        cairo_move_to(cr_, cx + radius * 0.7, cy + radius * 0.7);
        cairo_line_to(cr_, cx + size * 0.45, cy + size * 0.45);
        cairo_stroke(cr_);
    }

    // The first character of a text that is not a blank or "&", upper case
    // when it is a plain letter.
    static std::string Utf8Initial(const std::string& text) {
        // The loop returns at the first character that is not skipped; a text of only blanks and
        // "&" gives an empty string.
        for (size_t i = 0; i < text.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == ' ' || c == '&') continue;
            // ASCII letters are upper-cased; other ASCII characters come back unchanged.
            if (c < 0x80) return std::string(1, char(std::toupper(c)));
            char32_t code;
            const size_t length = rtl::utf8::DecodeAt(text, i, code);
            // A bad UTF-8 byte sequence yields the replacement character instead of a broken byte.
            return length > 0 ? text.substr(i, length) : rtl::utf8::Encode(rtl::utf8::kReplacement);
        }
        return std::string();
    }

    // The tabs that show, the arrow buttons when they do not all fit, and
    // the active page in the frame below them.
    void PageControl(TPageControl& pages, const Rect& r, uint32_t textColor) {
        // LayOutTabStrip decides which tabs show, their places relative to the control, and
        // whether the arrow buttons are needed. The painter only draws what it returns.
        const TTabStrip strip = LayOutTabStrip(pages);
        for (const TTabStrip::TTab& tab : strip.tabs) {
            const TTabSheet* sheet = pages.Pages(tab.pageIndex);
            // Tabs other than the active one are drawn 2 pixels lower, so the active tab stands
            // out.
            const double lowered = sheet == pages.ActivePage() ? 0 : 2;
            Rect t{r.x + tab.bounds.left, r.y + tab.bounds.top + lowered, double(tab.bounds.width), double(tab.bounds.height)};
            Fill(t, 0xD4D0C8);
            Raised(t, true);
            Text(t, sheet->Caption(), pages.Font(), textColor, TAlignment::Center);
        }
        // The body is drawn after the tabs, so it covers the foot of the lowered tabs.
        Rect body{r.x, r.y + kTabHeight, r.w, r.h - kTabHeight};
        Fill(body, 0xD4D0C8);
        Raised(body, true);
        if (strip.arrows) {
            // The arrows are drawn after the body, so they sit over it. An arrow that cannot
            // scroll further is drawn in clGrayText.
            for (auto [button, direction, enabled] : {std::tuple{strip.scrollLeft, 'l', strip.canScrollLeft},
                                                      std::tuple{strip.scrollRight, 'r', strip.canScrollRight}}) {
                Rect b{r.x + button.left, r.y + button.top, double(button.width), double(button.height)};
                Fill(b, 0xD4D0C8);
                Raised(b, true);
                Arrow(b, direction, enabled ? 0x000000 : ColorToRGB(clGrayText));
            }
        }
        // Only the active page's controls are drawn, inside PageClientRect's area; the hidden
        // pages are skipped.
        if (TTabSheet* active = pages.ActivePage()) {
            const TRect page = PageClientRect(pages);
            Children(*active, Rect{r.x + page.left, r.y + page.top, double(page.width), double(page.height)});
        }
    }

    // The focus outline is drawn only when a control is passed, so a speed button, which passes
    // none, never shows one.
    void Button(const Rect& r, const std::string& caption, uint32_t face, uint32_t textColor, bool raised,
                const TFont& font, TControl* focusable = nullptr) {
        Fill(r, face);
        if (raised) Raised(r, true);
        Text(r, caption, font, textColor, TAlignment::Center);
        if (focusable) Focus(*focusable, r);
    }

    void Bevel(TBevel& bevel, const Rect& r) {
        // Box and Frame both fall through to the default and draw a full rectangle; Spacer draws
        // nothing.
        switch (bevel.Shape()) {
            case TBevelShape::TopLine: Line(r.x, r.y, r.x + r.w, r.y, 0x808080); break;
            case TBevelShape::BottomLine: Line(r.x, r.y + r.h - 1, r.x + r.w, r.y + r.h - 1, 0x808080); break;
            case TBevelShape::LeftLine: Line(r.x, r.y, r.x, r.y + r.h, 0x808080); break;
            case TBevelShape::RightLine: Line(r.x + r.w - 1, r.y, r.x + r.w - 1, r.y + r.h, 0x808080); break;
            case TBevelShape::Spacer: break;
            default: Frame(r, 0x808080); break;
        }
    }

    // A read cursor over the PNG bytes for cairo's stream reader.
    struct PngSource {
        const std::string* data;
        size_t at;
    };
    static cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
        auto* src = static_cast<PngSource*>(closure);
        // A read past the end fails the decode instead of reading beyond the string.
        if (src->at + length > src->data->size()) return CAIRO_STATUS_READ_ERROR;
        std::copy_n(src->data->data() + src->at, length, out);
        src->at += length;
        return CAIRO_STATUS_SUCCESS;
    }

    void Image(TImage& image, const Rect& r) {
        if (image.PictureData().empty()) return;
        PngSource source{&image.PictureData(), 0};
        // A failed decode yields an error surface, not a null pointer; nothing is drawn then, but
        // the surface is still destroyed below.
        cairo_surface_t* picture = cairo_image_surface_create_from_png_stream(ReadPng, &source);
        if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
            cairo_save(cr_);
            cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
            cairo_clip(cr_);
            cairo_translate(cr_, r.x, r.y);
            int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
            // Stretch scales each axis on its own, so the aspect ratio is not kept. Without
            // Stretch, the picture keeps its size at the top left and is clipped to the control.
            if (image.Stretch() && w > 0 && h > 0) cairo_scale(cr_, r.w / w, r.h / h);
            cairo_set_source_surface(cr_, picture, 0, 0);
            cairo_paint(cr_);
            cairo_restore(cr_);
        }
        cairo_surface_destroy(picture);
    }

    // Which parts of a grid's contents its area shows, and where its scroll
    // bars go: a bar stands wherever the contents are longer than the area
    // left for them, and one bar can make the other needed.
    struct GridArea {
        // The data rect is also what the bars are placed against in ScrollBars.
        Rect data;  // the cells' area, inside the border and beside the bars
        bool vertical = false, horizontal = false;
    };
    // The content size is compared with the rect less its 2-pixel border. Two passes let one bar
    // bring in the other. For a 200 by 100 rect with content 185 wide and 120 high: the first pass
    // sets vertical (120 > 96), and then horizontal, because 185 > 196 - 16 = 180. The second pass
    // keeps both, and the data rect becomes 180 by 80.
    static GridArea FitGrid(const Rect& r, double contentWidth, double contentHeight) {
        GridArea a;
        double w = r.w - 4, h = r.h - 4;
        for (int pass = 0; pass < 2; ++pass) {
            a.vertical = contentHeight > h - (a.horizontal ? kScrollBar : 0);
            a.horizontal = contentWidth > w - (a.vertical ? kScrollBar : 0);
        }
        a.data = Rect{r.x + 2, r.y + 2, w - (a.vertical ? kScrollBar : 0), h - (a.horizontal ? kScrollBar : 0)};
        return a;
    }
    // Each bar is told how much of the content shows and how long the content is; the caller
    // chooses both lengths.
    void ScrollBars(const GridArea& a, double shownHeight, double contentHeight, double shownWidth, double contentWidth) {
        if (a.vertical)
            ScrollBar(Rect{a.data.x + a.data.w, a.data.y, kScrollBar, a.data.h}, true, shownHeight, contentHeight);
        if (a.horizontal)
            ScrollBar(Rect{a.data.x, a.data.y + a.data.h, a.data.w, kScrollBar}, false, shownWidth, contentWidth);
        if (a.vertical && a.horizontal) Fill(Rect{a.data.x + a.data.w, a.data.y + a.data.h, kScrollBar, kScrollBar}, 0xD4D0C8);
    }
    // A scroll bar at its start: arrow buttons at both ends and a thumb as
    // long as the part shown is of the whole.
    void ScrollBar(const Rect& bar, bool vertical, double shown, double whole) {
        Fill(bar, ColorToRGB(clScrollBar));
        double length = vertical ? bar.h : bar.w;
        // On a bar shorter than two buttons, each button takes half the bar.
        double button = std::min<double>(kScrollBar, length / 2);
        Rect first = vertical ? Rect{bar.x, bar.y, bar.w, button} : Rect{bar.x, bar.y, button, bar.h};
        Rect last = vertical ? Rect{bar.x, bar.y + bar.h - button, bar.w, button}
                             : Rect{bar.x + bar.w - button, bar.y, button, bar.h};
        for (const Rect& b : {first, last}) {
            Fill(b, 0xD4D0C8);
            Raised(b, true);
        }
        Arrow(first, vertical ? 'u' : 'l');
        Arrow(last, vertical ? 'd' : 'r');
        double track = length - 2 * button;
        // With less than 8 pixels of track, or no content length, the bar shows no thumb.
        if (track < 8 || whole <= 0) return;
        // For a bar 100 pixels high: track = 100 - 32 = 68. Showing 80 of 160 gives a thumb of 34,
        // never less than 8 and never more than the whole track. The thumb is always drawn at the
        // start of the track.
        double thumb = std::clamp(track * shown / whole, 8.0, track);
        Rect t = vertical ? Rect{bar.x, bar.y + button, bar.w, thumb} : Rect{bar.x + button, bar.y, thumb, bar.h};
        Fill(t, 0xD4D0C8);
        Raised(t, true);
    }
    // A filled triangle, 7 pixels across and 4 deep, about the rect's centre. Any direction other
    // than 'u', 'd' or 'l' points right.
    void Arrow(const Rect& r, char direction, uint32_t rgb = 0x000000) {
        SetColor(rgb);
        double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
        switch (direction) {
            case 'u': cairo_move_to(cr_, cx - 3.5, cy + 2); cairo_line_to(cr_, cx + 3.5, cy + 2); cairo_line_to(cr_, cx, cy - 2); break;
            case 'd': cairo_move_to(cr_, cx - 3.5, cy - 2); cairo_line_to(cr_, cx + 3.5, cy - 2); cairo_line_to(cr_, cx, cy + 2); break;
            case 'l': cairo_move_to(cr_, cx + 2, cy - 3.5); cairo_line_to(cr_, cx + 2, cy + 3.5); cairo_line_to(cr_, cx - 2, cy); break;
            default: cairo_move_to(cr_, cx - 2, cy - 3.5); cairo_line_to(cr_, cx - 2, cy + 3.5); cairo_line_to(cr_, cx + 2, cy); break;
        }
        cairo_close_path(cr_);
        cairo_fill(cr_);
    }
    // Callers wrap this in cairo_save and cairo_restore, since a clip only narrows until restored.
    void Clip(const Rect& r) {
        cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
        cairo_clip(cr_);
    }

    // A grid title or value in its cell, with an ellipsis when cut; the cut
    // is noted when the painter keeps notes.
    void CellText(const Rect& cell, const std::string& text, const TFont& font, uint32_t rgb, TAlignment align,
                  const TControl& grid, const char* what) {
        // 2 pixels of padding on each side of the cell's text.
        Rect inner{cell.x + 2, cell.y, cell.w - 4, cell.h};
        std::string plain = Plain(text);
        // The fit is measured on the text as shown, with its "&" marks already resolved. Escaped
        // then doubles each "&" again, so that Text's own CaptionText pass shows them literally
        // instead of taking them as accelerator marks.
        std::string shown = Fit(plain, font, inner.w);
        if (shown != plain && cuts_)
            *cuts_ += grid.Name() + ": " + what + " \"" + plain + "\" cut to \"" + shown + "\"\n";
        Text(inner, Escaped(shown), font, rgb, align);
    }
    static std::string Escaped(const std::string& text) {
        std::string out;
        for (char ch : text) out += ch == '&' ? std::string("&&") : std::string(1, ch);
        return out;
    }

    // Draws titles, cells, the indicator column and the bars. The cells are clipped to the data
    // rect, so the bars and the border are never painted over.
    void DBGrid(TDBGrid& grid, const Rect& r) {
        Fill(r, ColorToRGB(grid.Color()));
        Sunken(r);
        // The indicator column is 11 pixels wide and counts toward the content width.
        const double indicator = (grid.Options() & dgIndicator) ? 11 : 0;
        const double titles = (grid.Options() & dgTitles) ? TDBGrid::kTitleHeight : 0;
        const int rows = grid.RowCount();
        double contentWidth = indicator;
        for (int col = 0; col < grid.ColumnCount(); ++col)
            if (grid.Columns(col).Visible) contentWidth += grid.Columns(col).Width;
        const double contentHeight = titles + rows * TDBGrid::kRowHeight;
        const GridArea area = FitGrid(r, contentWidth, contentHeight);
        const Rect& d = area.data;
        const double top = d.y + titles;
        const int current = grid.CurrentRow();
        const std::vector<bool> ticked = TickedRows(grid, rows);
        cairo_save(cr_);
        Clip(d);
        double x = d.x + indicator;
        // Columns stop once x passes the right edge; hidden columns take no width.
        for (int col = 0; col < grid.ColumnCount() && x < d.x + d.w; ++col) {
            TColumn& column = grid.Columns(col);
            if (!column.Visible) continue;
            if (titles > 0) {
                Rect title{x, d.y, double(column.Width), titles};
                Fill(title, 0xD4D0C8);
                Raised(title, true);
                CellText(title, column.TitleText(), column.Title.Font, 0x000000, column.Title.Alignment, grid, "title");
            }
            for (int row = 0; row < rows; ++row) {
                Rect cell{x, top + row * TDBGrid::kRowHeight, double(column.Width), double(TDBGrid::kRowHeight)};
                // Rows stop once a cell would start below the data rect.
                if (cell.y >= d.y + d.h) break;
                TColor background = column.Color, font = clWindowText;
                bool selected = row == current;
                // Ticked rows always show as selected; the current row when
                // the grid has the focus or selects whole rows.
                if (ticked[size_t(row)] || (selected && (grid.Focused() || (grid.Options() & dgRowSelect)))) {
                    background = clHighlight;
                    font = clHighlightText;
                }
                // The handler runs after the default colours are chosen and before the cell is
                // filled with them.
                if (grid.OnDrawColumnCell) grid.OnDrawColumnCell(row, column, selected, background, font);
                Fill(cell, ColorToRGB(background));
                Frame(cell, 0xC0C0C0);
                // The text comes from the grid by row and column index; its alignment comes from
                // the column.
                CellText(cell, grid.CellText(row, col), grid.Font(), ColorToRGB(font), column.ShownAlignment(), grid,
                         "value");
                // The dotted inner rectangle marks the selected column's cell in the current row,
                // and only while the grid has the focus.
                if (selected && col == grid.SelectedIndex() && grid.Focused()) Dotted(cell);
            }
            x += column.Width;
        }
        if (indicator > 0) {
            if (titles > 0) {
                Fill(Rect{d.x, d.y, indicator, titles}, 0xD4D0C8);
                Raised(Rect{d.x, d.y, indicator, titles}, true);
            }
            // A current row of -1, or one past the row count, draws no triangle.
            if (current >= 0 && current < rows)
                Triangle(Rect{d.x, top + current * TDBGrid::kRowHeight, 9, double(TDBGrid::kRowHeight)});
        }
        cairo_restore(cr_);
        // The vertical thumb compares the data rect's height with the titles plus all the rows.
        ScrollBars(area, d.h, contentHeight, d.w, contentWidth);
        Focus(grid, r);
    }

    // Which rows (0-based) of a multi-select grid are ticked.
    static std::vector<bool> TickedRows(TDBGrid& grid, int rows) {
        // A negative row count gives an empty vector instead of a failed allocation.
        std::vector<bool> ticked(size_t(std::max(rows, 0)), false);
        std::vector<db::TBookmark> marks = grid.SelectedRows();
        db::TDataSet* ds = grid.DataSet();
        // Without marks or a data set, no record is visited and the cursor is not moved.
        if (marks.empty() || !ds) return ticked;
        db::TBookmark here = ds->GetBookmark();
        int row = 0;
        // Walks the records from the first, one per grid row, and stops at the end of the data or
        // after rows records. The data set's cursor moves as it goes.
        for (ds->First(); !ds->Eof() && row < rows; ds->Next(), ++row)
            ticked[size_t(row)] = std::find(marks.begin(), marks.end(), ds->GetBookmark()) != marks.end();
        // The cursor goes back to where it was, but only when its bookmark is still valid;
        // otherwise it stays on the last record visited.
        if (here != db::kNoBookmark && ds->BookmarkValid(here)) ds->GotoBookmark(here);
        return ticked;
    }

    void CxGrid(TcxGrid& grid, const Rect& r) {
        Fill(r, ColorToRGB(grid.Color()));
        Sunken(r);
        TcxGridDBTableView* view = grid.ActiveView();
        // Without an active view, only the background and the border are drawn, with no focus
        // outline.
        if (!view) return;
        auto* banded = dynamic_cast<TcxGridDBBandedTableView*>(view);
        // Bands show only for a banded view that has bands and shows their headers; they add a
        // second header row above the column headers.
        const bool bands = banded && !banded->Bands.empty() && banded->ShowBandHeaders;
        const double headers = TcxGrid::kHeaderHeight * (bands ? 2 : 1);
        // The footer is one row plus 2 pixels.
        const double footer = view->ShowFooter ? TcxGrid::kRowHeight + 2 : 0;
        const int rows = view->RowCount();
        std::vector<double> widths;
        double contentWidth = 0;
        for (int col = 0; col < view->ColumnCount(); ++col) {
            widths.push_back(view->Columns(col)->Visible ? view->Columns(col)->Width : 0);
            contentWidth += widths.back();
        }
        const double contentHeight = headers + rows * TcxGrid::kRowHeight + footer;
        // Columns fitted to the width never need a horizontal bar.
        GridArea area = FitGrid(r, view->ColumnAutoWidth ? 0 : contentWidth, contentHeight);
        // Auto-width spreads the data width over the columns in proportion, rounding down. With
        // widths 100 and 50 and a data width of 196, the columns become 130 and 65, leaving a
        // pixel spare.
        if (view->ColumnAutoWidth && contentWidth > 0) {
            for (double& w : widths) w = std::floor(w * area.data.w / contentWidth);
            contentWidth = area.data.w;
        }
        const Rect& d = area.data;
        const double top = d.y + headers;
        // The rows stop above the footer, so the footer always shows at the bottom of the data
        // rect, whatever the number of rows.
        const double bottom = d.y + d.h - footer;  // where the rows end
        TFont font = grid.Font();
        cairo_save(cr_);
        Clip(d);
        if (bands) {
            double bx = d.x;
            for (const TcxGridBand& band : banded->Bands) {
                if (!band.Visible) continue;
                Rect head{bx, d.y, double(band.Width), double(TcxGrid::kHeaderHeight)};
                Fill(head, 0xD4D0C8);
                Raised(head, true);
                Text(head, band.Caption, font, 0x000000, TAlignment::Center);
                bx += band.Width;
            }
        }
        double x = d.x;
        for (int col = 0; col < view->ColumnCount() && x < d.x + d.w; ++col) {
            TcxGridDBColumn& column = *view->Columns(col);
            if (!column.Visible) continue;
            // Indexed by column number, so widths must hold an entry for every column, hidden ones
            // included; the first loop ensures this.
            const double w = widths[size_t(col)];
            // Column headers sit just above the first row, below the band headers when there are
            // any.
            Rect head{x, top - TcxGrid::kHeaderHeight, w, double(TcxGrid::kHeaderHeight)};
            Fill(head, 0xD4D0C8);
            Raised(head, true);
            CellText(head, column.Caption, font, 0x000000, column.HeaderAlignment, grid, "title");
            cairo_save(cr_);
            // The rows get their own clip between the headers and the footer, so a row cut at the
            // bottom never paints into the footer.
            Clip(Rect{d.x, top, d.w, std::max(0.0, bottom - top)});
            for (int row = 0; row < rows; ++row) {
                Rect cell{x, top + row * TcxGrid::kRowHeight, w, double(TcxGrid::kRowHeight)};
                if (cell.y >= bottom) break;
                TColor background, fontColor;
                // The view chooses each cell's colours.
                view->CellColors(row, column, background, fontColor);
                Fill(cell, ColorToRGB(background));
                Frame(cell, 0xE0E0E0);
                std::string text = view->CellText(row, col);
                if (column.Kind == TcxColumnKind::CheckBox) {
                    Rect box{cell.x + (cell.w - 13) / 2, cell.y + 2, 13, 13};
                    Fill(box, 0xFFFFFF);
                    Frame(box, 0x808080);
                    // A check-box column shows "x" when the cell text equals the column's
                    // ValueChecked; any other text leaves the box empty.
                    if (text == column.ValueChecked) Text(box, "x", font, 0x000000, TAlignment::Center);
                } else {
                    CellText(cell, text, font, ColorToRGB(fontColor), column.ShownAlignment(), grid, "value");
                }
            }
            cairo_restore(cr_);
            if (view->ShowFooter) {
                Rect foot{x, bottom + 1, w, double(TcxGrid::kRowHeight)};
                Fill(foot, 0xD4D0C8);
                // Only the summaries tied to this column are drawn in its footer cell,
                // right-aligned.
                for (const TcxGridFooterSummaryItem& item : view->FooterSummary)
                    if (item.Column == &column) CellText(foot, view->FooterText(item), font, 0x000000, TAlignment::RightJustify, grid, "footer");
            }
            x += w;
        }
        cairo_restore(cr_);
        // Unlike DBGrid, the vertical thumb compares only the rows with the space between the
        // headers and the footer.
        ScrollBars(area, bottom - top, rows * TcxGrid::kRowHeight, d.w, contentWidth);
        Focus(grid, r);
    }

    // --- primitives

    void SetColor(uint32_t rgb) {
        // Splits 0xRRGGBB into cairo's 0 to 1 channels: 0x3399FF gives 0.2, 0.6 and 1.0.
        cairo_set_source_rgb(cr_, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    }
    void Fill(const Rect& r, uint32_t rgb) {
        SetColor(rgb);
        cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
        cairo_fill(cr_);
    }
    void Frame(const Rect& r, uint32_t rgb) {
        SetColor(rgb);
        cairo_set_line_width(cr_, 1);
        // The half-pixel offset puts a 1-pixel line on pixel centres, so it covers exactly one row
        // of pixels inside r instead of smearing over two.
        cairo_rectangle(cr_, r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
        cairo_stroke(cr_);
    }
    void Line(double x1, double y1, double x2, double y2, uint32_t rgb) {
        SetColor(rgb);
        cairo_set_line_width(cr_, 1);
        cairo_move_to(cr_, x1 + 0.5, y1 + 0.5);
        cairo_line_to(cr_, x2 + 0.5, y2 + 0.5);
        cairo_stroke(cr_);
    }
    // Light on the top and left, dark on the bottom and right. Sunken swaps the two colours.
    void Raised(const Rect& r, bool raised) {
        uint32_t light = raised ? 0xFFFFFF : 0x808080, dark = raised ? 0x808080 : 0xFFFFFF;
        Line(r.x, r.y, r.x + r.w - 1, r.y, light);
        Line(r.x, r.y, r.x, r.y + r.h - 1, light);
        Line(r.x, r.y + r.h - 1, r.x + r.w - 1, r.y + r.h - 1, dark);
        Line(r.x + r.w - 1, r.y, r.x + r.w - 1, r.y + r.h - 1, dark);
    }
    void Sunken(const Rect& r) { Raised(r, false); }
    // A small triangle pointing down, used for the combo button and the grid's current-row
    // indicator.
    void Triangle(const Rect& r) {
        SetColor(0x000000);
        double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
        cairo_move_to(cr_, cx - 3, cy - 2);
        cairo_line_to(cr_, cx + 3, cy - 2);
        cairo_line_to(cr_, cx, cy + 2);
        cairo_close_path(cr_);
        cairo_fill(cr_);
    }
    void Dotted(const Rect& r) {
        const double dash[] = {1, 1};
        cairo_save(cr_);
        // One pixel on, one off; the restore takes the dash away again before the next stroke.
        cairo_set_dash(cr_, dash, 2, 0);
        Frame(Rect{r.x + 1, r.y + 1, r.w - 2, r.h - 2}, 0x000000);
        cairo_restore(cr_);
    }
    // The focused control is outlined in the highlight colour.
    void Focus(TControl& c, const Rect& r) {
        // Only the form's ActiveControl gets the outline, drawn 2 pixels wide just inside r.
        if (form_.ActiveControl() != &c) return;
        cairo_save(cr_);
        SetColor(0x3399FF);
        cairo_set_line_width(cr_, 2);
        cairo_rectangle(cr_, r.x + 1, r.y + 1, r.w - 2, r.h - 2);
        cairo_stroke(cr_);
        cairo_restore(cr_);
    }

    static std::string Plain(const std::string& caption) { return CaptionText(caption); }
    void SelectFont(const TFont& font) { SelectPictureFont(cr_, font); }
    double TextWidth(const std::string& text, const TFont& font) { return MeasureText(cr_, text, font); }
    std::string Fit(const std::string& text, const TFont& font, double width) { return FitText(cr_, text, font, width); }
    void Text(const Rect& r, const std::string& caption, const TFont& font, uint32_t rgb, TAlignment align,
              bool centreVertically = true) {
        std::string text = Plain(caption);
        // An empty caption, or one that is only a single "&", draws nothing.
        if (text.empty()) return;
        cairo_save(cr_);
        // The text is clipped to r, so a long text is cut at the edge here; only CellText adds an
        // ellipsis.
        cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
        cairo_clip(cr_);
        SelectFont(font);
        cairo_font_extents_t fe;
        cairo_font_extents(cr_, &fe);
        double width = TextWidth(text, font);
        // Right alignment ends the text at the right edge, and Center splits the spare width
        // evenly; a text wider than r starts left of r, and the clip cuts it.
        double x = align == TAlignment::LeftJustify ? r.x : align == TAlignment::RightJustify ? r.x + r.w - width
                                                                                                 : r.x + (r.w - width) / 2;
        // When centred, the line's ascent plus descent sits in the middle of r. Otherwise the
        // first baseline is one ascent below the top, as memos and labels need.
        double y = centreVertically ? r.y + (r.h - (fe.ascent + fe.descent)) / 2 + fe.ascent : r.y + fe.ascent;
        SetColor(rgb);
        cairo_move_to(cr_, x, y);
        text::ShowText(cr_, text.c_str());
        cairo_restore(cr_);
    }

    // Borrowed: the Canvas owns the context and must outlive the painter.
    cairo_t* cr_;
    TForm& form_;
    // Null unless DescribeCutGridTexts asked for notes.
    std::string* cuts_;
};

// One control drawn as its class looks, at its place.
class ControlDrawing final : public ControlVisitor {
public:
    // r_ keeps a reference to the caller's rect, so a drawing must not outlive the rect it was
    // given.
    ControlDrawing(Painter& painter, const Rect& r, uint32_t textColor) : p_(painter), r_(r), textColor_(textColor) {}

    void Visit(TControl&) override {}  // a control of no kind drawn
    void Visit(TWinControl& win) override {  // tool bars, tab sheets
        p_.Fill(r_, ColorToRGB(win.Color()));
        p_.Children(win, r_);
    }
    void Visit(TPanel& panel) override {
        p_.Fill(r_, ColorToRGB(panel.Color()));
        // With a Lowered outer bevel the panel looks sunken; the inner bevel is not drawn.
        if (panel.BevelOuter() != TBevelCut::None) p_.Raised(r_, panel.BevelOuter() == TBevelCut::Raised);
        if (!panel.Caption().empty()) p_.Text(r_, panel.Caption(), panel.Font(), textColor_, TAlignment::Center);
        p_.Children(panel, r_);
    }
    void Visit(TLabel& label) override {
        if (!label.Transparent()) p_.Fill(r_, ColorToRGB(label.Color()));
        p_.Text(r_, label.Caption(), label.Font(), textColor_, label.Alignment(), false);
    }
    void Visit(TCustomEdit& edit) override { p_.Edit(edit, r_, ColorToRGB(edit.Color()), textColor_); }
    void Visit(TcxCustomEdit& edit) override { p_.Edit(edit, r_, ColorToRGB(edit.Style().Color), textColor_); }
    void Visit(TButton& button) override {
        p_.Button(r_, button.Caption(), 0xD4D0C8, textColor_, true, button.Font(), &button);
    }
    void Visit(TSpeedButton& button) override {
        p_.Button(r_, button.Caption(), ColorToRGB(button.Color()), textColor_, !button.Flat(), button.Font());
        // A speed button with no shown caption draws a glyph over its face instead.
        if (CaptionText(button.Caption()).empty()) p_.Glyph(r_, button.Hint(), textColor_, button.Font());
    }
    void Visit(TCheckBox& check) override {
        p_.Check(r_, check.Caption(), check.Checked(), false, textColor_, check);
    }
    void Visit(TDBCheckBox& check) override {
        // A check box bound to a field shows the field's state; an unbound one shows its own
        // Checked.
        p_.Check(r_, check.Caption(), check.Field() ? check.FieldChecked() : check.Checked(), false, textColor_, check);
    }
    void Visit(TRadioButton& radio) override {
        p_.Check(r_, radio.Caption(), radio.Checked(), true, textColor_, radio);
    }
    void Visit(TGroupBox& box) override {
        p_.GroupFrame(r_, box.Caption(), textColor_);
        // The gaps are cut after the frame and before the children, so the check boxes then draw
        // over the cleared strip.
        p_.CaptionGaps(box, r_);
        p_.Children(box, r_);
    }
    void Visit(TRadioGroup& group) override { p_.RadioGroup(group, r_, textColor_); }
    void Visit(TCustomComboBox& combo) override {
        p_.Combo(r_, combo.Text(), ColorToRGB(combo.Color()), textColor_, combo);
    }
    void Visit(TDBLookupComboBox& lookup) override {
        p_.Combo(r_, lookup.Text(), ColorToRGB(lookup.Color()), textColor_, lookup);
    }
    void Visit(TListBox& list) override { p_.ListBox(list, r_, textColor_); }
    void Visit(TBevel& bevel) override { p_.Bevel(bevel, r_); }
    void Visit(TImage& image) override { p_.Image(image, r_); }
    void Visit(TToolButton& divider) override {
        // Separators and dividers draw a vertical line through their middle, 2 pixels short of
        // each end; a plain button draws nothing.
        if (divider.Style() != TToolButtonStyle::Button)
            p_.Line(r_.x + r_.w / 2, r_.y + 2, r_.x + r_.w / 2, r_.y + r_.h - 2, 0x808080);
    }
    void Visit(TPageControl& pages) override { p_.PageControl(pages, r_, textColor_); }
    void Visit(TDBGrid& grid) override { p_.DBGrid(grid, r_); }
    void Visit(TcxGrid& grid) override { p_.CxGrid(grid, r_); }

private:
    Painter& p_;
    const Rect& r_;
    uint32_t textColor_;
};

void Painter::Control(TControl& c, const Rect& r) {
    // A control that is not effectively enabled draws its text in clGrayText; the others use their
    // font's colour.
    const uint32_t textColor = c.IsEffectivelyEnabled() ? ColorToRGB(c.Font().color) : ColorToRGB(clGrayText);
    ControlDrawing drawing(*this, r, textColor);
    // Accept calls the Visit overload for the control's own class.
    c.Accept(drawing);
}

// Cairo keeps the fonts it found through fontconfig for the life of the
// process; they are handed back at exit with the report text's, whose
// release waits for Pango's font threads and drops its fonts before
// resetting cairo and fontconfig.
void ReleaseFontCachesAtExit() { text::EnsureFontCachesReleasedAtExit(); }

// Cairo's write callback: each chunk it hands over is appended to the string given as the closure.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A drawing surface and its context with the pictures' font options: the
// text is unhinted so that it measures the same at every size, and its
// advances are not rounded to whole pixels, which would open gaps inside
// words at screen resolution ("Comis são").
class Canvas {
public:
    // A zero or negative size is raised to 1, since cairo needs at least one pixel.
    Canvas(int width, int height)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1))),
          cr_(cairo_create(surface_)) {
        // Called on every canvas, so the release at exit is arranged before any font is loaded.
        ReleaseFontCachesAtExit();
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        // Turning off metric hinting keeps the advances fractional; see the class comment.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr_, options);
        cairo_font_options_destroy(options);
    }
    ~Canvas() {
        if (cr_) cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* Context() const { return cr_; }
    // Ends the drawing and encodes the surface.
    std::string Png(const TForm& form) {
        // The context is destroyed first so that the drawing is finished before encoding. Setting
        // cr_ to null stops the destructor from destroying it twice.
        cairo_destroy(cr_);
        cr_ = nullptr;
        std::string png;
        // Encoding failures throw with the form's name and cairo's reason.
        cairo_status_t status = cairo_surface_write_to_png_stream(surface_, AppendPng, &png);
        if (status != CAIRO_STATUS_SUCCESS)
            throw rtl::Exception(std::string("Cannot encode the picture of window ") + form.Name() + ": " +
                                 cairo_status_to_string(status));
        return png;
    }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// The picture's size is the form's client size plus the frame and caption bar that Window draws.
// An unbordered 300 by 200 form gives 300 by 200; a bordered one gives 308 by 230.
Rect PictureArea(const TForm& form) {
    bool framed = form.BorderStyle() != TFormBorderStyle::None;
    int width = form.ClientWidth() + (framed ? 2 * kFrame : 0);
    int height = form.ClientHeight() + (framed ? 2 * kFrame + kCaptionHeight : 0);
    return Rect{0, 0, double(width), double(height)};
}

}  // namespace

// Paints the whole form once and returns the PNG bytes.
std::string RenderFormPng(TForm& form) {
    Rect area = PictureArea(form);
    Canvas canvas(int(area.w), int(area.h));
    // The painter is a temporary that only borrows the canvas's context.
    Painter(canvas.Context(), form).Window(area);
    return canvas.Png(form);
}

// Paints the whole form only to collect the notes on grid texts cut to their columns; the picture
// itself is thrown away.
std::string DescribeCutGridTexts(TForm& form) {
    Rect area = PictureArea(form);
    Canvas canvas(int(area.w), int(area.h));
    std::string cuts;
    Painter(canvas.Context(), form, &cuts).Window(area);
    return cuts;
}

// The 1 by 1 canvas gives the measurement the same font options as the pictures, so the widths
// agree with what is drawn.
double TextWidthPx(const std::string& text, const TFont& font) {
    Canvas canvas(1, 1);
    return MeasureText(canvas.Context(), text, font);
}

double TextHeightPx(const TFont& font) {
    Canvas canvas(1, 1);
    return MeasureLineHeight(canvas.Context(), font);
}

// Each single "&" is dropped and "&&" becomes one "&": "&&Save &As" gives "&Save As". A trailing
// lone "&" disappears.
std::string CaptionText(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

// Uses the same fitting as grid cells, with the pictures' font options.
std::string FitTextToWidth(const std::string& text, const TFont& font, double width) {
    Canvas canvas(1, 1);
    return FitText(canvas.Context(), text, font, width);
}

void SaveFormPng(TForm& form, const std::string& path) {
    std::string png = RenderFormPng(form);
    // The picture is rendered before the file is opened, so a failed render throws without
    // touching the file.
    std::ofstream out(path, std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // A failure to open or to write both surface here as one exception naming the path.
    if (!out) throw rtl::Exception("Cannot write the picture " + path);
}

}  // namespace ui

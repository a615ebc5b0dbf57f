// Pictures of windows, drawn with cairo.
#include "platform/ui/FormPainter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/reports/TextLayout.h"
#include "platform/rtl/Exceptions.h"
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

constexpr const char* kFontFamily = "Liberation Sans";
constexpr int kCaptionHeight = 22;
constexpr int kFrame = 4;

struct Rect {
    double x, y, w, h;
};

class Painter {
public:
    Painter(cairo_t* cr, TForm& form) : cr_(cr), form_(form) {}

    void Window(const Rect& area) {
        bool framed = form_.BorderStyle() != TFormBorderStyle::None;
        Rect client = area;
        if (framed) {
            Fill(area, 0xD4D0C8);
            Frame(area, 0x404040);
            Rect bar{area.x + kFrame, area.y + kFrame, area.w - 2 * kFrame, kCaptionHeight - 2};
            Fill(bar, form_.Active() ? 0x0A246A : 0x808080);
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
        for (const TPlacedControl& p : PlaceChildren(parent, area)) {
            Rect r{double(p.bounds.left), double(p.bounds.top), double(p.bounds.width), double(p.bounds.height)};
            cairo_save(cr_);
            cairo_rectangle(cr_, client.x, client.y, client.w, client.h);
            cairo_clip(cr_);
            Control(*p.control, r);
            cairo_restore(cr_);
        }
    }

    void Control(TControl& c, const Rect& r) {
        bool enabled = c.IsEffectivelyEnabled();
        uint32_t textColor = enabled ? ColorToRGB(c.Font().color) : ColorToRGB(clGrayText);
        if (auto* grid = dynamic_cast<TDBGrid*>(&c)) return DBGrid(*grid, r);
        if (auto* grid = dynamic_cast<TcxGrid*>(&c)) return CxGrid(*grid, r);
        if (auto* cx = dynamic_cast<TcxCustomEdit*>(&c)) return Edit(*cx, r, ColorToRGB(cx->Style().Color), textColor);
        if (auto* edit = dynamic_cast<TCustomEdit*>(&c)) return Edit(*edit, r, ColorToRGB(edit->Color()), textColor);
        if (auto* combo = dynamic_cast<TCustomComboBox*>(&c)) return Combo(r, combo->Text(), ColorToRGB(c.Color()), textColor, c);
        if (auto* lookup = dynamic_cast<TDBLookupComboBox*>(&c)) return Combo(r, lookup->Text(), ColorToRGB(c.Color()), textColor, c);
        if (auto* list = dynamic_cast<TListBox*>(&c)) return ListBox(*list, r, textColor);
        if (auto* check = dynamic_cast<TCheckBox*>(&c)) {
            auto* dbCheck = dynamic_cast<TDBCheckBox*>(&c);
            return Check(r, c.Caption(), dbCheck && dbCheck->Field() ? dbCheck->FieldChecked() : check->Checked(), false, textColor, c);
        }
        if (auto* radio = dynamic_cast<TRadioButton*>(&c)) return Check(r, c.Caption(), radio->Checked(), true, textColor, c);
        if (auto* group = dynamic_cast<TRadioGroup*>(&c)) return RadioGroup(*group, r, textColor);
        if (auto* box = dynamic_cast<TGroupBox*>(&c)) {
            GroupFrame(r, c.Caption(), textColor);
            return Children(*box, Rect{r.x, r.y, r.w, r.h});
        }
        if (auto* pages = dynamic_cast<TPageControl*>(&c)) return PageControl(*pages, r, textColor);
        if (auto* button = dynamic_cast<TSpeedButton*>(&c)) return Button(r, c.Caption(), ColorToRGB(c.Color()), textColor, !button->Flat(), c.Font());
        if (dynamic_cast<TButton*>(&c)) return Button(r, c.Caption(), 0xD4D0C8, textColor, true, c.Font(), &c);
        if (auto* bevel = dynamic_cast<TBevel*>(&c)) return Bevel(*bevel, r);
        if (auto* image = dynamic_cast<TImage*>(&c)) return Image(*image, r);
        if (auto* divider = dynamic_cast<TToolButton*>(&c)) {
            if (divider->Style() != TToolButtonStyle::Button) Line(r.x + r.w / 2, r.y + 2, r.x + r.w / 2, r.y + r.h - 2, 0x808080);
            return;
        }
        if (auto* label = dynamic_cast<TLabel*>(&c)) {
            if (!label->Transparent()) Fill(r, ColorToRGB(c.Color()));
            return Text(r, c.Caption(), c.Font(), textColor, label->Alignment(), false);
        }
        if (auto* win = dynamic_cast<TWinControl*>(&c)) {  // panels, tool bars, tab sheets
            Fill(r, ColorToRGB(c.Color()));
            if (auto* panel = dynamic_cast<TPanel*>(&c)) {
                if (panel->BevelOuter() != TBevelCut::None) Raised(r, panel->BevelOuter() == TBevelCut::Raised);
                if (!c.Caption().empty()) Text(r, c.Caption(), c.Font(), textColor, TAlignment::Center);
            }
            return Children(*win, r);
        }
    }

    void Edit(TCustomEdit& edit, const Rect& r, uint32_t background, uint32_t textColor) {
        Fill(r, background);
        if (edit.BorderStyle() == TBorderStyle::Single) Sunken(r);
        Rect inner{r.x + 3, r.y + 2, r.w - 6, r.h - 4};
        std::string shown = edit.ShownText();
        if (dynamic_cast<TCustomMemo*>(&edit) || dynamic_cast<TcxDBMemo*>(&edit)) {
            rtl::TStringList lines;
            lines.SetText(shown);
            double lineHeight = Px(edit.Font().size) + 3;
            for (int i = 0; i < lines.Count(); ++i)
                Text(Rect{inner.x, inner.y + i * lineHeight, inner.w, lineHeight}, lines[i], edit.Font(), textColor,
                     TAlignment::LeftJustify, false);
        } else {
            Text(inner, shown, edit.Font(), textColor, edit.TextAlignment(), false);
        }
        Focus(edit, r);
    }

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

    void ListBox(TListBox& list, const Rect& r, uint32_t textColor) {
        Fill(r, ColorToRGB(list.Color()));
        Sunken(r);
        double rowHeight = Px(list.Font().size) + 5;
        for (int i = 0; i < list.Items().Count(); ++i) {
            Rect row{r.x + 2, r.y + 2 + i * rowHeight, r.w - 4, rowHeight};
            bool selected = list.Selected(i);
            if (selected) Fill(row, 0x0A246A);
            Text(Rect{row.x + 2, row.y, row.w - 4, row.h}, list.Items()[i], list.Font(), selected ? 0xFFFFFF : textColor,
                 TAlignment::LeftJustify);
        }
        Focus(list, r);
    }

    void Check(const Rect& r, const std::string& caption, bool checked, bool round, uint32_t textColor, TControl& c) {
        Rect box{r.x, r.y + (r.h - 13) / 2, 13, 13};
        if (round) {
            cairo_new_sub_path(cr_);  // no line from wherever the last drawing ended
            cairo_arc(cr_, box.x + 6.5, box.y + 6.5, 6, 0, 6.2832);
            SetColor(0xFFFFFF);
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
                cairo_move_to(cr_, box.x + 3, box.y + 6);
                cairo_line_to(cr_, box.x + 5.5, box.y + 9.5);
                cairo_line_to(cr_, box.x + 10, box.y + 3);
                cairo_stroke(cr_);
            }
        }
        Text(Rect{r.x + 17, r.y, r.w - 17, r.h}, caption, c.Font(), textColor, TAlignment::LeftJustify);
        Focus(c, r);
    }

    void RadioGroup(TRadioGroup& group, const Rect& r, uint32_t textColor) {
        GroupFrame(r, group.Caption(), textColor);
        int n = group.Items().Count();
        if (n == 0) return;
        int rows = (n + group.Columns() - 1) / group.Columns();
        double rowHeight = (r.h - 16) / rows;
        double colWidth = (r.w - 16) / group.Columns();
        for (int i = 0; i < n; ++i)
            Check(Rect{r.x + 8 + (i / rows) * colWidth, r.y + 14 + (i % rows) * rowHeight, colWidth, rowHeight},
                  group.Items()[i], i == group.ItemIndex(), true, textColor, group);
    }

    void GroupFrame(const Rect& r, const std::string& caption, uint32_t textColor) {
        Rect frame{r.x, r.y + 6, r.w, r.h - 6};
        Frame(frame, 0x808080);
        TFont font;
        double width = TextWidth(Plain(caption), font) + 6;
        Fill(Rect{r.x + 6, r.y, width, 13}, 0xD4D0C8);
        Text(Rect{r.x + 9, r.y, width, 13}, caption, font, textColor, TAlignment::LeftJustify);
    }

    void PageControl(TPageControl& pages, const Rect& r, uint32_t textColor) {
        double x = r.x + 2;
        TFont font;
        for (int i = 0; i < pages.PageCount(); ++i) {
            TTabSheet* sheet = pages.Pages(i);
            if (!sheet->TabVisible()) continue;
            double w = TextWidth(Plain(sheet->Caption()), font) + 16;
            Rect tab{x, r.y + (sheet == pages.ActivePage() ? 0 : 2), w, 20};
            Fill(tab, 0xD4D0C8);
            Raised(tab, true);
            Text(tab, sheet->Caption(), font, textColor, TAlignment::Center);
            x += w;
        }
        Rect body{r.x, r.y + 20, r.w, r.h - 20};
        Fill(body, 0xD4D0C8);
        Raised(body, true);
        if (TTabSheet* active = pages.ActivePage()) Children(*active, Rect{body.x + 4, body.y + 4, body.w - 8, body.h - 8});
    }

    void Button(const Rect& r, const std::string& caption, uint32_t face, uint32_t textColor, bool raised,
                const TFont& font, TControl* focusable = nullptr) {
        Fill(r, face);
        if (raised) Raised(r, true);
        Text(r, caption, font, textColor, TAlignment::Center);
        if (focusable) Focus(*focusable, r);
    }

    void Bevel(TBevel& bevel, const Rect& r) {
        switch (bevel.Shape()) {
            case TBevelShape::TopLine: Line(r.x, r.y, r.x + r.w, r.y, 0x808080); break;
            case TBevelShape::BottomLine: Line(r.x, r.y + r.h - 1, r.x + r.w, r.y + r.h - 1, 0x808080); break;
            case TBevelShape::LeftLine: Line(r.x, r.y, r.x, r.y + r.h, 0x808080); break;
            case TBevelShape::RightLine: Line(r.x + r.w - 1, r.y, r.x + r.w - 1, r.y + r.h, 0x808080); break;
            case TBevelShape::Spacer: break;
            default: Frame(r, 0x808080); break;
        }
    }

    struct PngSource {
        const std::string* data;
        size_t at;
    };
    static cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
        auto* src = static_cast<PngSource*>(closure);
        if (src->at + length > src->data->size()) return CAIRO_STATUS_READ_ERROR;
        std::copy_n(src->data->data() + src->at, length, out);
        src->at += length;
        return CAIRO_STATUS_SUCCESS;
    }

    void Image(TImage& image, const Rect& r) {
        if (image.PictureData().empty()) return;
        PngSource source{&image.PictureData(), 0};
        cairo_surface_t* picture = cairo_image_surface_create_from_png_stream(ReadPng, &source);
        if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
            cairo_save(cr_);
            cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
            cairo_clip(cr_);
            cairo_translate(cr_, r.x, r.y);
            int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
            if (image.Stretch() && w > 0 && h > 0) cairo_scale(cr_, r.w / w, r.h / h);
            cairo_set_source_surface(cr_, picture, 0, 0);
            cairo_paint(cr_);
            cairo_restore(cr_);
        }
        cairo_surface_destroy(picture);
    }

    void DBGrid(TDBGrid& grid, const Rect& r) {
        Fill(r, ColorToRGB(grid.Color()));
        Sunken(r);
        double left = r.x + ((grid.Options() & dgIndicator) ? 11 : 0);
        double top = r.y + ((grid.Options() & dgTitles) ? TDBGrid::kTitleHeight : 0);
        int current = grid.CurrentRow();
        std::vector<db::TBookmark> ticked = grid.SelectedRows();
        double x = left;
        for (int col = 0; col < grid.ColumnCount(); ++col) {
            TColumn& column = grid.Columns(col);
            if (!column.Visible) continue;
            if (grid.Options() & dgTitles) {
                Rect title{x, r.y, double(column.Width), double(TDBGrid::kTitleHeight)};
                Fill(title, 0xD4D0C8);
                Raised(title, true);
                Text(Rect{title.x + 2, title.y, title.w - 4, title.h}, column.TitleText(), column.Title.Font, 0x000000,
                     column.Title.Alignment);
            }
            for (int row = 0; row < grid.RowCount(); ++row) {
                Rect cell{x, top + row * TDBGrid::kRowHeight, double(column.Width), double(TDBGrid::kRowHeight)};
                if (cell.y > r.y + r.h) break;
                TColor background = column.Color, font = clWindowText;
                bool selected = row == current;
                if (selected && (grid.Focused() || (grid.Options() & dgRowSelect))) {
                    background = clHighlight;
                    font = clHighlightText;
                }
                if (grid.OnDrawColumnCell) grid.OnDrawColumnCell(row, column, selected, background, font);
                Fill(cell, ColorToRGB(background));
                Frame(cell, 0xC0C0C0);
                Text(Rect{cell.x + 2, cell.y, cell.w - 4, cell.h}, grid.CellText(row, col), grid.Font(), ColorToRGB(font),
                     column.Alignment);
                if (selected && col == grid.SelectedIndex() && grid.Focused()) Dotted(cell);
            }
            x += column.Width;
        }
        if (grid.Options() & dgIndicator)
            for (int row = 0; row < grid.RowCount(); ++row)
                if (row == current) Triangle(Rect{r.x + 1, top + row * TDBGrid::kRowHeight, 9, double(TDBGrid::kRowHeight)});
        (void)ticked;
        Focus(grid, r);
    }

    void CxGrid(TcxGrid& grid, const Rect& r) {
        Fill(r, ColorToRGB(grid.Color()));
        Sunken(r);
        TcxGridDBTableView* view = grid.ActiveView();
        if (!view) return;
        double top = r.y + TcxGrid::kHeaderHeight;
        if (auto* banded = dynamic_cast<TcxGridDBBandedTableView*>(view); banded && !banded->Bands.empty() && banded->ShowBandHeaders) {
            double bx = r.x;
            for (const TcxGridBand& band : banded->Bands) {
                if (!band.Visible) continue;
                Rect head{bx, r.y, double(band.Width), double(TcxGrid::kHeaderHeight)};
                Fill(head, 0xD4D0C8);
                Raised(head, true);
                Text(head, band.Caption, grid.Font(), 0x000000, TAlignment::Center);
                bx += band.Width;
            }
            top += TcxGrid::kHeaderHeight;
        }
        double x = r.x;
        TFont font = grid.Font();
        for (int col = 0; col < view->ColumnCount(); ++col) {
            TcxGridDBColumn& column = *view->Columns(col);
            if (!column.Visible) continue;
            Rect head{x, top - TcxGrid::kHeaderHeight, double(column.Width), double(TcxGrid::kHeaderHeight)};
            Fill(head, 0xD4D0C8);
            Raised(head, true);
            Text(Rect{head.x + 2, head.y, head.w - 4, head.h}, column.Caption, font, 0x000000, column.HeaderAlignment);
            for (int row = 0; row < view->RowCount(); ++row) {
                Rect cell{x, top + row * TcxGrid::kRowHeight, double(column.Width), double(TcxGrid::kRowHeight)};
                if (cell.y > r.y + r.h) break;
                TColor background, fontColor;
                view->CellColors(row, column, background, fontColor);
                Fill(cell, ColorToRGB(background));
                Frame(cell, 0xE0E0E0);
                std::string text = view->CellText(row, col);
                if (column.Kind == TcxColumnKind::CheckBox) {
                    Rect box{cell.x + (cell.w - 13) / 2, cell.y + 2, 13, 13};
                    Fill(box, 0xFFFFFF);
                    Frame(box, 0x808080);
                    if (text == column.ValueChecked) Text(box, "x", font, 0x000000, TAlignment::Center);
                } else {
                    Text(Rect{cell.x + 2, cell.y, cell.w - 4, cell.h}, text, font, ColorToRGB(fontColor),
                         TAlignment::LeftJustify);
                }
            }
            if (view->ShowFooter) {
                Rect foot{x, r.y + r.h - TcxGrid::kRowHeight - 2, double(column.Width), double(TcxGrid::kRowHeight)};
                Fill(foot, 0xD4D0C8);
                for (const TcxGridFooterSummaryItem& item : view->FooterSummary)
                    if (item.Column == &column) Text(foot, view->FooterText(item), font, 0x000000, TAlignment::RightJustify);
            }
            x += column.Width;
        }
        Focus(grid, r);
    }

    // --- primitives

    static double Px(int points) { return points * 96.0 / 72.0; }

    void SetColor(uint32_t rgb) {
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
    void Raised(const Rect& r, bool raised) {
        uint32_t light = raised ? 0xFFFFFF : 0x808080, dark = raised ? 0x808080 : 0xFFFFFF;
        Line(r.x, r.y, r.x + r.w - 1, r.y, light);
        Line(r.x, r.y, r.x, r.y + r.h - 1, light);
        Line(r.x, r.y + r.h - 1, r.x + r.w - 1, r.y + r.h - 1, dark);
        Line(r.x + r.w - 1, r.y, r.x + r.w - 1, r.y + r.h - 1, dark);
    }
    void Sunken(const Rect& r) { Raised(r, false); }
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
        cairo_set_dash(cr_, dash, 2, 0);
        Frame(Rect{r.x + 1, r.y + 1, r.w - 2, r.h - 2}, 0x000000);
        cairo_restore(cr_);
    }
    // The focused control is outlined in the highlight colour.
    void Focus(TControl& c, const Rect& r) {
        if (form_.ActiveControl() != &c) return;
        cairo_save(cr_);
        SetColor(0x3399FF);
        cairo_set_line_width(cr_, 2);
        cairo_rectangle(cr_, r.x + 1, r.y + 1, r.w - 2, r.h - 2);
        cairo_stroke(cr_);
        cairo_restore(cr_);
    }

    static std::string Plain(const std::string& caption) {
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
    void SelectFont(const TFont& font) {
        cairo_select_font_face(cr_, kFontFamily, font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, Px(font.size));
    }
    double TextWidth(const std::string& text, const TFont& font) {
        SelectFont(font);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, text.c_str(), &extents);
        return extents.x_advance;
    }
    void Text(const Rect& r, const std::string& caption, const TFont& font, uint32_t rgb, TAlignment align,
              bool centreVertically = true) {
        std::string text = Plain(caption);
        if (text.empty()) return;
        cairo_save(cr_);
        cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
        cairo_clip(cr_);
        SelectFont(font);
        cairo_font_extents_t fe;
        cairo_font_extents(cr_, &fe);
        double width = TextWidth(text, font);
        double x = align == TAlignment::LeftJustify ? r.x : align == TAlignment::RightJustify ? r.x + r.w - width
                                                                                                 : r.x + (r.w - width) / 2;
        double y = centreVertically ? r.y + (r.h - (fe.ascent + fe.descent)) / 2 + fe.ascent : r.y + fe.ascent;
        SetColor(rgb);
        cairo_move_to(cr_, x, y);
        cairo_show_text(cr_, text.c_str());
        cairo_restore(cr_);
    }

    cairo_t* cr_;
    TForm& form_;
};

// Cairo keeps the fonts it found through fontconfig for the life of the
// process; hand them back at exit so that leak checks see a clean process.
void ReleaseFontCachesAtExit() {
    static const bool registered = [] {
        // The report text's release waits for Pango's font threads and
        // drops its fonts before resetting cairo and fontconfig.
        std::atexit([] { reports::ReleaseFontCaches(); });
        return true;
    }();
    (void)registered;
}

cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string RenderFormPng(TForm& form) {
    ReleaseFontCachesAtExit();
    bool framed = form.BorderStyle() != TFormBorderStyle::None;
    int width = form.ClientWidth() + (framed ? 2 * kFrame : 0);
    int height = form.ClientHeight() + (framed ? 2 * kFrame + kCaptionHeight : 0);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1));
    cairo_t* cr = cairo_create(surface);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    std::string png;
    try {
        Painter(cr, form).Window(Rect{0, 0, double(width), double(height)});
    } catch (...) {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png_stream(surface, AppendPng, &png);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw rtl::Exception(std::string("Cannot encode the picture of window ") + form.Name() + ": " +
                             cairo_status_to_string(status));
    return png;
}

void SaveFormPng(TForm& form, const std::string& path) {
    std::string png = RenderFormPng(form);
    std::ofstream out(path, std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!out) throw rtl::Exception("Cannot write the picture " + path);
}

}  // namespace ui

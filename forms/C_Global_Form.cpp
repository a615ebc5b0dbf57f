// The plain window bases.
#include "forms/C_Global_Form.h"

namespace forms {

// Sized to the form's client width at build time. The top alignment then keeps it spanning the
// window.
ui::TPanel* WhiteTopPanel(ui::TForm* form, const char* name, int height) {
    auto* panel = MakeControl<ui::TPanel>(form, name, form);
    panel->SetAlign(ui::TAlign::Top);
    panel->SetBounds(0, 0, form->ClientWidth(), height);
    panel->SetColor(ui::clWhite);
    panel->SetBevelOuter(ui::TBevelCut::None);
    return panel;
}

// The width is read once, so every child starts as wide as the client area was when the strip was
// built.
TToolBarStrip BuildToolBarStrip(ui::TForm* form) {
    const int width = form->ClientWidth();
    // Value-initialised, so every pointer is null until its control is made.
    TToolBarStrip strip{};
    strip.Panel_ToolBar = WhiteTopPanel(form, "Panel_ToolBar", 37);
    strip.Bevel_Panel = MakeControl<ui::TBevel>(form, "Bevel_Panel", strip.Panel_ToolBar);
    strip.Bevel_Panel->SetAlign(ui::TAlign::Bottom);
    // 34 + 3 = 37, so the bevel fills the foot of the 37-high panel.
    strip.Bevel_Panel->SetBounds(0, 34, width, 3);
    strip.Bevel_Panel->SetShape(ui::TBevelShape::BottomLine);
    strip.Panel_TopToolBar = MakeControl<ui::TPanel>(form, "Panel_TopToolBar", strip.Panel_ToolBar);
    strip.Panel_TopToolBar->SetAlign(ui::TAlign::Top);
    strip.Panel_TopToolBar->SetBounds(0, 0, width, 5);
    strip.Panel_TopToolBar->SetColor(ui::clWhite);
    strip.Panel_TopToolBar->SetBevelOuter(ui::TBevelCut::None);
    strip.ToolBar1 = MakeControl<ui::TToolBar>(form, "ToolBar1", strip.Panel_ToolBar);
    // ToolBar1 has no alignment. It sits below the 5-high top strip, from y 5 to 35.
    strip.ToolBar1->SetBounds(0, 5, width, 30);
    strip.ToolBar1->SetColor(ui::clWhite);
    return strip;
}

ui::TFont ButtonFont(ui::TColor color) {
    ui::TFont font;
    font.color = color;
    font.bold = true;
    return font;
}

// Fields not named in the initialiser keep SpeedButtonLook's defaults.
ui::SpeedButtonLook ToolBarButtonLook(const char* hint, ui::TColor color) {
    return {.hint = hint, .flat = true, .layout = ui::TButtonLayout::GlyphTop, .font = ButtonFont(color)};
}

ui::TToolButton* ToolBarDivider(ui::TForm* form, ui::TWinControl* bar, const char* name, ui::TToolButtonStyle style) {
    auto* divider = MakeControl<ui::TToolButton>(form, name, bar);
    divider->SetStyle(style);
    // 8 x 26 is only its place until the bar arranges it.
    divider->SetBounds(0, 0, 8, 26);
    return divider;
}

namespace {

// Both plain bases share this window setup and differ only in client size and font colour.
void SetUpWindow(ui::TForm* form, int width, int height, ui::TColor fontColor) {
    form->SetCaption("<Inserir um Título>");
    // A single border is fixed-size. TF_Single_Form and TF_Single_Form5 switch it to sizeable.
    form->SetBorderStyle(ui::TFormBorderStyle::Single);
    form->SetClientSize(width, height);
    form->SetColor(ui::clBtnFace);
    form->Font().color = fontColor;
    form->SetPosition(ui::TPosition::ScreenCenter);
}

// Both plain bases keep the strip in fields of the same names; their tool
// bar lays out 70 x 26 buttons.
template <class Form>
void AttachToolBarStrip(Form& form) {
    // The strip is built into a local first and its pointers are then copied into the form's
    // fields of the same names.
    TToolBarStrip strip = BuildToolBarStrip(&form);
    form.Panel_ToolBar = strip.Panel_ToolBar;
    form.Panel_TopToolBar = strip.Panel_TopToolBar;
    form.ToolBar1 = strip.ToolBar1;
    form.ToolBar1->SetButtonSize(70, 26);
    form.Bevel_Panel = strip.Bevel_Panel;
}

}  // namespace

TF_Global_Form::TF_Global_Form(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_Global_Form");
    // 400 x 212 client area with the window-text font colour. TF_Global_Form5 uses 398 x 210 and
    // white.
    SetUpWindow(this, 400, 212, ui::clWindowText);
    AttachToolBarStrip(*this);
}

void TF_Global_Form::B_SairClick(rtl::TComponent* sender) {
    (void)sender;
    Close();
}

TF_Global_Form5::TF_Global_Form5(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_Global_Form5");
    SetUpWindow(this, 398, 210, ui::clWhite);
    AttachToolBarStrip(*this);
    // Made after AttachToolBarStrip, because its parent ToolBar1 must already exist.
    Panel_Separator_1 = MakeControl<ui::TPanel>(this, "Panel_Separator_1", ToolBar1);
    Panel_Separator_1->SetBounds(0, 0, 1, 26);
    Panel_Separator_1->SetColor(ui::clWhite);
    Panel_Separator_1->SetBevelOuter(ui::TBevelCut::None);
}

}  // namespace forms

// TF_Global_Form and TF_Global_Form5: the plain window bases with the white
// tool bar strip that the single-record bases build on.
//
// The tool bar: Panel_ToolBar (top, 37 high, white, no bevel) holding
// Panel_TopToolBar (a 5-high white strip), ToolBar1 (30 high, white, buttons
// 70 x 26) and Bevel_Panel (a 3-high line along its foot). The "5" generation
// differs in its client size (398 x 210), its white font and a 1-pixel white
// Panel_Separator_1 inside ToolBar1.
#pragma once

#include "platform/ui/ControlBuilder.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

namespace forms {

class TF_Global_Form : public ui::TForm {
public:
    explicit TF_Global_Form(rtl::TComponent* owner);

    ui::TPanel* Panel_ToolBar;
    ui::TPanel* Panel_TopToolBar;
    ui::TToolBar* ToolBar1;
    ui::TBevel* Bevel_Panel;

    // Closes the window.
    virtual void B_SairClick(rtl::TComponent* sender);
};

class TF_Global_Form5 : public ui::TForm {
public:
    explicit TF_Global_Form5(rtl::TComponent* owner);

    ui::TPanel* Panel_ToolBar;
    ui::TPanel* Panel_TopToolBar;
    ui::TToolBar* ToolBar1;
    ui::TPanel* Panel_Separator_1;
    ui::TBevel* Bevel_Panel;
};

using ui::MakeControl;

// The white strip along the top of the library's windows: Panel_ToolBar (37
// high, no bevel) holding Bevel_Panel (a 3-high line along its foot),
// Panel_TopToolBar (a 5-high strip) and ToolBar1 (30 high), all white and as
// wide as the window.
struct TToolBarStrip {
    ui::TPanel* Panel_ToolBar;
    ui::TBevel* Bevel_Panel;
    ui::TPanel* Panel_TopToolBar;
    ui::TToolBar* ToolBar1;
};
TToolBarStrip BuildToolBarStrip(ui::TForm* form);

// A white panel along the top of a window, as wide as it, without bevel.
ui::TPanel* WhiteTopPanel(ui::TForm* form, const char* name, int height);

// The font of the library's buttons: MS Sans Serif 8, bold, navy unless
// another colour is given.
ui::TFont ButtonFont(ui::TColor color = ui::clNavy);

// A tool-bar button's place until its bar arranges it, and its look: flat,
// its glyph above its caption, in the button font of the given colour, with
// its hint shown.
//   bar.SpeedButton("B_Sair", "&Sair", kToolBarButton, ToolBarButtonLook("Fechar a tela"));
constexpr ui::Bounds kToolBarButton{0, 0, 65, 26};
ui::SpeedButtonLook ToolBarButtonLook(const char* hint, ui::TColor color = ui::clNavy);

// A tool-bar divider (or separator), 8 x 26.
ui::TToolButton* ToolBarDivider(ui::TForm* form, ui::TWinControl* bar, const char* name,
                                ui::TToolButtonStyle style = ui::TToolButtonStyle::Divider);

}  // namespace forms

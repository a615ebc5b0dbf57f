// The plain window bases.
#include "forms/C_Global_Form.h"

namespace forms {

namespace {

struct ToolBarParts {
    ui::TPanel* panel;
    ui::TPanel* top;
    ui::TToolBar* toolBar;
    ui::TBevel* bevel;
};

ToolBarParts BuildToolBar(ui::TForm* form) {
    ToolBarParts parts{};
    parts.panel = MakeControl<ui::TPanel>(form, "Panel_ToolBar", form);
    parts.panel->SetAlign(ui::TAlign::Top);
    parts.panel->SetBounds(0, 0, form->ClientWidth(), 37);
    parts.panel->SetColor(ui::clWhite);
    parts.panel->SetBevelOuter(ui::TBevelCut::None);
    parts.top = MakeControl<ui::TPanel>(form, "Panel_TopToolBar", parts.panel);
    parts.top->SetAlign(ui::TAlign::Top);
    parts.top->SetBounds(0, 0, form->ClientWidth(), 5);
    parts.top->SetColor(ui::clWhite);
    parts.top->SetBevelOuter(ui::TBevelCut::None);
    parts.toolBar = MakeControl<ui::TToolBar>(form, "ToolBar1", parts.panel);
    parts.toolBar->SetBounds(0, 5, form->ClientWidth(), 30);
    parts.toolBar->SetColor(ui::clWhite);
    parts.toolBar->SetButtonSize(70, 26);
    parts.bevel = MakeControl<ui::TBevel>(form, "Bevel_Panel", parts.panel);
    parts.bevel->SetAlign(ui::TAlign::Bottom);
    parts.bevel->SetBounds(0, 34, form->ClientWidth(), 3);
    parts.bevel->SetShape(ui::TBevelShape::BottomLine);
    return parts;
}

void SetUpWindow(ui::TForm* form, int width, int height, ui::TColor fontColor) {
    form->SetCaption("<Inserir um Título>");
    form->SetBorderStyle(ui::TFormBorderStyle::Single);
    form->SetClientSize(width, height);
    form->SetColor(ui::clBtnFace);
    form->Font() = ui::TFont{"MS Sans Serif", 8, fontColor};
    form->SetPosition(ui::TPosition::ScreenCenter);
}

}  // namespace

TF_Global_Form::TF_Global_Form(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_Global_Form");
    SetUpWindow(this, 400, 212, ui::clWindowText);
    ToolBarParts parts = BuildToolBar(this);
    Panel_ToolBar = parts.panel;
    Panel_TopToolBar = parts.top;
    ToolBar1 = parts.toolBar;
    Bevel_Panel = parts.bevel;
}

void TF_Global_Form::B_SairClick(rtl::TComponent* sender) {
    (void)sender;
    Close();
}

TF_Global_Form5::TF_Global_Form5(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_Global_Form5");
    SetUpWindow(this, 398, 210, ui::clWhite);
    ToolBarParts parts = BuildToolBar(this);
    Panel_ToolBar = parts.panel;
    Panel_TopToolBar = parts.top;
    ToolBar1 = parts.toolBar;
    Bevel_Panel = parts.bevel;
    Panel_Separator_1 = MakeControl<ui::TPanel>(this, "Panel_Separator_1", ToolBar1);
    Panel_Separator_1->SetBounds(0, 0, 1, 26);
    Panel_Separator_1->SetColor(ui::clWhite);
    Panel_Separator_1->SetBevelOuter(ui::TBevelCut::None);
}

}  // namespace forms

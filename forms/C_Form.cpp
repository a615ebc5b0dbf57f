// The single-record window bases.
#include "forms/C_Form.h"

#include "forms/EnterKey.h"
#include "platform/ui/Handler.h"

namespace forms {

namespace {

// The close button, the Esc menu and the events, bound by handler name.
template <class Window>
void BuildSingle(Window* w, int buttonWidth, const char* hint, const char* menuCaption) {
    // Sizeable, but the icons leave out maximize: only the system menu and minimize are set.
    w->SetBorderStyle(ui::TFormBorderStyle::Sizeable);
    w->SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    w->SetKeyPreview(true);
    // The button goes into ToolBar1, which the base constructor has already built, so BuildSingle
    // must run after the base strip exists. buttonWidth is 80 for TF_Single_Form and 65 for
    // TF_Single_Form5, and ButtonFont() gives its navy default.
    w->B_Sair = ui::ControlBuilder(w, w->ToolBar1)
                    .SpeedButton("B_Sair", "&Sair", {0, 0, buttonWidth, 26},
                                 {.hint = hint, .flat = true, .font = ButtonFont()});
    w->B_Sair->SetNumGlyphs(2);
    w->B_Sair->SetColor(ui::clWhite);
    // The button is added after the bar exists, so the bar is arranged again to lay it out.
    w->ToolBar1->Arrange();
    w->PopupMenu3 = new ui::TPopupMenu(w);
    w->PopupMenu3->SetName("PopupMenu3");
    // Sair1Click clicks B_Sair, so Esc and the button both end in B_SairClick, including a derived
    // window's override of it.
    w->Sair1 = w->PopupMenu3->AddItem("Sair1", menuCaption, ui::ShortCut(ui::VK_ESCAPE));
    w->SetPopupMenu(w->PopupMenu3);
    // Each event is bound to Window's own handler methods, which are virtual and are the ones a
    // derived window overrides.
    w->B_Sair->OnClick = ui::Handler(w, &Window::B_SairClick);
    w->Sair1->OnClick = ui::Handler(w, &Window::Sair1Click);
    w->OnCreate = ui::Handler(w, &Window::FormCreate);
    w->OnDestroy = ui::Handler(w, &Window::FormDestroy);
    w->OnKeyPress = ui::Handler(w, &Window::FormKeyPress);
    w->OnShow = ui::Handler(w, &Window::FormShow);
}

}  // namespace

TF_Single_Form::TF_Single_Form(rtl::TComponent* owner) : TF_Global_Form(owner) {
    SetName("F_Single_Form");
    BuildSingle(this, 80, "Cerra la pantalla", "&Salir");
}

TF_Single_Form::~TF_Single_Form() { FireDestroy(); }

// The base handler closes the window.
void TF_Single_Form::B_SairClick(rtl::TComponent* sender) { TF_Global_Form::B_SairClick(sender); }
void TF_Single_Form::Sair1Click(rtl::TComponent*) { B_Sair->Click(); }
void TF_Single_Form::FormCreate(rtl::TComponent*) { ui::ProcessMessages(); }
// The third argument is the only difference from TF_Single_Form5's handler, which passes true.
void TF_Single_Form::FormKeyPress(rtl::TComponent*, char32_t& key) { MoveOnEnter(*this, key, false); }
// Empty, so a derived override that calls the base handler first always has one to call.
void TF_Single_Form::FormShow(rtl::TComponent*) {}
void TF_Single_Form::FormDestroy(rtl::TComponent*) {}

TF_Single_Form5::TF_Single_Form5(rtl::TComponent* owner) : TF_Global_Form5(owner) {
    SetName("F_Single_Form5");
    // Replaces the white window font that TF_Global_Form5 sets. ButtonFont builds its own font, so
    // the button is not affected.
    Font().color = ui::clBlack;
    BuildSingle(this, 65, "Fechar a tela", "&Sair");
    // Only this generation puts the glyph above the caption.
    B_Sair->SetLayout(ui::TButtonLayout::GlyphTop);
}

TF_Single_Form5::~TF_Single_Form5() { FireDestroy(); }

// TF_Global_Form5 has no B_SairClick to delegate to, so this closes the window itself.
void TF_Single_Form5::B_SairClick(rtl::TComponent*) { Close(); }
void TF_Single_Form5::Sair1Click(rtl::TComponent*) { B_Sair->Click(); }
void TF_Single_Form5::FormCreate(rtl::TComponent*) { ui::ProcessMessages(); }
void TF_Single_Form5::FormKeyPress(rtl::TComponent*, char32_t& key) { MoveOnEnter(*this, key, true); }
void TF_Single_Form5::FormShow(rtl::TComponent*) {}
void TF_Single_Form5::FormDestroy(rtl::TComponent*) {}

}  // namespace forms

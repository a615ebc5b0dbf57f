// The report preview window.
#include "forms/U_Preview.h"

#include "forms/C_Global_Form.h"
#include "platform/reports/QuickRep.h"
#include "platform/ui/Handler.h"

namespace forms {

TF_Preview* F_Preview = nullptr;

namespace {

constexpr int kClientWidth = 1016, kClientHeight = 700;  // maximised on a 1024 x 768 desktop

// The tool bar's buttons: flat, the glyph above the caption, the hint shown.
ui::SpeedButtonLook ToolLook(const char* hint) {
    // Only the hint, flatness and glyph-top layout are given; the other look fields keep their
    // default member values.
    return {.hint = hint, .flat = true, .layout = ui::TButtonLayout::GlyphTop};
}

}  // namespace

TF_Preview::TF_Preview(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_Preview");
    SetCaption("Visualização");
    SetPosition(ui::TPosition::ScreenCenter);
    SetClientSize(kClientWidth, kClientHeight);

    ToolBar1 = MakeControl<ui::TToolBar>(this, "ToolBar1", this);
    ToolBar1->SetAlign(ui::TAlign::Top);
    ToolBar1->SetHeight(54);
    ToolBar1->SetWidth(kClientWidth);
    // Buttons of 87 x 50 fit the 54-pixel bar with room to spare.
    ToolBar1->SetButtonSize(87, 50);
    ToolBar1->SetFlat(true);
    const ui::ControlBuilder bar(this, ToolBar1);
    B_Sair = bar.SpeedButton("B_Sair", "&Sair", {0, 0, 87, 50}, ToolLook("Fechar a janela"));
    B_Imprime = bar.SpeedButton("B_Imprime", "&Imprime", {87, 0, 87, 50}, ToolLook("Imprimir o relatório"));
    // Sair at x 0 and Imprime at x 87 are 87 wide each, so the divider starts at 174 and, 8 wide,
    // puts the paging panel at 182.
    ToolButton1 = MakeControl<ui::TToolButton>(this, "ToolButton1", ToolBar1);
    ToolButton1->SetStyle(ui::TToolButtonStyle::Divider);
    ToolButton1->SetBounds(174, 0, 8, 50);

    Panel_Paginacao = MakeControl<ui::TPanel>(this, "Panel_Paginacao", ToolBar1);
    // 230 wide, so the zoom panel starts at 182 + 230 = 412.
    Panel_Paginacao->SetBounds(182, 0, 230, 50);
    Panel_Paginacao->SetBevelOuter(ui::TBevelCut::None);
    const ui::ControlBuilder pages(this, Panel_Paginacao);
    Label_Paginacao = pages.Label("Label_Paginacao", "Paginação", {4, 2, 80, 14});
    SpeedButton3 = pages.SpeedButton("SpeedButton3", "|<", {4, 20, 25, 25}, ToolLook("Primeira página"));
    SpeedButton4 = pages.SpeedButton("SpeedButton4", "<", {30, 20, 25, 25}, ToolLook("Página anterior"));
    // The page edit takes whole numbers only and starts at 1; it both shows the current page and
    // takes the page to jump to.
    NumEdit1 = MakeControl<TNumEdit>(this, "NumEdit1", Panel_Paginacao);
    NumEdit1->SetBounds(58, 20, 110, 24);
    NumEdit1->SetAlignment(ui::TAlignment::Center);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->Font().bold = true;
    NumEdit1->SetValue(1);
    NumEdit1->SetHint("Ir para a página ...");
    NumEdit1->SetShowHint(true);
    SpeedButton5 = pages.SpeedButton("SpeedButton5", ">", {172, 20, 25, 25}, ToolLook("Próxima página"));
    SpeedButton6 = pages.SpeedButton("SpeedButton6", ">|", {198, 20, 25, 25}, ToolLook("Última página"));

    Panel_Zoom = MakeControl<ui::TPanel>(this, "Panel_Zoom", ToolBar1);
    Panel_Zoom->SetBounds(412, 0, 160, 50);
    Panel_Zoom->SetBevelOuter(ui::TBevelCut::None);
    Label_Zoom = ui::ControlBuilder(this, Panel_Zoom).Label("Label_Zoom", "Zoom", {4, 2, 60, 14});
    AdrockComboBox1 = MakeControl<ui::TComboBox>(this, "AdrockComboBox1", Panel_Zoom);
    AdrockComboBox1->SetBounds(4, 20, 150, 24);
    AdrockComboBox1->SetStyle(ui::TComboBoxStyle::DropDownList);
    AdrockComboBox1->SetHint("Zoom");
    AdrockComboBox1->SetShowHint(true);
    // The first three entries are matched by their exact text in AdrockComboBox1Change; the rest
    // end in % and are parsed as a percentage, so a new entry must take one of these two forms.
    for (const char* item : {"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%",
                             "100%", "150%"})
        AdrockComboBox1->Items().Add(item);

    Panel_Status = MakeControl<ui::TPanel>(this, "Panel_Status", this);
    Panel_Status->SetAlign(ui::TAlign::Bottom);
    Panel_Status->SetHeight(22);
    Panel_Status->SetWidth(kClientWidth);
    L_Status = ui::ControlBuilder(this, Panel_Status).Label("L_Status", "...", {6, 4, 400, 14});
    L_Status->Font().bold = true;

    ppViewer1 = MakeControl<reports::TppViewer>(this, "ppViewer1", this);
    ppViewer1->SetAlign(ui::TAlign::Client);
    // Height 700 - 54 - 22 = 624, the space between the tool bar and the status panel; client
    // alignment then keeps it filling that space.
    ppViewer1->SetBounds(0, 54, kClientWidth, kClientHeight - 54 - 22);
    ppViewer1->SetColor(ui::clBtnShadow);
    ppViewer1->PageColor = ui::clWindow;
    ppViewer1->DeadSpace = 30;
    // Starts at page width, matching the list's first item, which FormShow selects.
    ppViewer1->SetZoomSetting(reports::TppZoomSetting::zsPageWidth);

    PopupMenu1 = new ui::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    // Ctrl+P prints; Ctrl+G and Ctrl+Z only move focus to the page edit or the zoom list; Escape
    // closes.
    Imprime1 = PopupMenu1->AddItem("Imprime1", "Imprime", ui::ShortCut('P', ui::ssCtrl));
    N1 = PopupMenu1->AddItem("N1", "-");
    Irparapgina1 = PopupMenu1->AddItem("Irparapgina1", "Ir para página ...", ui::ShortCut('G', ui::ssCtrl));
    Zoom1 = PopupMenu1->AddItem("Zoom1", "Zoom", ui::ShortCut('Z', ui::ssCtrl));
    N2 = PopupMenu1->AddItem("N2", "-");
    Sair1 = PopupMenu1->AddItem("Sair1", "Sair", ui::ShortCut(ui::VK_ESCAPE));
    SetPopupMenu(PopupMenu1);

    OnShow = ui::Handler(this, &TF_Preview::FormShow);
    B_Sair->OnClick = ui::Handler(this, &TF_Preview::B_SairClick);
    Sair1->OnClick = ui::Handler(this, &TF_Preview::B_SairClick);
    B_Imprime->OnClick = ui::Handler(this, &TF_Preview::B_ImprimeClick);
    Imprime1->OnClick = ui::Handler(this, &TF_Preview::B_ImprimeClick);
    // The paging buttons drive the viewer directly; ppViewer1PageChange then updates the page
    // edit.
    SpeedButton3->OnClick = [this](rtl::TComponent*) { ppViewer1->FirstPage(); };
    SpeedButton4->OnClick = [this](rtl::TComponent*) { ppViewer1->PriorPage(); };
    SpeedButton5->OnClick = [this](rtl::TComponent*) { ppViewer1->NextPage(); };
    SpeedButton6->OnClick = [this](rtl::TComponent*) { ppViewer1->LastPage(); };
    Irparapgina1->OnClick = [this](rtl::TComponent*) { NumEdit1->SetFocus(); };
    Zoom1->OnClick = [this](rtl::TComponent*) { AdrockComboBox1->SetFocus(); };
    NumEdit1->OnEnter = ui::Handler(this, &TF_Preview::NumEdit1Enter);
    NumEdit1->OnExit = ui::Handler(this, &TF_Preview::NumEdit1Exit);
    NumEdit1->OnKeyDown = ui::Handler(this, &TF_Preview::NumEdit1KeyDown);
    AdrockComboBox1->OnChange = ui::Handler(this, &TF_Preview::AdrockComboBox1Change);
    ppViewer1->OnPageChange = ui::Handler(this, &TF_Preview::ppViewer1PageChange);
    ppViewer1->OnStatusChange = ui::Handler(this, &TF_Preview::ppViewer1StatusChange);
}

TF_Preview::~TF_Preview() {
    FireDestroy();
    // Clears the shared pointer only when it points to this window, so freeing another instance
    // leaves it alone.
    if (F_Preview == this) F_Preview = nullptr;
}

void TF_Preview::Execute(reports::TppReport* Report) {
    // The viewer gets the report before the modal loop starts, so FormShow and the handlers find
    // it.
    ppViewer1->SetReport(Report);
    ShowModal();
}

void TF_Preview::FormShow(rtl::TComponent*) {
    // Each showing starts with pages not yet generated, so the first entry into the page edit
    // generates them again.
    executed_ = false;
    // The list shows its first choice (no change event: the viewer keeps
    // its own zoom).
    AdrockComboBox1->SetItemIndex(0);
}

void TF_Preview::B_SairClick(rtl::TComponent*) { Close(); }

void TF_Preview::B_ImprimeClick(rtl::TComponent*) {
    reports::TppReport* report = ppViewer1->Report();
    if (!report) return;
    // The print job is named by the report's Title, or by its Name when the title is empty.
    ppViewer1->Print(report->PrinterName, report->Title.empty() ? report->Name() : report->Title);
}

void TF_Preview::NumEdit1Enter(rtl::TComponent*) {
    // Without a report, or once pages have been generated in this showing, returns at once.
    // Otherwise it generates up to kPreviewPageLimit pages and shows them.
    if (executed_ || !ppViewer1->Report()) return;
    ppViewer1->Report()->PrintToDevices(reports::kPreviewPageLimit);
    ppViewer1->ShowPages();
    executed_ = true;
}

void TF_Preview::NumEdit1Exit(rtl::TComponent*) {
    // Reads back the page the viewer actually reached, so the edit never keeps a number the viewer
    // did not go to.
    ppViewer1->GotoPage(static_cast<int>(NumEdit1->Value()));
    NumEdit1->SetValue(ppViewer1->AbsolutePageNo());
}

void TF_Preview::NumEdit1KeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift) {
    reports::TScrollBarState& vert = ppViewer1->VertScrollBar();
    reports::TScrollBarState& horz = ppViewer1->HorzScrollBar();
    // Scroll position at which the page's end is in view: with a Range of 1500 and a client height
    // of 624 it is 876.
    const int bottom = vert.Range - ppViewer1->ClientHeight();
    // True only for Ctrl alone; Ctrl with Shift gets the plain End or Home behaviour.
    const bool ctrl = shift == ui::ssCtrl;
    switch (key) {
        // Enter jumps to the typed page, as leaving the edit would.
        case ui::VK_RETURN: NumEdit1Exit(sender); break;
        // Page Up scrolls ten increments. At the top it moves to the previous page and to that
        // page's bottom, reading Range again after the page change because the new page's extent
        // may differ.
        case ui::VK_PRIOR:
            if (vert.Position != 0) {
                ppViewer1->SetVertPosition(vert.Position - 10 * vert.Increment);
            } else {
                ppViewer1->PriorPage();
                ppViewer1->SetVertPosition(ppViewer1->VertScrollBar().Range - ppViewer1->ClientHeight());
            }
            break;
        // Page Down scrolls ten increments until the position equals bottom, then opens the next
        // page at its top.
        case ui::VK_NEXT:
            if (vert.Position != bottom) {
                ppViewer1->SetVertPosition(vert.Position + 10 * vert.Increment);
            } else {
                ppViewer1->NextPage();
                ppViewer1->SetVertPosition(0);
            }
            break;
        case ui::VK_END:
            if (ctrl) ppViewer1->LastPage();
            else ppViewer1->SetVertPosition(bottom);
            break;
        case ui::VK_HOME:
            if (ctrl) ppViewer1->FirstPage();
            else ppViewer1->SetVertPosition(0);
            break;
        // The arrow keys scroll one increment on their axis.
        case ui::VK_LEFT: ppViewer1->SetHorzPosition(horz.Position - horz.Increment); break;
        case ui::VK_RIGHT: ppViewer1->SetHorzPosition(horz.Position + horz.Increment); break;
        case ui::VK_UP: ppViewer1->SetVertPosition(vert.Position - vert.Increment); break;
        case ui::VK_DOWN: ppViewer1->SetVertPosition(vert.Position + vert.Increment); break;
        default: break;
    }
}

void TF_Preview::AdrockComboBox1Change(rtl::TComponent*) {
    // Chooses the zoom by the text shown. std::stoi reads the leading digits, so "75%" gives 75
    // and stops at the sign.
    const std::string choice = AdrockComboBox1->Text();
    if (choice == "Largura da Página") ppViewer1->SetZoomSetting(reports::TppZoomSetting::zsPageWidth);
    else if (choice == "Página Inteira") ppViewer1->SetZoomSetting(reports::TppZoomSetting::zsWholePage);
    else if (choice == "Tamanho Normal") ppViewer1->SetZoomPercentage(100);
    else if (!choice.empty() && choice.back() == '%') ppViewer1->SetZoomPercentage(std::stoi(choice));
    // Focus goes back to the page edit, whose enter handler generates the pages if that has not
    // been done yet.
    NumEdit1->SetFocus();
}

// Keeps the edit in step with pages reached by buttons, keys or the menu.
void TF_Preview::ppViewer1PageChange(rtl::TComponent*) { NumEdit1->SetValue(ppViewer1->AbsolutePageNo()); }

void TF_Preview::ppViewer1StatusChange(rtl::TComponent*) {
    std::string status = ppViewer1->Status();
    // Past the pages the screen keeps, the status says how long the report is.
    reports::TppReport* report = ppViewer1->Report();
    // The note is added only when the viewer shows the report's own page list and the report
    // counts more pages than the viewer holds.
    if (report && ppViewer1->Pages() == &report->Pages() && report->PageCount() > ppViewer1->PageCount())
        status += " (o relatório tem " + std::to_string(report->PageCount()) + " páginas; imprima para ter todas)";
    L_Status->SetCaption(status);
}

}  // namespace forms

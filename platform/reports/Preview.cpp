// The report components' preview window.
#include "platform/reports/Preview.h"

namespace reports {

namespace {

ui::TSpeedButton* Button(TReportPreviewForm* form, ui::TWinControl* parent, const char* name, const char* caption,
                         int left) {
    auto* b = new ui::TSpeedButton(form);
    b->SetName(name);
    b->SetParent(parent);
    b->SetCaption(caption);
    b->SetBounds(left, 4, 70, 26);
    b->SetFlat(true);
    return b;
}

}  // namespace

TReportPreviewForm::TReportPreviewForm(rtl::TComponent* owner, const TPreparedPages& pages, const std::string& title)
    : ui::TForm(owner), title_(title) {
    SetName("QRPreview");
    SetCaption("Visualização - " + title);
    SetClientSize(1000, 740);
    SetPosition(ui::TPosition::ScreenCenter);
    ToolBar = new ui::TPanel(this);
    ToolBar->SetName("ToolBar");
    ToolBar->SetParent(this);
    ToolBar->SetAlign(ui::TAlign::Top);
    ToolBar->SetHeight(34);
    B_Primeira = Button(this, ToolBar, "B_Primeira", "Primeira", 4);
    B_Anterior = Button(this, ToolBar, "B_Anterior", "Anterior", 78);
    B_Proxima = Button(this, ToolBar, "B_Proxima", "Próxima", 152);
    B_Ultima = Button(this, ToolBar, "B_Ultima", "Última", 226);
    B_Imprime = Button(this, ToolBar, "B_Imprime", "&Imprime", 320);
    B_Fechar = Button(this, ToolBar, "B_Fechar", "&Fechar", 394);
    L_Status = new ui::TLabel(this);
    L_Status->SetName("L_Status");
    L_Status->SetParent(ToolBar);
    L_Status->SetBounds(480, 10, 200, 16);
    Viewer = new TppViewer(this);
    Viewer->SetName("Viewer");
    Viewer->SetParent(this);
    Viewer->SetBounds(0, 34, 1000, 706);
    Viewer->SetAlign(ui::TAlign::Client);
    Viewer->OnStatusChange = [this](rtl::TComponent*) { L_Status->SetCaption(Viewer->Status()); };
    Viewer->SetPages(&pages);
    B_Primeira->OnClick = [this](rtl::TComponent*) { Viewer->FirstPage(); };
    B_Anterior->OnClick = [this](rtl::TComponent*) { Viewer->PriorPage(); };
    B_Proxima->OnClick = [this](rtl::TComponent*) { Viewer->NextPage(); };
    B_Ultima->OnClick = [this](rtl::TComponent*) { Viewer->LastPage(); };
    B_Imprime->OnClick = [this](rtl::TComponent*) { Viewer->Print("", title_); };
    B_Fechar->OnClick = [this](rtl::TComponent*) { Close(); };
}

void ShowPreview(const TPreparedPages& pages, const std::string& title) {
    auto* form = ui::CreateForm<TReportPreviewForm>(nullptr, pages, title);
    try {
        form->ShowModal();
    } catch (...) {
        form->Free();
        throw;
    }
    form->Free();
}

}  // namespace reports

// The report components' preview window.
#include "platform/reports/Preview.h"

#include <filesystem>

#include "platform/reports/Printers.h"
#include "platform/ui/ControlBuilder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Handler.h"

namespace reports {

namespace {

constexpr int kClientWidth = 1016, kClientHeight = 700;  // maximised on a 1024 x 768 desktop

// The file name offered for saving: the title, without what would make it a
// path.
std::string OfferedName(const std::string& title) {
    // An empty title offers "Relatorio.pdf"; only slashes and backslashes change, so "Vendas 1/2"
    // offers "Vendas 1-2.pdf".
    std::string name = title.empty() ? "Relatorio" : title;
    for (char& c : name)
        if (c == '/' || c == '\\') c = '-';
    return name + ".pdf";
}

}  // namespace

// Builds a tool bar of buttons over a viewer of the kept pages. The navigation buttons call the
// viewer. Printing and saving go through the output's callbacks when they are set, and through the
// viewer or the pages otherwise.
TReportPreviewForm::TReportPreviewForm(rtl::TComponent* owner, const TPreparedPages& pages, const std::string& title,
                                       TPreviewOutput output)
    : ui::TForm(owner), pages_(pages), title_(title), output_(std::move(output)) {
    SetName("QRPreview");
    SetCaption("Visualização - " + title);
    SetClientSize(kClientWidth, kClientHeight);
    SetPosition(ui::TPosition::ScreenCenter);
    ToolBar = new ui::TPanel(this);
    ToolBar->SetName("ToolBar");
    ToolBar->SetParent(this);
    ToolBar->SetAlign(ui::TAlign::Top);
    ToolBar->SetHeight(34);
    // The tool bar's buttons are flat, 70 x 26, 4 below its top.
    const ui::ControlBuilder bar(this, ToolBar);
    const ui::SpeedButtonLook flat{.flat = true};
    // Each button starts 74 to the right of the one before (70 wide plus a gap of 4). Printing
    // starts after a wider gap following the page buttons, at 320.
    B_Primeira = bar.SpeedButton("B_Primeira", "Primeira", {4, 4, 70, 26}, flat);
    B_Anterior = bar.SpeedButton("B_Anterior", "Anterior", {78, 4, 70, 26}, flat);
    B_Proxima = bar.SpeedButton("B_Proxima", "Próxima", {152, 4, 70, 26}, flat);
    B_Ultima = bar.SpeedButton("B_Ultima", "Última", {226, 4, 70, 26}, flat);
    B_Imprime = bar.SpeedButton("B_Imprime", "&Imprime", {320, 4, 70, 26}, flat);
    B_Salva = bar.SpeedButton("B_Salva", "&Salva", {394, 4, 70, 26}, flat);
    B_Fechar = bar.SpeedButton("B_Fechar", "&Fechar", {468, 4, 70, 26}, flat);
    L_Status = bar.Label("L_Status", "", {554, 10, 440, 16});
    Viewer = new TppViewer(this);
    Viewer->SetName("Viewer");
    Viewer->SetParent(this);
    // Placed below the 34 high tool bar; client alignment then keeps it filling the rest as the
    // form resizes.
    Viewer->SetBounds(0, 34, kClientWidth, kClientHeight - 34);
    Viewer->SetAlign(ui::TAlign::Client);
    Viewer->SetZoomSetting(TppZoomSetting::zsWholePage);
    Viewer->OnStatusChange = [this](rtl::TComponent*) { ShowStatus(); };
    Viewer->SetPages(&pages);
    B_Primeira->OnClick = [this](rtl::TComponent*) { Viewer->FirstPage(); };
    B_Anterior->OnClick = [this](rtl::TComponent*) { Viewer->PriorPage(); };
    B_Proxima->OnClick = [this](rtl::TComponent*) { Viewer->NextPage(); };
    B_Ultima->OnClick = [this](rtl::TComponent*) { Viewer->LastPage(); };
    B_Imprime->OnClick = [this](rtl::TComponent*) {
        if (NothingToPrint()) return;
        if (output_.print) output_.print();
        else Viewer->Print("", title_);
    };
    B_Salva->OnClick = ui::Handler(this, &TReportPreviewForm::B_SalvaClick);
    B_Fechar->OnClick = [this](rtl::TComponent*) { Close(); };
}

void TReportPreviewForm::ShowStatus() {
    std::string status = Viewer->Status();
    // The report may have more pages than are kept (a keep limit): with 500 report pages and 100
    // kept, the status adds that the report has 500.
    if (output_.reportPages > pages_.Count())
        status += " (o relatório tem " + std::to_string(output_.reportPages) + " páginas; imprima ou salve para ter todas)";
    L_Status->SetCaption(status);
}

bool TReportPreviewForm::NothingToPrint() {
    // Shows nothing and returns false when pages are kept or the output counts report pages; the
    // message is shown only when there are neither.
    if (pages_.Count() > 0 || output_.reportPages > 0) return false;
    ui::MessageDlg(kNothingToPrint, ui::mtInformation, {ui::mbOK});
    return true;
}

void TReportPreviewForm::B_SalvaClick(rtl::TComponent*) {
    if (NothingToPrint()) return;
    std::string path = OfferedName(title_);
    if (!ui::InputQuery("Salvar como PDF", "Arquivo:", path) || path.empty()) return;
    // Only a name without an extension gets one: "vendas" becomes "vendas.pdf", while "vendas.txt"
    // stays as it is.
    if (std::filesystem::path(path).extension().empty()) path += ".pdf";
    if (output_.save) output_.save(path);
    else pages_.SaveToPdf(path);
}

void ShowPreview(const TPreparedPages& pages, const std::string& title, TPreviewOutput output) {
    auto* form = ui::CreateForm<TReportPreviewForm>(nullptr, pages, title, std::move(output));
    // The form is freed whether ShowModal returns or throws; an exception then goes on to the
    // caller.
    try {
        form->ShowModal();
    } catch (...) {
        form->Free();
        throw;
    }
    form->Free();
}

}  // namespace reports

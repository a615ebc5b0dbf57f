// The report components' own preview window: prepared pages on screen, with
// the first/previous/next/last page buttons, a print button, a button that
// saves the report as a PDF file and a close button. Banded reports'
// Preview() and pipeline reports printed to the "Screen" device come here;
// the system's own preview window (TF_Preview) is a window of its own on the
// same viewer.
//
// It opens as the report bases want it: maximised (the client area of a
// maximised window on a 1024 x 768 desktop), the page zoomed to fit whole.
// Like every modal window it is played by the responder (ui/Dialogs.h).
//
//   reports::ShowPreview(report.Pages(), "Listagem Grupos");
#pragma once

#include <functional>
#include <string>

#include "platform/reports/PreparedPages.h"
#include "platform/reports/TppViewer.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace reports {

// What the preview's print and save buttons do when the report gives them
// its own way (it prints and saves itself whole, also past the pages the
// preview keeps); without it they print and save the pages shown.
struct TPreviewOutput {
    std::function<void()> print;
    std::function<void(const std::string& path)> save;
    // Pages of the whole report, when the preview keeps fewer.
    int reportPages = 0;
};

class TReportPreviewForm : public ui::TForm {
public:
    TReportPreviewForm(rtl::TComponent* owner, const TPreparedPages& pages, const std::string& title,
                       TPreviewOutput output = {});

    ui::TPanel* ToolBar;
    ui::TSpeedButton* B_Primeira;
    ui::TSpeedButton* B_Anterior;
    ui::TSpeedButton* B_Proxima;
    ui::TSpeedButton* B_Ultima;
    ui::TSpeedButton* B_Imprime;
    ui::TSpeedButton* B_Salva;
    ui::TSpeedButton* B_Fechar;
    ui::TLabel* L_Status;
    TppViewer* Viewer;

    // Asks for the file's name (the title with ".pdf" offered) and saves
    // the report there as PDF; a name without an extension gets ".pdf".
    // A report without pages says kNothingToPrint instead, as printing does.
    void B_SalvaClick(rtl::TComponent* sender);

private:
    // Says so (a message dialog) when the report has no page; true then.
    bool NothingToPrint();
    void ShowStatus();
    const TPreparedPages& pages_;
    std::string title_;
    TPreviewOutput output_;
};

// Shows the pages modally; returns when the window closed.
void ShowPreview(const TPreparedPages& pages, const std::string& title, TPreviewOutput output = {});

}  // namespace reports

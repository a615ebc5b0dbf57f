// The report components' own preview window: prepared pages on screen, with
// the first/previous/next/last page buttons, a print button and a close
// button. Banded reports' Preview() and pipeline reports printed to the
// "Screen" device come here; the system's own preview window (TF_Preview)
// is a window of its own on the same viewer.
//
// Like every modal window it is played by the responder (ui/Dialogs.h).
//
//   reports::ShowPreview(report.Pages(), "Listagem Grupos");
#pragma once

#include <string>

#include "platform/reports/PreparedPages.h"
#include "platform/reports/TppViewer.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace reports {

class TReportPreviewForm : public ui::TForm {
public:
    TReportPreviewForm(rtl::TComponent* owner, const TPreparedPages& pages, const std::string& title);

    ui::TPanel* ToolBar;
    ui::TSpeedButton* B_Primeira;
    ui::TSpeedButton* B_Anterior;
    ui::TSpeedButton* B_Proxima;
    ui::TSpeedButton* B_Ultima;
    ui::TSpeedButton* B_Imprime;
    ui::TSpeedButton* B_Fechar;
    ui::TLabel* L_Status;
    TppViewer* Viewer;

private:
    std::string title_;
};

// Shows the pages modally; returns when the window closed.
void ShowPreview(const TPreparedPages& pages, const std::string& title);

}  // namespace reports

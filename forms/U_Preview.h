// TF_Preview: the report preview window. A window that prints creates it for
// one use, sets its report's device to "Screen", calls Execute with the
// report and releases the window afterwards.
//
// The pages are produced the first time the page-number edit takes the
// focus (which it does as the window shows), the first kPreviewPageLimit of
// them kept (QuickRep.h), the status saying how many the report has when it
// has more; printing prepares the whole report again. The page buttons, the
// page edit, the zoom list, the menu and the keys of the page edit act on
// the viewer ppViewer1.
//
//   auto* preview = ui::CreateForm<forms::TF_Preview>(this);
//   F_Preview = preview;  preview->Execute(ppReport1);  preview->Release();
#pragma once

#include "forms/NumEdit.h"
#include "platform/reports/PipelineReport.h"
#include "platform/reports/TppViewer.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace forms {

class TF_Preview : public ui::TForm {
public:
    explicit TF_Preview(rtl::TComponent* owner);
    ~TF_Preview() override;

    reports::TppViewer* ppViewer1;
    ui::TPanel* Panel_Status;
    ui::TLabel* L_Status;
    ui::TToolBar* ToolBar1;
    ui::TSpeedButton* B_Sair;
    ui::TSpeedButton* B_Imprime;
    ui::TToolButton* ToolButton1;
    ui::TPanel* Panel_Paginacao;
    ui::TLabel* Label_Paginacao;
    ui::TSpeedButton* SpeedButton3;
    ui::TSpeedButton* SpeedButton4;
    ui::TSpeedButton* SpeedButton5;
    ui::TSpeedButton* SpeedButton6;
    TNumEdit* NumEdit1;
    ui::TPanel* Panel_Zoom;
    ui::TLabel* Label_Zoom;
    ui::TComboBox* AdrockComboBox1;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Imprime1;
    ui::TMenuItem* N1;
    ui::TMenuItem* Irparapgina1;
    ui::TMenuItem* Zoom1;
    ui::TMenuItem* N2;
    ui::TMenuItem* Sair1;

    // Attaches the report to the viewer and shows the window modally;
    // returns when it closed.
    void Execute(reports::TppReport* Report);
    bool Executed() const { return executed_; }

    virtual void FormShow(rtl::TComponent* sender);
    virtual void B_SairClick(rtl::TComponent* sender);
    virtual void B_ImprimeClick(rtl::TComponent* sender);
    virtual void NumEdit1Enter(rtl::TComponent* sender);
    virtual void NumEdit1Exit(rtl::TComponent* sender);
    virtual void NumEdit1KeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift);
    virtual void AdrockComboBox1Change(rtl::TComponent* sender);
    virtual void ppViewer1PageChange(rtl::TComponent* sender);
    virtual void ppViewer1StatusChange(rtl::TComponent* sender);

private:
    bool executed_ = false;
};

// The window of the current use (set by the caller).
extern TF_Preview* F_Preview;

}  // namespace forms

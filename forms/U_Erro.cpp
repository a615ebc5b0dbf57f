// The error window.
#include "forms/U_Erro.h"

#include <memory>

#include "forms/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/TQuery.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Handler.h"

namespace forms {

TF_Erro* F_Erro = nullptr;

namespace {

// Runs one server block on a query of its own.
void RunBlock(rtl::TComponent* owner, const std::string& block) {
    // Each block gets a fresh query on the Data_Base connection, freed by the unique_ptr when the
    // function returns, so no text carries over between blocks.
    std::unique_ptr<db::TQuery> query(new db::TQuery(owner));
    query->SetDatabaseName("Data_Base");
    query->SQL().Add(block);
    query->ExecSQL();
}

}  // namespace

TF_Erro::TF_Erro(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_Erro");
    SetCaption("Mensagem");
    SetBorderStyle(ui::TFormBorderStyle::None);
    SetColor(ui::clWhite);
    SetPosition(ui::TPosition::ScreenCenter);
    SetClientSize(479, 208);

    Image1 = MakeControl<ui::TImage>(this, "Image1", this);
    Image1->SetBounds(0, 0, 479, 208);
    Image1->SetAlign(ui::TAlign::Client);
    Image1->SetStretch(true);
    Image2 = MakeControl<ui::TImage>(this, "Image2", this);
    Image2->SetBounds(12, 12, 32, 32);

    PopupMenu1 = new ui::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Copiarinformaestcnicas1 = PopupMenu1->AddItem("Copiarinformaestcnicas1", "Copiar informações técnicas");
    Fechar1 = PopupMenu1->AddItem("Fechar1", "Fechar", ui::ShortCut(ui::VK_RETURN));

    Memo1 = MakeControl<ui::TMemo>(this, "Memo1", this);
    Memo1->SetBounds(56, 16, 408, 144);
    Memo1->SetReadOnly(true);
    Memo1->SetBorderStyle(ui::TBorderStyle::None);
    Memo1->SetColor(ui::clWhite);
    Memo1->Font().color = ui::clNavy;
    Memo1->SetPopupMenu(PopupMenu1);

    SpeedButton1 = ui::ControlBuilder(this, this)
                       .SpeedButton("SpeedButton1", "&OK", {392, 172, 75, 25}, {.flat = true, .font = ButtonFont()});
    SpeedButton1->SetCursor(ui::TCursor::HandPoint);

    // The OK button and the Fechar item (Enter) share one handler; it only sets the modal result,
    // which ends ShowModal.
    SpeedButton1->OnClick = ui::Handler(this, &TF_Erro::SpeedButton1Click);
    Fechar1->OnClick = ui::Handler(this, &TF_Erro::SpeedButton1Click);
    Copiarinformaestcnicas1->OnClick = ui::Handler(this, &TF_Erro::Copiarinformaestcnicas1Click);
}

TF_Erro::~TF_Erro() {
    // Detaches before FireDestroy, so the application holds no handler pointing into this window
    // once destruction begins.
    RemoveExceptionHandler();
    FireDestroy();
}

void TF_Erro::InstallExceptionHandler(rtl::TApplication& application) {
    // Clears any earlier installation first, so at most one application holds Translate and
    // installedIn_ names it.
    RemoveExceptionHandler();
    application.SetOnException(ui::Handler(this, &TF_Erro::Translate));
    installedIn_ = &application;
}

void TF_Erro::RemoveExceptionHandler() {
    if (!installedIn_) return;
    // Only the application recorded at install is touched; a second call finds installedIn_ null
    // and returns.
    installedIn_->SetOnException(nullptr);
    installedIn_ = nullptr;
}

void TF_Erro::SpeedButton1Click(rtl::TComponent*) { SetModalResult(ui::mrOk); }

void TF_Erro::Copiarinformaestcnicas1Click(rtl::TComponent*) {
    rtl::TStringList lines;
    lines.Add("****** Mensagem Exibida ******");
    // The memo's text and the technical message go under their own headings and are joined into
    // one clipboard text.
    lines.Add(Memo1->Lines().Text());
    lines.Add("");
    lines.Add("****** Mensagem Técnica ******");
    lines.Add(sMensagemTecnica);
    ui::Clipboard().SetAsText(lines.Text());
}

void TF_Erro::Translate(rtl::TComponent* sender, const std::exception& error) {
    (void)sender;
    if (translating_) {
        // An error raised while an error is being shown goes to the default
        // display instead of into this window again.
        rtl::TApplication::ShowException(error);
        return;
    }
    // The Reset guard sets translating_ back to false on every exit from this call, including when
    // TranslateAccounting rethrows, so the next error is shown here again.
    translating_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{translating_};
    std::string message = error.what();
    // A case-sensitive substring test on the exception text picks the accounting path; any other
    // message is ordinary.
    if (message.find("CTB_ONLINE") == std::string::npos) TranslateOrdinary(message);
    else TranslateAccounting();
}

void TF_Erro::TranslateOrdinary(const std::string& message) {
    // Stored before the server is asked, so the copy action still has the raw text when the lookup
    // fails.
    sMensagemTecnica = message;
    std::string shown;
    try {
        std::unique_ptr<db::TQuery> query(new db::TQuery(this));
        query->SetDatabaseName("Data_Base");
        query->SQL().Add("select kelvo.pkg_erro.mensagem_erro(:1) mensagem from dual");
        // The raw message goes in as a bound parameter rather than into the statement text.
        query->ParamByName("1").SetAsString(message);
        query->Open();
        shown = query->FieldByName("mensagem")->AsString();
    } catch (const std::exception&) {
        // The server cannot tell us its text (the connection may be gone):
        // the user reads the technical message.
        shown = message;
    }
    Memo1->SetText(shown);
    // Modal: Translate returns only after the user closes the window.
    ShowModal();
}

void TF_Erro::TranslateAccounting() {
    // The server records the inconsistencies before the list window's query is reopened, so
    // Q_Inconsistencia sees them.
    RunBlock(this, "BEGIN  KELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    try {
        F_ProcessarContabilizacaoInconsistencia =
            ui::CreateForm<TF_ProcessarContabilizacaoInconsistencia>(Owner());
        auto* list = F_ProcessarContabilizacaoInconsistencia;
        // Close then Open reruns the query; the window is shown only when rows came back.
        list->Q_Inconsistencia->Close();
        list->Q_Inconsistencia->Open();
        if (!list->Q_Inconsistencia->IsEmpty()) list->ShowModal();
    } catch (...) {
        // On any failure the list window is released and the records are cleared before the
        // exception continues.
        ClearInconsistencies();
        throw;
    }
    ClearInconsistencies();
}

void TF_Erro::ClearInconsistencies() {
    // Releases the list window when one was created, then wipes the server's inconsistency
    // records, so the next accounting error starts from none.
    if (F_ProcessarContabilizacaoInconsistencia) F_ProcessarContabilizacaoInconsistencia->Release();
    RunBlock(this,
             "BEGIN  KELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
             "KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
}

}  // namespace forms

// TF_Erro: the error window. Its Translate is the application's handler of
// unhandled exceptions.
//
// An ordinary error: the server's error package (kelvo.pkg_erro.mensagem_erro)
// chooses the text the user reads; the technical message is kept for
// "Copiar informações técnicas". When the server cannot be asked (a lost
// connection), the window shows the technical message itself: the handler of
// unhandled exceptions never raises and never runs inside itself.
//
// An accounting error (its message holds "CTB_ONLINE", case-sensitive): the
// server records the inconsistencies, they are listed in their own window
// when there are any, and they are cleared again.
//
// The window removes itself as the application's handler when it is freed, so
// the application never calls into a freed window (RemoveExceptionHandler
// does it earlier, for LibExit).
#pragma once

#include <exception>
#include <string>

#include "platform/rtl/Application.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace forms {

class TF_Erro : public ui::TForm {
public:
    explicit TF_Erro(rtl::TComponent* owner);
    ~TF_Erro() override;

    ui::TImage* Image1;
    ui::TImage* Image2;
    ui::TMemo* Memo1;
    ui::TSpeedButton* SpeedButton1;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Copiarinformaestcnicas1;
    ui::TMenuItem* Fechar1;
    // The technical message of the last ordinary error shown.
    std::string sMensagemTecnica;

    // The handler of unhandled exceptions (see the header comment).
    void Translate(rtl::TComponent* sender, const std::exception& error);
    // Installs Translate as the application's handler of unhandled exceptions.
    void InstallExceptionHandler(rtl::TApplication& application);
    // Removes it again (no-op when not installed).
    void RemoveExceptionHandler();

    // Closes the window with the OK result; also the handler of Fechar1.
    virtual void SpeedButton1Click(rtl::TComponent* sender);
    // Puts the shown and the technical message on the clipboard.
    virtual void Copiarinformaestcnicas1Click(rtl::TComponent* sender);

private:
    void TranslateOrdinary(const std::string& message);
    void TranslateAccounting();
    void ClearInconsistencies();
    rtl::TApplication* installedIn_ = nullptr;
    bool translating_ = false;
};

// The shared instance: created by LibInit, freed by LibExit.
extern TF_Erro* F_Erro;

}  // namespace forms

// The error window as the handler of unhandled exceptions.
#include "forms/U_Erro.h"

#include "forms/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/User.h"
#include "tests/support/FormServerFixture.h"

namespace {

using namespace ui;

class ErrorWindow : public formstest::ServerFixture {
protected:
    // The base SetUp runs first so that app_ exists before the error window is created on it and
    // installed as the handler for exceptions that reach the application.
    void SetUp() override {
        ServerFixture::SetUp();
        window_ = CreateForm<forms::TF_Erro>(app_.get());
        window_->InstallExceptionHandler(*app_);
    }
    // The user reads the message and clicks OK.
    void ReadAndClose() {
        // Queues a reaction for the next modal window. The memo text is captured before the click
        // because clicking OK closes the window.
        player_.Play([this](TForm& form) {
            shown_ = window_->Memo1->Text();
            user::Click(*static_cast<forms::TF_Erro&>(form).SpeedButton1);
        });
    }
    // Created in SetUp; tests call it directly or reach it through app_->HandleException.
    forms::TF_Erro* window_ = nullptr;
    ScriptedResponder player_;
    std::string shown_;
};

// The raw ORA-00001 text becomes the friendly memo text, and the original text stays in
// sMensagemTecnica.
TEST_F(ErrorWindow, ShowsTheServersTextAndKeepsTheTechnicalOne) {
    ScopedResponder scope(player_);
    ReadAndClose();
    app_->HandleException(nullptr, rtl::Exception("ORA-00001: unique constraint violated"));
    EXPECT_EQ(shown_, "Registro já cadastrado.");
    EXPECT_EQ(window_->sMensagemTecnica, "ORA-00001: unique constraint violated");
    EXPECT_FALSE(window_->Showing());
    EXPECT_EQ(window_->ModalResult(), mrOk);
}

TEST_F(ErrorWindow, AFailingServerShowsTheTechnicalTextAndNothingEscapes) {
    // With the handle detached, the text cannot be translated, so Translate must fall back to the
    // raw message without throwing.
    database_->DetachHandle();  // no connection, and none to be made
    ScopedResponder scope(player_);
    ReadAndClose();
    EXPECT_NO_THROW(window_->Translate(nullptr, rtl::Exception("ORA-03113: end-of-file on communication channel")));
    EXPECT_EQ(shown_, "ORA-03113: end-of-file on communication channel");
}

TEST_F(ErrorWindow, AnErrorWhileTheWindowIsShownDoesNotReenterIt) {
    std::string displayed;
    // Collects whatever the application shows when its installed handler does not take the
    // exception.
    rtl::TApplication::SetDefaultExceptionDisplay([&](const std::string& m) { displayed = m; });
    ScopedResponder scope(player_);
    player_.Play([this](TForm& form) {
        // A second error raised while the window is modal goes to the default display instead of
        // opening the window again.
        app_->HandleException(nullptr, rtl::Exception("segundo erro"));
        user::Press(form, VK_RETURN);  // Fechar1's shortcut, from the memo's menu
    });
    app_->HandleException(nullptr, rtl::Exception("primeiro erro"));
    rtl::TApplication::SetDefaultExceptionDisplay(nullptr);
    EXPECT_EQ(displayed, "segundo erro");
    // The nested error leaves the technical text of the first error in place.
    EXPECT_EQ(window_->sMensagemTecnica, "primeiro erro");
}

TEST_F(ErrorWindow, CopyingPutsBothMessagesOnTheClipboard) {
    // The copied text is the memo's lines, two blank lines, the technical header, and then the
    // technical text ending in a newline.
    window_->sMensagemTecnica = "ORA-20001: falhou";
    window_->Memo1->SetText("Linha 1\nLinha 2");
    window_->Copiarinformaestcnicas1Click(nullptr);
    EXPECT_EQ(Clipboard().AsText(),
              "****** Mensagem Exibida ******\nLinha 1\nLinha 2\n\n\n****** Mensagem Técnica ******\n"
              "ORA-20001: falhou\n");
}

// The marker is matched case-sensitively, so this text is handled like any other error.
TEST_F(ErrorWindow, TheMarkerInLowerCaseIsAnOrdinaryError) {
    ScopedResponder scope(player_);
    ReadAndClose();
    app_->HandleException(nullptr, rtl::Exception("ctb_online: texto"));
    EXPECT_EQ(window_->sMensagemTecnica, "ctb_online: texto");
}

TEST_F(ErrorWindow, AnAccountingErrorListsRecordsAndClearsTheInconsistencies) {
    // Seeds two pending rows. The assertions below expect the stored 45710 to appear as 22/02/2025
    // and the footer to count 2 rows.
    Engine("INSERT INTO KELVO_FIS.INCONSISTENCIA_PENDENTE VALUES (1, 45710, 10, 'NF', '123', 'Conta sem saldo')");
    Engine("INSERT INTO KELVO_FIS.INCONSISTENCIA_PENDENTE VALUES (1, 45711, 11, 'NF', '124', 'Centro de custo')");
    ScopedResponder scope(player_);
    std::string footer, firstDate, firstDescription;
    player_.Play([&](TForm& form) {
        auto& list = static_cast<forms::TF_ProcessarContabilizacaoInconsistencia&>(form);
        auto* view = list.cxGrid1DBTableView1;
        footer = view->FooterText(view->FooterSummary[0]);
        firstDate = view->CellText(0, 1);
        firstDescription = view->CellText(0, 5);
        user::Press(form, VK_ESCAPE);
    });
    // The uppercase marker sends the error to the inconsistency list instead of the error window.
    app_->HandleException(nullptr, rtl::Exception("ORA-20100: CTB_ONLINE inconsistências"));
    EXPECT_EQ(footer, "Total:2");
    EXPECT_EQ(firstDate, "22/02/2025");  // a date column, not the day count
    EXPECT_EQ(firstDescription, "Conta sem saldo");
    // The error window is never filled, so its technical text stays empty.
    EXPECT_EQ(window_->sMensagemTecnica, "");  // the message itself is not shown
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO").AsInteger(), 0);
    // Closing the list only releases it, so the global pointer is cleared once queued messages are
    // processed.
    ASSERT_NE(forms::F_ProcessarContabilizacaoInconsistencia, nullptr);  // released, freed by the message loop
    ProcessMessages();
    EXPECT_EQ(forms::F_ProcessarContabilizacaoInconsistencia, nullptr);
}

TEST_F(ErrorWindow, AnAccountingErrorWithoutInconsistenciesShowsNothing) {
    // Any modal window here would find no queued reaction.
    ScopedResponder scope(player_);  // no player queued: a window would fail the test
    app_->HandleException(nullptr, rtl::Exception("CTB_ONLINE"));
    // An empty log confirms that no window was shown for a marker with no pending rows.
    EXPECT_TRUE(player_.Log().empty());
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO").AsInteger(), 0);
}

TEST_F(ErrorWindow, FreeingTheWindowRemovesItsHandler) {
    // Freeing the window must clear OnException, so later errors reach the default display rather
    // than a freed object.
    window_->Free();
    EXPECT_FALSE(app_->OnException());
    // The application falls back to its default display instead of a freed window.
    std::string displayed;
    rtl::TApplication::SetDefaultExceptionDisplay([&](const std::string& m) { displayed = m; });
    app_->HandleException(nullptr, rtl::Exception("depois"));
    rtl::TApplication::SetDefaultExceptionDisplay(nullptr);
    EXPECT_EQ(displayed, "depois");
}

}  // namespace

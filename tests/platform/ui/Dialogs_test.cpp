// Dialogs are answered by the responder, and recorded; without one they fail.
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>

namespace {

using namespace ui;

TEST(Dialogs, TheScriptAnswersInOrderAndRecordsWhatWasAsked) {
    // The responder answers only while the scope holds it installed; answers are queued before the
    // dialogs run, and each dialog takes the next one in order.
    ScriptedResponder user;
    ScopedResponder scope(user);
    user.Answer(mrNo);
    user.Answer(IDOK);
    user.AnswerText("42");
    EXPECT_EQ(MessageDlg("Deseja excluir registro?", mtConfirmation, {mbYes, mbNo}), mrNo);
    EXPECT_EQ(MessageBox("Categoria não cadastrada!", "Atenção", MB_OK | MB_ICONWARNING), IDOK);
    EXPECT_EQ(InputBox("Página", "Ir para", "1"), "42");
    // Each dialog adds one entry holding what was asked and what was answered.
    ASSERT_EQ(user.Log().size(), 3u);
    const auto& first = user.Log()[0];
    EXPECT_EQ(first.request.type, mtConfirmation);
    EXPECT_EQ(first.request.buttons, (TMsgDlgButtons{mbYes, mbNo}));
    EXPECT_EQ(first.answer.result, mrNo);
    EXPECT_EQ(user.Log()[1].request.caption, "Atenção");
    EXPECT_EQ(user.Log()[1].request.flags, MB_OK | MB_ICONWARNING);
    // Done once every queued answer has been used.
    EXPECT_TRUE(user.Done());
}

TEST(Dialogs, WithoutResponderADialogIsAnErrorNamingIt) {
    try {
        // With no responder installed the dialog throws; if it returned, FAIL ends the test.
        MessageDlg("Deseja excluir registro?", mtConfirmation, {mbYes, mbNo});
        FAIL();
    } catch (const ENoResponder& e) {
        EXPECT_STREQ(e.what(),
                     "No responder for message dialog (Confirmation, Yes/No) \"Deseja excluir registro?\"");
    }
}

TEST(Dialogs, AnUnexpectedQuestionFailsTheScript) {
    ScriptedResponder user;
    ScopedResponder scope(user);
    EXPECT_THROW(ShowMessage("surpresa"), ENoResponder);
    // Play queues something for a modal form, which is not an answer to a dialog.
    user.Play([](TForm&) {});
    EXPECT_THROW(ShowMessage("surpresa"), ENoResponder);  // a modal player does not answer a dialog
}

TEST(Dialogs, CancelledInputKeepsTheDefault) {
    ScriptedResponder user;
    ScopedResponder scope(user);
    // Cancelling the input makes InputBox return its default text.
    user.CancelInput();
    EXPECT_EQ(InputBox("c", "p", "padrão"), "padrão");
}

}  // namespace

// Message dialogs, the system message box, the input box, and the responder
// that answers them.
//
// There is no user at a screen: every dialog and every modal window is
// answered by the responder installed with SetResponder (a test's script, or
// the host program's own player). With no responder installed a dialog is an
// error (ENoResponder naming the dialog), never a silent default answer.
//
//   ui::ScriptedResponder user;
//   ui::ScopedResponder scope(user);
//   user.Answer(ui::mrYes);
//   ui::MessageDlg("Deseja excluir registro?", ui::mtConfirmation, {ui::mbYes, ui::mbNo}) == ui::mrYes
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace ui {

class TForm;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll };
using TMsgDlgButtons = std::vector<TMsgDlgBtn>;

// Dialog answers (the class library's modal results).
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// System message box flags and answers.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

const char* DialogTypeName(TMsgDlgType type);   // "Warning", "Error", ...
const char* ButtonName(TMsgDlgBtn button);       // "Yes", "No", "OK", ...

// What was asked: a message dialog, a message box, an input box, or a modal
// window.
struct DialogRequest {
    enum class Kind { MessageDlg, MessageBox, InputBox, ModalForm };
    Kind kind = Kind::MessageDlg;
    std::string caption;          // box caption, input caption, window name
    std::string text;             // message or prompt
    TMsgDlgType type = mtCustom;  // message dialogs
    TMsgDlgButtons buttons;       // message dialogs
    unsigned flags = 0;           // message boxes
    std::string defaultText;      // input boxes
    TForm* form = nullptr;        // modal windows
    // One line naming the request, for errors and logs:
    // "message dialog (Confirmation, Yes/No) \"Deseja excluir registro?\"".
    std::string Describe() const;
};

// The answer the responder gave.
struct DialogAnswer {
    int result = mrNone;      // button of a dialog, IDOK..IDNO of a box
    std::string text;         // input boxes
    bool accepted = true;     // input boxes: false when cancelled
};

class Responder {
public:
    virtual ~Responder() = default;
    // Answers a message dialog, box or input box.
    virtual DialogAnswer Answer(const DialogRequest& request) = 0;
    // Plays the user through a modal window (keys, clicks, dialog answers);
    // it must end with the window closed.
    virtual void RunModal(TForm& form) = 0;
};

// Raised when a dialog or modal window has no responder to answer it.
class ENoResponder : public rtl::Exception {
    using Exception::Exception;
};

// Installs the process's responder (nullptr removes it); returns the old one.
Responder* SetResponder(Responder* responder);
Responder* CurrentResponder();

class ScopedResponder {
public:
    explicit ScopedResponder(Responder& responder) : previous_(SetResponder(&responder)) {}
    ~ScopedResponder() { SetResponder(previous_); }
    ScopedResponder(const ScopedResponder&) = delete;
    ScopedResponder& operator=(const ScopedResponder&) = delete;

private:
    Responder* previous_;
};

// A responder that plays a script: queued steps answer dialogs and play
// modal windows in the order they are asked; everything asked is recorded.
// A request that finds no queued step of its kind raises ENoResponder naming
// it, so a test never passes on an unexpected question.
class ScriptedResponder : public Responder {
public:
    struct Record {
        DialogRequest request;
        DialogAnswer answer;
    };

    // Queues the answer of the next dialog or message box.
    void Answer(int result);
    // Queues the text of the next input box (accepted) or its cancel.
    void AnswerText(std::string text);
    void CancelInput();
    // Queues a player for the next modal window; it gets the window.
    void Play(std::function<void(TForm&)> player);
    // Queues a check that sees the next dialog request and answers it.
    void AnswerWith(std::function<DialogAnswer(const DialogRequest&)> answerer);

    const std::vector<Record>& Log() const { return log_; }
    // Texts of the dialogs asked so far, in order.
    std::vector<std::string> AskedTexts() const;
    bool Done() const { return steps_.empty(); }
    int Pending() const { return static_cast<int>(steps_.size()); }

    DialogAnswer Answer(const DialogRequest& request) override;
    void RunModal(TForm& form) override;

private:
    struct Step {
        bool modal = false;
        std::function<DialogAnswer(const DialogRequest&)> answer;
        std::function<void(TForm&)> play;
    };
    std::deque<Step> steps_;
    std::vector<Record> log_;
};

// The standard message dialog; returns the answer (mrYes, mrOk...).
int MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons, int helpContext = 0);
// The system message box; returns IDOK, IDYES...
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
// ShowMessage: a plain dialog (no icon) with an OK button.
void ShowMessage(const std::string& text);
// The input box: the typed text, or defaultText when cancelled.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultText);
// InputQuery: true and the text when accepted.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);

}  // namespace ui

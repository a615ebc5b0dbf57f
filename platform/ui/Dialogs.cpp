// Message dialogs and the responders that answer them.
#include "platform/ui/Dialogs.h"

#include "platform/ui/Forms.h"

namespace ui {

namespace {

// A function-local static holds the process-wide responder. It is returned by reference so
// SetResponder can assign through it.
Responder*& Current() {
    static Responder* responder = nullptr;
    return responder;
}

// Every MessageDlg, MessageBox and InputQuery request passes through here. With no responder
// installed, the call throws, and the message uses Describe() to name the request.
DialogAnswer Ask(const DialogRequest& request) {
    Responder* responder = Current();
    if (!responder) throw ENoResponder("No responder for " + request.Describe());
    return responder->Answer(request);
}

}  // namespace

const char* DialogTypeName(TMsgDlgType type) {
    switch (type) {
        case mtWarning: return "Warning";
        case mtError: return "Error";
        case mtInformation: return "Information";
        case mtConfirmation: return "Confirmation";
        case mtCustom: return "Custom";
    }
    // Reached only for a value outside the enum's listed cases.
    return "Custom";
}

const char* ButtonName(TMsgDlgBtn button) {
    switch (button) {
        case mbYes: return "Yes";
        case mbNo: return "No";
        case mbOK: return "OK";
        case mbCancel: return "Cancel";
        case mbAbort: return "Abort";
        case mbRetry: return "Retry";
        case mbIgnore: return "Ignore";
        case mbAll: return "All";
    }
    return "?";
}

std::string DialogRequest::Describe() const {
    switch (kind) {
        case Kind::MessageDlg: {
            std::string buttonText;
            // The "/" goes only before the second and later names, so {mbYes, mbNo} gives "Yes/No"
            // and a single button gives just its name.
            for (TMsgDlgBtn b : buttons) buttonText += (buttonText.empty() ? "" : "/") + std::string(ButtonName(b));
            return std::string("message dialog (") + DialogTypeName(type) + ", " + buttonText + ") \"" + text + "\"";
        }
        case Kind::MessageBox:
            return "message box \"" + caption + "\" \"" + text + "\"";
        case Kind::InputBox:
            return "input box \"" + caption + "\" \"" + text + "\"";
        case Kind::ModalForm:
            // For a modal window, caption holds the form's Name and text its Caption, as RunModal
            // fills them.
            return "modal window " + caption + " \"" + text + "\"";
    }
    return text;
}

// The old responder is returned so a caller such as ScopedResponder can reinstall it.
Responder* SetResponder(Responder* responder) {
    Responder* previous = Current();
    Current() = responder;
    return previous;
}

Responder* CurrentResponder() { return Current(); }

void ScriptedResponder::Answer(int result) {
    // A non-modal step that always answers with this result, empty text and accepted set to true.
    steps_.push_back(Step{false, [result](const DialogRequest&) { return DialogAnswer{result, "", true}; }, nullptr});
}

void ScriptedResponder::AnswerText(std::string text) {
    steps_.push_back(Step{false, [text](const DialogRequest&) { return DialogAnswer{mrOk, text, true}; }, nullptr});
}

void ScriptedResponder::CancelInput() {
    // Here accepted is false, which makes InputQuery return false and leave the caller's value
    // untouched.
    steps_.push_back(Step{false, [](const DialogRequest&) { return DialogAnswer{mrCancel, "", false}; }, nullptr});
}

void ScriptedResponder::AnswerWith(std::function<DialogAnswer(const DialogRequest&)> answerer) {
    steps_.push_back(Step{false, std::move(answerer), nullptr});
}

void ScriptedResponder::Play(std::function<void(TForm&)> player) {
    steps_.push_back(Step{true, nullptr, std::move(player)});
}

std::vector<std::string> ScriptedResponder::AskedTexts() const {
    std::vector<std::string> texts;
    for (const Record& r : log_) texts.push_back(r.request.text);
    return texts;
}

DialogAnswer ScriptedResponder::Answer(const DialogRequest& request) {
    // Steps are consumed strictly from the front. A modal step waiting there means a window was
    // expected, so a dialog raises instead of skipping ahead.
    if (steps_.empty() || steps_.front().modal)
        throw ENoResponder("No scripted answer for " + request.Describe());
    // The step is popped before its answerer runs. If the answerer throws, the step is gone and
    // nothing is logged.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    DialogAnswer answer = step.answer(request);
    log_.push_back(Record{request, answer});
    return answer;
}

void ScriptedResponder::RunModal(TForm& form) {
    DialogRequest request;
    request.kind = DialogRequest::Kind::ModalForm;
    request.caption = form.Name();
    request.text = form.Caption();
    request.form = &form;
    // This is the mirror of Answer: only a modal step at the front may play a window.
    if (steps_.empty() || !steps_.front().modal)
        throw ENoResponder("No scripted player for " + request.Describe());
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // The record is logged before the player runs, so dialogs asked inside the window are logged
    // after it. It is reached again by index, because those nested entries can reallocate log_.
    size_t at = log_.size();
    log_.push_back(Record{request, DialogAnswer{}});
    step.play(form);
    // The window's result is taken only after the player returns.
    log_[at].answer.result = form.ModalResult();
}

int MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons, int helpContext) {
    (void)helpContext;
    DialogRequest request;
    request.kind = DialogRequest::Kind::MessageDlg;
    request.text = text;
    request.type = type;
    request.buttons = buttons;
    return Ask(request).result;
}

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    DialogRequest request;
    request.kind = DialogRequest::Kind::MessageBox;
    request.text = text;
    request.caption = caption;
    request.flags = flags;
    return Ask(request).result;
}

// The returned answer is discarded.
void ShowMessage(const std::string& text) { MessageDlg(text, mtCustom, {mbOK}); }

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    DialogRequest request;
    request.kind = DialogRequest::Kind::InputBox;
    request.caption = caption;
    request.text = prompt;
    request.defaultText = value;
    DialogAnswer answer = Ask(request);
    // On a cancel, value keeps what the caller passed in.
    if (!answer.accepted) return false;
    value = answer.text;
    return true;
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultText) {
    std::string value = defaultText;
    // A cancel yields defaultText. An accepted answer yields the typed text, even when it is
    // empty.
    return InputQuery(caption, prompt, value) ? value : defaultText;
}

}  // namespace ui

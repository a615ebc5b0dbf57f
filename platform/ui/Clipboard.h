// The clipboard: the process's one plain-text clipboard.
//
// Headless, it is a text slot that edits copy to and paste from, and that a
// test reads after "Copiar informações técnicas".
#pragma once

#include <string>

namespace ui {

class TClipboard {
public:
    const std::string& AsText() const { return text_; }
    void SetAsText(std::string text) { text_ = std::move(text); }
    void Clear() { text_.clear(); }

private:
    std::string text_;
};

TClipboard& Clipboard();

}  // namespace ui

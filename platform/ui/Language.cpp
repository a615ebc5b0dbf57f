// Language switching of translated windows, and the grid localizer.
#include "platform/ui/Language.h"

#include <algorithm>
#include <fstream>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"

namespace ui {

TsiLangDispatcher::TsiLangDispatcher(rtl::TComponent* owner) : rtl::TComponent(owner) {}

// Clearing each attached component's back pointer stops a later SetDispatcher or ~TsiLang from
// editing the list of a dispatcher that no longer exists.
TsiLangDispatcher::~TsiLangDispatcher() {
    for (TsiLang* lang : attached_) lang->dispatcher_ = nullptr;
}

std::string TsiLangDispatcher::Language() const {
    // activeLanguage_ counts from 1, and at() throws std::out_of_range if SetLangNames has left
    // fewer names than that number.
    return langNames_.at(static_cast<size_t>(activeLanguage_ - 1));
}

void TsiLangDispatcher::SetActiveLanguage(int language) {
    if (language < 1 || language > NumOfLanguages())
        throw rtl::Exception("Language " + std::to_string(language) + " is not one of the dispatcher's " +
                             std::to_string(NumOfLanguages()) + " languages");
    activeLanguage_ = language;
    // The loop walks a copy of attached_, so a component that attaches or detaches during the
    // switch cannot invalidate the iteration.
    for (TsiLang* lang : std::vector<TsiLang*>(attached_)) lang->SetActiveLanguage(language);
}

TsiLang::TsiLang(rtl::TComponent* owner) : rtl::TComponent(owner) {}

TsiLang::~TsiLang() { SetDispatcher(nullptr); }

void TsiLang::SetDispatcher(TsiLangDispatcher* dispatcher) {
    if (dispatcher_) {
        auto& list = dispatcher_->attached_;
        // Leaving the old dispatcher's list first keeps this component listed at most once, even
        // when it is set to the same dispatcher again.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    dispatcher_ = dispatcher;
    if (dispatcher_) {
        dispatcher_->attached_.push_back(this);
        SetActiveLanguage(dispatcher_->ActiveLanguage());
    }
}

void TsiLang::SetActiveLanguage(int language) {
    activeLanguage_ = language;
    Apply();
}

void TsiLang::AddCaption(const std::string& componentName, std::vector<std::string> texts) {
    captions_.emplace_back(componentName, std::move(texts));
}

void TsiLang::AddString(const std::string& key, std::vector<std::string> texts) { strings_[key] = std::move(texts); }

// The text at language - 1 is used, else the first text. With {"&Sair", "&Salir"} and language 3,
// index 2 is out of range, so the result is "&Sair". An empty entry also falls back, and language
// 0 wraps to a huge index and falls back. An empty vector gives "".
std::string TsiLang::Pick(const std::vector<std::string>& texts, int language) {
    size_t index = static_cast<size_t>(language - 1);
    if (index < texts.size() && !texts[index].empty()) return texts[index];
    return texts.empty() ? std::string() : texts[0];
}

std::string TsiLang::GetText(const std::string& key) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? std::string() : Pick(it->second, activeLanguage_);
}

void TsiLang::Apply() {
    rtl::TComponent* window = Owner();
    if (!window) return;
    // A name the owner cannot find, or a component that is neither a control nor a menu item, is
    // skipped. A name added twice ends with the later caption.
    for (const auto& [name, texts] : captions_) {
        rtl::TComponent* target = window->FindComponent(name);
        std::string text = Pick(texts, activeLanguage_);
        if (auto* control = dynamic_cast<TControl*>(target)) control->SetCaption(text);
        else if (auto* item = dynamic_cast<TMenuItem*>(target)) item->SetCaption(text);
    }
}

TcxLocalizer::TcxLocalizer(rtl::TComponent* owner) : rtl::TComponent(owner) {}

void TcxLocalizer::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw rtl::Exception("Cannot read the translation file " + path);
    // The old sections are cleared only after the file opens, so an unopenable file keeps them.
    // Lines are trimmed, blank and ';' lines are skipped, and lines before the first "[...]"
    // header are dropped.
    sections_.clear();
    std::string line;
    while (std::getline(in, line)) {
        std::string text = rtl::Trim(line);
        if (text.empty() || text[0] == ';') continue;
        if (text.front() == '[' && text.back() == ']') {
            sections_.emplace_back(text.substr(1, text.size() - 2), rtl::TStringList());
        } else if (!sections_.empty()) {
            sections_.back().second.Add(text);
        }
    }
    if (in.bad()) throw rtl::Exception("Cannot read the translation file " + path);
    fileName_ = path;
    languageIndex_ = sections_.empty() ? -1 : 0;
}

std::string TcxLocalizer::LanguageName(int index) const { return sections_.at(static_cast<size_t>(index)).first; }

void TcxLocalizer::SetLanguageIndex(int index) {
    if (sections_.empty()) {
        languageIndex_ = -1;
        return;
    }
    // With 3 sections, 7 becomes 2 and -1 becomes 0.
    languageIndex_ = std::clamp(index, 0, LanguageCount() - 1);
}

std::string TcxLocalizer::Translate(const std::string& resource, const std::string& fallback) const {
    // The fallback is returned when the localizer is inactive, when no file with sections is
    // loaded, or when the selected section has no line for the resource.
    if (!active_ || languageIndex_ < 0) return fallback;
    const rtl::TStringList& lines = sections_[static_cast<size_t>(languageIndex_)].second;
    int at = lines.IndexOfName(resource);
    return at < 0 ? fallback : lines.ValueFromIndex(at);
}

}  // namespace ui

// The language dispatcher and the per-window language components, and the
// grid suite's localizer.
//
// Languages are numbered from 1: 1 Portuguese, 2 Spanish, 3 English. A window's
// TsiLang component holds, per component name, the caption in each language;
// it is attached to a dispatcher and applies the dispatcher's active language
// to its window when attached and whenever the language changes. A language
// with no text for a component leaves the first language's (Portuguese) text.
//
//   siLang->AddCaption("Sair1", {"&Sair", "&Salir", "E&xit"});
//   dispatcher->SetActiveLanguage(3);   // Sair1 reads "E&xit"
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/StringList.h"

namespace ui {

class TsiLang;

class TsiLangDispatcher : public rtl::TComponent {
public:
    explicit TsiLangDispatcher(rtl::TComponent* owner);
    ~TsiLangDispatcher() override;

    int NumOfLanguages() const { return static_cast<int>(langNames_.size()); }
    const std::vector<std::string>& LangNames() const { return langNames_; }
    void SetLangNames(std::vector<std::string> names) { langNames_ = std::move(names); }
    int ActiveLanguage() const { return activeLanguage_; }
    // The name of the active language ("Portuguese").
    std::string Language() const;
    // Switches every attached language component. A number outside
    // 1..NumOfLanguages is refused with rtl::Exception.
    void SetActiveLanguage(int language);

private:
    friend class TsiLang;
    std::vector<std::string> langNames_{"Portuguese", "Spanish", "English"};
    int activeLanguage_ = 1;
    std::vector<TsiLang*> attached_;
};

class TsiLang : public rtl::TComponent {
public:
    // owner: the window whose components it translates.
    explicit TsiLang(rtl::TComponent* owner);
    ~TsiLang() override;

    TsiLangDispatcher* Dispatcher() const { return dispatcher_; }
    // Attaches (nullptr detaches) and applies the dispatcher's language.
    void SetDispatcher(TsiLangDispatcher* dispatcher);
    int ActiveLanguage() const { return activeLanguage_; }
    // Applies a language to the window's components.
    void SetActiveLanguage(int language);

    // Caption of a component per language (index 0 is language 1).
    void AddCaption(const std::string& componentName, std::vector<std::string> texts);
    // A string of the window's string table (messages), per language.
    void AddString(const std::string& key, std::vector<std::string> texts);
    // The string in the active language (falling back to language 1); empty
    // when the key is unknown.
    std::string GetText(const std::string& key) const;

private:
    friend class TsiLangDispatcher;
    static std::string Pick(const std::vector<std::string>& texts, int language);
    void Apply();
    TsiLangDispatcher* dispatcher_ = nullptr;
    int activeLanguage_ = 1;
    std::vector<std::pair<std::string, std::vector<std::string>>> captions_;
    std::map<std::string, std::vector<std::string>> strings_;
};

// The grid suite's localizer: an INI file with one section per language
// ("[Portuguese]" or a locale number), each holding resource=text lines.
class TcxLocalizer : public rtl::TComponent {
public:
    explicit TcxLocalizer(rtl::TComponent* owner);
    // Reads the file; rtl::Exception names the file when it cannot be read.
    void LoadFromFile(const std::string& path);
    const std::string& FileName() const { return fileName_; }
    int LanguageCount() const { return static_cast<int>(sections_.size()); }
    std::string LanguageName(int index) const;
    int LanguageIndex() const { return languageIndex_; }
    // Selects a language by index from 0; beyond the last, the last one.
    void SetLanguageIndex(int index);
    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    // The text of a resource in the selected language when active, else fallback.
    std::string Translate(const std::string& resource, const std::string& fallback) const;

private:
    std::string fileName_;
    std::vector<std::pair<std::string, rtl::TStringList>> sections_;
    int languageIndex_ = -1;
    bool active_ = false;
};

}  // namespace ui

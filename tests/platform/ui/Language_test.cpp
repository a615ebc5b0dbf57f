// Language switching of translated windows and the grid localizer.
#include "platform/ui/Language.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace ui;

TEST(Language, TheDispatcherSwitchesEveryAttachedWindow) {
    TsiLangDispatcher dispatcher(nullptr);
    TForm form(nullptr);
    auto* menu = new TPopupMenu(&form);
    TMenuItem* sair = menu->AddItem("Sair1", "&Sair");
    TMenuItem* adiciona = menu->AddItem("Adiciona1", "&Adiciona");
    auto* lang = new TsiLang(&form);
    // Texts are listed per language counted from 1, so SetActiveLanguage(3) picks the third entry,
    // "E&xit".
    lang->AddCaption("Sair1", {"&Sair", "&Salir", "E&xit"});
    // An empty entry means there is no text for that language, and switching to it keeps the
    // caption already shown.
    lang->AddCaption("Adiciona1", {"&Adiciona", "", "&Adds"});
    lang->SetDispatcher(&dispatcher);
    dispatcher.SetActiveLanguage(3);
    EXPECT_EQ(sair->Caption(), "E&xit");
    dispatcher.SetActiveLanguage(2);
    EXPECT_EQ(sair->Caption(), "&Salir");
    EXPECT_EQ(adiciona->Caption(), "&Adiciona");  // no Spanish text: Portuguese stays
    EXPECT_EQ(dispatcher.Language(), "Spanish");
    // Only three texts were given, so index 4 is out of range and the switch throws.
    EXPECT_THROW(dispatcher.SetActiveLanguage(4), rtl::Exception);
}

// A window freed before the dispatcher leaves it: the next switch reaches
// only the windows still open, which change their texts as before.
TEST(Language, AWindowFreedFirstLeavesTheDispatcher) {
    TsiLangDispatcher dispatcher(nullptr);
    TForm kept(nullptr);
    TMenuItem* sair = (new TPopupMenu(&kept))->AddItem("Sair1", "&Sair");
    auto* keptLang = new TsiLang(&kept);
    keptLang->AddCaption("Sair1", {"&Sair", "&Salir", "E&xit"});
    keptLang->SetDispatcher(&dispatcher);
    {
        // This form and its TsiLang are destroyed at the end of the block, so the switch below
        // must not reach it.
        TForm freed(nullptr);
        (new TPopupMenu(&freed))->AddItem("Sair1", "&Sair");
        auto* freedLang = new TsiLang(&freed);
        freedLang->AddCaption("Sair1", {"&Sair", "&Salir", "E&xit"});
        freedLang->SetDispatcher(&dispatcher);
        dispatcher.SetActiveLanguage(3);
        EXPECT_EQ(sair->Caption(), "E&xit");
    }
    dispatcher.SetActiveLanguage(2);
    EXPECT_EQ(sair->Caption(), "&Salir");
    // The kept window's own index follows each switch made through the dispatcher.
    EXPECT_EQ(keptLang->ActiveLanguage(), 2);
    EXPECT_EQ(dispatcher.Language(), "Spanish");
}

TEST(Localizer, SelectsALanguageByIndexClampedToTheLast) {
    testsupport::TempFolder folder("kelvo-localizer");
    std::string path = folder.File("traducaodevexpress.ini");
    {
        std::ofstream out(path);
        // Each section header opens one language, so this file gives two languages with indices 0
        // and 1.
        out << "[1033]\ncxSDateToday=Today\n[1046]\ncxSDateToday=Hoje\n";
    }
    TcxLocalizer localizer(nullptr);
    localizer.LoadFromFile(path);
    // Index 5 is past the last language and is clamped to 1, the [1046] section.
    localizer.SetLanguageIndex(5);
    EXPECT_EQ(localizer.LanguageIndex(), 1);
    // While the localizer is inactive, Translate returns the default it is given, whatever the
    // file holds.
    EXPECT_EQ(localizer.Translate("cxSDateToday", "Today"), "Today");  // inactive
    localizer.SetActive(true);
    EXPECT_EQ(localizer.Translate("cxSDateToday", "Today"), "Hoje");
    // A key missing from the active section also falls back to the default.
    EXPECT_EQ(localizer.Translate("cxSOther", "x"), "x");
    std::remove(path.c_str());
    // The file was removed just above, so loading it again fails with an exception rather than
    // keeping the old texts.
    EXPECT_THROW(localizer.LoadFromFile(path), rtl::Exception);
}

}  // namespace

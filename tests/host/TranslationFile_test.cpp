// The grid suite's translation file beside the host's executable: loaded
// when there, with the language at index 1 (clamped), and nothing when not.
// Only this test writes the file (other tests never look at the localizer).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/TDataModule_Library.h"

namespace {

TEST(TranslationFile, LoadedFromBesideTheExecutableWhenPresent) {
    const std::string path = host::TranslationFilePath();
    ASSERT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
    std::filesystem::remove(path);
    {
        host::TDataModule_Library module(nullptr);
        EXPECT_FALSE(module.cxLocalizer->Active());
    }
    std::ofstream(path, std::ios::binary) << "[Portuguese (Brazil)]\ncxSGridNone=<Nenhum>\n";
    {
        host::TDataModule_Library module(nullptr);
        EXPECT_TRUE(module.cxLocalizer->Active());
        EXPECT_EQ(module.cxLocalizer->LanguageIndex(), 0) << "index 1 clamped to the only language";
        EXPECT_EQ(module.cxLocalizer->Translate("cxSGridNone", "<None>"), "<Nenhum>");
    }
    std::filesystem::remove(path);
}

}  // namespace

// The slip files: the name rule, the user's own folder in the temporary-files
// folder and the write under a new name renamed into place.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "boleto/layouts/SlipFiles.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TempFolder.h"

namespace boleto {
namespace {

namespace fs = std::filesystem;

// A fresh temporary-files folder of the test's own, set as TMPDIR.
class SlipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = std::make_unique<testsupport::TempFolder>("slipfiles");
        root_ = temp_->Path();
        const char* old = std::getenv("TMPDIR");
        oldTmp_ = old ? old : "";
        hadTmp_ = old != nullptr;
        ::setenv("TMPDIR", root_.c_str(), 1);
        rtl::SetClock([] { return rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(14, 30, 15); });
    }
    void TearDown() override {
        rtl::SetClock(nullptr);
        if (hadTmp_) ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        else ::unsetenv("TMPDIR");
        temp_.reset();
    }
    std::string Folder() const { return root_ + "/kelvo-boletos-" + std::to_string(::geteuid()); }

    std::unique_ptr<testsupport::TempFolder> temp_;
    std::string root_, oldTmp_;
    bool hadTmp_ = false;
};

TEST_F(SlipFiles, FileNameLeavesOutWhatCannotStandInAName) {
    struct Row {
        const char* nosso;
        const char* documento;
        const char* expected;
    } rows[] = {
        {"12345", "NF-1", "Tit12345NF-105032024143015.pdf"},
        {"12/34", "..\\x", "Tit1234..x05032024143015.pdf"},
        {"a:b*c?", "\"<d>|\te", "Titabcde05032024143015.pdf"},
        {"", "", "Tit05032024143015.pdf"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expected);
        TblTitulo t;
        t.NossoNumero = r.nosso;
        t.NumeroDocumento = r.documento;
        EXPECT_EQ(NomeArquivoPDF(t), r.expected);
    }
}

TEST_F(SlipFiles, FolderIsTheUsersOwnWithMode0700) {
    EXPECT_EQ(PastaArquivosBoleto(), Folder());
    struct stat st;
    ASSERT_EQ(::lstat(Folder().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // An existing folder of ours that others could enter is closed again.
    ::chmod(Folder().c_str(), 0755);
    EXPECT_EQ(PastaArquivosBoleto(), Folder());
    ASSERT_EQ(::lstat(Folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SlipFiles, FolderIsRefusedWhenALinkOrAFileOrAnotherUsers) {
    fs::create_directory(root_ + "/elsewhere");
    fs::create_directory_symlink(root_ + "/elsewhere", Folder());
    EXPECT_THROW(PastaArquivosBoleto(), rtl::Exception);
    fs::remove(Folder());
    std::ofstream(Folder()) << "x";
    EXPECT_THROW(PastaArquivosBoleto(), rtl::Exception);
    fs::remove(Folder());
    ASSERT_EQ(::mkdir(Folder().c_str(), 0700), 0);
    if (::chown(Folder().c_str(), ::geteuid() + 4242, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "cannot hand a folder to another user here";
    try {
        PastaArquivosBoleto();
        ADD_FAILURE() << "accepted";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("pertence a outro usuário"), std::string::npos) << e.what();
    }
}

TEST_F(SlipFiles, WriteReplacesALinkPlantedUnderTheNameInsteadOfFollowingIt) {
    const std::string folder = PastaArquivosBoleto();
    const std::string target = root_ + "/victim";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, folder + "/Tit1.pdf");
    EXPECT_EQ(GravarArquivoNovo(folder, "Tit1.pdf", "%PDF-new"), folder + "/Tit1.pdf");
    EXPECT_FALSE(fs::is_symlink(folder + "/Tit1.pdf"));
    std::ifstream in(folder + "/Tit1.pdf");
    std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, "%PDF-new");
    std::ifstream victim(target);
    std::string kept((std::istreambuf_iterator<char>(victim)), {});
    EXPECT_EQ(kept, "keep");
    // Nothing but the file itself is left in the folder.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    struct stat st;
    ASSERT_EQ(::stat((folder + "/Tit1.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_THROW(GravarArquivoNovo(folder, "../escape.pdf", "x"), rtl::Exception);
}

// A slip's name may be as long as the file system allows: the write's own
// temporary name never is what makes it fail.
TEST_F(SlipFiles, WriteTakesAnyNameTheFileSystemAllows) {
    const std::string folder = PastaArquivosBoleto();
    for (size_t length : {200, 241, 245, 250, 255}) {
        SCOPED_TRACE(length);
        const std::string name = "Tit" + std::string(length - 7, '7') + ".pdf";
        EXPECT_EQ(GravarArquivoNovo(folder, name, "%PDF-" + std::to_string(length)), folder + "/" + name);
        std::ifstream in(folder + "/" + name);
        std::string got((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(got, "%PDF-" + std::to_string(length));
        fs::remove(folder + "/" + name);
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

}  // namespace
}  // namespace boleto

// The slip files: the name rule, the user's own folder in the temporary-files
// folder and the write under a new name renamed into place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ExtendedAttributes.h"
#include "boleto/layouts/SlipFiles.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReplacingFile.h"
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

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A slip of a title replaces only a file of its own title; any other file of
// its name (another title's, one that says of no title, a link) stays, and
// the slip takes the first name beside it that is free or its own.
TEST_F(SlipFiles, ASlipReplacesOnlyItsOwnTitlesFile) {
    const std::string folder = PastaArquivosBoleto();
    if (!testing::KeepsExtendedAttributes(folder)) GTEST_SKIP() << "no extended attributes in " << folder;
    const std::string name = "Tit12305032024143015.pdf", beside = "Tit12305032024143015-2.pdf";
    struct Row {
        const char* name;
        std::function<void()> before;
        std::string expected;  // the name the slip takes
        const char* kept;      // what stays under `name`, when not the slip
    } rows[] = {
        {"free", [] {}, name, nullptr},
        {"its own title's", [&] { ArquivoNovo(folder, name, "%PDF-own", "A").ColocarNoLugar(); }, name, nullptr},
        {"another title's", [&] { ArquivoNovo(folder, name, "%PDF-other", "B").ColocarNoLugar(); }, beside, "%PDF-other"},
        {"of no title", [&] { GravarArquivoNovo(folder, name, "%PDF-none"); }, beside, "%PDF-none"},
        {"another's, then its own beside",
         [&] {
             ArquivoNovo(folder, name, "%PDF-other", "B").ColocarNoLugar();
             ArquivoNovo(folder, beside, "%PDF-own", "A").ColocarNoLugar();
         },
         beside, "%PDF-other"},
        {"a link", [&] { fs::create_symlink(root_ + "/victim", folder + "/" + name); }, beside, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.before();
        EXPECT_EQ(ArquivoNovo(folder, name, "%PDF-slip", "A").ColocarNoLugar(), folder + "/" + r.expected);
        EXPECT_EQ(Contents(folder + "/" + r.expected), "%PDF-slip");
        if (r.kept) {
            EXPECT_EQ(Contents(folder + "/" + name), r.kept);
        }
        EXPECT_FALSE(fs::exists(root_ + "/victim"));
        fs::remove_all(folder);
        PastaArquivosBoleto();
    }
}

// Saves of one name that run at once: each title gets a file of its own,
// never another's, and the saves of one title leave one file.
TEST_F(SlipFiles, SavesAtOnceNeverShareAName) {
    const std::string folder = PastaArquivosBoleto();
    if (!testing::KeepsExtendedAttributes(folder)) GTEST_SKIP() << "no extended attributes in " << folder;
    const std::string name = "Tit12305032024143015.pdf";
    constexpr int kSaves = 8;
    for (bool sameTitle : {false, true}) {
        SCOPED_TRACE(sameTitle ? "one title" : "a title each");
        std::vector<std::string> paths(kSaves);
        std::vector<std::unique_ptr<ArquivoNovo>> files;
        for (int i = 0; i < kSaves; ++i) {
            const std::string titulo = sameTitle ? "A" : "T" + std::to_string(i);
            files.push_back(std::make_unique<ArquivoNovo>(folder, name, "%PDF-" + std::to_string(i), titulo));
        }
        // Every save holds its written temporary before any takes a name.
        std::latch start(kSaves);
        std::vector<std::thread> threads;
        for (int i = 0; i < kSaves; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                paths[static_cast<size_t>(i)] = files[static_cast<size_t>(i)]->ColocarNoLugar();
            });
        for (std::thread& t : threads) t.join();
        files.clear();
        if (sameTitle) {
            EXPECT_EQ(Names(folder), std::vector<std::string>{name});
        } else {
            EXPECT_EQ(Names(folder).size(), static_cast<size_t>(kSaves));
            for (int i = 0; i < kSaves; ++i)
                EXPECT_EQ(Contents(paths[static_cast<size_t>(i)]), "%PDF-" + std::to_string(i)) << paths[static_cast<size_t>(i)];
        }
        for (const std::string& path : paths) EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder));
        fs::remove_all(folder);
        PastaArquivosBoleto();
    }
}

// A slip save in a child process: it writes its temporary, says so, and
// waits to be told to put it in place (or is killed before).
class ChildSave {
public:
    ChildSave(const std::string& folder, const std::string& name) {
        if (::pipe(ready_) != 0 || ::pipe(go_) != 0) return;
        pid_ = ::fork();
        if (pid_ != 0) return;
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        rtl::ReplacingFile file(dir, name);
        const bool failed = dir < 0 || file.Create(0600) != 0 || ::write(file.Descriptor(), "filho", 5) != 5;
        char byte = failed ? 1 : 0;
        (void)!::write(ready_[1], &byte, 1);
        (void)!::read(go_[0], &byte, 1);
        ::_exit(failed || file.Replace() != 0 ? 1 : 0);
    }
    ~ChildSave() {
        if (pid_ > 0) Kill();
        for (int fd : {ready_[0], ready_[1], go_[0], go_[1]})
            if (fd >= 0) ::close(fd);
    }
    // True once the child holds its temporary.
    bool Ready() {
        char byte = 1;
        return pid_ > 0 && ::read(ready_[0], &byte, 1) == 1 && byte == 0;
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Lets the child put its file in place; true when it did.
    bool Finish() {
        char byte = 0;
        int status = 0;
        const bool told = ::write(go_[1], &byte, 1) == 1;
        const bool ended = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return told && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    int ready_[2] = {-1, -1}, go_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// Slip names differ by the second they were made in, so a save never meets
// the temporary of a killed save of its own name: any save removes the
// temporaries in the folder that no living save holds, and keeps those that
// one does.
TEST_F(SlipFiles, WriteRemovesTheTemporariesOfKilledSavesOnly) {
    const std::string folder = PastaArquivosBoleto();
    ChildSave killed(folder, "Tit1NF-105032024143015.pdf");
    ASSERT_TRUE(killed.Ready());
    ChildSave living(folder, "Tit2NF-205032024143016.pdf");
    ASSERT_TRUE(living.Ready());
    const std::vector<std::string> temporaries = Names(folder);
    ASSERT_EQ(temporaries.size(), 2u);
    const std::string& livingTemporary = temporaries[1];
    ASSERT_EQ(livingTemporary.rfind("Tit2NF-2", 0), 0u);
    killed.Kill();

    GravarArquivoNovo(folder, "Tit3NF-305032024143017.pdf", "%PDF-3");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{livingTemporary, "Tit3NF-305032024143017.pdf"}));
    ASSERT_TRUE(living.Finish());
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Tit2NF-205032024143016.pdf", "Tit3NF-305032024143017.pdf"}));
}

}  // namespace
}  // namespace boleto

// The file written beside its target: temporary names that fit the folder's
// limit and tell their target apart, and the lock that keeps another save's
// clean-up off a temporary still being written.
#include "platform/rtl/ReplacingFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace rtl {
namespace {

TEST(ReplacingFile, TemporaryNamesFitTheLimitAndNameTheirTargetOnly) {
    for (size_t nameMax : {size_t{255}, size_t{143}}) {
        for (size_t length = 1; length <= nameMax; ++length) {
            SCOPED_TRACE(std::to_string(nameMax) + ", " + std::to_string(length));
            const std::string target(length, 'n');
            const std::string name = TemporaryNameOf(target, nameMax, 0x0123456789abcdefULL);
            EXPECT_LE(name.size(), nameMax);
            EXPECT_NE(name, target);
            EXPECT_TRUE(IsTemporaryOf(name, target, nameMax)) << name;
            EXPECT_TRUE(IsTemporaryOf(TemporaryNameOf(target, nameMax, 0), target, nameMax));
            // Another target, one that begins alike, one that is a start of it.
            EXPECT_FALSE(IsTemporaryOf(name, target + "x", nameMax)) << name;
            EXPECT_FALSE(IsTemporaryOf(name, target.substr(0, length - 1) + "m", nameMax)) << name;
            if (length > 1) {
                EXPECT_FALSE(IsTemporaryOf(name, target.substr(1), nameMax)) << name;
            }
        }
    }
    // A short name is kept whole; a long one is cut before a character.
    EXPECT_EQ(TemporaryNameOf("remessa.rem", 255, 0xabc), "remessa.rem.tmp.0000000000000abc");
    std::string accented = "ab";  // the room for the stem (217 bytes) ends inside an "é"
    while (accented.size() < 250) accented += "é";
    const std::string stem = TemporaryNameOf(accented, 255, 1);
    EXPECT_EQ(stem.substr(0, stem.find('~')), accented.substr(0, 216));
}

// A temporary of "r.rem", and a temporary of some target (what a sweep of
// a whole folder removes).
TEST(ReplacingFile, OnlyNamesOfTheOwnShapeAreTemporaries) {
    struct Row {
        const char* name;
        bool ofTarget;
        bool ofAny;
    } rows[] = {
        {"r.rem.tmp.0123456789abcdef", true, true},
        {"r.rem.tmp.0123456789ABCDEF", false, false},
        {"r.rem.tmp.0123456789abcde", false, false},
        {"r.rem.tmp.0123456789abcdef0", false, false},
        {"r.rem.tmp.0123456789abcdeg", false, false},
        {"r.rem.tmp.12.0", true, true},  // as earlier versions named them
        {"r.rem.tmp.123456789.42", true, true},
        {"r.rem.tmp.1234567890.42", false, false},
        {"r.rem.tmp.12.", false, false},
        {"r.rem.tmp..0", false, false},
        {"r.rem.tmp.12.x", false, false},
        {"r.rem.tmp.-1.0", false, false},
        {"r.rem", false, false},
        {"r.rem.bak", false, false},
        {"s.rem.tmp.0123456789abcdef", false, true},
        {"xr.rem.tmp.0123456789abcdef", false, true},
        {"a.tmp.b.tmp.0123456789abcdef", false, true},
        {"r.rem.tmp.0123456789abcdef.pdf", false, false},
        {".tmp.0123456789abcdef", false, false},
        {".tmp.12.0", false, false},
        {"Tit1.pdf", false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsTemporaryOf(row.name, "r.rem", 255), row.ofTarget) << row.name;
        EXPECT_EQ(IsTemporary(row.name), row.ofAny) << row.name;
    }
    // A long target's temporary, its stem cut and hashed.
    EXPECT_TRUE(IsTemporary(TemporaryNameOf(std::string(250, 'n'), 255, 7)));
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A save in another process (here a child) holds its temporary while it
// writes: a save of the same target meanwhile leaves it alone and writes
// its own; the child's rename then takes the target's place. What a save
// that ended without its rename left is removed.
TEST(ReplacingFile, AnotherProcessesSaveUnderWayKeepsItsTemporary) {
    testsupport::TempFolder dir{"replacing-file"};
    const int folder = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ReplacingFile file(folder, "alvo.pdf");
        int failed = file.Create(0600) != 0 || ::write(file.Descriptor(), "filho", 5) != 5;
        char byte = static_cast<char>(failed);
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(go[0], &byte, 1);
        ::_exit(failed || file.Replace() != 0 ? 1 : 0);
    }
    char byte = 1;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 0);
    ASSERT_EQ(dir.FileCount(), 1);
    const std::string childs = std::filesystem::directory_iterator(dir.Path())->path().filename();

    std::ofstream(dir.File(TemporaryNameOf("alvo.pdf", 255, 42))) << "abandonado";
    {
        ReplacingFile file(folder, "alvo.pdf");
        ASSERT_EQ(file.Create(0600), 0);
        ASSERT_EQ(::write(file.Descriptor(), "pai", 3), 3);
        EXPECT_NE(file.TemporaryName(), childs);
        ASSERT_EQ(file.Replace(), 0);
    }
    EXPECT_EQ(Read(dir.File("alvo.pdf")), "pai");
    EXPECT_EQ(Read(dir.File(childs)), "filho");
    EXPECT_EQ(dir.FileCount(), 2);  // the abandoned temporary is gone

    byte = 0;
    ASSERT_EQ(::write(go[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Read(dir.File("alvo.pdf")), "filho");
    EXPECT_EQ(dir.FileCount(), 1);
    for (int fd : {ready[0], ready[1], go[0], go[1], folder}) ::close(fd);
}

TEST(ReplacingFile, AFileNotReplacedLeavesNothingBehind) {
    testsupport::TempFolder dir{"replacing-file"};
    const int folder = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    std::ofstream(dir.File("alvo")) << "antes";
    {
        ReplacingFile file(folder, "alvo");
        ASSERT_EQ(file.Create(0600), 0);
        ASSERT_EQ(::write(file.Descriptor(), "x", 1), 1);
        EXPECT_EQ(dir.FileCount(), 2);
    }
    EXPECT_EQ(dir.FileCount(), 1);
    EXPECT_EQ(Read(dir.File("alvo")), "antes");
    // A rename that fails (the target is a folder that holds something)
    // leaves the target and no temporary.
    std::filesystem::create_directories(dir.File("pasta/dentro"));
    ReplacingFile file(folder, "pasta");
    ASSERT_EQ(file.Create(0600), 0);
    EXPECT_NE(file.Replace(), 0);
    EXPECT_EQ(dir.FileCount(), 2);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("pasta/dentro")));
    for (const char* bad : {"", ".", "..", "a/b"}) EXPECT_EQ(ReplacingFile(folder, bad).Create(0600), EINVAL) << bad;
    ::close(folder);
}

// A name taken is never replaced by PlaceAsNew: the file there stays, and the
// temporary, still written and locked, can take another name or replace.
TEST(ReplacingFile, PlaceAsNewTakesOnlyAFreeName) {
    testsupport::TempFolder dir{"replacing-file"};
    const int folder = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    std::ofstream(dir.File("alvo")) << "antes";
    {
        ReplacingFile file(folder, "alvo");
        ASSERT_EQ(file.Create(0600), 0);
        ASSERT_EQ(::write(file.Descriptor(), "novo", 4), 4);
        EXPECT_EQ(file.PlaceAsNew("alvo"), EEXIST);
        EXPECT_EQ(Read(dir.File("alvo")), "antes");
        EXPECT_EQ(Read(dir.File(file.TemporaryName())), "novo");
        EXPECT_EQ(file.PlaceAsNew("alvo-2"), 0);
    }
    EXPECT_EQ(Read(dir.File("alvo-2")), "novo");
    EXPECT_EQ(dir.FileCount(), 2);
    {
        ReplacingFile file(folder, "alvo");
        ASSERT_EQ(file.Create(0600), 0);
        ASSERT_EQ(::write(file.Descriptor(), "outro", 5), 5);
        EXPECT_EQ(file.PlaceAsNew("alvo"), EEXIST);
        EXPECT_EQ(file.Replace("alvo"), 0);
    }
    EXPECT_EQ(Read(dir.File("alvo")), "outro");
    EXPECT_EQ(dir.FileCount(), 2);
    // Given up after EEXIST: the temporary goes with the object.
    {
        ReplacingFile file(folder, "alvo");
        ASSERT_EQ(file.Create(0600), 0);
        EXPECT_EQ(file.PlaceAsNew("alvo-2"), EEXIST);
    }
    EXPECT_EQ(dir.FileCount(), 2);
    ::close(folder);
}

}  // namespace
}  // namespace rtl

// Saving remittance files beside and renaming, loading return files.
#include "boleto/files/CNABFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include "boleto/files/CNABRecord.h"
#include "boleto/files/CNABText.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TempFolder.h"

namespace boleto {
namespace {


using testsupport::ReadBytes;

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(SaveRemittanceLines, ReplacesAnEarlierFileAndLeavesNothingBeside) {
    testsupport::TempFolder dir{"cnab-test"};
    std::string path = dir.File("remessa.txt");
    WriteBytes(path, "old contents");
    SaveRemittanceLines(path, rtl::TStringList{"linha é 1", "linha 2"});
    EXPECT_EQ(ReadBytes(path), "linha \xE9 1\r\nlinha 2\r\n");
    EXPECT_EQ(dir.FileCount(), 1);
}

TEST(SaveRemittanceLines, ReplacedFileKeepsItsMode) {
    testsupport::TempFolder dir{"cnab-test"};
    for (mode_t mode : {0600, 0640, 0604}) {
        std::string path = dir.File("remessa-" + std::to_string(mode) + ".txt");
        WriteBytes(path, "old contents");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        SaveRemittanceLines(path, rtl::TStringList{"linha"});
        struct stat info{};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(ReadBytes(path), "linha\r\n");
    }
}

TEST(SaveRemittanceLines, FailureBeforeWritingNamesTheFile) {
    testsupport::TempFolder dir{"cnab-test"};
    std::string path = dir.File("missing-folder/remessa.txt");
    try {
        SaveRemittanceLines(path, rtl::TStringList{"x"});
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
    }
}

TEST(SaveRemittanceLines, FailurePartWayKeepsTheEarlierFile) {
    testsupport::TempFolder dir{"cnab-test"};
    std::string path = dir.File("remessa.txt");
    WriteBytes(path, "earlier file");
    rtl::TStringList lines;
    for (int i = 0; i < 50; ++i) lines.Add(std::string(400, 'X'));

    // The file-size limit makes the write fail after its first kilobytes.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(SaveRemittanceLines(path, lines), rtl::Exception);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(ReadBytes(path), "earlier file");
    EXPECT_EQ(dir.FileCount(), 1);
}

// Saves `path` in a child process that the file-size limit kills before its
// rename (the signal ends the process); returns what the save left in the
// folder besides what was there.
std::vector<std::string> KillSaveBeforeRename(const testsupport::TempFolder& dir, const std::string& path) {
    std::vector<std::string> before, left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) before.push_back(entry.path().filename());
    rtl::TStringList lines;
    for (int i = 0; i < 50; ++i) lines.Add(std::string(400, 'X'));
    pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        rlimit small{4096, 4096}, noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        try {
            SaveRemittanceLines(path, lines);
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not killed: " << status;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (std::find(before.begin(), before.end(), entry.path().filename()) == before.end())
            left.push_back(entry.path().filename());
    return left;
}

// A save killed before its rename leaves its temporary beside the file. The
// next save of that file removes it, and so it does a temporary that an
// earlier version left (named after its process, whose number may be in use
// again); anything else stays: what another file's save left, names of
// another shape, folders.
TEST(SaveRemittanceLines, NextSaveRemovesTheTemporaryOfASaveKilledBeforeItsRename) {
    testsupport::TempFolder dir{"cnab-test"};
    std::string path = dir.File("remessa.rem");
    const std::vector<std::string> left = KillSaveBeforeRename(dir, path);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind("remessa.rem.tmp.", 0), 0u) << left[0];

    const std::string removed[] = {left[0], "remessa.rem.tmp.1.0", "remessa.rem.tmp.4242.17"};
    const std::string kept[] = {"outra.rem.tmp.4242.0", "remessa.rem.tmp.4242.x", "remessa.rem.tmp.12345678901.0",
                                "remessa.rem.bak", "remessa.rem.tmp.0123456789abcdef.x"};
    for (const std::string& name : removed) WriteBytes(dir.File(name), "x");
    for (const std::string& name : kept) WriteBytes(dir.File(name), "x");
    ASSERT_TRUE(std::filesystem::create_directory(dir.File("remessa.rem.tmp.4242.18")));
    SaveRemittanceLines(path, rtl::TStringList{"linha"});
    for (const std::string& name : removed) EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("remessa.rem.tmp.4242.18")));
    EXPECT_EQ(ReadBytes(path), "linha\r\n");
    EXPECT_EQ(dir.FileCount(), 2 + static_cast<int>(std::size(kept)));
}

// After a restart a process may get the number of a process that crashed
// while saving: what that one left is a leftover all the same, and never
// stands in the way of this process's save.
TEST(SaveRemittanceLines, ALeftoverNamedAfterThisVeryProcessIsNoObstacle) {
    testsupport::TempFolder dir{"cnab-test"};
    std::string path = dir.File("remessa.rem");
    const std::string own = "remessa.rem.tmp." + std::to_string(::getpid()) + ".";
    // Every count this process's saves may have reached in this test program.
    for (int count = 0; count < 1024; ++count) WriteBytes(dir.File(own + std::to_string(count)), "x");
    SaveRemittanceLines(path, rtl::TStringList{"linha"});
    EXPECT_EQ(ReadBytes(path), "linha\r\n");
    EXPECT_EQ(dir.FileCount(), 1);
}

// A save under way holds its temporary locked; whatever process number its
// name carries (one of another PID namespace or of another machine sharing
// the folder means nothing here), another save leaves it alone.
TEST(SaveRemittanceLines, TheTemporaryOfASaveUnderWayIsLeftAlone) {
    testsupport::TempFolder dir{"cnab-test"};
    std::string path = dir.File("remessa.rem");
    for (const std::string& name :
         {std::string("remessa.rem.tmp.99999999.0"), "remessa.rem.tmp." + std::to_string(::getpid()) + ".0"}) {
        SCOPED_TRACE(name);
        WriteBytes(dir.File(name), "meio caminho");
        const int fd = ::open(dir.File(name).c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        struct flock lock{};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
        SaveRemittanceLines(path, rtl::TStringList{"linha"});
        EXPECT_EQ(ReadBytes(dir.File(name)), "meio caminho");
        EXPECT_EQ(ReadBytes(path), "linha\r\n");
        ::close(fd);  // the save is over: the next one removes what it left
        SaveRemittanceLines(path, rtl::TStringList{"outra"});
        EXPECT_FALSE(std::filesystem::exists(dir.File(name)));
        EXPECT_EQ(dir.FileCount(), 1);
    }
}

// Any name the file system allows can be saved, up to 255 bytes, multi-byte
// characters too, and what a killed save of a long name leaves is removed by
// the next save of that name, not by that of another long name that begins
// alike.
TEST(SaveRemittanceLines, ALongNameIsSavedAndItsLeftoverToldApart) {
    testsupport::TempFolder dir{"cnab-test"};
    for (size_t length : {230, 235, 241, 245, 250, 254, 255}) {
        const std::string name = std::string(length - 4, 'r') + ".rem";
        SaveRemittanceLines(dir.File(name), rtl::TStringList{"linha " + std::to_string(length)});
        SaveRemittanceLines(dir.File(name), rtl::TStringList{"linha"});
        EXPECT_EQ(ReadBytes(dir.File(name)), "linha\r\n") << length;
        std::filesystem::remove(dir.File(name));
        EXPECT_EQ(dir.FileCount(), 0) << length;
    }
    std::string accented = "a";  // the cut falls within a character
    while (accented.size() + 2 <= 251) accented += "é";
    accented += ".rem";
    SaveRemittanceLines(dir.File(accented), rtl::TStringList{"linha"});
    EXPECT_EQ(ReadBytes(dir.File(accented)), "linha\r\n");
    std::filesystem::remove(dir.File(accented));

    const std::string a = std::string(246, 'a') + "-1.rem", b = std::string(246, 'a') + "-2.rem";
    const std::vector<std::string> left = KillSaveBeforeRename(dir, dir.File(a));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_LE(left[0].size(), 255u);
    SaveRemittanceLines(dir.File(b), rtl::TStringList{"linha"});
    EXPECT_TRUE(std::filesystem::exists(dir.File(left[0])));
    SaveRemittanceLines(dir.File(a), rtl::TStringList{"linha"});
    EXPECT_FALSE(std::filesystem::exists(dir.File(left[0])));
    EXPECT_EQ(dir.FileCount(), 2);
}

TEST(SaveRemittanceLines, TargetThatIsAFolderIsLeftAlone) {
    testsupport::TempFolder dir{"cnab-test"};
    std::string path = dir.File("folder");
    std::filesystem::create_directory(path);
    EXPECT_THROW(SaveRemittanceLines(path, rtl::TStringList{"x"}), rtl::Exception);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(dir.FileCount(), 1);
}

TEST(LoadReturnLines, SplitsAtCrLfCrOrLfAndDecodes1252) {
    testsupport::TempFolder dir{"cnab-test"};
    std::string path = dir.File("retorno.ret");
    std::string a = "a\xE7" + std::string(238, ' '), b(240, 'b'), c(240, 'c'), d(240, 'd');
    WriteBytes(path, a + "\r\n" + b + "\r" + c + "\n" + d + "\r\n");
    EXPECT_EQ(LoadReturnLines(path).ToStringList(),
              (rtl::TStringList{"aç" + std::string(238, ' '), b, c, d}));
    EXPECT_TRUE(ReturnFileExists(path));
    EXPECT_FALSE(ReturnFileExists(dir.File("none")));
    EXPECT_FALSE(ReturnFileExists(dir.File("")));
}

// The loader's bad width as the readers report it; empty when there is none.
std::string BadWidthOf(const ReturnLines& lines) {
    const ReturnLines::BadWidth& bad = lines.FirstBadWidth();
    if (bad.line == 0) return {};
    try {
        FalhaLargura(bad.line, bad.width, bad.length);
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return {};
}

// Every line that is not empty (nothing, or blanks only) has the first
// line's width; the lines end before the first one that has not, which the
// list names. Empty lines between records are lines (a break doubled: CR CR
// LF, LF CR, CR LF LF), held empty.
TEST(LoadReturnLines, EveryLineMustHaveTheFirstLinesWidth) {
    std::string h(400, 'H'), r(400, 'R');
    struct Row { std::string text; const char* error; int lines; } rows[] = {
        {h + "\n" + r + "\n" + r, "", 3},
        {h + "\n" + r + "\n\n\n\n", "", 4},  // empty lines at the end: two kept
        {h + "\n" + r + "\n" + std::string(399, 'R') + "\n" + r,
         "Linha 3: tamanho de registro diferente de 400 bytes. Tamanho = 399 bytes", 2},
        {h + "\n\n" + r, "", 3},
        {h + "\r\r\n" + r + "\r\r\n" + r + "\r\r\n", "", 6},
        {h + "\n\r" + r + "\n\r" + r, "", 5},
        {h + "\r\n\n" + r + "\r\n\n\n\n" + r + "\r\n\n", "", 8},
        {h + "\n\n" + std::string(399, 'R') + "\n" + r,
         "Linha 3: tamanho de registro diferente de 400 bytes. Tamanho = 399 bytes", 1},
        // A line of blanks, of any width, is an empty line.
        {h + "\n   \n" + r + "\n" + std::string(400, ' ') + "\n" + r, "", 5},
        {h + "\n" + r + "\n \n" + std::string(400, ' ') + "\n   \n", "", 4},
        {h + "\n \n" + std::string(399, 'R') + "\n" + r,
         "Linha 3: tamanho de registro diferente de 400 bytes. Tamanho = 399 bytes", 1},
        // Two lines are held whole whatever their widths: too few for a return.
        {h + "\n" + std::string(240, 'R'), "", 2},
        {h + "\r\n" + std::string(240, 'R') + "\r\n", "", 2},
        {h + "\n" + std::string(240, 'R') + "\n\n", "Linha 2: tamanho de registro diferente de 400 bytes. Tamanho = 240 bytes", 1},
        {h + "\n" + std::string(240, 'R') + "\n" + r,
         "Linha 2: tamanho de registro diferente de 400 bytes. Tamanho = 240 bytes", 1},
        // A first line of no layout: three lines are enough to refuse it.
        {std::string(10'000'000, '\n'), "", 3},
        {"x\ny", "", 2},
    };
    for (size_t row = 0; row < std::size(rows); ++row) {
        ReturnLines lines = SplitReturnText(rows[row].text);
        EXPECT_EQ(BadWidthOf(lines), rows[row].error) << "row " << row;
        EXPECT_EQ(lines.Count(), rows[row].lines) << "row " << row;
        for (int i = 1; lines[0].size() == 400 && i < lines.Count(); ++i)
            EXPECT_TRUE(lines[i].empty() || lines[i].size() == 400 || lines.Count() == 2) << "row " << row << ", line " << i;
    }
}

// A file is split as its decoded text would be: an ASCII line before the
// first 1252 byte is judged as it stands (its error comes first), a 1252 line
// is as wide as its characters, and only a file of ASCII alone is marked so.
TEST(LoadReturnLines, AWindows1252LineIsJudgedDecodedAndEarlierErrorsComeFirst) {
    testsupport::TempFolder dir{"cnab-test"};
    std::string h(240, 'H'), r(240, 'R'), accented = "S\xE3O" + std::string(237, ' ');
    struct Row { const char* name; std::string bytes; const char* error; int lines; bool ascii; } rows[] = {
        {"ascii", h + "\r\n" + r + "\r\n" + r + "\r\n", "", 3, true},
        {"1252 line of 240", h + "\r\n" + accented + "\r\n" + r, "", 3, false},
        {"1252 first line", accented + "\r\n" + r, "", 2, false},
        {"bad ascii line before 1252", h + "\r\n" + r + "X\r\n" + accented,
         "Linha 2: tamanho de registro diferente de 240 bytes. Tamanho = 241 bytes", 1, false},
        {"bad 1252 line", h + "\r\n" + r + "\r\n" + accented + "X",
         "Linha 3: tamanho de registro diferente de 240 bytes. Tamanho = 241 bytes", 2, false},
        {"no layout, 1252 further on", "x\ny\nz\n" + accented, "", 3, false},
    };
    for (const auto& row : rows) {
        std::string path = dir.File(std::string(row.name) + ".ret");
        WriteBytes(path, row.bytes);
        ReturnLines lines = LoadReturnLines(path);
        EXPECT_EQ(BadWidthOf(lines), row.error) << row.name;
        EXPECT_EQ(lines.Count(), row.lines) << row.name;
        EXPECT_EQ(lines.Ascii(), row.ascii) << row.name;
        if (std::string(row.name) == "1252 line of 240") {
            EXPECT_EQ(lines[1], "SãO" + std::string(237, ' '));
        }
    }
}

// A file read and split gives what its decoded text split gives: the same
// lines, the same ASCII mark, or the same first error. Files are drawn from
// pieces that meet at every kind of join: breaks of each kind, empty lines,
// lines of the wrong width, 1252 and byte-order marks before or after them.
TEST(LoadReturnLines, GivesWhatTheDecodedTextGives) {
    testsupport::TempFolder dir{"cnab-test"};
    const std::string pieces[] = {
        std::string(240, 'A'), std::string(240, 'B'), std::string(400, 'C'), std::string(241, 'D'),
        "\xC7" + std::string(239, 'E'), std::string(239, 'F') + "\xE9", "\r\n", "\r\n", "\n", "\r", "",
        "\xEF\xBB\xBF", std::string("\xFF\xFE", 2), "x", "\xE3",
    };
    auto outcome = [](auto split) {
        try {
            ReturnLines lines = split();
            std::string out = lines.Ascii() ? "ascii:" : "other:";
            for (int i = 0; i < lines.Count(); ++i) out += std::string(lines[i]) + "|";
            return out + BadWidthOf(lines);
        } catch (const rtl::Exception& e) {
            return "error:" + e.Message();
        }
    };
    uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int n = 0; n < 600; ++n) {
        std::string bytes;
        for (unsigned k = 1 + next() % 8; k > 0; --k) bytes += pieces[next() % std::size(pieces)];
        std::string path = dir.File("retorno.ret");
        WriteBytes(path, bytes);
        EXPECT_EQ(outcome([&] { return LoadReturnLines(path); }),
                  outcome([&] { return SplitReturnText(DecodeReturnText(bytes)); }))
            << "file " << n;
    }
}

// Lines of one width and break are held by rule, the rest one by one: every
// mix of the two gives each line back, from a list, a text or a file.
TEST(ReturnLines, LinesOfOneWidthAndTheRestComeBackAlike) {
    const std::string a(240, 'A'), b(240, 'B'), c(10, 'C');
    const rtl::TStringList lists[] = {
        {a, b, a, b},
        {a, b, c, a, b},  // the rule stops at the short line
        {c, a, b},
        {a, "", ""},
        {"", "", ""},
        {"", a, a},
        {a},
        {},
    };
    for (const rtl::TStringList& list : lists) {
        EXPECT_EQ(ReturnLines(list).ToStringList(), list) << list.Text();
        std::string crlf, mixed;
        for (int i = 0; i < list.Count(); ++i) {
            crlf += list[i] + "\r\n";
            mixed += list[i] + (i % 2 ? "\n" : "\r\n");
        }
        EXPECT_EQ(ReturnLines::FromText(crlf).ToStringList(), list) << list.Text();
        EXPECT_EQ(ReturnLines::FromText(mixed).ToStringList(), list) << list.Text();
    }
    ReturnLines lines = ReturnLines::FromText(a + "\r\n" + b + "\n" + a);
    EXPECT_EQ(lines[2], a);
    EXPECT_THROW(lines[3], std::out_of_range);
    EXPECT_THROW(lines[-1], std::out_of_range);
}

// A file whose size is not known beforehand (a pipe: its size reads as 0) is
// read to its end all the same.
TEST(LoadReturnLines, ReadsPastTheSizeTheFileHadWhenOpened) {
    testsupport::TempFolder dir{"cnab-test"};
    std::string path = dir.File("retorno.fifo");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += std::string(400, static_cast<char>('A' + i % 26)) + "\r\n";
    std::thread writer([&] { WriteBytes(path, bytes); });
    ReturnLines lines = LoadReturnLines(path);
    writer.join();
    ASSERT_EQ(lines.Count(), 3000);
    EXPECT_EQ(lines[2999], std::string(400, static_cast<char>('A' + 2999 % 26)));
    EXPECT_TRUE(lines.Ascii());
}

}  // namespace
}  // namespace boleto

namespace boleto {
namespace {

// A file larger than the pieces the save writes in, with a line longer than
// a piece and accented lines at the joins, is saved exactly as encoded whole.
TEST(SaveRemittanceLines, LargeFileIsSavedAsEncodedWhole) {
    testsupport::TempFolder dir{"cnab-test"};
    std::string path = dir.File("remessa.txt");
    rtl::TStringList lines;
    for (int i = 0; i < 6000; ++i) lines.Add(std::string(397, static_cast<char>('A' + i % 26)) + "é" + std::to_string(i % 10));
    lines.Add(std::string(3 << 20, 'L'));
    lines.Add("");
    lines.Add("Ação final");
    SaveRemittanceLines(path, lines);
    std::string expected = EncodeRemittance(lines);
    EXPECT_EQ(expected.size(), 6000u * 401 + (3u << 20) + 2 + 2 + 12);
    EXPECT_TRUE(ReadBytes(path) == expected);

    // A list handed over is written the same, its lines given back as they go.
    const int count = lines.Count();
    SaveRemittanceLines(path, std::move(lines));
    EXPECT_TRUE(ReadBytes(path) == expected);
    EXPECT_EQ(lines.Count(), count);
    EXPECT_EQ(lines[0], "");
}

}  // namespace
}  // namespace boleto

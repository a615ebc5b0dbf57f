// Saving remittance files beside and renaming, loading return files.
#include "boleto/CNABFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>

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

TEST(LoadReturnLines, EveryLineMustHaveTheFirstLinesWidth) {
    std::string h(400, 'H'), r(400, 'R');
    struct Row { std::string text; const char* error; int lines; } rows[] = {
        {h + "\n" + r + "\n" + r, "", 3},
        {h + "\n" + r + "\n\n\n\n", "", 4},  // empty lines at the end: two kept
        {h + "\n" + r + "\n" + std::string(399, 'R') + "\n" + r,
         "Linha 3: tamanho de registro diferente de 400 bytes. Tamanho = 399 bytes", 0},
        {h + "\n\n" + r, "Linha 2: tamanho de registro diferente de 400 bytes. Tamanho = 0 bytes", 0},
        {h + "\n" + std::string(240, 'R'), "Linha 2: tamanho de registro diferente de 400 bytes. Tamanho = 240 bytes", 0},
        // A first line of no layout: three lines are enough to refuse it.
        {std::string(10'000'000, '\n'), "", 3},
        {"x\ny", "", 2},
    };
    for (const auto& row : rows) {
        try {
            ReturnLines lines = SplitReturnText(row.text);
            EXPECT_STREQ(row.error, "") << row.text.substr(0, 10);
            EXPECT_EQ(lines.Count(), row.lines) << row.text.substr(0, 10);
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), row.error);
        }
    }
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

// Raw print jobs through `lp`, checked with a stand-in spooler that records
// its arguments and its input, so no real queue is needed.
#include "platform/dotmatrix/PrinterQueue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dotmatrix/DotMatrixPrinter.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TempFolder.h"

using namespace dotmatrix;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder with a fake `lp` that writes one argument per line to args.txt and
// its standard input to input.bin, then exits with the given status.
class FakeSpooler : public ::testing::Test {
protected:
    // Each test gets a new temporary folder, so args.txt and input.bin never carry over from an
    // earlier test.
    void SetUp() override {
        folder_ = std::make_unique<testsupport::TempFolder>("kelvo-lp");
        dir_ = folder_->Path();
    }
    void TearDown() override { folder_.reset(); }

    std::string Install(int exitStatus) {
        fs::path script = dir_ / "lp";
        // The script writes each argument on its own line, so args.txt can be compared with the
        // exact argument list. Its input is copied unchanged to input.bin.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (dir_ / "args.txt").string() << "'\n"
                                 "cat > '" << (dir_ / "input.bin").string() << "'\n"
                                 "exit " << exitStatus << "\n";
        // Owner execute permission lets the script be run directly as the spooler program; without
        // it the spawn fails.
        fs::permissions(script, fs::perms::owner_all);
        return script.string();
    }

    std::unique_ptr<testsupport::TempFolder> folder_;
    fs::path dir_;
};

}  // namespace

TEST_F(FakeSpooler, SendsTheStreamRawWithArgumentsTakenLiterally) {
    std::string lp = Install(0);
    // The explicit length of 9 keeps the embedded NUL byte; without it the string would end at the
    // NUL.
    std::string stream("\x1B@abc\0\r\n\x0C", 9);
    SendToPrinterQueue(lp, "fila; touch hacked", "Emissão $(dos) Fretes", stream);
    // The queue and title each arrive as one argument, shell characters included, after the fixed
    // -d, -o raw and -t flags.
    EXPECT_EQ(ReadFile(dir_ / "args.txt"), "-d\nfila; touch hacked\n-o\nraw\n-t\nEmissão $(dos) Fretes\n");
    EXPECT_EQ(ReadFile(dir_ / "input.bin"), stream);
    // No file named hacked may appear in the temporary folder or in the working directory.
    EXPECT_FALSE(fs::exists(dir_ / "hacked"));
    EXPECT_FALSE(fs::exists("hacked"));
}

TEST_F(FakeSpooler, AFailingSpoolerIsAnErrorNamingTheQueue) {
    std::string lp = Install(3);
    try {
        SendToPrinterQueue(lp, "matricial", "", "x");
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        // The message must carry the script's exit status, 3, and the queue name in quotes.
        EXPECT_NE(std::string(e.what()).find("3"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"matricial\""), std::string::npos) << e.what();
    }
    // args.txt is written before the script exits with status 3. An empty title leaves out the -t
    // pair.
    EXPECT_EQ(ReadFile(dir_ / "args.txt"), "-d\nmatricial\n-o\nraw\n");  // no title, no -t
}

TEST_F(FakeSpooler, AMissingSpoolerIsAnError) {
    // No program exists at this path, so starting the spooler itself fails.
    EXPECT_THROW(SendToPrinterQueue((dir_ / "no-such-lp").string(), "q", "t", "x"), rtl::Exception);
}

TEST_F(FakeSpooler, ThePrinterSendsItsJobToTheNamedQueue) {
    DotMatrixPrinter printer;
    printer.SetPageLines(2);
    printer.SetPageColumns(10);
    printer.SetTitle("Emissão dos Fretes");
    printer.SetPrinterQueue("matricial");
    // The printer runs the installed script instead of the system lp.
    printer.SetLpProgram(Install(0));
    printer.Open();
    printer.Print(1, 1, "x", kStylePageFont);
    printer.Close();
    EXPECT_EQ(ReadFile(dir_ / "input.bin"), printer.EscpStream());
}

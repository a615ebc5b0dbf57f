// Bank slips printed through a print server of the test's own
// (TestPrintServer.h): Imprimir() and GerarPDF("I") send the slip's PDF on
// its own paper (A4) also to a queue whose default paper is Letter, which
// would otherwise scale the slip and its bar code; a silent server stops
// the wait at the timeout with a message that says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SlipTitles.h"
#include "boleto/layouts/SlipFiles.h"
#include "platform/reports/PreparedPages.h"
#include "platform/reports/PrintServer.h"
#include "platform/reports/Printers.h"
#include "platform/rtl/StringList.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPrintServer.h"

namespace boleto::testing {
namespace {

namespace fs = std::filesystem;
using testsupport::QueueState;
using testsupport::ScopedEnvironment;
using testsupport::TestPrintServer;

class SlipPrintServer : public SlipTest {
protected:
    std::vector<testsupport::TestQueue> Queues() const {
        return {{"laser", QueueState::Idle, "na_letter_8.5x11in"},
                {"pdfwriter", QueueState::Idle, "na_letter_8.5x11in"}};
    }

    // The slip's pages as they arrived: page count, first page's size, text.
    reportstest::PdfInfo Arrived(const testsupport::KeptJob& job, std::string* text) const {
        const std::string path = folder_.File("arrived-" + std::to_string(job.id) + ".pdf");
        reports::WriteFileBytes(path, job.data);
        *text = reportstest::PdfText(path);
        return reportstest::ReadPdfInfo(path);
    }

    testsupport::TempFolder folder_{"kelvo-slip-print"};
    ScopedEnvironment tmp_{"TMPDIR", folder_.Path()};
};

}  // namespace

TEST_F(SlipPrintServer, ASlipPrintsWholeOnA4ThroughBothPaths) {
    TestPrintServer server(Queues());
    auto title = SlipTitle("341", SlipBankOf("341").fill);
    title->Imprimir();
    rtl::TStringList instructions;
    const std::string file = title->GerarPDF("I", "M", instructions);  // to the queue named PDF
    EXPECT_TRUE(fs::exists(file));

    for (const char* queue : {"laser", "pdfwriter"}) {
        SCOPED_TRACE(queue);
        auto jobs = server.WaitForJobs(queue, 1);
        ASSERT_EQ(jobs.size(), 1u);
        std::string text;
        reportstest::PdfInfo info = Arrived(jobs[0], &text);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.width, 595.28, 0.5);
        EXPECT_NEAR(info.height, 841.89, 0.5);
        EXPECT_NE(text.find("JOÃO DA SILVA"), std::string::npos) << text;
        EXPECT_EQ(TestPrintServer::Option(jobs[0], "media"), "iso_a4_210x297mm") << jobs[0].options;
        EXPECT_EQ(jobs[0].title, " Cobrança - NF-1001  Banco Itaú S.A. - Sacado: João da Silva");
    }
}

TEST_F(SlipPrintServer, ASilentServerIsNamedAndLeavesNoSlipFile) {
    TestPrintServer server(Queues());
    ScopedEnvironment timeout(std::string(reports::kPrintServerTimeoutSetting), "2");
    server.Pause();
    const std::string expected = "O servidor de impressão em " + TestPrintServer::SocketPath() + " não responde";
    auto title = SlipTitle("341", SlipBankOf("341").fill);
    try {
        title->Imprimir();
        ADD_FAILURE() << "printed with a silent server";
    } catch (const reports::EPrinter& e) {
        EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    }
    rtl::TStringList instructions;
    try {
        title->GerarPDF("I", "M", instructions);
        ADD_FAILURE() << "printed with a silent server";
    } catch (const reports::EPrinter& e) {
        EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    }
    const std::string slips = PastaArquivosBoleto();
    EXPECT_TRUE(!fs::exists(slips) || fs::is_empty(slips)) << "a slip file stayed";
}

}  // namespace boleto::testing

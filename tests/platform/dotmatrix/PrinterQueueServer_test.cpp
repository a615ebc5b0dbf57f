// Raw print jobs through the system's own `lp` to a print server of the
// test's own (TestPrintServer.h): the ESC/P stream arrives byte for byte,
// lp's output stays off the host's streams, its reason reaches the message,
// and a silent server stops the wait at the timeout.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/dotmatrix/DotMatrixPrinter.h"
#include "platform/dotmatrix/PrinterQueue.h"
#include "platform/reports/PrintServer.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TestPrintProxy.h"
#include "tests/support/TestPrintServer.h"

using namespace dotmatrix;
using testsupport::QueueState;
using testsupport::ScopedEnvironment;
using testsupport::TestPrintServer;

namespace {

std::vector<testsupport::TestQueue> Queues() {
    return {{"matricial", QueueState::Idle, ""}, {"recusa", QueueState::Rejecting, ""}};
}

// What the host's standard output and error get while `send` runs.
std::string HostStreams(const std::function<void()>& send) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    send();
    std::string out = ::testing::internal::GetCapturedStdout();
    return out + ::testing::internal::GetCapturedStderr();
}

std::string ErrorOf(const std::function<void()>& send) {
    std::string error = "(no error)";
    std::string streams = HostStreams([&] {
        try {
            send();
        } catch (const rtl::Exception& e) {
            error = e.what();
        }
    });
    EXPECT_EQ(streams, "") << "lp wrote on the host's streams";
    return error;
}

}  // namespace

TEST(PrinterQueueServer, PagesOfEscpArriveByteForByteWithTheTitleAndSavedCopies) {
    TestPrintServer server(Queues());
    server.SaveOptions("matricial/duas", "copies=2");
    // Each row: how many pages, to which destination, under which title; the
    // copies and title the job arrives with.
    struct Row {
        int pages;
        std::string destination, title, copies, arrivedTitle;
    } rows[] = {
        {3, "matricial", "Emissão dos Fretes", "1", "Emissão dos Fretes"},
        {500, "matricial/duas", "Fretes $(touch x); `y` 'z'", "2", "Fretes $(touch x); `y` 'z'"},
        {1, "matricial", std::string(254, 'x') + "ção", "1", std::string(254, 'x')},
    };
    size_t printed = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.destination + " " + std::to_string(r.pages));
        DotMatrixPrinter printer;
        printer.SetPageLines(66);
        printer.SetPageColumns(136);
        printer.SetTitle(r.title);
        printer.SetPrinterQueue(r.destination);
        printer.Open();
        for (int page = 1; page <= r.pages; ++page) {
            if (page > 1) printer.NewPage();
            for (int line = 1; line <= 60; ++line)
                printer.Print(line, 1, "Página " + std::to_string(page) + " linha " + std::to_string(line) + " ÇÃO",
                              kStylePageFont);
        }
        std::string streams = HostStreams([&] { printer.Close(); });
        EXPECT_EQ(streams, "") << "lp wrote on the host's streams";
        auto jobs = server.WaitForJobs("matricial", ++printed);
        ASSERT_EQ(jobs.size(), printed);
        EXPECT_TRUE(jobs.back().data == printer.EscpStream())
            << "the stream changed on its way (" << jobs.back().data.size() << " of " << printer.EscpStream().size()
            << " bytes)";
        EXPECT_EQ(jobs.back().copies, r.copies);
        EXPECT_EQ(jobs.back().title, r.arrivedTitle);
    }
}

TEST(PrinterQueueServer, FailuresGiveLpsReasonAndLeaveTheHostsStreamsAlone) {
    TestPrintServer server(Queues());
    // Each row: the queue; what lp says for it.
    struct Row {
        const char* queue;
        const char* says;
    } rows[] = {
        {"recusa", "not accepting"},
        {"nenhuma", "does not exist"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.queue);
        std::string error = ErrorOf([&] { SendToPrinterQueue("lp", r.queue, "t", "\x1B@x"); });
        EXPECT_NE(error.find(std::string("\"") + r.queue + "\""), std::string::npos) << error;
        EXPECT_NE(error.find(r.says), std::string::npos) << error;
    }
    server.End();
    std::string error = ErrorOf([&] { SendToPrinterQueue("lp", "matricial", "t", "\x1B@x"); });
    const std::string down = "O servidor de impressão em " + TestPrintServer::SocketPath() + " não pode ser contatado";
    EXPECT_EQ(error.rfind(down, 0), 0u) << error;
    EXPECT_NE(error.find("\"matricial\""), std::string::npos) << error;
}

TEST(PrinterQueueServer, ASilentServerStopsLpAtTheTimeout) {
    TestPrintServer server(Queues());
    ScopedEnvironment timeout(std::string(reports::kPrintServerTimeoutSetting), "2");
    server.Pause();
    auto started = std::chrono::steady_clock::now();
    std::string error = ErrorOf([&] { SendToPrinterQueue("lp", "matricial", "t", "\x1B@x"); });
    // Without a bound lp waited about three minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
    EXPECT_EQ(error.rfind("O servidor de impressão em " + TestPrintServer::SocketPath() + " não responde", 0), 0u)
        << error;
    server.Resume();
    SendToPrinterQueue("lp", "matricial", "depois", "\x1B@x");
    EXPECT_EQ(server.WaitForJobs("matricial", 1).size(), 1u);
}

// A server whose connection breaks once the document is on its way: lp
// reported a reset one as queued (it takes the lost answer for a yes),
// though the server held it without its document. The proxy lets the
// document through only up to its first bytes. A silent one holds lp until
// it is stopped, with its job left in the queue waiting for the rest of the
// document: lp never named it, so the message can only say to look.
TEST(PrinterQueueServer, AJobWhoseDocumentWasLostIsAFailureNotAPrint) {
    using testsupport::ProxyFault;
    // Each row: how the connection breaks; what the message says after the
    // server's address, and of the job; how many jobs the queue keeps (the
    // server answers again after a reset: the empty job is cancelled).
    struct Row {
        const char* what;
        ProxyFault fault;
        const char* says;
        const char* ofTheJob;
        int left;
    } rows[] = {
        {"silent after the upload", ProxyFault::SilentAfterUpload, " não responde",
         "pode ter ficado na fila com o documento incompleto, ou ter sido impresso em parte: confira a fila", 1},
        {"reset after the upload", ProxyFault::ResetAfterUpload, " não recebeu o documento", "foi cancelado", 0},
    };
    const std::string stream(200 * 1024, 'x');
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TestPrintServer server(Queues());
        ScopedEnvironment timeout(std::string(reports::kPrintServerTimeoutSetting), "3");
        testsupport::TestPrintProxy proxy(r.fault, 16 * 1024);
        std::string error = ErrorOf([&] { SendToPrinterQueue("lp", "matricial", "t", stream); });
        EXPECT_EQ(error.rfind("O servidor de impressão em " + proxy.SocketPath() + r.says, 0), 0u) << error;
        EXPECT_NE(error.find("\"matricial\""), std::string::npos) << error;
        EXPECT_NE(error.find(r.ofTheJob), std::string::npos) << error;
        EXPECT_EQ(server.ActiveJobs("matricial"), r.left) << "jobs the queue keeps";
        EXPECT_TRUE(server.Jobs("matricial").empty());
    }
}

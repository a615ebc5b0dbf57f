// Printing through a real print server: a cupsd of the test's own
// (TestPrintServer.h) whose backend keeps every job, so what a report sends
// is compared with what arrived, and the server can stop answering or be
// down; a proxy in front of it (TestPrintProxy.h) breaks the connection
// around the document. The unit tests of the reports print to the in-memory
// print system.
#include "platform/reports/PrintServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/reports/PreparedPages.h"
#include "platform/reports/Printers.h"
#include "platform/reports/QuickRep.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPrintProxy.h"
#include "tests/support/TestPrintServer.h"

namespace {

using testsupport::ProxyFault;
using testsupport::QueueState;
using testsupport::ScopedEnvironment;
using testsupport::TestPrintServer;

constexpr reports::TPageSize kA4{595.28, 841.89};
constexpr reports::TPageSize kA4Across{841.89, 595.28};
constexpr reports::TPageSize kLetter{612, 792};

// The queues most tests print to: a plain one (the default), one whose
// default paper is Letter, one that refuses jobs, one that is stopped.
std::vector<testsupport::TestQueue> Queues() {
    return {{"laserraw", QueueState::Idle, ""},
            {"letra", QueueState::Idle, "na_letter_8.5x11in"},
            {"recusa", QueueState::Rejecting, ""},
            {"parada", QueueState::Stopped, ""}};
}

// Every byte value, many times, so that nothing on the way may change one.
std::string Document(size_t size) {
    std::string bytes = "%PDF-1.5\n";
    for (size_t i = 0; bytes.size() < size; ++i) bytes += static_cast<char>(i * 7 % 256);
    return bytes;
}

std::string ErrorOf(const std::function<void()>& print) {
    try {
        print();
    } catch (const reports::EPrinter& e) {
        return e.what();
    } catch (const rtl::Exception& e) {
        return std::string("(not EPrinter) ") + e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(PrintServerSettings, JobTitleIsCutToTheServersLengthOnACharactersEdge) {
    // Each row: the title, the bytes it keeps.
    struct Row {
        std::string title;
        size_t kept;
    } rows[] = {
        {std::string(255, 'a'), 255},
        {std::string(300, 'a'), 255},
        {std::string(254, 'a') + "ç", 254},           // ç (2 bytes) would end at byte 256
        {std::string(253, 'a') + "ç", 255},           // ends exactly at 255
        {std::string(253, 'a') + "€x", 253},          // € (3 bytes) starts at 254
        {std::string(252, 'a') + "\xF0\x9F\x93\x84", 252},  // a 4-byte character across the edge
        {"Emissão $(dos) `Fretes`; rm -rf /", 35},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title.size());
        EXPECT_EQ(reports::JobTitle(r.title), r.title.substr(0, r.kept));
    }
}

TEST(PrintServerSettings, TimeoutIsAWholeNumberOfSecondsFromOneToAnHour) {
    EXPECT_EQ(reports::PrintServerTimeout(), reports::kDefaultPrintServerTimeout);
    for (const char* good : {"1", "2", "3600"}) {
        ScopedEnvironment setting(std::string(reports::kPrintServerTimeoutSetting), good);
        EXPECT_EQ(std::to_string(reports::PrintServerTimeout()), good);
    }
    for (const char* bad : {"0", "3601", "-5", "2s", "1.5", " 2", "dois", "99999999999"}) {
        SCOPED_TRACE(bad);
        ScopedEnvironment setting(std::string(reports::kPrintServerTimeoutSetting), bad);
        std::string error = ErrorOf([] { reports::PrintServerTimeout(); });
        EXPECT_EQ(error.rfind("(not EPrinter) ", 0), 0u) << error;
        // Nor is it taken for an empty printer list.
        EXPECT_EQ(ErrorOf([] { reports::PrinterList(); }), error);
        EXPECT_NE(error.find("KELVO_PRINT_SERVER_TIMEOUT"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("\"") + bad + "\""), std::string::npos) << error;
    }
}

TEST(PrintServerSettings, MediaNameIsThePwgNameOfThePageUpright) {
    EXPECT_EQ(reports::MediaName(kA4), "iso_a4_210x297mm");
    EXPECT_EQ(reports::MediaName(kA4Across), "iso_a4_210x297mm");
    EXPECT_EQ(reports::MediaName(kLetter), "na_letter_8.5x11in");
    EXPECT_EQ(reports::MediaName({}), "");
}

TEST(PrintServer, DocumentArrivesWholeWithTheSavedOptionsTitleAndPaper) {
    TestPrintServer server(Queues());
    server.SaveOptions("laserraw/duas", "copies=2");
    server.SaveOptions("letra/oficio", "media=na_legal_8.5x14in");
    const std::string longTitle = std::string(250, 'x') + "çççç";
    // Each row: where it prints, on which page, under which title; what the
    // job arrives with.
    struct Row {
        std::string printer;
        reports::TPageSize page;
        std::string title;
        std::string queue, copies, media, arrivedTitle;
    } rows[] = {
        {"", kA4, "Listagem", "laserraw", "1", "iso_a4_210x297mm", "Listagem"},
        {"letra", kA4, "Conferência", "letra", "1", "iso_a4_210x297mm", "Conferência"},
        {"letra", kA4Across, "Deitada", "letra", "1", "iso_a4_210x297mm", "Deitada"},
        {"laserraw/duas", kA4, "Duas vias", "laserraw", "2", "iso_a4_210x297mm", "Duas vias"},
        {"letra/oficio", kA4, "Ofício salvo", "letra", "1", "na_legal_8.5x14in", "Ofício salvo"},
        {"laserraw", kA4, "$(touch x); `y` \"z\" 'w'", "laserraw", "1", "iso_a4_210x297mm",
         "$(touch x); `y` \"z\" 'w'"},
        {"laserraw", kA4, longTitle, "laserraw", "1", "iso_a4_210x297mm", std::string(250, 'x') + "çç"},
    };
    std::map<std::string, size_t> printed;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.printer + " " + r.title);
        const std::string document = Document(300 * 1024);
        reports::PrintDocument(r.printer, r.title, document, r.page);
        auto jobs = server.WaitForJobs(r.queue, ++printed[r.queue]);
        ASSERT_EQ(jobs.size(), printed[r.queue]);
        const testsupport::KeptJob& job = jobs.back();
        EXPECT_TRUE(job.data == document) << "the document changed on its way (" << job.data.size() << " bytes)";
        EXPECT_EQ(job.title, r.arrivedTitle);
        EXPECT_EQ(job.copies, r.copies);
        EXPECT_EQ(TestPrintServer::Option(job, "media"), r.media) << job.options;
    }
}

TEST(PrintServer, ReportFilesArriveWholeOnTheirOwnPaper) {
    TestPrintServer server(Queues());
    testsupport::TempFolder folder("kelvo-print");
    const std::string document = Document(5 * 1024 * 1024);
    reports::WriteFileBytes(folder.File("long.pdf"), document);
    reports::PrintDocumentFile("letra", "Longa", folder.File("long.pdf"), kA4);

    reports::TQuickRep rep(nullptr);
    rep.SetReportTitle("Listagem dos grupos");
    rep.CreateBand(reports::TQRBandType::rbTitle)->Add<reports::TQRLabel>()->SetCaption("Grupos de ICMS");
    rep.PrinterName = "letra";
    rep.Print();

    auto jobs = server.WaitForJobs("letra", 2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(jobs[0].data == document) << "the file changed on its way (" << jobs[0].data.size() << " bytes)";
    EXPECT_EQ(jobs[1].data.rfind("%PDF", 0), 0u);
    EXPECT_EQ(jobs[1].title, "Listagem dos grupos");
    for (const auto& job : jobs) EXPECT_EQ(TestPrintServer::Option(job, "media"), "iso_a4_210x297mm") << job.options;
}

TEST(PrintServer, PrinterListNamesTheQueuesAndTheirSavedInstances) {
    TestPrintServer server(Queues(), {"letra", ""});
    server.SaveOptions("laserraw/duas", "copies=2");
    std::vector<std::string> names;
    for (const auto& p : reports::PrinterList()) names.push_back(p.name + (p.isDefault ? " (default)" : ""));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"laserraw", "laserraw/duas", "letra (default)", "parada", "recusa"}));
}

TEST(PrintServer, AStoppedQueueHoldsTheJob) {
    TestPrintServer server(Queues());
    reports::PrintDocument("parada", "Retida", Document(1000), kA4);
    EXPECT_EQ(server.ActiveJobs("parada"), 1);
    EXPECT_TRUE(server.Jobs("parada").empty());
}

TEST(PrintServer, RefusalsNameTheirCauseAndLeaveNoJobBehind) {
    TestPrintServer server(Queues(), {"", "1m"});
    testsupport::TempFolder folder("kelvo-print");
    // Each row: what is printed, what the message says.
    struct Row {
        const char* what;
        std::function<void()> print;
        const char* queue;
        const char* says;
    } rows[] = {
        {"a rejecting queue", [] { reports::PrintDocument("recusa", "t", Document(1000), kA4); }, "recusa",
         "not accepting"},
        {"a missing queue", [] { reports::PrintDocument("nenhuma", "t", Document(1000), kA4); }, "laserraw",
         "Printer selected is not valid: nenhuma"},
        // cupsd refuses a body past its limit as it refuses one its full
        // spool cannot keep, and closes: the refusal, not the closed
        // connection the write finds, is the cause.
        {"a document over the server's limit",
         [] { reports::PrintDocument("laserraw", "t", Document(3 * 1024 * 1024), kA4); }, "laserraw",
         "recusou o documento, grande demais para o servidor ou sem espaço na sua fila: a impressora laserraw não "
         "recebeu o trabalho"},
        {"a folder for the document",
         [&] { reports::PrintDocumentFile("laserraw", "t", folder.Path(), kA4); }, "laserraw",
         "Não foi possível ler o documento para a impressora laserraw"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        for (int run = 0; run < 3; ++run) {  // the same cause on every run
            std::string error = ErrorOf(r.print);
            EXPECT_NE(error.find(r.says), std::string::npos) << error;
        }
        EXPECT_EQ(server.ActiveJobs(r.queue), 0) << "a job stayed in the queue";
    }
    EXPECT_TRUE(server.Jobs("laserraw").empty());
}

TEST(PrintServer, AServerThatIsDownCannotBeReached) {
    TestPrintServer server(Queues());
    server.End();
    // The cause is the refused connection, not what libcups did after it.
    const std::string expected = "O servidor de impressão em " + TestPrintServer::SocketPath() +
                                 " não pode ser contatado: nenhum servidor atende nesse endereço.";
    for (const char* printer : {"", "laserraw"}) {
        std::string error = ErrorOf([&] { reports::PrintDocument(printer, "t", Document(1000), kA4); });
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
    EXPECT_TRUE(reports::PrinterList().empty());
}

TEST(PrintServer, AStalledServerIsWaitedForOnlyTheTimeout) {
    TestPrintServer server(Queues());
    ScopedEnvironment timeout(std::string(reports::kPrintServerTimeoutSetting), "2");
    server.Pause();
    const std::string expected = "O servidor de impressão em " + TestPrintServer::SocketPath() + " não responde";
    // Without a bound each of these waited minutes; with it a few timeouts at
    // most, which a loaded machine stretches but never to a minute. A stuck
    // server is not a server without printers: the list says it is stuck.
    auto started = std::chrono::steady_clock::now();
    std::string listed = ErrorOf([] { reports::PrinterList(); });
    EXPECT_EQ(listed.rfind(expected + " (esperou 2 s): a lista de impressoras não foi lida", 0), 0u) << listed;
    for (const char* printer : {"", "laserraw"}) {
        std::string error = ErrorOf([&] { reports::PrintDocument(printer, "t", Document(1000), kA4); });
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
    server.Resume();
    reports::PrintDocument("laserraw", "depois", Document(1000), kA4);
    EXPECT_EQ(server.WaitForJobs("laserraw", 1).size(), 1u);
}


// The connection breaks once the document is on its way, the proxy letting
// through only its first bytes. libcups takes a lost answer to the
// document's end for the last answer it read (a yes), so such a job was
// reported printed while the server held it without its document.
TEST(PrintServer, ADocumentWhoseAnswerIsLostIsAFailureNamingTheServer) {
    testsupport::TempFolder folder("kelvo-print");
    const std::string document = Document(512 * 1024);
    reports::WriteFileBytes(folder.File("doc.pdf"), document);
    // Each row: how the connection breaks; what the message says after the
    // server's address; whether the empty job is cancelled (the server still
    // answers) or said to be left (it is silent).
    struct Row {
        const char* what;
        ProxyFault fault;
        const char* says;
        bool cancelled;
    } rows[] = {
        {"silent after the upload", ProxyFault::SilentAfterUpload,
         " não responde (esperou 3 s): a impressora laserraw não recebeu o trabalho.", false},
        {"reset mid-upload", ProxyFault::ResetMidUpload,
         " fechou a conexão sem responder: a impressora laserraw não recebeu o trabalho.", true},
        {"reset after the upload", ProxyFault::ResetAfterUpload,
         " fechou a conexão sem responder: a impressora laserraw não recebeu o trabalho.", true},
    };
    for (const Row& r : rows) {
        for (bool fromFile : {false, true}) {
            SCOPED_TRACE(std::string(r.what) + (fromFile ? ", from a file" : ", from memory"));
            TestPrintServer server(Queues());
            ScopedEnvironment timeout(std::string(reports::kPrintServerTimeoutSetting), "3");
            testsupport::TestPrintProxy proxy(r.fault, 16 * 1024);
            std::string error = ErrorOf([&] {
                if (fromFile) reports::PrintDocumentFile("laserraw", "t", folder.File("doc.pdf"), kA4);
                else reports::PrintDocument("laserraw", "t", document, kA4);
            });
            EXPECT_EQ(error.rfind("O servidor de impressão em " + proxy.SocketPath() + r.says, 0), 0u) << error;
            const bool left = error.find("O trabalho laserraw-1 ficou na fila sem o documento") != std::string::npos;
            EXPECT_EQ(left, !r.cancelled) << error;
            EXPECT_EQ(server.ActiveJobs("laserraw"), r.cancelled ? 0 : 1);
            EXPECT_TRUE(server.Jobs("laserraw").empty());
        }
    }
}

// A server that closes each connection once it has answered one request on
// it: the list and the print name the closed connection at once, not a
// timeout nor a missing printer.
TEST(PrintServer, AServerThatClosesTheConnectionIsNamedForIt) {
    TestPrintServer server(Queues());
    ScopedEnvironment timeout(std::string(reports::kPrintServerTimeoutSetting), "2");
    testsupport::TestPrintProxy proxy(ProxyFault::CloseAfterAnswer);
    const std::string expected =
        "O servidor de impressão em " + proxy.SocketPath() + " fechou a conexão sem responder: ";
    std::string listed = ErrorOf([] { reports::PrinterList(); });
    EXPECT_EQ(listed.rfind(expected + "a lista de impressoras não foi lida.", 0), 0u) << listed;
    for (const char* printer : {"", "laserraw"}) {
        std::string error = ErrorOf([&] { reports::PrintDocument(printer, "t", Document(1000), kA4); });
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
    EXPECT_TRUE(server.Jobs("laserraw").empty());
}

// Printing through CUPS, and the choice of print system.
#include "platform/reports/Printers.h"

#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/reports/PrintServer.h"
#include "platform/rtl/LibraryLifetime.h"

namespace reports {

namespace {

// The destinations of one server, freed with the object.
struct Destinations {
    cups_dest_t* list = nullptr;
    int count = 0;
    ~Destinations() { cupsFreeDests(count, list); }
};

// Fills `dests` from the server; EPrinter when the server fails to tell. A
// server without printers answers "not found", which is an empty list. A
// wait that ran out fails whatever the list holds: cupsGetDests2 goes on
// to its later requests and reads the saved destinations after a lost
// answer, so neither its count nor its last status says so.
void ReadDestinations(const TPrintServer& server, Destinations& dests) {
    dests.count = cupsGetDests2(server.Http(), &dests.list);
    const ipp_status_t status = cupsLastError();
    if (server.TimedOut() ||
        (dests.count == 0 && status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND))
        throw server.Failure("a lista de impressoras não foi lida");
}

std::string Unreadable(const std::string& queue, const std::string& path) {
    return "Não foi possível ler o documento para a impressora " + queue + ": " + path;
}

// Whether the options saved for the destination (lpoptions) choose the
// paper. The destination's options also hold the server's own defaults
// (media=na_letter_8.5x11in of a Letter queue), which are no choice: a media
// equal to the server's default counts as not chosen.
bool SavedOptionsNameAPaper(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
    for (const char* name : {"media-col", "PageSize", "PageRegion"})
        if (cupsGetOption(name, dest->num_options, dest->options)) return true;
    const char* media = cupsGetOption("media", dest->num_options, dest->options);
    if (!media) return false;
    ipp_attribute_t* serverDefault = info ? cupsFindDestDefault(http, dest, info, "media") : nullptr;
    const char* serverMedia = serverDefault ? ippGetString(serverDefault, 0, nullptr) : nullptr;
    return !serverMedia || std::strcmp(media, serverMedia) != 0;
}

// The server's answer to a request whose body could not be written whole:
// a server that refuses a body (cupsd, past its LimitRequestBody or out of
// room in its spool) answers 413 and closes, and the write that finds the
// connection closed may come before libcups has read that answer. Reads it
// when it is there; the write's status otherwise. A connection that timed
// out is not waited on again.
http_status_t AnswerAfterBrokenWrite(const TPrintServer& server, http_status_t written) {
    if (written != HTTP_STATUS_ERROR || server.TimedOut()) return written;
    http_status_t answer;
    while ((answer = httpUpdate(server.Http())) == HTTP_STATUS_CONTINUE) {
    }
    return answer == HTTP_STATUS_ERROR ? written : answer;
}

class Cups : public TPrintSystem {
public:
    std::vector<TPrinterInfo> Printers() override {
        TPrintServer server;
        Destinations dests;
        ReadDestinations(server, dests);
        std::vector<TPrinterInfo> list;
        for (int i = 0; i < dests.count; ++i) {
            std::string name = dests.list[i].name;
            if (dests.list[i].instance) name += std::string("/") + dests.list[i].instance;
            list.push_back(TPrinterInfo{name, dests.list[i].is_default != 0});
        }
        return list;
    }

    void Submit(const TPrintJob& job) override {
        Send(job, [&](const WriteChunk& write) {
            return write(job.document.data(), job.document.size()) ? Sent::Whole : Sent::WriteFailed;
        }, {});
    }

    void SubmitFile(const TPrintJob& job, const std::string& path) override {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw EPrinter(Unreadable(job.queue, path));
        Send(job, [&](const WriteChunk& write) {
            std::vector<char> buffer(64 * 1024);
            while (in) {
                in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                if (in.gcount() > 0 && !write(buffer.data(), static_cast<size_t>(in.gcount())))
                    return Sent::WriteFailed;
            }
            // A folder opens as a file and fails at its first read.
            return in.eof() ? Sent::Whole : Sent::ReadFailed;
        }, Unreadable(job.queue, path));
    }

private:
    using WriteChunk = std::function<bool(const char*, size_t)>;
    enum class Sent { Whole, WriteFailed, ReadFailed };

    // Creates the job on the queue and sends the document through `send`,
    // which hands it over in chunks (WriteChunk: false when one could not be
    // written) and says how it went; `unreadable` is the error when the
    // document could not be read. The job is printed only when the server
    // answered the document's end with success. A job whose document did not
    // arrive whole is cancelled, so no empty job waits in the queue; when the
    // server is silent there is no one to cancel it with (and no second wait
    // for it), so the message says the job is left.
    void Send(const TPrintJob& job, const std::function<Sent(const WriteChunk&)>& send, const std::string& unreadable) {
        std::string name = job.queue, instance;
        if (auto slash = name.find('/'); slash != std::string::npos) {
            instance = name.substr(slash + 1);
            name.resize(slash);
        }
        TPrintServer server;
        http_t* http = server.Http();
        Destinations dests;
        ReadDestinations(server, dests);
        cups_dest_t* dest =
            cupsGetDest(name.c_str(), instance.empty() ? nullptr : instance.c_str(), dests.count, dests.list);
        if (!dest) throw EPrinter("Printer selected is not valid: " + job.queue);

        const std::string refused = "a impressora " + job.queue + " não recebeu o trabalho";
        cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
        if (!info) throw server.Failure(refused);
        cups_option_t* options = nullptr;
        int optionCount = 0;
        for (int i = 0; i < dest->num_options; ++i)
            optionCount = cupsAddOption(dest->options[i].name, dest->options[i].value, optionCount, &options);
        if (!job.media.empty() && !SavedOptionsNameAPaper(http, dest, info))
            optionCount = cupsAddOption("media", job.media.c_str(), optionCount, &options);

        int jobId = 0;
        std::optional<EPrinter> failure;
        if (cupsCreateDestJob(http, dest, info, &jobId, job.title.c_str(), optionCount, options) != IPP_STATUS_OK) {
            failure = server.Failure(refused);
        } else if (http_status_t started = cupsStartDestDocument(http, dest, info, jobId, job.title.c_str(),
                                                                    CUPS_FORMAT_PDF, 0, nullptr, 1);
                   started != HTTP_STATUS_CONTINUE) {
            failure = server.Failure(refused, started);
        } else {
            http_status_t written = HTTP_STATUS_CONTINUE;
            Sent sent = send([&](const char* data, size_t size) {
                return (written = cupsWriteRequestData(http, data, size)) == HTTP_STATUS_CONTINUE;
            });
            if (sent == Sent::WriteFailed) {
                // The write's own status says why (the server's refusal, or
                // the connection lost); finishing would put the state of a
                // request that was never whole in its place.
                failure = server.Failure(refused, AnswerAfterBrokenWrite(server, written));
            } else {
                ipp_status_t finished = cupsFinishDestDocument(http, dest, info);
                if (sent == Sent::ReadFailed) failure = EPrinter(unreadable);
                else if (finished != IPP_STATUS_OK || !server.Answered()) failure = server.Failure(refused);
            }
        }
        cupsFreeOptions(optionCount, options);
        cupsFreeDestInfo(info);
        if (!failure) return;
        // A cancel goes on a connection of its own: the one the document
        // went on may be half way through a request.
        if (jobId > 0 && (server.TimedOut() || !CancelJob(name, jobId)))
            throw EPrinter(failure->what() + JobLeftNote(name, jobId));
        throw *failure;
    }
};

TPrintSystem*& Current() {
    static TPrintSystem* current = nullptr;
    return current;
}

}  // namespace

TPrintSystem& CupsPrintSystem() {
    static rtl::LibraryLifetime<Cups> cups;
    return *cups;
}

TPrintSystem& PrintSystem() { return Current() ? *Current() : CupsPrintSystem(); }

void SetPrintSystem(TPrintSystem* system) { Current() = system; }

std::vector<TPrinterInfo> PrinterList() {
    try {
        return PrintSystem().Printers();
    } catch (const EPrintServerUnreachable&) {
        return {};
    }
}

std::string MediaName(const TPageSize& page) {
    if (page.widthPt <= 0 || page.heightPt <= 0) return {};
    // PWG sizes are in hundredths of a millimetre, upright.
    auto hundredths = [](double pt) { return static_cast<int>(pt * 2540.0 / 72.0 + 0.5); };
    pwg_media_t* media = pwgMediaForSize(hundredths(std::min(page.widthPt, page.heightPt)),
                                         hundredths(std::max(page.widthPt, page.heightPt)));
    return media && media->pwg ? media->pwg : std::string();
}

std::string DefaultPrinter() {
    std::vector<TPrinterInfo> printers = PrinterList();
    for (const TPrinterInfo& p : printers)
        if (p.isDefault) return p.name;
    return printers.empty() ? std::string() : printers.front().name;
}

void TPrintSystem::SubmitFile(const TPrintJob& job, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw EPrinter(Unreadable(job.queue, path));
    TPrintJob whole = job;
    whole.document = std::move(bytes);
    Submit(whole);
}

namespace {

// The queue a document goes to: the named one, or the default printer.
std::string ChosenQueue(const std::string& printer) {
    std::vector<TPrinterInfo> printers = PrintSystem().Printers();
    std::string queue = printer;
    if (queue.empty()) {
        for (const TPrinterInfo& p : printers)
            if (p.isDefault) queue = p.name;
        if (queue.empty() && !printers.empty()) queue = printers.front().name;
        if (queue.empty()) throw EPrinter("There is no default printer currently selected");
    } else {
        bool known = false;
        for (const TPrinterInfo& p : printers) known = known || p.name == queue;
        if (!known) throw EPrinter("Printer selected is not valid: " + queue);
    }
    return queue;
}

}  // namespace

void PrintDocument(const std::string& printer, const std::string& title, const std::string& pdf,
                   const TPageSize& firstPage) {
    std::string queue = ChosenQueue(printer);
    PrintSystem().Submit(TPrintJob{queue, JobTitle(title), pdf, MediaName(firstPage)});
}

void PrintDocumentFile(const std::string& printer, const std::string& title, const std::string& path,
                       const TPageSize& firstPage) {
    std::string queue = ChosenQueue(printer);
    PrintSystem().SubmitFile(TPrintJob{queue, JobTitle(title), {}, MediaName(firstPage)}, path);
}

TTemporaryPdf::TTemporaryPdf() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvo-print-XXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw rtl::Exception("Não foi possível criar um arquivo temporário em " +
                             std::filesystem::temp_directory_path().string());
    ::close(fd);
    path_ = pattern;
}

TTemporaryPdf::~TTemporaryPdf() { ::unlink(path_.c_str()); }

}  // namespace reports

// Printing through CUPS, and the choice of print system.
#include "platform/reports/Printers.h"

#include <cups/cups.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/rtl/LibraryLifetime.h"

namespace reports {

namespace {

class Cups : public TPrintSystem {
public:
    std::vector<TPrinterInfo> Printers() override {
        cups_dest_t* dests = nullptr;
        int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        std::vector<TPrinterInfo> list;
        for (int i = 0; i < count; ++i) {
            std::string name = dests[i].name;
            if (dests[i].instance) name += std::string("/") + dests[i].instance;
            list.push_back(TPrinterInfo{name, dests[i].is_default != 0});
        }
        cupsFreeDests(count, dests);
        return list;
    }

    void Submit(const TPrintJob& job) override {
        Send(job.queue, job.title, [&](const WriteChunk& write) { return write(job.document.data(), job.document.size()); });
    }

    void SubmitFile(const std::string& queue, const std::string& title, const std::string& path) override {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw EPrinter("Cannot read the document for the printer " + queue + ": " + path);
        Send(queue, title, [&](const WriteChunk& write) {
            std::vector<char> buffer(64 * 1024);
            while (in) {
                in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                if (in.gcount() > 0 && !write(buffer.data(), static_cast<size_t>(in.gcount()))) return false;
            }
            return in.eof();
        });
    }

private:
    using WriteChunk = std::function<bool(const char*, size_t)>;

    // Creates the job on the queue and sends the document through `send`,
    // which hands it over in chunks (false when one could not be written).
    void Send(const std::string& queue, const std::string& title, const std::function<bool(const WriteChunk&)>& send) {
        std::string name = queue, instance;
        if (auto slash = name.find('/'); slash != std::string::npos) {
            instance = name.substr(slash + 1);
            name.resize(slash);
        }
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str());
        if (!dest) throw EPrinter("Printer selected is not valid: " + queue);
        cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
        int jobId = 0;
        std::string failure;
        if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest, info, &jobId, title.c_str(), 0, nullptr) != IPP_STATUS_OK) {
            failure = cupsLastErrorString();
        } else if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest, info, jobId, title.c_str(), CUPS_FORMAT_PDF, 0,
                                         nullptr, 1) != HTTP_STATUS_CONTINUE) {
            failure = cupsLastErrorString();
            cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, jobId);
        } else {
            bool written = send([](const char* data, size_t size) {
                return cupsWriteRequestData(CUPS_HTTP_DEFAULT, data, size) == HTTP_STATUS_CONTINUE;
            });
            ipp_status_t finished = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info);
            if (!written || finished != IPP_STATUS_OK) failure = cupsLastErrorString();
        }
        if (info) cupsFreeDestInfo(info);
        cupsFreeDests(1, dest);
        if (!failure.empty()) throw EPrinter("The printer " + queue + " did not take the job: " + failure);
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

std::vector<TPrinterInfo> PrinterList() { return PrintSystem().Printers(); }

std::string DefaultPrinter() {
    std::vector<TPrinterInfo> printers = PrinterList();
    for (const TPrinterInfo& p : printers)
        if (p.isDefault) return p.name;
    return printers.empty() ? std::string() : printers.front().name;
}

void TPrintSystem::SubmitFile(const std::string& queue, const std::string& title, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw EPrinter("Cannot read the document for the printer " + queue + ": " + path);
    Submit(TPrintJob{queue, title, std::move(bytes)});
}

namespace {

// The queue a document goes to: the named one, or the default printer.
std::string ChosenQueue(const std::string& printer) {
    std::vector<TPrinterInfo> printers = PrinterList();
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

void PrintDocument(const std::string& printer, const std::string& title, const std::string& pdf) {
    std::string queue = ChosenQueue(printer);
    PrintSystem().Submit(TPrintJob{queue, title, pdf});
}

void PrintDocumentFile(const std::string& printer, const std::string& title, const std::string& path) {
    std::string queue = ChosenQueue(printer);
    PrintSystem().SubmitFile(queue, title, path);
}

TTemporaryPdf::TTemporaryPdf() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvo-print-XXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw rtl::Exception("Cannot make a temporary file in " + std::filesystem::temp_directory_path().string());
    ::close(fd);
    path_ = pattern;
}

TTemporaryPdf::~TTemporaryPdf() { ::unlink(path_.c_str()); }

}  // namespace reports

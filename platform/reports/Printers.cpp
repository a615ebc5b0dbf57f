// Printing through CUPS, and the choice of print system.
#include "platform/reports/Printers.h"

#include <cups/cups.h>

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
        std::string name = job.queue, instance;
        if (auto slash = name.find('/'); slash != std::string::npos) {
            instance = name.substr(slash + 1);
            name.resize(slash);
        }
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str());
        if (!dest) throw EPrinter("Printer selected is not valid: " + job.queue);
        cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
        int jobId = 0;
        std::string failure;
        if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest, info, &jobId, job.title.c_str(), 0, nullptr) != IPP_STATUS_OK) {
            failure = cupsLastErrorString();
        } else if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest, info, jobId, job.title.c_str(), CUPS_FORMAT_PDF, 0,
                                         nullptr, 1) != HTTP_STATUS_CONTINUE) {
            failure = cupsLastErrorString();
            cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, jobId);
        } else {
            bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.document.data(), job.document.size()) ==
                           HTTP_STATUS_CONTINUE;
            ipp_status_t finished = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info);
            if (!written || finished != IPP_STATUS_OK) failure = cupsLastErrorString();
        }
        if (info) cupsFreeDestInfo(info);
        cupsFreeDests(1, dest);
        if (!failure.empty()) throw EPrinter("The printer " + job.queue + " did not take the job: " + failure);
    }
};

TPrintSystem*& Current() {
    static TPrintSystem* current = nullptr;
    return current;
}

}  // namespace

TPrintSystem& CupsPrintSystem() {
    static Cups cups;
    return cups;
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

void PrintDocument(const std::string& printer, const std::string& title, const std::string& pdf) {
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
    PrintSystem().Submit(TPrintJob{queue, title, pdf});
}

}  // namespace reports

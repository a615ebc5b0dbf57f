// Printers: the printer list and printing of rendered reports, through CUPS.
//
// A report prints as the PDF document it renders to, sent as one job to the
// chosen queue (libcups: the destinations list, then a job created on the
// destination with the document written into it; no program is started and
// no shell sees the queue name or the title). Without a printer nothing
// pretends to print: PrintDocument raises EPrinter naming what is missing.
//
// The print system is replaceable, so tests set the printers they want and
// keep the jobs' bytes:
//   reports::TMemoryPrintSystem printers({{"Laser", true}});
//   reports::ScopedPrintSystem use(printers);
//   report.Print();            // printers.Jobs()[0].document holds the PDF
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace reports {

// A print that cannot be made; the message names the printer (or says there
// is none).
class EPrinter : public rtl::Exception {
    using Exception::Exception;
};

struct TPrinterInfo {
    std::string name;
    bool isDefault = false;
};

struct TPrintJob {
    std::string queue;
    std::string title;
    std::string document;  // PDF bytes
};

class TPrintSystem {
public:
    virtual ~TPrintSystem() = default;
    virtual std::vector<TPrinterInfo> Printers() = 0;
    // Sends the document to the queue; EPrinter naming the queue on failure.
    virtual void Submit(const TPrintJob& job) = 0;
    // Sends the PDF file to the queue. The print system reads it as it
    // sends it; this one reads it whole and submits the bytes.
    virtual void SubmitFile(const std::string& queue, const std::string& title, const std::string& path);
};

// The system's CUPS destinations.
TPrintSystem& CupsPrintSystem();

// A printer list set by hand and a queue that keeps every job it takes.
class TMemoryPrintSystem : public TPrintSystem {
public:
    explicit TMemoryPrintSystem(std::vector<TPrinterInfo> printers = {}) : printers_(std::move(printers)) {}
    void SetPrinters(std::vector<TPrinterInfo> printers) { printers_ = std::move(printers); }
    std::vector<TPrinterInfo> Printers() override { return printers_; }
    void Submit(const TPrintJob& job) override { jobs_.push_back(job); }
    const std::vector<TPrintJob>& Jobs() const { return jobs_; }

private:
    std::vector<TPrinterInfo> printers_;
    std::vector<TPrintJob> jobs_;
};

// The print system in use (CUPS unless replaced); SetPrintSystem(nullptr)
// puts CUPS back.
TPrintSystem& PrintSystem();
void SetPrintSystem(TPrintSystem* system);

class ScopedPrintSystem {
public:
    explicit ScopedPrintSystem(TPrintSystem& system) { SetPrintSystem(&system); }
    ~ScopedPrintSystem() { SetPrintSystem(nullptr); }
    ScopedPrintSystem(const ScopedPrintSystem&) = delete;
    ScopedPrintSystem& operator=(const ScopedPrintSystem&) = delete;
};

// The printers of the print system in use.
std::vector<TPrinterInfo> PrinterList();
// Name of the default printer (the first one when none is marked default);
// empty when there is no printer.
std::string DefaultPrinter();

// Prints a PDF document on `printer` (empty: the default printer).
// EPrinter "There is no default printer currently selected" when there is
// no printer at all, "Printer selected is not valid: <name>" when the named
// one is not in the list, or the queue's own refusal naming it.
void PrintDocument(const std::string& printer, const std::string& title, const std::string& pdf);
// The same for a PDF file, which is read as it is sent (a long report is
// never held in memory whole).
void PrintDocumentFile(const std::string& printer, const std::string& title, const std::string& path);

// A file of its own in the temporary folder for a document on its way to the
// printer, removed with the object.
class TTemporaryPdf {
public:
    // rtl::Exception when no file can be made there.
    TTemporaryPdf();
    ~TTemporaryPdf();
    TTemporaryPdf(const TTemporaryPdf&) = delete;
    TTemporaryPdf& operator=(const TTemporaryPdf&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace reports

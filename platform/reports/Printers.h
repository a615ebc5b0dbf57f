// Printers: the printer list and printing of rendered reports, through CUPS.
//
// A report prints as the PDF document it renders to, sent as one job to the
// chosen queue (libcups: the destinations list, then a job created on the
// destination with the document written into it; no program is started and
// no shell sees the queue name or the title). The job carries the options
// saved for the destination (lpoptions, an instance's copies=2) and asks for
// the paper of the document's first page (media=iso_a4_210x297mm), unless
// the saved options name a paper themselves, so a queue whose default paper
// is another does not scale the pages. Every wait on the print server is
// bounded (PrintServer.h). Without a printer nothing pretends to print:
// PrintDocument raises EPrinter naming what is missing.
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

// There is no print server to ask: nothing answers a connection at its
// address.
class EPrintServerUnreachable : public EPrinter {
    using EPrinter::EPrinter;
};

struct TPrinterInfo {
    std::string name;
    bool isDefault = false;
};

// A page's size in points, as a report lays it out.
struct TPageSize {
    double widthPt = 0;
    double heightPt = 0;
};

// The PWG media name of a page size ("iso_a4_210x297mm" for A4, across or
// upright); empty for an empty size.
std::string MediaName(const TPageSize& page);

struct TPrintJob {
    std::string queue;
    std::string title;
    std::string document;  // PDF bytes
    std::string media;     // the paper asked for (PWG name), empty: none
};

class TPrintSystem {
public:
    virtual ~TPrintSystem() = default;
    // EPrinter when the print system cannot tell (its server cannot be
    // reached or does not answer).
    virtual std::vector<TPrinterInfo> Printers() = 0;
    // Sends the document to the queue; EPrinter naming the queue on failure.
    virtual void Submit(const TPrintJob& job) = 0;
    // Sends the PDF file to the queue (job.document unused). The print
    // system reads it as it sends it; this one reads it whole and submits
    // the bytes.
    virtual void SubmitFile(const TPrintJob& job, const std::string& path);
};

// The system's CUPS destinations, on the print server of PrintServer.h.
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

// The printers of the print system in use; empty when there is no print
// server to ask (EPrintServerUnreachable), EPrinter when the server was
// reached but did not give them (it does not answer, or closed the
// connection), so that a stuck server is not taken for one without printers.
std::vector<TPrinterInfo> PrinterList();
// Name of the default printer (the first one when none is marked default);
// empty when there is no printer.
std::string DefaultPrinter();

// Prints a PDF document on `printer` (empty: the default printer), on the
// paper of its first page `firstPage`. EPrinter "There is no default printer
// currently selected" when there is no printer at all, "Printer selected is
// not valid: <name>" when the named one is not in the list, the print server
// that cannot be reached or does not answer, or the queue's own refusal
// naming it. A title longer than the print server keeps is cut (JobTitle).
void PrintDocument(const std::string& printer, const std::string& title, const std::string& pdf,
                   const TPageSize& firstPage);
// The same for a PDF file, which is read as it is sent (a long report is
// never held in memory whole).
void PrintDocumentFile(const std::string& printer, const std::string& title, const std::string& path,
                       const TPageSize& firstPage);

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

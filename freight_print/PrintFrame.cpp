// The freight-bill print loop.
#include "freight_print/PrintFrame.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "freight_print/BillText.h"
#include "freight_print/QueryBillSource.h"
#include "platform/hostwin/TF_Fretes_CTRC.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

namespace freight_print {

namespace {

// With 140 columns at 17 per inch a line is about 8.2 inches wide; at 6 lines per inch, 36 lines
// fill 6 inches and 48 fill 8.
constexpr int kLinesPerInch = 6;
constexpr int kCharsPerInch = 17;
constexpr int kPageColumns = 140;

// Runs one step; keeps its error only when no earlier step failed.
template <class Step>
void RunKeepingFirstError(std::exception_ptr& firstError, Step&& step) {
    try {
        step();
    } catch (...) {
        // Once an error is held, a later one is dropped, so the final rethrow reports the earliest
        // failure while every later step still runs.
        if (!firstError) firstError = std::current_exception();
    }
}

// "Conhecimento 1234 (página 2): ALIQUOTA, VALOR_ICMS" for a bill just
// printed whose numbers did not all fit the form; empty when they did.
std::string NumbersNotWhole(const BillSource& bill, const dotmatrix::DotMatrixPrinter& printer) {
    std::vector<std::string> fields;
    // Only the last page is checked, which is this bill's own page because each bill starts a new
    // one.
    for (const auto& number : printer.Pages().back().NumbersNotPrintedWhole(printer.Setup()))
        if (std::find(fields.begin(), fields.end(), number.label) == fields.end()) fields.push_back(number.label);
    if (fields.empty()) return {};
    // The page count is this bill's page number, since its page is the last.
    std::string line = "Conhecimento " + Number(bill, "NUMERO_CTRC", "0").text + " (página " +
                       std::to_string(printer.PageCount()) + "):";
    // Example: fields ALIQUOTA and VALOR_ICMS give " ALIQUOTA, VALOR_ICMS" after the colon.
    for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? " " : ", ") + fields[i];
    return line;
}

}  // namespace

void PrintSelectedBills(hostwin::TF_Fretes_CTRC*& windowRef, int pageLines, const BillPrinter& printBill) {
    // Raised before the job is opened, so neither Close nor the list refresh runs for a missing
    // window.
    if (!windowRef) throw rtl::Exception("Impressão de fretes: a janela de fretes não foi informada");
    hostwin::TF_Fretes_CTRC& window = *windowRef;
    dotmatrix::DotMatrixPrinter& printer = *window.RDprint1;

    std::exception_ptr firstError;
    std::string notWhole;  // one line per bill
    // Setup, opening and the whole loop form one step: a failing bill stops the rest, yet earlier
    // bills stay in the job and their warning lines are still shown.
    RunKeepingFirstError(firstError, [&] {
        printer.SetLinesPerInch(kLinesPerInch);
        printer.SetCharsPerInch(kCharsPerInch);
        printer.SetPageLines(pageLines);
        printer.SetPageColumns(kPageColumns);
        printer.Open();
        // One bill source serves every bill; moving the bill query to each bookmark is what makes
        // it read the next bill.
        QueryBillSource bill(*window.Q_Fretes, *window.Q_PropriedadeRural);
        bool first = true;
        for (db::TBookmark row : window.DBGrid1->SelectedRows()) {
            window.Q_Fretes->GotoBookmark(row);
            if (!first) printer.NewPage();
            first = false;
            printBill(window, bill);
            const std::string line = NumbersNotWhole(bill, printer);
            // Each line starts with a newline, giving one bill per line below the warning's
            // heading.
            if (!line.empty()) notWhole += "\n" + line;
        }
    });
    // Said before the preview, where the user decides to print.
    if (!notWhole.empty())
        RunKeepingFirstError(firstError, [&] {
            ui::MessageDlg("Valores que não cabem no formulário foram impressos como * no lugar do número:" + notWhole,
                           ui::mtWarning, {ui::mbOK});
        });
    // Close and the refresh run even after a failure, each guarded, so the window re-reads its
    // list whatever happened.
    RunKeepingFirstError(firstError, [&] { printer.Close(); });
    RunKeepingFirstError(firstError, [&] { window.AtualizaFretes(); });
    if (firstError) std::rethrow_exception(firstError);
}

}  // namespace freight_print

// The freight-bill print loop.
#include "freight_print/PrintFrame.h"

#include <exception>

#include "freight_print/QueryBillSource.h"
#include "platform/hostwin/TF_Fretes_CTRC.h"
#include "platform/rtl/Exceptions.h"

namespace freight_print {

namespace {

constexpr int kLinesPerInch = 6;
constexpr int kCharsPerInch = 17;
constexpr int kPageColumns = 140;

// Runs one step; keeps its error only when no earlier step failed.
template <class Step>
void RunKeepingFirstError(std::exception_ptr& firstError, Step&& step) {
    try {
        step();
    } catch (...) {
        if (!firstError) firstError = std::current_exception();
    }
}

}  // namespace

void PrintSelectedBills(hostwin::TF_Fretes_CTRC*& windowRef, int pageLines, const BillPrinter& printBill) {
    if (!windowRef) throw rtl::Exception("Impressão de fretes: a janela de fretes não foi informada");
    hostwin::TF_Fretes_CTRC& window = *windowRef;
    dotmatrix::DotMatrixPrinter& printer = *window.RDprint1;

    std::exception_ptr firstError;
    RunKeepingFirstError(firstError, [&] {
        printer.SetLinesPerInch(kLinesPerInch);
        printer.SetCharsPerInch(kCharsPerInch);
        printer.SetPageLines(pageLines);
        printer.SetPageColumns(kPageColumns);
        printer.Open();
        QueryBillSource bill(*window.Q_Fretes, *window.Q_PropriedadeRural);
        bool first = true;
        for (db::TBookmark row : window.DBGrid1->SelectedRows()) {
            window.Q_Fretes->GotoBookmark(row);
            if (!first) printer.NewPage();
            first = false;
            printBill(window, bill);
        }
    });
    RunKeepingFirstError(firstError, [&] { printer.Close(); });
    RunKeepingFirstError(firstError, [&] { window.AtualizaFretes(); });
    if (firstError) std::rethrow_exception(firstError);
}

}  // namespace freight_print

// The print loop on the host's freight-bill window, against the demo bills:
// one page per ticked bill in the list's order, the job closed and the list
// re-read whatever happens, and the first error the one that reaches the host.
#include "freight_print/PrintFrame.h"

#include <gtest/gtest.h>

#include "FreightWindowFixture.h"
#include "freight_print/BillText.h"
#include "freight_print/Exports.h"
#include "freight_print/Impressao_Frete_CTRC.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Layout.h"

using namespace freight_print;
using namespace freight_print::testing;

namespace {

// The bill number printed on each page (Oskelund: row 3, column 120).
std::vector<std::string> OskelundBillNumbers(const dotmatrix::DotMatrixPrinter& printer) {
    std::vector<std::string> numbers;
    for (int page = 1; page <= printer.PageCount(); ++page) numbers.push_back(printer.PageGridOf(page).Text(3, 120, 6));
    return numbers;
}

}  // namespace

TEST_F(FreightWindowTest, PrintsOnePagePerTickedBillInListOrder) {
    Tick({3, 0, 1});
    int previews = 0;
    window->RDprint1->SetPreviewHandler([&](dotmatrix::DotMatrixPrinter&) { ++previews; });
    Impressao_Frete_CTRC_Oskelund(window);
    EXPECT_EQ(OskelundBillNumbers(*window->RDprint1), (std::vector<std::string>{"001234", "001235", "001237"}));
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(window->RDprint1->IsOpen());
    EXPECT_EQ(listReads, 1);
    EXPECT_TRUE(window->Q_Fretes->Active());
}

TEST_F(FreightWindowTest, NoTickedBillOpensAndClosesAnEmptyJob) {
    int previews = 0;
    window->RDprint1->SetPreviewHandler([&](dotmatrix::DotMatrixPrinter&) { ++previews; });
    Impressao_Frete_CTRC_Durmand(window);
    EXPECT_EQ(window->RDprint1->PageCount(), 0);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(listReads, 1);
}

TEST_F(FreightWindowTest, OskelundReadsPaymentTypeAndRuralPropertiesFromTheServer) {
    Tick({0, 1, 2, 3});
    Impressao_Frete_CTRC_Oskelund(window);
    auto& printer = *window->RDprint1;
    ASSERT_EQ(printer.PageCount(), 4);
    // Payer mark: 1234 bank slip, QUEMPAGA 0 -> 50; 1235 no title, 1 -> 30;
    // 1236 a title without collection kind, 1 -> 30; 1237 cash, 3 -> 30.
    const int markColumns[] = {50, 30, 30, 30};
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(printer.PageGridOf(page).Line(17), std::string(static_cast<size_t>(markColumns[page - 1] - 1), ' ') + "X")
            << "page " << page;
    // 1235: the sender's rural property, whose CPF falls back on the owner's;
    // the recipient's delivery address with the registered city and state.
    auto bill1235 = printer.PageGridOf(2);
    EXPECT_EQ(bill1235.Text(9, 12, 18), "Fazenda Santa Rita");
    EXPECT_EQ(bill1235.Text(10, 12, 10), "Aquidauana");
    EXPECT_EQ(bill1235.Text(11, 12, 12), "28.777.888-0");
    EXPECT_EQ(bill1235.Text(11, 41, 14), "123.456.789-09");
    EXPECT_EQ(bill1235.Text(9, 81, 16), "Rua do Porto, 77");
    EXPECT_EQ(bill1235.Text(10, 81, 6), "Cuiabá");
    EXPECT_EQ(bill1235.Text(10, 130, 2), "MT");
    // 1237: rural recipient with the bill's address and state, the property's city.
    auto bill1237 = printer.PageGridOf(4);
    EXPECT_EQ(bill1237.Text(9, 81, 25), "Estrada Vicinal 3, lote 8");
    EXPECT_EQ(bill1237.Text(10, 81, 18), "Ribas do Rio Pardo");
    EXPECT_EQ(bill1237.Text(10, 130, 2), "MS");
    EXPECT_EQ(bill1237.Text(11, 110, 18), "12.345.678/0002-71");
    // 1234: the three-line note on one row.
    EXPECT_EQ(printer.PageGridOf(1).Line(28), "     Entregar até as 18h.  Ligar antes Doca 3");
}

TEST_F(FreightWindowTest, ErrorInTheMiddleStillClosesTheJobAndRereadsTheList) {
    Tick({0, 1, 2});
    // Bill 1235 is the first on a rural property: its look-up fails.
    window->Q_PropriedadeRural->SQL().Clear();
    window->Q_PropriedadeRural->SQL().Add("SELECT * FROM KELVO_FIS.NO_SUCH_TABLE WHERE ID = :Propriedade");
    EXPECT_THROW(Impressao_Frete_CTRC_Oskelund(window), rtl::EDatabaseError);
    auto& printer = *window->RDprint1;
    EXPECT_FALSE(printer.IsOpen());
    ASSERT_EQ(printer.PageCount(), 2);  // 1234, then the page begun for 1235
    EXPECT_EQ(printer.PageGridOf(1).Text(3, 120, 6), "001234");
    EXPECT_EQ(listReads, 1);
}

TEST_F(FreightWindowTest, AFailingRereadDoesNotHideTheErrorThatStoppedThePrinting) {
    Tick({0, 1});
    auto printBill = [](hostwin::TF_Fretes_CTRC& form, BillSource&) {
        form.DBLookupComboBox1->SetKeyValue(rtl::Variant());  // the re-read will fail too
        throw rtl::Exception("printing failed");
    };
    try {
        PrintSelectedBills(window, 36, printBill);
        FAIL() << "no error";
    } catch (const rtl::EVariantTypeCastError&) {
        FAIL() << "the re-read's error hid the printing's";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "printing failed");
    }
    EXPECT_FALSE(window->RDprint1->IsOpen());
}

TEST_F(FreightWindowTest, AFailingRereadAloneReachesTheHost) {
    Tick({0});
    window->DBLookupComboBox1->SetKeyValue(rtl::Variant());
    EXPECT_THROW(Impressao_Frete_CTRC_Durmand(window), rtl::EVariantTypeCastError);
    EXPECT_EQ(window->RDprint1->PageCount(), 1);
}

TEST_F(FreightWindowTest, DurmandPrintsTheTickedBillsThroughTheExport) {
    Tick({1, 0});
    ex_impressao_frete_ctrc_durmand(window);
    auto& printer = *window->RDprint1;
    ASSERT_EQ(printer.PageCount(), 2);
    EXPECT_EQ(printer.Setup().lines, 48);
    // Issue dates split into day, month and year at 83, 90 and 97 (10 per inch).
    auto date = [&](int page) {
        auto grid = printer.PageGridOf(page);
        return grid.Text(8, 83, 3) + "|" + grid.Text(8, 90, 3) + "|" + grid.Text(8, 97, 6);
    };
    EXPECT_EQ(date(1), "0 5|0 3|2 02 4");
    EXPECT_EQ(date(2), "1 2|0 3|2 02 4");
    // 1235 has no delivery city: the recipient's registered city, twice.
    EXPECT_EQ(printer.PageGridOf(2).At(24, 63), U'C');
    EXPECT_EQ(printer.PageGridOf(2).At(20, 11), U'C');
}

TEST_F(FreightWindowTest, OskelundExportPassesTheWindowOn) {
    Tick({2});
    ex_Impressao_Frete_CTRC_Oskelund(window);
    EXPECT_EQ(OskelundBillNumbers(*window->RDprint1), (std::vector<std::string>{"001236"}));
}

TEST(PrintFrame, NoWindowIsAnError) {
    hostwin::TF_Fretes_CTRC* none = nullptr;
    EXPECT_THROW(Impressao_Frete_CTRC_Oskelund(none), rtl::Exception);
}

TEST_F(FreightWindowTest, TheWindowShowsItsFilterAndListApart) {
    window->ShowForm();
    EXPECT_EQ(ui::DescribeOverlaps(*window), "");
    EXPECT_GT(window->DBGrid1->Top(), window->cbPendentes->Top());
}

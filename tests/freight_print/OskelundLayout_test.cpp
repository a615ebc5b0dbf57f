// The Oskelund layout on one page: where each field lands, with the form's
// worked examples (a four-digit bill number with two leading zeros, a rate of
// twelve at columns 115 to 118, a three-line note on one row, a rural
// recipient with the bill's address and state and the property's city).
#include "freight_print/OskelundLayout.h"

#include <gtest/gtest.h>

#include "ExpectedPage.h"
#include "FakeBill.h"

using namespace freight_print;
using namespace freight_print::testing;
using dotmatrix::kStylePageFont;

namespace {

std::string PrintedPage(BillSource& bill, std::string_view paymentType) {
    dotmatrix::DotMatrixPrinter printer;
    printer.SetPageLines(kOskelundPageLines);
    printer.SetPageColumns(140);
    printer.SetPreview(true);
    printer.Open();
    PrintOskelundBill(bill, paymentType, printer);
    printer.Close();
    return printer.PageGridOf(1).ToText();
}

}  // namespace

TEST(OskelundLayout, PrintsEveryFieldAtItsRowAndColumn) {
    FakeBill bill = SampleBill();
    const int S = kStylePageFont;
    // Right-aligned amounts start at their column minus their length.
    std::vector<ExpectedText> expected = {
        {2, 120, S, "5353"},
        {3, 120, S, "001234"},
        {4, 120, S, "05/03/2024"},
        {8, 12, S, "Agropecuária Três Lagoas"},
        {9, 12, S, "BR-262 km 12"},
        {10, 12, S, "Três Lagoas"},
        {10, 60, S, "MS"},
        {11, 12, S, "28.123.456-7"},
        {11, 41, S, "12.345.678/0001-90"},
        {8, 81, S, "Fazenda Feliz"},
        {9, 81, S, "Estrada 3, lote 8"},        // the bill's delivery address
        {10, 81, S, "Ribas do Rio Pardo"},      // no delivery city: the property's
        {10, 130, S, "GO"},                     // the bill's delivery state
        {11, 81, S, "28.999.000-5"},            // the property's registration and CNPJ
        {11, 110, S, "12.345.678/0002-71"},
        {13, 12, S, "Frigorífico Pantanal"},
        {14, 12, S, "Av. Industrial, 1500"},
        {15, 12, S, "Cuiabá"},
        {15, 60, S, "MT"},
        {17, 24, S, "X"},                       // "AV", QUEMPAGA 0
        {20, 3, S, "12500,00"},                 // ends before 11
        {20, 22, S, "1650,00"},                 // 29
        {20, 39, S, "0,00"},                    // 43, fixed
        {20, 52, S, "0,00"},                    // 56, fixed
        {20, 60, S, "120,00"},                  // 66
        {20, 72, S, "0,00"},                    // 76, VALOR_OUTROS is Null
        {20, 87, S, "1850,00"},                 // 94
        {20, 103, S, "1850,00"},                // 110
        {20, 115, S, "12,0"},                   // 119
        {20, 126, S, "222,00"},                 // 132
        {23, 3, S, "Carne bovina"},
        {23, 25, S, "24"},
        {23, 37, S, "Caixas"},
        {23, 55, S, "12480,50"},                // 63
        {23, 76, S, "45890,75"},                // 84
        {25, 3, S, "088123"},
        {28, 6, S, "Entregar até 18h  Ligar antes Doca 3"},
    };
    ExpectSamePage(PrintedPage(bill, "AV"), ExpectedGrid(kOskelundPageLines, expected));
    ASSERT_EQ(bill.lookups.size(), 1u);  // the recipient's property only
    EXPECT_EQ(bill.lookups[0].AsInteger(), 11);
}

TEST(OskelundLayout, PayerMarkFollowsPaymentTypeAndWhoPays) {
    struct Row { const char* paymentType; rtl::Variant quemPaga; int column; } rows[] = {
        {"AV", 0.0, 24}, {"AV", 1.0, 30}, {"AV", rtl::Variant(), 24},
        {"BL", 0.0, 50}, {"BL", 3.0, 57}, {"BL", rtl::Variant(), 50}, {"", 2.0, 57},
    };
    for (const auto& r : rows) {
        FakeBill bill = SampleBill();
        bill.Set("QUEMPAGA", r.quemPaga);
        EXPECT_EQ(PageRows(PrintedPage(bill, r.paymentType))[17], std::string(static_cast<size_t>(r.column - 1), ' ') + "X")
            << r.paymentType << " " << r.quemPaga.AsString();
    }
}

TEST(OskelundLayout, SenderOnARuralPropertyAndRecipientWithoutDeliveryFields) {
    FakeBill bill = SampleBill();
    bill.Set("PROPRIEDADE_RURAL_REMETENTE", 1.0);
    bill.Set("ID_PROPRIEDADE_REMETENTE", 10.0);
    bill.Set("PROPRIEDADE_RURAL_DESTINATARIO", 0.0);
    bill.Set("ENDERECO_DESTINATARIO", rtl::Variant());
    bill.Set("UF_DESTINATARIO", rtl::Variant());
    auto rows = PageRows(PrintedPage(bill, "AV"));
    const int S = kStylePageFont;
    auto expected = PageRows(ExpectedGrid(kOskelundPageLines, {
        {8, 12, S, "Agropecuária Três Lagoas"}, {8, 81, S, "Fazenda Feliz"},
        {9, 12, S, "Fazenda Santa Rita"}, {9, 81, S, "Rua X, 1"},
        {10, 12, S, "Aquidauana"}, {10, 60, S, "MS"}, {10, 81, S, "Cidade X"}, {10, 130, S, "SP"},
        {11, 12, S, "28.777.888-0"}, {11, 41, S, "123.456.789-09"}, {11, 81, S, "88.888.888-8"}, {11, 110, S, "999.999.999-99"},
    }));
    for (size_t r = 8; r <= 11; ++r) EXPECT_EQ(rows[r], expected[r]) << "row " << r;
    ASSERT_EQ(bill.lookups.size(), 1u);  // the sender's property only
    EXPECT_EQ(bill.lookups[0].AsInteger(), 10);
}

TEST(OskelundLayout, AMissingFieldIsAnError) {
    FakeBill bill({{"NUMERO_CTRC", 1.0}});
    dotmatrix::DotMatrixPrinter printer;
    printer.SetPreview(true);
    printer.SetPageColumns(140);
    printer.Open();
    EXPECT_THROW(PrintOskelundBill(bill, "AV", printer), rtl::EDatabaseError);
}

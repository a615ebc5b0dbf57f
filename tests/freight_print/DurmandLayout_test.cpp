// The Durmand layout on one page: fields in the 10- and 17-per-inch fonts,
// right-aligned amounts measured in their font's characters (a 10-per-inch
// character takes 1.7 page columns), the issue date split at columns 83, 90
// and 97, and the destination city falling back on the recipient's city.
#include "freight_print/DurmandLayout.h"

#include <gtest/gtest.h>

#include "ExpectedPage.h"
#include "FakeBill.h"

using namespace freight_print;
using namespace freight_print::testing;

namespace {

// Short names so each row of the expected table stays on one line.
constexpr int S10 = dotmatrix::kStyle10Cpi;
constexpr int S17 = dotmatrix::kStyle17Cpi;

// Prints the bill on a 140-column preview page of kDurmandPageLines rows, with the same settings
// ExpectedGrid uses, so the two page texts line up row by row. The printer is opened before
// printing and closed before page 1's grid is read.
std::string PrintedPage(BillSource& bill) {
    dotmatrix::DotMatrixPrinter printer;
    printer.SetPageLines(kDurmandPageLines);
    printer.SetPageColumns(140);
    printer.SetPreview(true);
    printer.Open();
    PrintDurmandBill(bill, printer);
    printer.Close();
    return printer.PageGridOf(1).ToText();
}

}  // namespace

TEST(DurmandLayout, PrintsEveryFieldAtItsRowColumnAndFont) {
    FakeBill bill = SampleBill();
    // Right-aligned starts: column minus round(characters x 17 / 10) for the
    // 10-per-inch font, minus the characters for the 17-per-inch one.
    std::vector<ExpectedText> expected = {
        {6, 86, S10, "5353"},
        {8, 83, S10, "05"},
        {8, 90, S10, "03"},
        {8, 97, S10, "2024"},
        {10, 11, S10, "Agropecuária Três Lagoas"},
        {12, 11, S10, "BR-262 km 12"},
        {13, 11, S10, "Três Lagoas"},
        {13, 76, S10, "MS"},
        {14, 11, S10, "12.345.678/0001-90"},
        {15, 11, S10, "28.123.456-7"},
        {17, 11, S10, "Fazenda Feliz"},
        {19, 11, S10, "Estrada 3, lote 8"},
        {20, 11, S10, "Ribas do Rio Pardo"},
        {20, 76, S10, "GO"},
        {21, 11, S10, "12.345.678/0002-71"},
        {22, 11, S10, "28.999.000-5"},
        {24, 12, S10, "X"},                   // QUEMPAGA 0
        {24, 63, S10, "Cidade X"},            // no delivery city: CID_DESTIN
        {28, 1, S17, "Carne bovina"},
        {28, 29, S10, "24"},
        {28, 42, S10, "Caixas"},
        {28, 57, S10, "12480,50"},            // 71 - round(13.6)
        {28, 76, S10, "32,5"},                // 83 - round(6.8), M3_LITROS as text
        {28, 86, S10, "088123"},
        {28, 116, S10, "45890,75"},           // 130 - 14
        {32, 8, S17, "12500,00"},             // 16 - 8
        {32, 23, S10, "1650,00"},             // 35 - round(11.9)
        {32, 42, S17, "15,00"},               // 47 - 5
        {32, 52, S17, "120,00"},              // 58 - 6
        {32, 62, S17, "38,50"},               // 67 - 5
        {32, 72, S17, "0,00"},                // 76 - 4, VALOR_OUTROS is Null
        {32, 82, S10, "1850,00"},             // 94 - 12
        {32, 98, S10, "1850,00"},             // 110 - 12
        {32, 112, S10, "12,0"},               // 119 - 7
        {32, 120, S10, "222,00"},             // 130 - round(10.2)
        {34, 82, S17, "Entregar até 18h  Ligar antes Doca 3"},
        {36, 10, S10, "Transportes Rápido Oeste"},
        {36, 78, S10, "Antônio Pereira"},
        {37, 10, S10, "Av. Duque de Caxias, 3000"},
        {37, 78, S10, "01234567890"},
        {37, 105, S10, "1.234.567"},
        {38, 10, S10, "Campo Grande"},
        {38, 78, S10, "HTR-4521"},
        {38, 112, S10, "HTR-4522"},
        {39, 10, S10, "55.666.777/0001-88"},
        {39, 47, S10, "(67) 3321-4455"},
        {39, 78, S10, "Campo Grande"},
        {40, 78, S10, "(67) 99988-7766"},
        {40, 105, S10, "987.654.321-00"},
    };
    // Compares the whole page, not just the listed texts. A field at the wrong row or column, or
    // any text missing from the table, fails on the row where it appears.
    ExpectSamePage(PrintedPage(bill), ExpectedGrid(kDurmandPageLines, expected));
}

// A QUEMPAGA of 0 or Null puts the mark at column 12, and 1 or 3 puts it at column 24. A delivery
// city, when set, replaces the fallback "Cidade X" at row 24, column 63. With
// PROPRIEDADE_RURAL_DESTINATARIO set to 0, row 20 also prints that same city.
TEST(DurmandLayout, PayerMarkAndDestinationCity) {
    struct Row { const char* name; rtl::Variant quemPaga; rtl::Variant deliveryCity; int markColumn; const char* city; } rows[] = {
        {"QUEMPAGA 0", 0.0, rtl::Variant(), 12, "Cidade X"},
        {"QUEMPAGA 1", 1.0, "Dourados", 24, "Dourados"},
        {"QUEMPAGA 3 like 1", 3.0, rtl::Variant(), 24, "Cidade X"},
        {"QUEMPAGA Null as 0", rtl::Variant(), rtl::Variant(), 12, "Cidade X"},
    };
    // Each case starts from a fresh sample bill, so values set for one case never carry into the
    // next.
    for (const auto& r : rows) {
        FakeBill bill = SampleBill();
        bill.Set("QUEMPAGA", r.quemPaga);
        bill.Set("CIDADE_DESTINATARIO", r.deliveryCity);
        bill.Set("PROPRIEDADE_RURAL_DESTINATARIO", 0.0);
        // Inside the loop, this local `rows` hides the table of cases. Because PageRows leaves
        // index 0 empty, rows[20] is printed row 20, and only rows 20 and 24 are compared.
        auto rows = PageRows(PrintedPage(bill));
        auto expected = PageRows(ExpectedGrid(kDurmandPageLines, {{20, 11, S10, r.city}, {20, 76, S10, "GO"},
                                                                  {24, r.markColumn, S10, "X"}, {24, 63, S10, r.city}}));
        EXPECT_EQ(rows[20], expected[20]) << r.name;
        EXPECT_EQ(rows[24], expected[24]) << r.name;
    }
}

// Row 8 holds only the day, month and year at columns 83, 90 and 97. With a Null DATA_EMISSAO, the
// whole row must come out empty.
TEST(DurmandLayout, ABillWithoutIssueDatePrintsNoDayMonthOrYear) {
    FakeBill bill = SampleBill();
    bill.Set("DATA_EMISSAO", rtl::Variant());
    EXPECT_EQ(PageRows(PrintedPage(bill))[8], "");
}

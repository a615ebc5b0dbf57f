// Byte-level checks of the ESC/P stream. Expected bytes follow the Epson ESC/P
// reference: ESC @ reset, ESC 3 n line spacing n/216", ESC C n page length in
// lines, ESC P 10 cpi, SI condensed, DC2 cancel condensed, ESC $ nL nH absolute
// position in 1/60", CR LF, FF.
#include "platform/dotmatrix/DotMatrixPrinter.h"

#include <gtest/gtest.h>

using namespace dotmatrix;

namespace {

void SetUpPage(DotMatrixPrinter& printer, int lines, int columns) {
    printer.SetLinesPerInch(6);
    printer.SetCharsPerInch(17);
    printer.SetPageLines(lines);
    printer.SetPageColumns(columns);
    printer.SetPreview(true);  // closing keeps the job for reading
}

std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

}  // namespace

TEST(EscpStream, OneSmallPageByteForByte) {
    DotMatrixPrinter printer;
    SetUpPage(printer, 4, 20);
    printer.Open();
    printer.Print(1, 1, "Olá", kStylePageFont);
    printer.Print(3, 5, "São", kStyle10Cpi);
    printer.PrintRight(3, 20, "12", kStyle17Cpi);
    printer.Print(3, 10, "", kStyle10Cpi);  // an empty field sends nothing
    printer.Close();

    std::string expected =
        Bytes({0x1B, '@', 0x1B, '3', 36, 0x1B, 'C', 4, 0x1B, 'P', 0x0F})  // reset, 1/6", 4 lines, 17 cpi
        + Bytes({0x1B, '$', 0, 0}) + "Ola" + "\r\n"                         // row 1, column 1: 0/60"
        + "\r\n"                                                            // row 2 is empty
        + Bytes({0x1B, '$', 14, 0, 0x12}) + "Sao"                           // column 5: 4 x 60/17 = 14.1 -> 14, 10 cpi
        + Bytes({0x1B, '$', 60, 0, 0x0F}) + "12" + "\r\n"                   // ends before 20: column 18, 17 x 60/17 = 60
        + "\x0C";                                                           // end of the page
    EXPECT_EQ(printer.EscpStream(), expected);
}

TEST(EscpStream, FormFeedEndsEveryPageAndPitchIsSentOnlyOnChange) {
    DotMatrixPrinter printer;
    SetUpPage(printer, 3, 10);
    printer.Open();
    printer.Print(2, 1, "A", kStylePageFont);
    printer.NewPage();
    printer.NewPage();  // a blank page between the two
    printer.Print(1, 1, "B", kStyle17Cpi);
    printer.Close();

    std::string setup = Bytes({0x1B, '@', 0x1B, '3', 36, 0x1B, 'C', 3, 0x1B, 'P', 0x0F});
    std::string expected = setup + "\r\n" + Bytes({0x1B, '$', 0, 0}) + "A\r\n\x0C"  // page 1
                           + "\x0C"                                                 // page 2, blank
                           + Bytes({0x1B, '$', 0, 0}) + "B\r\n\x0C";                // page 3, still condensed
    EXPECT_EQ(printer.PageCount(), 3);
    EXPECT_EQ(printer.EscpStream(), expected);
}

TEST(EscpStream, ControlCharactersNeverReachThePrinterAsCommands) {
    DotMatrixPrinter printer;
    SetUpPage(printer, 2, 20);
    printer.Open();
    printer.Print(1, 1, "a\x1B@b\x0C" "c", kStylePageFont);
    printer.Close();
    std::string stream = printer.EscpStream();
    EXPECT_NE(stream.find("a @b c"), std::string::npos);
    EXPECT_EQ(printer.PageGridOf(1).Line(1), "a @b c");
}

TEST(EscpStream, TransliteratesAccentsButThePreviewKeepsThem) {
    DotMatrixPrinter printer;
    SetUpPage(printer, 2, 40);
    printer.Open();
    printer.Print(1, 1, "AÇÃO São João nº 5 ÿ€", kStylePageFont);
    printer.Close();
    EXPECT_NE(printer.EscpStream().find("ACAO Sao Joao no 5 y?"), std::string::npos);
    EXPECT_EQ(printer.PageGridOf(1).Line(1), "AÇÃO São João nº 5 ÿ€");
}

// The stream sends a text only as far as the preview shows it: cut a blank
// before the next text of its row and marked, so the printer never strikes
// one value over another nor joins them.
TEST(EscpStream, ATextRunningIntoTheNextOneIsSentCutBeforeIt) {
    DotMatrixPrinter printer;
    SetUpPage(printer, 1, 40);
    printer.Open();
    printer.Print(1, 1, "PRESTAÇÃO DE SERVIÇO", kStylePageFont);
    printer.Print(1, 11, "CAIXAS", kStyle10Cpi);  // after the "24" below, in the row's order
    printer.Print(1, 8, "24", kStylePageFont);
    printer.Close();

    std::string expected = Bytes({0x1B, '@', 0x1B, '3', 36, 0x1B, 'C', 1, 0x1B, 'P', 0x0F})
                           + Bytes({0x1B, '$', 0, 0}) + "PREST>"          // columns 1 to 6, a blank before the 24
                           + Bytes({0x1B, '$', 35, 0, 0x12}) + "CAIXAS"   // column 11: 10 x 60/17 = 35.3 -> 35
                           + Bytes({0x1B, '$', 25, 0, 0x0F}) + "24"       // column 8: 7 x 60/17 = 24.7 -> 25
                           + "\r\n\x0C";
    EXPECT_EQ(printer.EscpStream(), expected);
    EXPECT_EQ(printer.PageGridOf(1).Line(1), "PREST> 24 C AI X A S");
}

// The print component's placement rules and job life cycle, read through the
// character-grid preview.
#include "platform/dotmatrix/DotMatrixPrinter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "tests/support/TempFolder.h"

using namespace dotmatrix;

namespace {

// A 17-per-inch page like the freight-bill forms, shorter.
void SetUpPage(DotMatrixPrinter& printer, int lines = 5, int columns = 30) {
    printer.SetLinesPerInch(6);
    printer.SetCharsPerInch(17);
    printer.SetPageLines(lines);
    printer.SetPageColumns(columns);
    printer.SetPreview(true);  // closing keeps the job for reading
}

}  // namespace

TEST(DotMatrixPrinter, PlacesTextsByAlignmentAndStyle) {
    // Widths: page font one column per character; 10 cpi 17/10 columns per
    // character, rounded half away from zero; 17 cpi like the page font.
    struct Row { const char* name; int row, column; const char* text; int style; bool right; const char* line; } rows[] = {
        {"left at 1", 1, 1, "abc", kStylePageFont, false, "abc"},
        {"left at 5", 1, 5, "abc", kStylePageFont, false, "    abc"},
        {"four characters end before 11", 1, 11, "1234", kStylePageFont, true, "      1234"},
        {"right at 17 cpi", 1, 11, "1234", kStyle17Cpi, true, "      1234"},
        {"10 cpi spreads 1.7 columns", 1, 1, "12,50", kStyle10Cpi, false, "1 2, 5 0"},
        {"10 cpi right: width 8.5 -> 9", 1, 10, "12,50", kStyle10Cpi, true, "1 2, 5 0"},
        {"right never before column 1", 1, 3, "abcdef", kStylePageFont, true, "abcdef"},
        {"cut and marked at the last column", 1, 28, "abcdef", kStylePageFont, false, "                           ab>"},
        {"10 cpi cut at the last column", 1, 26, "abcd", kStyle10Cpi, false, "                         a b>"},
        {"column 0 dropped", 1, 0, "x", kStylePageFont, false, ""},
        {"beyond the width dropped", 1, 31, "x", kStylePageFont, false, ""},
        {"right beyond the width dropped", 1, 31, "x", kStylePageFont, true, ""},
        {"right at column 0 dropped", 1, 0, "x", kStylePageFont, true, ""},
        {"row 0 dropped", 0, 1, "x", kStylePageFont, false, ""},
        {"negative column dropped", 1, -3, "x", kStylePageFont, false, ""},
    };
    for (const auto& r : rows) {
        DotMatrixPrinter printer;
        SetUpPage(printer);
        printer.Open();
        printer.Print(2, 1, "-", kStylePageFont);  // keeps a page even when the row's text is dropped
        if (r.right)
            printer.PrintRight(r.row, r.column, r.text, r.style);
        else
            printer.Print(r.row, r.column, r.text, r.style);
        printer.Close();
        EXPECT_EQ(printer.PageGridOf(1).Line(1), r.line) << r.name;
    }
}

TEST(DotMatrixPrinter, RowsBeyondTheLengthExtendThePageUpToRow999) {
    DotMatrixPrinter printer;
    SetUpPage(printer, 3, 10);
    printer.Open();
    printer.Print(5, 2, "low", kStylePageFont);
    printer.Print(1000, 1, "never", kStylePageFont);
    printer.Close();
    auto grid = printer.PageGridOf(1);
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.ToText(), "\n\n\n\n low\n");
}

TEST(DotMatrixPrinter, LaterTextOverwritesTheCellsInThePreview) {
    DotMatrixPrinter printer;
    SetUpPage(printer);
    printer.Open();
    printer.Print(1, 2, "aaaa", kStylePageFont);
    printer.Print(1, 2, "bb", kStylePageFont);  // the same column: nothing to stop before
    printer.Close();
    EXPECT_EQ(printer.PageGridOf(1).Text(1, 1, 6), " bbaa ");
}

// A text stops a blank before the next text of its row begins and ends in
// the cut mark, so that every value on the row reads as itself; the cut
// counts the text's own characters as the printer advances them (a
// 10-per-inch character takes 1.7 columns of the page).
TEST(DotMatrixPrinter, ATextStopsBeforeTheNextTextOfItsRow) {
    struct Placed { int row, column; const char* text; int style; bool right; TextKind kind = TextKind::Text; };
    struct Row { const char* name; std::vector<Placed> texts; const char* line1; const char* line2; } rows[] = {
        {"cut a blank before the next start", {{1, 1, "aaaa", kStylePageFont, false}, {1, 4, "bb", kStylePageFont, false}},
         "a> bb", ""},
        {"whatever the print order", {{1, 4, "bb", kStylePageFont, false}, {1, 1, "aaaa", kStylePageFont, false}},
         "a> bb", ""},
        {"the nearest start to the right",
         {{1, 1, "aaaaaaaa", kStylePageFont, false}, {1, 7, "c", kStylePageFont, false}, {1, 5, "b", kStylePageFont, false}},
         "aa> b c", ""},
        {"room for its length and a blank", {{1, 1, "abc", kStylePageFont, false}, {1, 5, "d", kStylePageFont, false}},
         "abc d", ""},
        {"room of exactly its length: no blank, so cut", {{1, 1, "abc", kStylePageFont, false}, {1, 4, "d", kStylePageFont, false}},
         "a> d", ""},
        {"the mark joins the word it cuts", {{1, 1, "ab cd", kStylePageFont, false}, {1, 5, "x", kStylePageFont, false}},
         "ab> x", ""},
        {"a right-aligned text's start", {{1, 1, "abcdefgh", kStylePageFont, false}, {1, 9, "12", kStylePageFont, true}},
         "abcd> 12", ""},
        // 5 columns hold two 10-per-inch characters and a blank (3.4 + 1).
        {"10 cpi characters that end in time", {{1, 1, "abcd", kStyle10Cpi, false}, {1, 6, "x", kStylePageFont, false}},
         "a >  x", ""},
        {"10 cpi: 3 columns hold one and a blank (2.7), not two", {{1, 1, "abcd", kStyle10Cpi, false}, {1, 4, "x", kStylePageFont, false}},
         ">  x", ""},
        {"no room left: nothing printed", {{1, 1, "ab", kStyle10Cpi, false}, {1, 2, "x", kStylePageFont, false}}, " x", ""},
        {"accented letters cut whole", {{1, 1, "ÃÇÕÉS", kStylePageFont, false}, {1, 4, "x", kStylePageFont, false}}, "Ã> x", ""},
        {"other rows are not in the way", {{1, 1, "aaaa", kStylePageFont, false}, {2, 2, "b", kStylePageFont, false}},
         "aaaa", " b"},
    };
    for (const auto& r : rows) {
        DotMatrixPrinter printer;
        SetUpPage(printer);
        printer.Open();
        for (const Placed& t : r.texts) {
            if (t.right) printer.PrintRight(t.row, t.column, t.text, t.style, t.kind);
            else printer.Print(t.row, t.column, t.text, t.style, t.kind);
        }
        printer.Close();
        EXPECT_EQ(printer.PageGridOf(1).Line(1), r.line1) << r.name;
        EXPECT_EQ(printer.PageGridOf(1).Line(2), r.line2) << r.name;
    }
}

// A number is never cut, since a cut number reads as another one: it prints
// whole or as the mark across its room, and is named among the page's
// numbers that did not print whole. Where a right-aligned amount and the
// number before it compete, the amount prints whole unless that leaves the
// other no room for a character of the mark.
TEST(DotMatrixPrinter, ANumberPrintsWholeOrAsTheMark) {
    struct Placed { int column; const char* text; int style; bool right; TextKind kind; const char* label; };
    constexpr TextKind N = TextKind::Number, T = TextKind::Text;
    struct Row { const char* name; std::vector<Placed> texts; const char* line; std::vector<std::string> notWhole; } rows[] = {
        {"fits with a blank", {{1, "1234", kStylePageFont, false, N, "A"}, {6, "x", kStylePageFont, false, T, ""}}, "1234 x", {}},
        {"no blank: the mark", {{1, "1234", kStylePageFont, false, N, "A"}, {5, "x", kStylePageFont, false, T, ""}},
         "*** x", {"A"}},
        {"cut by the page: the mark", {{27, "123456", kStylePageFont, false, N, "A"}}, "                          ****", {"A"}},
        // "12,0" ends before 9 (5 to 8), "1000,08" before 16 (9 to 15).
        {"the rate gives way to the right-aligned amount after it",
         {{9, "12,0", kStylePageFont, true, N, "RATE"}, {16, "1000,08", kStylePageFont, true, N, "ICMS"}},
         "    *** 1000,08", {"RATE"}},
        {"whatever the print order",
         {{16, "1000,08", kStylePageFont, true, N, "ICMS"}, {9, "12,0", kStylePageFont, true, N, "RATE"}},
         "    *** 1000,08", {"RATE"}},
        // "1000,08" ending before 13 would start at 6, a column after the rate's start.
        {"the amount gives way where the rate would keep no column",
         {{9, "12,0", kStylePageFont, true, N, "RATE"}, {13, "1000,08", kStylePageFont, true, N, "ICMS"}},
         "    12,0 ***", {"ICMS"}},
        {"a left-aligned number gives way to the amount after it",
         {{1, "1234", kStylePageFont, false, N, "A"}, {9, "567890", kStylePageFont, true, N, "B"}}, "* 567890", {"A"}},
        {"the amount gives way where a left-aligned number would keep no column",
         {{1, "1234", kStylePageFont, false, N, "A"}, {9, "5678901", kStylePageFont, true, N, "B"}}, "1234 ***", {"B"}},
        {"a right-aligned amount that fits", {{9, "12,0", kStylePageFont, true, N, "RATE"}, {16, "222,0", kStylePageFont, true, N, "ICMS"}},
         "    12,0  222,0", {}},
        {"a text gives way to a right-aligned number",
         {{1, "CAIXAS DE PAPELAO", kStylePageFont, false, T, ""}, {16, "1234,5", kStylePageFont, true, N, "PESO"}},
         "CAIXAS>  1234,5", {}},
        {"a right-aligned text gives way to a number",
         {{1, "12345", kStylePageFont, false, N, "A"}, {12, "abcdefgh", kStylePageFont, true, T, ""}},
         "12345 abcd>", {}},
    };
    for (const auto& r : rows) {
        DotMatrixPrinter printer;
        SetUpPage(printer);
        printer.Open();
        for (const Placed& t : r.texts) {
            if (t.right) printer.PrintRight(1, t.column, t.text, t.style, t.kind, t.label);
            else printer.Print(1, t.column, t.text, t.style, t.kind, t.label);
        }
        printer.Close();
        EXPECT_EQ(printer.PageGridOf(1).Line(1), r.line) << r.name;
        std::vector<std::string> notWhole;
        for (const PlacedText& t : printer.Pages()[0].NumbersNotPrintedWhole(printer.Setup())) notWhole.push_back(t.label);
        EXPECT_EQ(notWhole, r.notWhole) << r.name;
    }
}

TEST(DotMatrixPrinter, AJobWithNothingPrintedHasNoPage) {
    DotMatrixPrinter printer;
    SetUpPage(printer);
    int previews = 0;
    printer.SetPreview(true);
    printer.SetPreviewHandler([&](DotMatrixPrinter& p) { ++previews; EXPECT_FALSE(p.IsOpen()); });
    printer.Open();
    printer.Close();
    EXPECT_EQ(printer.PageCount(), 0);
    EXPECT_EQ(previews, 1);
    printer.Close();  // not open: nothing happens
    EXPECT_EQ(previews, 1);
}

TEST(DotMatrixPrinter, ClosingWithoutPreviewWritesTheStreamToTheOutputFile) {
    testsupport::TempFolder folder("kelvo-dotmatrix");
    std::string path = folder.File("out.prn");
    DotMatrixPrinter printer;
    SetUpPage(printer);
    printer.SetPreview(false);
    printer.SetOutputFile(path);
    printer.Open();
    printer.Print(1, 1, "x", kStylePageFont);
    printer.Close();
    std::ifstream in(path, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, printer.EscpStream());
}

TEST(DotMatrixPrinter, RefusesMisuseWithAMessage) {
    DotMatrixPrinter printer;
    SetUpPage(printer);
    printer.SetPreview(false);
    EXPECT_THROW(printer.Print(1, 1, "x", kStylePageFont), rtl::Exception);  // not open
    EXPECT_THROW(printer.SetCharsPerInch(12), rtl::Exception);
    EXPECT_THROW(printer.SetPageLines(0), rtl::Exception);
    printer.Open();
    EXPECT_THROW(printer.Open(), rtl::Exception);
    EXPECT_THROW(printer.SetPageLines(48), rtl::Exception);
    EXPECT_THROW(printer.Print(1, 1, "x", 2), rtl::Exception);  // a style the printer lacks
    printer.Print(1, 1, "x", kStylePageFont);
    EXPECT_THROW(printer.Close(), rtl::Exception);  // no file, no queue
    EXPECT_FALSE(printer.IsOpen());
}

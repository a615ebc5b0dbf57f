// The print component's placement rules and job life cycle, read through the
// character-grid preview.
#include "platform/dotmatrix/DotMatrixPrinter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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
        {"cut at the last column", 1, 28, "abcdef", kStylePageFont, false, "                           abc"},
        {"10 cpi cut at the last column", 1, 26, "abcd", kStyle10Cpi, false, "                         a bc"},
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

// A text stops before the next text of its row begins, so that every value
// on the row reads; the cut counts the text's own characters as the printer
// advances them (a 10-per-inch character takes 1.7 columns of the page).
TEST(DotMatrixPrinter, ATextStopsBeforeTheNextTextOfItsRow) {
    struct Placed { int row, column; const char* text; int style; bool right; };
    struct Row { const char* name; std::vector<Placed> texts; const char* line1; const char* line2; } rows[] = {
        {"cut at the next start", {{1, 1, "aaaa", kStylePageFont, false}, {1, 3, "bb", kStylePageFont, false}}, "aabb", ""},
        {"whatever the print order", {{1, 3, "bb", kStylePageFont, false}, {1, 1, "aaaa", kStylePageFont, false}}, "aabb", ""},
        {"the nearest start to the right",
         {{1, 1, "aaaaaaaa", kStylePageFont, false}, {1, 7, "c", kStylePageFont, false}, {1, 4, "b", kStylePageFont, false}},
         "aaab  c", ""},
        {"room of exactly its length", {{1, 1, "abc", kStylePageFont, false}, {1, 4, "d", kStylePageFont, false}}, "abcd", ""},
        {"a right-aligned text's start", {{1, 1, "abcdefgh", kStylePageFont, false}, {1, 9, "12", kStylePageFont, true}},
         "abcdef12", ""},
        // 4 columns hold two 10-per-inch characters (3.4), not three (5.1).
        {"10 cpi characters that end in time", {{1, 1, "abcd", kStyle10Cpi, false}, {1, 5, "x", kStylePageFont, false}},
         "a b x", ""},
        {"10 cpi: 3 columns hold one (1.7), not two (3.4)",
         {{1, 1, "abcd", kStyle10Cpi, false}, {1, 4, "x", kStylePageFont, false}}, "a  x", ""},
        {"no room left: nothing printed", {{1, 1, "ab", kStyle10Cpi, false}, {1, 2, "x", kStylePageFont, false}}, " x", ""},
        {"accented letters cut whole", {{1, 1, "ÃÇÕÉS", kStylePageFont, false}, {1, 3, "x", kStylePageFont, false}}, "ÃÇx", ""},
        {"other rows are not in the way", {{1, 1, "aaaa", kStylePageFont, false}, {2, 2, "b", kStylePageFont, false}},
         "aaaa", " b"},
    };
    for (const auto& r : rows) {
        DotMatrixPrinter printer;
        SetUpPage(printer);
        printer.Open();
        for (const Placed& t : r.texts) {
            if (t.right) printer.PrintRight(t.row, t.column, t.text, t.style);
            else printer.Print(t.row, t.column, t.text, t.style);
        }
        printer.Close();
        EXPECT_EQ(printer.PageGridOf(1).Line(1), r.line1) << r.name;
        EXPECT_EQ(printer.PageGridOf(1).Line(2), r.line2) << r.name;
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

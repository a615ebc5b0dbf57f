// The page model: pages handed to a writer as they are complete, a keep
// limit, and PDF files that appear whole or not at all.
#include "platform/reports/PreparedPages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/rtl/Exceptions.h"
#include "tests/platform/reports/PdfTools.h"
#include "tests/support/TempFolder.h"

namespace {

struct CountingWriter : reports::TPageWriter {
    int written = 0;
    void WritePage(const reports::TPreparedPage&) override { ++written; }
};

TEST(PreparedPages, AWriterTakesEachPageWhenTheNextBeginsAndNoneIsKept) {
    reports::TPreparedPages pages;
    CountingWriter writer;
    pages.SetWriter(&writer);
    for (int i = 0; i < 5; ++i) {
        cairo_destroy(pages.AddPage(100, 100));
        EXPECT_EQ(writer.written, i);
        EXPECT_EQ(pages.Count(), 1);  // the page being drawn
    }
    pages.Flush();
    EXPECT_EQ(writer.written, 5);
    EXPECT_EQ(pages.Count(), 0);
    EXPECT_EQ(pages.PreparedCount(), 5);
}

TEST(PreparedPages, PastTheKeepLimitPagesAreCountedAndDropped) {
    reports::TPreparedPages pages;
    pages.SetKeepLimit(3);
    for (int i = 0; i < 5; ++i) cairo_destroy(pages.AddPage(100, 100));
    EXPECT_EQ(pages.Count(), 3);
    EXPECT_EQ(pages.PreparedCount(), 5);
    EXPECT_THROW(pages.Page(3), std::out_of_range);
}

TEST(PreparedPages, APdfWrittenPageByPageAppearsOnlyWhenFinished) {
    testsupport::TempFolder dir{"kelvo-report"};
    const std::string path = dir.File("r.pdf");
    {
        std::ofstream old(path);
        old << "older";
    }
    reports::TPreparedPage page(595, 842);
    {
        reports::TPdfWriter pdf(path);
        pdf.WritePage(page);
        pdf.WritePage(page);
    }  // given up half way
    std::ifstream in(path);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "older");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("")), {}), 1);
    {
        reports::TPdfWriter pdf(path);
        pdf.WritePage(page);
        pdf.WritePage(page);
        pdf.Finish();
    }
    EXPECT_EQ(reportstest::ReadPdfInfo(path).pages, 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("")), {}), 1);
    reports::TPdfWriter none(dir.File("none.pdf"));
    try {
        none.Finish();
        FAIL() << "a document without pages was written";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "The report has no pages to write");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.pdf")));
}

}  // namespace

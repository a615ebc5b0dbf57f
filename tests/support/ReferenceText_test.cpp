// The comparison every reference pin rests on: if it let a changed output
// pass, each pinned output could drift unseen. The reference files here live
// in a temporary folder standing for a test's source folder, so a run that
// takes its outputs as the references writes nothing that is kept.
#include "tests/support/ReferenceText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

class ReferenceText : public ::testing::Test {
protected:
    void SetUp() override {
        if (testsupport::UpdatingReferences()) GTEST_SKIP() << "the comparison writes instead of comparing";
        std::filesystem::create_directories(folder_.File("references"));
        std::ofstream(folder_.File("references/lines.txt"), std::ios::binary) << "a\nb\nc\nd\n";
    }
    // The __FILE__ of a test whose source lies in the folder.
    std::string Source() const { return folder_.File("Some_test.cpp"); }

    testsupport::TempFolder folder_{"kelvo-references"};
};

TEST_F(ReferenceText, TheSameTextMatches) {
    EXPECT_TRUE(testsupport::MatchesReference("a\nb\nc\nd\n", Source(), "lines.txt"));
}

TEST_F(ReferenceText, AChangedLineFailsAndIsShownWithTheLineBeforeIt) {
    const ::testing::AssertionResult result = testsupport::MatchesReference("a\nb\nx\nd\n", Source(), "lines.txt");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("first difference at line 3 (reference 4 lines, made 4)\n"
                                                 "  2: b\n- 3: c\n+ 3: x\n"),
              std::string::npos)
        << result.message();
}

TEST_F(ReferenceText, AMissingLineBreakAtTheEndFails) {
    const ::testing::AssertionResult result = testsupport::MatchesReference("a\nb\nc\nd", Source(), "lines.txt");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("(one of the two ends without a line break)"), std::string::npos)
        << result.message();
}

TEST_F(ReferenceText, AMissingReferenceFails) {
    const ::testing::AssertionResult result = testsupport::MatchesReference("a\n", Source(), "none.txt");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("no reference file"), std::string::npos) << result.message();
}

}  // namespace

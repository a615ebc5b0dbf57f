// A text a test makes, compared with its reference file, and a failure that
// shows where the two part: the first line that differs with the lines
// around it on both sides, not two hash values.
//
// Reference files live in a `references/` folder beside the test's source
// and are reviewed like code. To take a changed output as the new reference,
// run the test with KELVO_UPDATE_REFERENCES=1: each comparison then writes
// its file and passes; `git diff` shows what changed.
//
//   EXPECT_TRUE(testsupport::MatchesReference(log, __FILE__, "Units.calls"));
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The reference file `name` in the folder `references/` beside `testSource`
// (the test's __FILE__).
inline std::filesystem::path ReferencePath(std::string_view testSource, std::string_view name) {
    return std::filesystem::path(testSource).parent_path() / "references" / name;
}

inline bool UpdatingReferences() {
    const char* update = std::getenv("KELVO_UPDATE_REFERENCES");
    return update != nullptr && std::string_view(update) == "1";
}

inline std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Where `actual` departs from `expected`, as the lines between their common
// beginning and common end, each side at most `shown` lines, numbered as in
// the reference file: "-" the reference's, "+" the test's.
inline std::string LineDifference(std::string_view expected, std::string_view actual, std::size_t shown = 12) {
    const std::vector<std::string> want = LinesOf(expected), got = LinesOf(actual);
    std::size_t head = 0;
    while (head < want.size() && head < got.size() && want[head] == got[head]) ++head;
    std::size_t tail = 0;
    while (tail < want.size() - head && tail < got.size() - head &&
           want[want.size() - 1 - tail] == got[got.size() - 1 - tail])
        ++tail;
    std::ostringstream out;
    out << "first difference at line " << head + 1 << " (reference " << want.size() << " lines, made "
        << got.size() << ")\n";
    if (head > 0) out << "  " << head << ": " << want[head - 1] << "\n";
    const auto side = [&](const std::vector<std::string>& lines, char mark) {
        const std::size_t end = lines.size() - tail;
        for (std::size_t i = head; i < end && i < head + shown; ++i) out << mark << " " << i + 1 << ": " << lines[i] << "\n";
        if (end > head + shown) out << mark << " ... " << end - head - shown << " more lines\n";
    };
    side(want, '-');
    side(got, '+');
    if (want.empty() == false && got.empty() == false && expected.back() != actual.back())
        out << "(one of the two ends without a line break)\n";
    return out.str();
}

// Reads the reference file at `path` into `content`; false when there is none.
inline bool ReadReference(const std::filesystem::path& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

inline ::testing::AssertionResult NoReference(const std::filesystem::path& path) {
    return ::testing::AssertionFailure() << "no reference file " << path
                                         << " (KELVO_UPDATE_REFERENCES=1 writes it from this run)";
}

// Whether `actual` is the content of the reference file `name` of the test
// `testSource`. With KELVO_UPDATE_REFERENCES=1 it writes the file instead.
inline ::testing::AssertionResult MatchesReference(std::string_view actual, std::string_view testSource,
                                                   std::string_view name) {
    const std::filesystem::path path = ReferencePath(testSource, name);
    if (UpdatingReferences()) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(actual.data(), static_cast<std::streamsize>(actual.size()));
        if (!out) return ::testing::AssertionFailure() << "cannot write the reference file " << path;
        return ::testing::AssertionSuccess();
    }
    std::string expected;
    if (!ReadReference(path, expected)) return NoReference(path);
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path.filename() << " differs: " << LineDifference(expected, actual)
                                         << "(KELVO_UPDATE_REFERENCES=1 takes this run as the reference)";
}

}  // namespace testsupport

// Reader of the adapter's case files.
#include "tests/platform/sql/SqlCaseFile.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace sqltest {

namespace {

// Puts "\n" only between lines, with none at the end, so {"a","b"} gives "a\nb" and an empty
// vector gives "".
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

}  // namespace

// Data is read from KELVO_TEST_DATA when it is set, and otherwise from the relative "tests/data",
// so the path depends on the working directory. Each "## " line starts a case and records its
// 1-based line number. Lines before the first header are dropped, and blank lines are kept in the
// text they fall in.
std::vector<SqlCase> ReadCases(const std::string& fileName) {
    const char* root = std::getenv("KELVO_TEST_DATA");
    std::string path = std::string(root ? root : "tests/data") + "/sql/" + fileName;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<SqlCase> cases;
    std::vector<std::string> input, expected;
    bool inExpected = false;
    // Expected lines are added only if there are some or if no refusal was set, so "--> x", which
    // gives "refused: x", is not replaced by an empty text.
    auto flush = [&] {
        if (cases.empty()) return;
        cases.back().input = Join(input);
        if (!expected.empty() || cases.back().expected.empty()) cases.back().expected += Join(expected);
        input.clear();
        expected.clear();
    };
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.starts_with("## ")) {
            flush();
            cases.push_back({line.substr(3), number, "", ""});
            inExpected = false;
        } else if (line.starts_with("-->")) {
            inExpected = true;
            if (line.size() > 4) cases.back().expected = "refused: " + line.substr(4);
        } else if (!cases.empty()) {
            (inExpected ? expected : input).push_back(line);
        }
    }
    // The last case has no following "## " line to store it, so it is stored here.
    flush();
    return cases;
}

// Writes statements in the case file's form. For example, two statements where the second binds x
// and y give "s1\n;;\ns2\n@binds x, y".
std::string Render(const sql::Translation& translation) {
    std::string text;
    for (size_t i = 0; i < translation.statements.size(); ++i) {
        const auto& s = translation.statements[i];
        if (i) text += "\n;;\n";
        text += s.sql;
        if (!s.params.empty()) {
            text += "\n@binds ";
            for (size_t p = 0; p < s.params.size(); ++p) text += (p ? ", " : "") + s.params[p];
        }
    }
    return text;
}

}  // namespace sqltest

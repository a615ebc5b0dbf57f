// Reader of the adapter's case files (tests/data/sql/*.txt):
//
//   ## name of the case
//   <Oracle statement, one or more lines>
//   --> <expected refusal, on the same line>      or
//   -->
//   <expected translation, one or more lines>
//
// A translation is written statement by statement, separated by a line ";;";
// a statement that binds parameters is followed by "@binds a, b".
#pragma once

#include <string>
#include <vector>

#include "platform/sql/Translation.h"

namespace sqltest {

struct SqlCase {
    std::string name;
    int line = 0;
    std::string input;
    std::string expected;
};

// Throws std::runtime_error when the file cannot be read.
std::vector<SqlCase> ReadCases(const std::string& fileName);
std::string Render(const sql::Translation& translation);

}  // namespace sqltest

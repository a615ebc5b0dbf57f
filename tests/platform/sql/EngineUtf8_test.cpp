// The two readings of UTF-8, side by side over the same bytes: the strict
// one (rtl::utf8, each malformed byte one U+FFFD) and the engine's
// (sql::EngineUtf8, a byte from C0 up takes every continuation byte after
// it). The strict rows follow the Unicode standard's table of well-formed
// sequences; the engine rows are the rule in EngineUtf8.h worked by hand,
// and each is checked against SQLite itself: its LENGTH, SUBSTR, UNICODE
// and LIKE over the same bytes cast to text.
#include "platform/sql/EngineUtf8.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/rtl/Utf8.h"

namespace {

constexpr char32_t R = rtl::utf8::kReplacement;

struct Reading {
    const char* name;
    std::string bytes;
    std::u32string strict;                // rtl::utf8::Decode
    std::vector<std::string> engineChars;  // the engine's characters, in order
    std::vector<uint32_t> engineValues;    // what UNICODE gives for each
};

const Reading kReadings[] = {
    {"plain ascii", "Total 1", U"Total 1", {"T", "o", "t", "a", "l", " ", "1"}, {'T', 'o', 't', 'a', 'l', ' ', '1'}},
    {"accented letters", "S\xC3\xA3o", U"S\u00E3o", {"S", "\xC3\xA3", "o"}, {'S', 0xE3, 'o'}},
    {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600", {"\xF0\x9F\x98\x80"}, {0x1F600}},
    {"overlong NUL", "\xC0\x80", {R, R}, {"\xC0\x80"}, {0xFFFD}},
    {"lead of no length", "\xF8\x80\x80", {R, R, R}, {"\xF8\x80\x80"}, {0xFFFD}},
    {"surrogate", "\xED\xA0\x80", {R, R, R}, {"\xED\xA0\x80"}, {0xFFFD}},
    {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}, {"\xE0\x80\xAF"}, {0xFFFD}},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}, {"\xF0\x8F\xBF\xBF"}, {0xFFFD}},
    // Cut short: the engine takes what continuation bytes there are.
    {"cut short at the end", "a\xE2\x82", {U'a', R, R}, {"a", "\xE2\x82"}, {'a', 0x82}},
    {"lead before ascii", "\xC3x", {R, U'x'}, {"\xC3", "x"}, {0xFFFD, 'x'}},
    {"broken in the middle", "\xF0\x9F" "x\x98", {R, R, U'x', R}, {"\xF0\x9F", "x", "\x98"}, {0xFFFD, 'x', 0x98}},
    // Continuation bytes after no lead are characters of their own; after a
    // lead, however many, they are one with it.
    {"stray continuations", "a\x80\x80" "b", {U'a', R, R, U'b'}, {"a", "\x80", "\x80", "b"}, {'a', 0x80, 0x80, 'b'}},
    {"lead taking too many", "\xC3\xA9\x80\x80", {U'\u00E9', R, R}, {"\xC3\xA9\x80\x80"}, {0xE9000}},
    {"Latin-1 bytes", "A\xE7\xE3o", {U'A', R, R, U'o'}, {"A", "\xE7", "\xE3", "o"}, {'A', 0xFFFD, 0xFFFD, 'o'}},
    {"byte that starts nothing", "\xFF", {R}, {"\xFF"}, {0xFFFD}},
};

std::string Hex(const std::string& bytes) {
    std::string out;
    char buf[3];
    for (unsigned char b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        out += buf;
    }
    return out;
}

// One row of SQLite's own answers: `select` over t, the row's bytes as text.
std::vector<std::string> EngineRow(sqlite3* db, const std::string& bytes, const std::string& select) {
    const std::string sql = "with v(t) as (select cast(x'" + Hex(bytes) + "' as text)) select " + select + " from v";
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::string> row;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return {sqlite3_errmsg(db)};
    if (sqlite3_step(stmt) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const unsigned char* text = sqlite3_column_text(stmt, i);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
    sqlite3_finalize(stmt);
    return row;
}

TEST(Utf8Readings, StrictAndEngineReadingsOfTheSameBytes) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    for (const Reading& r : kReadings) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(rtl::utf8::Decode(r.bytes), r.strict);

        // The engine reading, by our functions.
        std::vector<std::string> chars;
        for (size_t at = 0; at < r.bytes.size(); at = sql::EngineCharEnd(r.bytes, at))
            chars.push_back(r.bytes.substr(at, sql::EngineCharEnd(r.bytes, at) - at));
        EXPECT_EQ(chars, r.engineChars);
        EXPECT_EQ(sql::EngineCharCount(r.bytes), r.engineChars.size());
        std::vector<uint32_t> values;
        for (const auto* z = reinterpret_cast<const unsigned char*>(r.bytes.c_str()); *z != 0;)
            values.push_back(sql::ReadEngineChar(z));
        EXPECT_EQ(values, r.engineValues);
        std::vector<std::string> backward;
        sql::EngineCharsBackward back(r.bytes, 0);
        for (size_t end = r.bytes.size(); end > 0;) {
            const size_t start = back.StartBefore(end);
            backward.insert(backward.begin(), r.bytes.substr(start, end - start));
            end = start;
        }
        EXPECT_EQ(backward, r.engineChars);

        // The same reading, by the engine: as many characters, each of the
        // same bytes and value, and LIKE's '_' takes one of them.
        const size_t n = r.engineChars.size();
        const std::string underscores(n, '_');
        EXPECT_EQ(EngineRow(db, r.bytes, "length(t), t like '" + underscores + "', t like '" + underscores + "_'"),
                  (std::vector<std::string>{std::to_string(n), "1", "0"}));
        for (size_t k = 0; k < n; ++k) {
            const std::string at = std::to_string(k + 1);
            EXPECT_EQ(EngineRow(db, r.bytes, "hex(substr(t, " + at + ", 1)), unicode(substr(t, " + at + ", 1))"),
                      (std::vector<std::string>{Hex(r.engineChars[k]), std::to_string(r.engineValues[k])}))
                << "character " << at;
        }
    }
    sqlite3_close(db);
}

}  // namespace

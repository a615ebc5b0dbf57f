// PatternMatch: LIKE and GLOB as the engine reads them, in steps that can be
// stopped.
//
// The engine's own LIKE and GLOB run a whole match inside one call, and a
// match can cost the text's length times the pattern's (many MB times tens of
// thousands of bytes), far past the time bound of a user-built filter, which
// the engine only checks between its instructions. These give the engine's
// answers for every pair of texts (its lenient reading of UTF-8, in
// EngineUtf8.h; a NUL ends either text; GLOB's sets and ranges, LIKE's
// escape) and look at a stop flag every so many steps.
//
//   sql::PatternRules rules = sql::LikeRules('\\');   // a LIKE ... ESCAPE '\'
//   switch (sql::MatchPattern(pattern, text, rules, &watchdogFired)) {
//       case sql::PatternResult::Match: ...
//   }
//
// LIKE is the case-sensitive one, as the connections set it (capitals and
// small letters differ, as on the host's server).
#pragma once

#include <atomic>
#include <cstdint>

namespace sql {

struct PatternRules {
    uint32_t matchAll;  // '%' or '*'; 0 when the escape character is this one
    uint32_t matchOne;  // '_' or '?'; 0 likewise
    uint32_t matchSet;  // '[' for GLOB, 0 for LIKE
    uint32_t other;     // LIKE's escape character (0: none), GLOB's '['
};

// LIKE's rules with `escape` (0: no ESCAPE clause), GLOB's rules.
PatternRules LikeRules(uint32_t escape);
PatternRules GlobRules();

enum class PatternResult { Match, NoMatch, Stopped };

// Matches the NUL-terminated `text` against the NUL-terminated `pattern`.
// Stopped once `stop` (when given) reads true.
PatternResult MatchPattern(const unsigned char* pattern, const unsigned char* text, const PatternRules& rules,
                           const std::atomic<bool>* stop = nullptr);

}  // namespace sql

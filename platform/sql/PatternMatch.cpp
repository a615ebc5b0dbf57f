// LIKE and GLOB with the engine's answers, one backtracking point at a time.
//
// The engine matches recursively: at each wildcard run ('%', '*') it tries
// every place in the text where the rest could start, and a try that reaches
// the next wildcard run decides the whole match (it matches, or nothing can).
// So only the last wildcard run ever needs trying again, and the match is a
// loop over the pattern with one point to go back to.
#include "platform/sql/PatternMatch.h"

#include <cstring>

#include "platform/sql/EngineUtf8.h"

namespace sql {

namespace {

// How many steps (characters compared or passed over) go between two looks
// at the stop flag: a few tens of microseconds.
constexpr unsigned kStepsPerCheck = 1u << 14;

class Matcher {
public:
    Matcher(const PatternRules& rules, const std::atomic<bool>* stop) : rules_(rules), stop_(stop) {}

    PatternResult Run(const unsigned char* pattern, const unsigned char* text) {
        p_ = pattern;
        s_ = text;
        for (;;) {
            if (Stopped()) return PatternResult::Stopped;
            uint32_t c = ReadEngineChar(p_);
            if (c == 0) {
                if (*s_ == 0) return PatternResult::Match;
                if (!Retry()) return result_;
                continue;
            }
            if (c == rules_.matchAll) {
                if (!BeginWildcard()) return result_;
                continue;
            }
            bool escaped = false;
            if (c == rules_.other) {
                if (rules_.matchSet == 0) {
                    c = ReadEngineChar(p_);
                    if (c == 0) {
                        if (!Retry()) return result_;
                        continue;
                    }
                    escaped = true;
                } else {
                    if (!MatchSet() && !Retry()) return result_;
                    continue;
                }
            }
            const uint32_t t = ReadEngineChar(s_);
            if (c == t) continue;
            if (c == rules_.matchOne && !escaped && t != 0) continue;
            if (!Retry()) return result_;
        }
    }

private:
    bool Stopped() {
        if (++steps_ % kStepsPerCheck != 0 || !stop_) return false;
        return stop_->load(std::memory_order_relaxed);
    }

    // Ends the match with `result`; returns false so the caller returns it.
    bool End(PatternResult result) {
        result_ = result;
        return false;
    }

    // A run of '%' (with any '_' in it, each taking one character) has just
    // begun: sets the point to go back to and makes the first try.
    bool BeginWildcard() {
        uint32_t c;
        while ((c = ReadEngineChar(p_)) == rules_.matchAll || (c == rules_.matchOne && rules_.matchOne != 0)) {
            if (c == rules_.matchOne && ReadEngineChar(s_) == 0) return End(PatternResult::NoMatch);
        }
        if (c == 0) return End(PatternResult::Match);
        if (c == rules_.other) {
            if (rules_.matchSet == 0) {
                c = ReadEngineChar(p_);
                if (c == 0) return End(PatternResult::NoMatch);
            } else {
                // A set right after the run: every place in the text is a try.
                if (*s_ == 0) return End(PatternResult::NoMatch);
                anyPlace_ = true;
                resume_ = p_ - 1;
                nextTry_ = s_;
                p_ = resume_;
                return true;
            }
        }
        anyPlace_ = false;
        first_ = c;
        resume_ = p_;
        nextTry_ = s_;
        return NextTry();
    }

    // The current try failed: the next one after the last wildcard run, or
    // no match when there is none.
    bool Retry() {
        if (!resume_) return End(PatternResult::NoMatch);
        if (anyPlace_) {
            SkipEngineChar(nextTry_);
            if (*nextTry_ == 0) return End(PatternResult::NoMatch);
            s_ = nextTry_;
            p_ = resume_;
            return true;
        }
        return NextTry();
    }

    // The next place where the character after the wildcard run stands.
    bool NextTry() {
        if (first_ < 0x80) {
            const char* found = std::strchr(reinterpret_cast<const char*>(nextTry_), static_cast<int>(first_));
            if (!found) return End(PatternResult::NoMatch);
            nextTry_ = reinterpret_cast<const unsigned char*>(found) + 1;
        } else {
            for (;;) {
                // One-byte characters are never the one looked for.
                while (*nextTry_ != 0 && *nextTry_ < 0x80) ++nextTry_;
                if (Stopped()) return End(PatternResult::Stopped);
                const uint32_t t = ReadEngineChar(nextTry_);
                if (t == 0) return End(PatternResult::NoMatch);
                if (t == first_) break;
            }
        }
        s_ = nextTry_;
        p_ = resume_;
        return true;
    }

    // GLOB's "[...]" (its '[' already read) against one character of the
    // text: "[^...]" inverts, a ']' first is one of the set, "a-z" a range.
    bool MatchSet() {
        const uint32_t c = ReadEngineChar(s_);
        if (c == 0) return false;
        uint32_t prior = 0;
        bool seen = false, invert = false;
        uint32_t m = ReadEngineChar(p_);
        if (m == '^') {
            invert = true;
            m = ReadEngineChar(p_);
        }
        if (m == ']') {
            if (c == ']') seen = true;
            m = ReadEngineChar(p_);
        }
        while (m != 0 && m != ']') {
            if (m == '-' && p_[0] != ']' && p_[0] != 0 && prior > 0) {
                m = ReadEngineChar(p_);
                if (c >= prior && c <= m) seen = true;
                prior = 0;
            } else {
                if (c == m) seen = true;
                prior = m;
            }
            m = ReadEngineChar(p_);
        }
        return m != 0 && seen != invert;
    }

    const PatternRules& rules_;
    const std::atomic<bool>* stop_;
    const unsigned char* p_ = nullptr;
    const unsigned char* s_ = nullptr;
    // The last wildcard run: where the pattern goes on after it, where in the
    // text its next try starts, and what that try looks for.
    const unsigned char* resume_ = nullptr;
    const unsigned char* nextTry_ = nullptr;
    uint32_t first_ = 0;
    bool anyPlace_ = false;
    unsigned steps_ = 0;
    PatternResult result_ = PatternResult::NoMatch;
};

}  // namespace

PatternRules LikeRules(uint32_t escape) {
    PatternRules rules{'%', '_', 0, escape};
    if (escape == rules.matchAll) rules.matchAll = 0;
    if (escape == rules.matchOne) rules.matchOne = 0;
    return rules;
}

PatternRules GlobRules() { return PatternRules{'*', '?', '[', '['}; }

PatternResult MatchPattern(const unsigned char* pattern, const unsigned char* text, const PatternRules& rules,
                           const std::atomic<bool>* stop) {
    return Matcher(rules, stop).Run(pattern, text);
}

}  // namespace sql

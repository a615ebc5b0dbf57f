// Tokenizer of Oracle statement text, after SQLite's tokenize.c: each byte
// has a class, the first byte's class picks the branch, tokens are views.
#include "platform/sql/Tokenizer.h"

#include <array>
#include <cstdint>

namespace sql {

namespace {

enum CharClass : uint8_t {
    kIllegal,    // control bytes other than blanks, and bytes no statement uses
    kSpace,      // blank, tab, line break
    kIdStart,    // A-Z a-z _ and bytes >= 0x80 (accented letters in UTF-8)
    kDigit,      // 0-9
    kIdPart,     // $ # (only after the first character of a name)
    kQuote,      // '
    kDoubleQuote,// "
    kColon,      // :
    kMinus,      // -
    kSlash,      // /
    kPipe,       // |
    kDot,        // .
    kComma,      // ,
    kSemicolon,  // ;
    kLeftParen,  // (
    kRightParen, // )
    kLess,       // <
    kGreater,    // >
    kBang,       // !
    kOperator,   // = + * % ^ ~ & ? @ [ ] { } and the like: one-byte operators
};

constexpr std::array<uint8_t, 256> MakeClassTable() {
    std::array<uint8_t, 256> t{};
    for (auto& c : t) c = kIllegal;
    t[' '] = t['\t'] = t['\n'] = t['\r'] = t['\f'] = t['\v'] = kSpace;
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = kIdStart;
    for (int c = 'a'; c <= 'z'; ++c) t[c] = kIdStart;
    t['_'] = kIdStart;
    for (int c = 0x80; c <= 0xFF; ++c) t[c] = kIdStart;
    for (int c = '0'; c <= '9'; ++c) t[c] = kDigit;
    t['$'] = t['#'] = kIdPart;
    t['\''] = kQuote;
    t['"'] = kDoubleQuote;
    t[':'] = kColon;
    t['-'] = kMinus;
    t['/'] = kSlash;
    t['|'] = kPipe;
    t['.'] = kDot;
    t[','] = kComma;
    t[';'] = kSemicolon;
    t['('] = kLeftParen;
    t[')'] = kRightParen;
    t['<'] = kLess;
    t['>'] = kGreater;
    t['!'] = kBang;
    for (char c : {'=', '+', '*', '%', '^', '~', '&', '?', '@', '[', ']', '{', '}'}) t[static_cast<uint8_t>(c)] = kOperator;
    return t;
}

constexpr std::array<uint8_t, 256> kClass = MakeClassTable();

inline uint8_t ClassOf(char c) { return kClass[static_cast<uint8_t>(c)]; }
inline bool IsNameChar(char c) {
    uint8_t k = ClassOf(c);
    return k == kIdStart || k == kDigit || k == kIdPart;
}
inline bool IsDigit(char c) { return ClassOf(c) == kDigit; }

}  // namespace

Token Tokenizer::Next() {
    const size_t start = pos_;
    const size_t n = input_.size();
    if (start >= n) return {TokenKind::End, {}, n};
    const char* s = input_.data();
    size_t i = start;
    TokenKind kind = TokenKind::Operator;

    switch (ClassOf(s[i])) {
        case kSpace:
            while (i < n && ClassOf(s[i]) == kSpace) ++i;
            kind = TokenKind::Space;
            break;
        case kIdStart:
            while (i < n && IsNameChar(s[i])) ++i;
            kind = TokenKind::Identifier;
            break;
        case kDigit:
            while (i < n && IsDigit(s[i])) ++i;
            if (i + 1 < n && s[i] == '.' && IsDigit(s[i + 1])) {
                ++i;
                while (i < n && IsDigit(s[i])) ++i;
            } else if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
                ++i;  // "1." is a number too
            }
            if (i < n && (s[i] == 'e' || s[i] == 'E')) {
                size_t j = i + 1;
                if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
                if (j < n && IsDigit(s[j])) {
                    i = j;
                    while (i < n && IsDigit(s[i])) ++i;
                }
            }
            kind = TokenKind::Number;
            break;
        case kQuote:
            ++i;
            kind = TokenKind::Illegal;  // until the closing quote is found
            while (i < n) {
                if (s[i] == '\'') {
                    if (i + 1 < n && s[i + 1] == '\'') { i += 2; continue; }
                    ++i;
                    kind = TokenKind::String;
                    break;
                }
                ++i;
            }
            break;
        case kDoubleQuote:
            ++i;
            kind = TokenKind::Illegal;
            while (i < n) {
                if (s[i] == '"') {
                    if (i + 1 < n && s[i + 1] == '"') { i += 2; continue; }
                    ++i;
                    kind = i - start > 2 ? TokenKind::QuotedIdentifier : TokenKind::Illegal;  // "" names nothing
                    break;
                }
                ++i;
            }
            break;
        case kColon:
            ++i;
            if (i < n && (IsNameChar(s[i]))) {
                while (i < n && IsNameChar(s[i])) ++i;
                kind = TokenKind::Parameter;
            } else {
                if (i < n && s[i] == '=') ++i;  // := stays one operator
                kind = TokenKind::Operator;
            }
            break;
        case kMinus:
            ++i;
            if (i < n && s[i] == '-') {
                while (i < n && s[i] != '\n') ++i;
                kind = TokenKind::Comment;
            }
            break;
        case kSlash:
            ++i;
            if (i < n && s[i] == '*') {
                i = input_.find("*/", i + 1);
                if (i == std::string_view::npos) {
                    i = n;
                    kind = TokenKind::Illegal;
                } else {
                    i += 2;
                    kind = TokenKind::Comment;
                }
            }
            break;
        case kPipe:
            ++i;
            if (i < n && s[i] == '|') {
                ++i;
                kind = TokenKind::Concat;
            }
            break;
        case kDot:
            ++i;
            if (i < n && IsDigit(s[i])) {
                while (i < n && IsDigit(s[i])) ++i;
                kind = TokenKind::Number;
            } else {
                kind = TokenKind::Dot;
            }
            break;
        case kComma: ++i; kind = TokenKind::Comma; break;
        case kSemicolon: ++i; kind = TokenKind::Semicolon; break;
        case kLeftParen: ++i; kind = TokenKind::LeftParen; break;
        case kRightParen: ++i; kind = TokenKind::RightParen; break;
        case kLess:
            ++i;
            if (i < n && (s[i] == '=' || s[i] == '>')) ++i;
            break;
        case kGreater:
        case kBang:
            ++i;
            if (i < n && s[i] == '=') ++i;
            break;
        case kOperator:
            ++i;
            break;
        case kIdPart:  // a name cannot begin with $ or #
        case kIllegal:
        default:
            ++i;
            kind = TokenKind::Illegal;
            break;
    }
    pos_ = i;
    return {kind, input_.substr(start, i - start), start};
}

Token Tokenizer::NextSignificant() {
    Token t = Next();
    while (IsTrivia(t.kind)) t = Next();
    return t;
}

bool IsNameByte(char c) { return IsNameChar(c); }

bool IsKeyword(const Token& token, std::string_view upperKeyword) {
    if (token.kind != TokenKind::Identifier || token.text.size() != upperKeyword.size()) return false;
    for (size_t i = 0; i < upperKeyword.size(); ++i) {
        char c = token.text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upperKeyword[i]) return false;
    }
    return true;
}

}  // namespace sql

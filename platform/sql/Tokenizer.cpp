// Tokenizer of Oracle statement text, after SQLite's tokenize.c: each byte
// has a class, the first byte's class picks the branch, tokens are views.
#include "platform/sql/Tokenizer.h"

#include <array>
#include <cstdint>

#include "platform/rtl/Utf8.h"

namespace sql {

namespace {

// Each byte's class picks the branch Next takes for a token's first byte. Every byte from 0x80 up
// is kIdStart, so a multi-byte UTF-8 character is read as part of a name; that includes the
// Unicode spaces, which UnicodeSpaceLength has to find separately.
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

// Every byte starts as kIdStart's opposite, kIllegal, and is then given its class. No byte is
// assigned twice. Being constexpr, the table is built at compile time.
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

// The cast to uint8_t makes bytes from 0x80 index 128 to 255 rather than a negative slot where
// char is signed.
inline uint8_t ClassOf(char c) { return kClass[static_cast<uint8_t>(c)]; }
inline bool IsNameChar(char c) {
    uint8_t k = ClassOf(c);
    return k == kIdStart || k == kDigit || k == kIdPart;
}
inline bool IsDigit(char c) { return ClassOf(c) == kDigit; }

// Narrower than kSpace: \f and \v are blanks between tokens, but they are not refused as the
// delimiter of an alternative quote.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The name that begins an alternatively quoted text: q or nq, in any case.
bool IsAlternativeQuotePrefix(std::string_view name) {
    // Matches the lower-case letter or its upper-case form, so q, Q, nq, Nq, nQ and NQ all
    // qualify. A longer name such as "xq" does not.
    auto is = [](char c, char letter) { return c == letter || c == letter - 'a' + 'A'; };
    if (name.size() == 1) return is(name[0], 'q');
    return name.size() == 2 && is(name[0], 'n') && is(name[1], 'q');
}

// The bytes of the delimiter that begins at `at`: one well-formed UTF-8
// character (a delimiter may be any character but a blank); 0 where a blank
// or no whole character begins. Bytes that make no character are refused
// rather than given a length by a guess, which could end the text at a
// place the engine and the server would not.
size_t DelimiterLength(std::string_view text, size_t at) {
    char32_t code;
    return IsBlank(text[at]) ? 0 : rtl::utf8::DecodeAt(text, at, code);
}

// Where the alternatively quoted text whose quote stands at `quote` ends
// (just past its closing quote); npos when it is not closed or has no
// delimiter.
size_t AlternativeQuoteEnd(std::string_view text, size_t quote) {
    // Example q'[pw]': the quote is at 1, so first is 2 and '[' has width 1. closing becomes "]'",
    // which is found at 5, giving 7, the text's length. The search starts after the delimiter, so
    // q'[]' ends at 5 with an empty content. The first match ends the text, even when it stands
    // where a caller expects content.
    const size_t first = quote + 1;
    if (first >= text.size()) return std::string_view::npos;
    const size_t width = DelimiterLength(text, first);
    if (width == 0) return std::string_view::npos;
    std::string closing(text.substr(first, width));
    // Only the four one-byte openers have a mirrored closer. Any other delimiter, multi-byte ones
    // included, closes with itself followed by a quote.
    if (width == 1) {
        switch (closing[0]) {
            case '[': closing = "]"; break;
            case '{': closing = "}"; break;
            case '(': closing = ")"; break;
            case '<': closing = ">"; break;
            default: break;
        }
    }
    closing += '\'';
    const size_t at = text.find(closing, first + width);
    return at == std::string_view::npos ? at : at + closing.size();
}

}  // namespace

// Past the input, Next returns End with empty text at offset n. Every other branch consumes at
// least one byte, so repeated calls always reach End.
Token Tokenizer::Next() {
    const size_t start = pos_;
    const size_t n = input_.size();
    if (start >= n) return {TokenKind::End, {}, n};
    const char* s = input_.data();
    size_t i = start;
    // Kept by the branches that do not set a kind: < > ! and the one-byte operators, and a lone -,
    // /, | or a colon not followed by a name.
    TokenKind kind = TokenKind::Operator;

    switch (ClassOf(s[i])) {
        case kSpace:
            while (i < n && ClassOf(s[i]) == kSpace) ++i;
            kind = TokenKind::Space;
            break;
        case kIdStart:
            while (i < n && IsNameChar(s[i])) ++i;
            kind = TokenKind::Identifier;
            // The quote stops the name scan because it is not a name byte. A prefix of q or nq
            // right before it makes the whole stretch up to the closing quote one String token.
            // Unclosed, as in q'[a', it is one Illegal token that runs to the end of the input.
            if (i < n && s[i] == '\'' && IsAlternativeQuotePrefix(input_.substr(start, i - start))) {
                const size_t end = AlternativeQuoteEnd(input_, i);
                kind = end == std::string_view::npos ? TokenKind::Illegal : TokenKind::String;
                i = end == std::string_view::npos ? n : end;
            }
            break;
        case kDigit:
            while (i < n && IsDigit(s[i])) ++i;
            if (i + 1 < n && s[i] == '.' && IsDigit(s[i + 1])) {
                ++i;
                while (i < n && IsDigit(s[i])) ++i;
            } else if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
                ++i;  // "1." is a number too
            }
            // The exponent is taken only when a digit follows its sign, so "2E-3" is one Number,
            // while "1e" is Number "1" then Identifier "e".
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
            // A doubled '' inside stands for one quote, so 'it''s' is one String. An unterminated
            // 'abc reads to the end of the input as Illegal.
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
                    // The quoted name "" has two bytes and names nothing, so it is Illegal. "a"
                    // has three bytes and is a QuotedIdentifier.
                    kind = i - start > 2 ? TokenKind::QuotedIdentifier : TokenKind::Illegal;  // "" names nothing
                    break;
                }
                ++i;
            }
            break;
        case kColon:
            ++i;
            // Digits count as name bytes here, so ":1" is a Parameter just as ":name" is.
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
            // <=, <> and >= and != each become one Operator token.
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
        // A lone $ or #, or a control byte, becomes a one-byte Illegal token, so tokenizing still
        // moves on.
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

// Skips every token IsTrivia names and returns the first that is not trivia, or End.
Token Tokenizer::NextSignificant() {
    Token t = Next();
    while (IsTrivia(t.kind)) t = Next();
    return t;
}

bool IsNameByte(char c) { return IsNameChar(c); }

// Returns how many bytes open and close the quoted text, plus the quote that is doubled inside it;
// doubled is 0 for alternative quoting. 'it''s' gives {1,1,'\''}. q'[pw]' gives {3,2,0} and
// nq'#x#' gives {4,2,0}. When unclosed, close is 0. A text that is not quoted gives open 0, and q'
// with no usable delimiter gives {2,0,0}.
QuotedTextShape ShapeOfQuotedText(std::string_view text) {
    if (text.starts_with("'")) {
        // A lone ' cannot be closed: it needs two bytes, the last being a quote, and a first token
        // that the tokenizer reads as a String.
        const bool closed = text.size() >= 2 && text.back() == '\'' && Tokenizer(text).Next().kind == TokenKind::String;
        return {1, closed ? size_t{1} : size_t{0}, '\''};
    }
    size_t quote = 0;
    while (quote < text.size() && quote < 2 && IsNameChar(text[quote])) ++quote;
    if (quote == 0 || quote >= text.size() || text[quote] != '\'' || !IsAlternativeQuotePrefix(text.substr(0, quote)))
        return {};
    const size_t width = quote + 1 < text.size() ? DelimiterLength(text, quote + 1) : 0;
    if (width == 0) return {quote + 1, 0, 0};
    const size_t open = quote + 1 + width;
    // Closed only when the closing quote of the first match ends exactly at the text's end.
    const bool closed = AlternativeQuoteEnd(text, quote) == text.size() && text.size() >= open + width + 1;
    return {open, closed ? width + 1 : 0, 0};
}

// 'it''s' gives it's, and q'[a'b]' gives a'b with nothing undoubled. An unclosed 'abc drops only
// its opening quote and gives abc. A text that is not quoted comes back unchanged.
std::string QuotedTextValue(std::string_view text) {
    const QuotedTextShape shape = ShapeOfQuotedText(text);
    if (shape.open == 0) return std::string(text);
    const std::string_view inside = text.substr(shape.open, text.size() - shape.open - shape.close);
    std::string value;
    value.reserve(inside.size());
    for (size_t k = 0; k < inside.size(); ++k) {
        value += inside[k];
        // Of a doubled quote, only the first is kept and the second is skipped.
        if (shape.doubled && inside[k] == shape.doubled && k + 1 < inside.size() && inside[k + 1] == shape.doubled) ++k;
    }
    return value;
}

size_t UnicodeSpaceLength(std::string_view text, size_t at) {
    // UTF-8 forms of U+0085, U+00A0, U+1680, U+180E, U+2000 to U+200B,
    // U+2028, U+2029, U+202F, U+205F, U+2060, U+3000 and U+FEFF.
    static constexpr std::string_view kSpaces[] = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE1\xA0\x8E", "\xE2\x80\x80", "\xE2\x80\x81",
        "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87",
        "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\x8B", "\xE2\x80\xA8", "\xE2\x80\xA9",
        "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE2\x81\xA0", "\xE3\x80\x80", "\xEF\xBB\xBF"};
    // Each listed form begins with a byte of 0xC2 or more, so ASCII bytes and continuation bytes
    // return 0 at once. Otherwise the result is the form's length, 2 or 3 bytes.
    if (at >= text.size() || static_cast<unsigned char>(text[at]) < 0xC2) return 0;
    const std::string_view rest = text.substr(at);
    for (std::string_view space : kSpaces)
        if (rest.starts_with(space)) return space.size();
    return 0;
}

bool HasMalformedQuoteDelimiter(std::string_view text) {
    const QuotedTextShape shape = ShapeOfQuotedText(text);
    // A nonzero doubled means a plain '...' text, which has no delimiter to be malformed.
    if (shape.open == 0 || shape.doubled) return false;  // no alternative quoting
    // The prefix holds no quote, so this finds the quote right after q or nq.
    const size_t first = text.find('\'') + 1;
    // True only for a non-blank byte after the quote that DelimiterLength refuses, such as a stray
    // continuation byte. A blank, or a quote at the text's end, gives false.
    return first < text.size() && !IsBlank(text[first]) && DelimiterLength(text, first) == 0;
}

// Only Identifier tokens match, so the quoted "BY" is not the keyword BY. Only a-z is folded, so
// `upperKeyword` must be given in upper case. Bytes from 0x80 up never match an ASCII keyword.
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

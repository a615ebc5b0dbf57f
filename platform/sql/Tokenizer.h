// Tokenizer of Oracle statement text: the one place that knows where quoted
// texts, quoted identifiers, comments and parameters begin and end.
//
// Every rewrite of the dialect adapter and the parameter scan of the queries
// walk these tokens, so a colon inside a quoted text or a keyword inside a
// comment is never mistaken for SQL. Tokens are views into the input: the
// tokenizer allocates nothing.
//
//   Tokenizer t("select :a || 'x:y' from dual");
//   t.Next() -> {Identifier "select"}, {Space " "}, {Parameter ":a"}, ...
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sql {

enum class TokenKind {
    Space,             // blanks and line breaks
    Comment,           // /* ... */ or -- ... up to the line break
    Identifier,        // unquoted name or keyword, may hold $ and #
    QuotedIdentifier,  // "Name" (text includes the quotes)
    String,            // 'text' with '' for an apostrophe, or q'[text]' (text includes the quotes)
    Number,            // 12, 1.5, .5, 1e3
    Parameter,         // :name or :1 (text includes the colon)
    Concat,            // ||
    Dot,
    Comma,
    Semicolon,
    LeftParen,
    RightParen,
    Operator,          // any other operator or punctuation: = <> <= >= != + - * / < > % and so on
    Illegal,           // a byte no statement may hold, or an unterminated text/comment
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;
    size_t offset = 0;  // position of the token in the input
};

class Tokenizer {
public:
    explicit Tokenizer(std::string_view input) : input_(input) {}

    // The next token; TokenKind::End (empty text) once the input is used up.
    Token Next();
    // The next token that is neither space nor comment.
    Token NextSignificant();

private:
    std::string_view input_;
    size_t pos_ = 0;
};

// True when a token of this kind changes nothing in what a statement means.
inline bool IsTrivia(TokenKind kind) { return kind == TokenKind::Space || kind == TokenKind::Comment; }

// Oracle's alternative quoting: q'[it's]' (also Q and the national nq,
// NQ), with any character but a blank as its delimiter (a whole, well-formed
// UTF-8 character: rtl::utf8); [ { ( < close with ] } ) >, every
// other delimiter with itself. The text ends at the first closing
// delimiter that a quote follows, so q'!a'b!' is "a'b". One that is not
// closed is an Illegal token up to the end of the input, as an unclosed
// 'text' is.
//
// How a quoted text (String, or Illegal when it is not closed) is written:
// the bytes that open it and those that close it (none when it is not
// closed), and the quote that stands for itself when doubled ('; none in
// alternative quoting).
struct QuotedTextShape {
    size_t open = 0;
    size_t close = 0;
    char doubled = 0;
};
// The shape of a token's text that begins a quoted text ('...' or q'...');
// for any other text, open is 0.
QuotedTextShape ShapeOfQuotedText(std::string_view text);
// The value a quoted text stands for: 'it''s' and q'[it's]' give it's.
std::string QuotedTextValue(std::string_view text);
// True when the text opens an alternatively quoted text whose delimiter is
// no well-formed UTF-8 character (q'\xC0\x80a\xC0\x80'): such a text is an
// Illegal token up to the end of the input, never read by a guess at where
// its delimiter ends.
bool HasMalformedQuoteDelimiter(std::string_view text);

// The bytes of the Unicode space that begins at `at`: the no-break spaces,
// the typographic spaces, the line and paragraph separators and the
// invisible ones (zero-width space, word joiner, byte order mark); 0 when
// none begins there. The engine reads them as letters of a name, as the
// tokenizer does; whatever looks for words a person reads (the password
// mask) separates words at them too.
size_t UnicodeSpaceLength(std::string_view text, size_t at);

// Case-insensitive comparison of an identifier with an upper-case keyword.
bool IsKeyword(const Token& token, std::string_view upperKeyword);

// True for a byte that a name goes on with: a letter, a digit, _, $, # or a
// byte of a UTF-8 sequence (an accented letter).
bool IsNameByte(char c);

}  // namespace sql

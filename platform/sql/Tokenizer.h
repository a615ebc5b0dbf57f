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
#include <string_view>

namespace sql {

enum class TokenKind {
    Space,             // blanks and line breaks
    Comment,           // /* ... */ or -- ... up to the line break
    Identifier,        // unquoted name or keyword, may hold $ and #
    QuotedIdentifier,  // "Name" (text includes the quotes)
    String,            // 'text' with '' for an apostrophe (text includes the quotes)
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

// Case-insensitive comparison of an identifier with an upper-case keyword.
bool IsKeyword(const Token& token, std::string_view upperKeyword);

// True for a byte that a name goes on with: a letter, a digit, _, $, # or a
// byte of a UTF-8 sequence (an accented letter).
bool IsNameByte(char c);

}  // namespace sql

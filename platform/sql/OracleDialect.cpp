// The Oracle-dialect adapter: one pass over the tokens of a statement that
// appends the engine form to an output text.
//
// The || operator needs to know where its operands begin and end. Oracle puts
// || on the level of + and - (below * and /), left to right, so an operand of
// || is an arithmetic chain: the writer remembers, per parenthesis level, where
// the current chain began in the output, and on the first || of a chain wraps
// it as kelvo_concat(left, right, ...), which gives Oracle's treatment of Null
// (Null is empty text, and an empty result is Null).
#include "platform/sql/OracleDialect.h"

#include <cstring>
#include <iterator>

#include "platform/sql/EUnsupportedSql.h"
#include "platform/sql/SecretMask.h"
#include "platform/sql/Tokenizer.h"

namespace sql {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

const char* PseudoColumn(const Token& t) {
#define KELVO_PSEUDO_COLUMN(word, engine) \
    if (IsKeyword(t, #word)) return engine;
#include "platform/sql/OracleRewrites.def"
    return nullptr;
}

const char* RefusedWord(const Token& t) {
#define KELVO_REFUSED_WORD(word, construct) \
    if (IsKeyword(t, #word)) return construct;
#include "platform/sql/OracleRewrites.def"
    return nullptr;
}

bool IsSqlKeyword(const Token& t) {
#define KELVO_KEYWORD(word) \
    if (IsKeyword(t, #word)) return true;
#include "platform/sql/OracleRewrites.def"
    return false;
}

bool IsName(const Token& t) { return t.kind == TokenKind::Identifier || t.kind == TokenKind::QuotedIdentifier; }

// A name part as the dialect compares it: unquoted upper-cased, quoted as written.
std::string NamePart(const Token& t) {
    if (t.kind == TokenKind::QuotedIdentifier) {
        std::string inner;
        for (size_t i = 1; i + 1 < t.text.size(); ++i) {
            inner += t.text[i];
            if (t.text[i] == '"') ++i;
        }
        return inner;
    }
    return Upper(t.text);
}

std::string QuoteText(std::string_view s) {
    std::string r = "'";
    for (char c : s) {
        r += c;
        if (c == '\'') r += '\'';
    }
    return r + "'";
}

// What the last significant token leaves for the next one.
enum class Prev { Start, Keyword, Term, Arith, Concat, Dot, FuncName, Other };

class Translator {
public:
    Translator(const OracleDialect& dialect, std::string_view text) : dialect_(dialect), text_(text) {}

    Translation Run();

private:
    struct Writer {
        std::string out;
        std::vector<std::string> params;
        std::unordered_map<std::string, size_t> indexOf;  // upper-cased name to its place in params
        void Parameter(std::string_view name) {
            auto [it, added] = indexOf.emplace(Upper(name), params.size());
            if (added) params.emplace_back(name);
            out += '?';
            out += std::to_string(it->second + 1);
        }
    };
    struct Level {
        size_t chainStart = kNone;
        bool concatOpen = false;
        bool isCase = false;
        const ServerRoutine* routine = nullptr;  // the parentheses of a routine call
        bool routineNeedsComma = false;
        int routineArgs = 0;
        bool selectList = false;   // between SELECT and FROM
        bool atItemStart = false;  // the next token begins a select-list item
    };

    // The refusal masks the statement's passwords (SecretMask.h), whatever
    // was refused.
    [[noreturn]] void Refuse(const std::string& construct) const { throw EUnsupportedSql(construct, std::string(text_)); }
    size_t NextSig(size_t i, size_t end) const {
        while (i < end && IsTrivia(toks_[i].kind)) ++i;
        return i;
    }
    // Reads a dotted name from i; returns the index after it and fills parts.
    size_t ReadChain(size_t i, size_t end, std::vector<const Token*>& parts) const;
    std::string JoinedName(const std::vector<const Token*>& parts, size_t count) const;
    // How many leading parts of the name are a mapped relation (the whole
    // name, or all but a column after it); 0 when none.
    size_t MappedPrefix(const std::vector<const Token*>& parts) const {
        for (size_t count = parts.size(); count >= 2 && count + 1 >= parts.size(); --count)
            if (dialect_.FindRelation(JoinedName(parts, count))) return count;
        return 0;
    }

    // True when the name at i stands where a table is named, so that a
    // parenthesis after it opens a column list, not arguments
    // ("insert into kelvo.t (a, b)", "create table kelvo.t (a ...)").
    bool TableNamePosition(size_t begin, size_t i) const {
        while (i > begin && IsTrivia(toks_[i - 1].kind)) --i;
        if (i == begin) return false;
        const Token& before = toks_[i - 1];
        for (const char* word : {"INTO", "TABLE", "REFERENCES", "VIEW", "ON"})
            if (IsKeyword(before, word)) return true;
        return false;
    }
    // TABLE(name) or TABLE(name()) of a table function, from its opening
    // parenthesis; writes the function's relation and returns the index of the
    // closing parenthesis.
    size_t TableFunction(size_t open, size_t end, Writer& w) const;
    EngineStatement Statement(size_t begin, size_t end);
    void Block(size_t begin, size_t end, Translation& result);
    EngineStatement BlockCall(size_t begin, size_t end);
    EngineStatement SetRole(size_t begin, size_t end);
    void Rewrite(size_t begin, size_t end, Writer& w);

    // The rewrite pass: one handler per kind of token, and the constructs a
    // name may be, each a small function.
    struct Pass;
    struct NameAt;
    void CloseConcat(Pass& p, Level& level) const;
    void BeginOperand(Pass& p) const;
    // Oracle's outer join "(+)" at the parenthesis `open`: refused.
    void RefuseOuterJoinAt(size_t open, size_t end) const;
    void OnConcat(Pass& p, const Token& t);
    void OnLeftParen(Pass& p, const Token& t);
    void OnRightParen(Pass& p, const Token& t);
    void OnComma(Pass& p, const Token& t);
    void OnSemicolon(Pass& p, const Token& t);
    void OnString(Pass& p, const Token& t);
    void OnNumber(Pass& p, const Token& t);
    void OnParameter(Pass& p, const Token& t);
    void OnDot(Pass& p, const Token& t);
    void OnOperator(Pass& p, const Token& t);
    void OnOther(Pass& p, const Token& t);
    void OnName(Pass& p, const Token& t);
    bool OnWord(Pass& p, const Token& t);
    void Alias(Pass& p, const NameAt& name, const std::string& alias) const;
    bool WriteSequence(Pass& p, const NameAt& name);
    bool WriteRoutineCall(Pass& p, const NameAt& name);
    bool WritePseudoColumn(Pass& p, const NameAt& name, const Token& t);
    bool WriteMappedRelation(Pass& p, const NameAt& name);
    void WritePlainName(Pass& p, const NameAt& name);

public:
    using Handler = void (Translator::*)(Pass&, const Token&);
    static const Handler kHandlers[];

private:

    const OracleDialect& dialect_;
    std::string_view text_;
    std::vector<Token> toks_;
    std::vector<std::string> caseKept_;
    size_t deleteWithoutFrom_ = kNone;
};

size_t Translator::ReadChain(size_t i, size_t end, std::vector<const Token*>& parts) const {
    parts.clear();
    parts.push_back(&toks_[i]);
    size_t next = i + 1;
    for (;;) {
        size_t dot = NextSig(next, end);
        if (dot >= end || toks_[dot].kind != TokenKind::Dot) break;
        size_t name = NextSig(dot + 1, end);
        if (name >= end || !IsName(toks_[name])) break;
        parts.push_back(&toks_[name]);
        next = name + 1;
    }
    return next;
}

std::string Translator::JoinedName(const std::vector<const Token*>& parts, size_t count) const {
    std::string name;
    for (size_t k = 0; k < count; ++k) {
        if (k) name += '.';
        name += NamePart(*parts[k]);
    }
    return name;
}

Translation Translator::Run() {
    {
        Tokenizer tokenizer(text_);
        for (Token t = tokenizer.Next(); t.kind != TokenKind::End; t = tokenizer.Next()) {
            if (t.kind == TokenKind::Illegal) {
                if (HasMalformedQuoteDelimiter(t.text))
                    Refuse("a quoted text whose q' delimiter is no well-formed UTF-8 character");
                if (ShapeOfQuotedText(t.text).open > 0) Refuse("an unterminated quoted text");
                if (t.text.starts_with("/*")) Refuse("an unterminated comment");
                if (t.text.starts_with("\"")) Refuse("an empty or unterminated quoted name");
                Refuse("the character '" + std::string(t.text) + "' at position " + std::to_string(t.offset + 1));
            }
            if (t.kind == TokenKind::QuotedIdentifier) caseKept_.push_back(NamePart(t));
            toks_.push_back(t);
        }
    }
    Translation result;
    result.shownText = MaskSecrets(text_, &result.secrets);
    const size_t end = toks_.size();
    const size_t first = NextSig(0, end);
    if (first >= end) Refuse("an empty statement");
    const Token& head = toks_[first];
    if (IsKeyword(head, "BEGIN")) {
        result.block = true;
        Block(first + 1, end, result);
    } else if (IsKeyword(head, "SET")) {
        result.statements.push_back(SetRole(first, end));
    } else {
        // One statement; a final semicolon is dropped, any other is refused.
        size_t stop = end;
        size_t last = end;
        for (size_t i = end; i-- > first;)
            if (!IsTrivia(toks_[i].kind)) { last = i; break; }
        if (toks_[last].kind == TokenKind::Semicolon) stop = last;
        if (const char* refused = RefusedWord(head)) Refuse(refused);
        static const char* const kStatements[] = {"SELECT", "WITH",   "INSERT", "UPDATE",   "DELETE",
                                                  "CREATE", "DROP",   "ALTER",  "COMMIT",   "ROLLBACK"};
        bool known = head.kind == TokenKind::LeftParen;
        for (const char* word : kStatements) known = known || IsKeyword(head, word);
        if (!known) Refuse("a statement beginning with " + std::string(head.text));
        if (IsKeyword(head, "DELETE")) {
            size_t next = NextSig(first + 1, stop);
            if (next < stop && !IsKeyword(toks_[next], "FROM")) deleteWithoutFrom_ = first;
        }
        result.statements.push_back(Statement(first, stop));
    }
    result.caseKeptNames = std::move(caseKept_);
    return result;
}

EngineStatement Translator::Statement(size_t begin, size_t end) {
    Writer w;
    w.out.reserve(text_.size() + 16);
    Rewrite(begin, end, w);
    return {std::move(w.out), std::move(w.params)};
}

EngineStatement Translator::SetRole(size_t begin, size_t end) {
    // SET ROLE role IDENTIFIED BY password [;]
    size_t i = NextSig(begin + 1, end);
    if (i >= end || !IsKeyword(toks_[i], "ROLE")) Refuse("SET without ROLE");
    size_t role = NextSig(i + 1, end);
    size_t identified = role < end ? NextSig(role + 1, end) : end;
    size_t by = identified < end ? NextSig(identified + 1, end) : end;
    size_t password = by < end ? NextSig(by + 1, end) : end;
    auto word = [&](size_t k) {
        return k < end && (toks_[k].kind == TokenKind::Identifier || toks_[k].kind == TokenKind::Number);
    };
    if (role >= end || !IsName(toks_[role]) || identified >= end || !IsKeyword(toks_[identified], "IDENTIFIED") ||
        by >= end || !IsKeyword(toks_[by], "BY") || password >= end ||
        !(toks_[password].kind == TokenKind::QuotedIdentifier || word(password)))
        Refuse("SET ROLE other than SET ROLE role IDENTIFIED BY password");
    // An unquoted password is letters and digits and may begin with a digit
    // ("7K2Q..."), which the tokenizer reads as a number and a name: the
    // touching words and numbers make one password.
    size_t last = password;
    if (toks_[password].kind != TokenKind::QuotedIdentifier)
        while (word(last + 1)) ++last;
    const Token& first = toks_[password];
    const size_t from = first.offset, to = toks_[last].offset + toks_[last].text.size();
    std::string secret = first.kind == TokenKind::QuotedIdentifier ? NamePart(first) : std::string(text_.substr(from, to - from));
    if (first.kind != TokenKind::QuotedIdentifier)
        for (char c : secret)
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$' ||
                  c == '#'))
                Refuse("SET ROLE with a password that is not one word");
    size_t rest = NextSig(last + 1, end);
    if (rest < end && toks_[rest].kind == TokenKind::Semicolon) rest = NextSig(rest + 1, end);
    if (rest < end) Refuse("SET ROLE with more than one role");
    return {"SELECT kelvo_set_role(" + QuoteText(NamePart(toks_[role])) + ", " + QuoteText(secret) + ")", {}};
}

void Translator::Block(size_t begin, size_t end, Translation& result) {
    // BEGIN piece; piece; ... END [name] [;]
    size_t stop = end;
    {
        size_t i = end;
        auto prevSig = [&](size_t from) {
            while (from > begin && IsTrivia(toks_[from - 1].kind)) --from;
            return from;  // one past the previous significant token
        };
        i = prevSig(i);
        if (i > begin && toks_[i - 1].kind == TokenKind::Semicolon) i = prevSig(i - 1);
        if (i > begin && toks_[i - 1].kind == TokenKind::Identifier && !IsKeyword(toks_[i - 1], "END")) {
            size_t before = prevSig(i - 1);
            if (before > begin && IsKeyword(toks_[before - 1], "END")) i = before;
        }
        if (i <= begin || !IsKeyword(toks_[i - 1], "END")) Refuse("an anonymous block without END");
        stop = i - 1;
    }
    size_t pieceStart = begin;
    int depth = 0;
    for (size_t i = begin; i <= stop; ++i) {
        const bool atEnd = i == stop;
        if (!atEnd) {
            const Token& t = toks_[i];
            if (t.kind == TokenKind::LeftParen) ++depth;
            else if (t.kind == TokenKind::RightParen) --depth;
            else if (IsKeyword(t, "BEGIN")) Refuse("a nested block");
            if (t.kind != TokenKind::Semicolon || depth != 0) continue;
        }
        size_t first = NextSig(pieceStart, i);
        if (first < i) {
            const Token& head = toks_[first];
            if (atEnd) Refuse("a block statement without a semicolon before END");
            if (IsKeyword(head, "NULL")) {
                // nothing to run
            } else if (IsKeyword(head, "INSERT") || IsKeyword(head, "UPDATE") || IsKeyword(head, "DELETE")) {
                deleteWithoutFrom_ = kNone;
                if (IsKeyword(head, "DELETE")) {
                    size_t next = NextSig(first + 1, i);
                    if (next < i && !IsKeyword(toks_[next], "FROM")) deleteWithoutFrom_ = first;
                }
                result.statements.push_back(Statement(first, i));
            } else if (IsKeyword(head, "COMMIT") || IsKeyword(head, "ROLLBACK") || IsKeyword(head, "SAVEPOINT")) {
                Refuse("transaction control inside a block");
            } else if (IsKeyword(head, "SELECT")) {
                Refuse("SELECT inside a block");
            } else if (head.kind == TokenKind::Identifier && !IsSqlKeyword(head) && !RefusedWord(head)) {
                result.statements.push_back(BlockCall(first, i));
            } else {
                Refuse("the PL/SQL statement " + std::string(head.text));
            }
        }
        pieceStart = i + 1;
    }
}

EngineStatement Translator::BlockCall(size_t begin, size_t end) {
    std::vector<const Token*> parts;
    size_t after = ReadChain(begin, end, parts);
    const std::string name = JoinedName(parts, parts.size());
    const ServerRoutine* routine = dialect_.FindRoutine(name);
    size_t next = NextSig(after, end);
    if (next < end && toks_[next].kind == TokenKind::Operator && toks_[next].text == ":=")
        Refuse("PL/SQL assignment :=");
    if (!routine) Refuse("the unknown server routine " + name);
    if (!routine->procedure) Refuse("the function " + name + " called as a procedure");
    Writer w;
    w.out = "SELECT kelvo_call(" + QuoteText(routine->name);
    int args = 0;
    if (next < end && toks_[next].kind == TokenKind::LeftParen) {
        size_t close = end;
        int depth = 0;
        for (size_t i = next; i < end; ++i) {
            if (toks_[i].kind == TokenKind::LeftParen) ++depth;
            else if (toks_[i].kind == TokenKind::RightParen && --depth == 0) { close = i; break; }
        }
        if (close == end || NextSig(close + 1, end) < end) Refuse("a malformed call of " + name);
        if (NextSig(next + 1, close) < close) {
            args = 1;
            depth = 0;
            for (size_t i = next + 1; i < close; ++i) {
                if (toks_[i].kind == TokenKind::LeftParen) ++depth;
                else if (toks_[i].kind == TokenKind::RightParen) --depth;
                else if (toks_[i].kind == TokenKind::Comma && depth == 0) ++args;
            }
            w.out += ", ";
            Rewrite(next + 1, close, w);
        }
    } else if (next < end) {
        Refuse("a malformed call of " + name);
    }
    if (args < routine->minArgs || args > routine->maxArgs)
        Refuse("a call of " + name + " with " + std::to_string(args) + " argument(s)");
    w.out += ')';
    return {std::move(w.out), std::move(w.params)};
}

size_t Translator::TableFunction(size_t open, size_t end, Writer& w) const {
    size_t first = NextSig(open + 1, end);
    if (first >= end || !IsName(toks_[first])) Refuse("TABLE() of anything but a table function of the server");
    std::vector<const Token*> parts;
    size_t close = NextSig(ReadChain(first, end, parts), end);
    const std::string name = JoinedName(parts, parts.size());
    if (close < end && toks_[close].kind == TokenKind::LeftParen) {
        size_t inner = NextSig(close + 1, end);
        if (inner >= end || toks_[inner].kind != TokenKind::RightParen)
            Refuse("TABLE() of " + name + " with arguments");
        close = NextSig(inner + 1, end);
    }
    if (close >= end || toks_[close].kind != TokenKind::RightParen)
        Refuse("TABLE() of anything but a table function of the server");
    const OracleDialect::MappedRelation* relation = dialect_.FindRelation(name);
    if (!relation || !relation->tableFunction) Refuse("TABLE() of " + name + ", which is no table function of the server");
    w.out += relation->engineRelation;
    return close;
}

// ---- the rewrite pass, one small function per construct

// The walk over the tokens of one statement (or one piece of a block).
struct Translator::Pass {
    Writer& w;
    size_t begin, end;
    size_t i = 0;  // the token at hand; a construct may consume more
    std::vector<Level> levels = std::vector<Level>(1);
    Prev prev = Prev::Start;
    size_t lastSigEnd = 0;  // where the output of the last significant token ends
    const ServerRoutine* pendingRoutine = nullptr;  // a routine name whose '(' comes next
    bool atItemStart = false;  // the token at hand begins a select-list item
    Level& level() { return levels.back(); }
};

void Translator::CloseConcat(Pass& p, Level& level) const {
    if (!level.concatOpen) return;
    p.w.out.insert(p.w.out.begin() + static_cast<std::ptrdiff_t>(p.lastSigEnd), ')');
    ++p.lastSigEnd;
    level.concatOpen = false;
}

// A token that may begin an operand: a new arithmetic chain starts here
// unless the token continues one.
void Translator::BeginOperand(Pass& p) const {
    if (p.prev != Prev::Arith && p.prev != Prev::Concat && p.prev != Prev::Dot && p.prev != Prev::FuncName)
        p.level().chainStart = p.w.out.size();
}

void Translator::RefuseOuterJoinAt(size_t open, size_t end) const {
    size_t a = NextSig(open + 1, end);
    size_t b = a < end ? NextSig(a + 1, end) : end;
    if (a < end && b < end && toks_[a].text == "+" && toks_[b].kind == TokenKind::RightParen)
        Refuse("the outer join operator (+)");
}

// a || b || c  ->  kelvo_concat(a, b, c): the chain that began before the
// first || is wrapped once.
void Translator::OnConcat(Pass& p, const Token&) {
    Level& level = p.level();
    if (p.prev != Prev::Term || level.chainStart == kNone) Refuse("|| without a left operand");
    if (!level.concatOpen) {
        static constexpr std::string_view kOpen = "kelvo_concat(";
        p.w.out.insert(level.chainStart, kOpen);
        level.concatOpen = true;
    }
    p.w.out += ',';
    p.prev = Prev::Concat;
}

void Translator::OnLeftParen(Pass& p, const Token&) {
    RefuseOuterJoinAt(p.i, p.end);
    BeginOperand(p);
    Level inner;
    if (p.pendingRoutine) {
        // The routine's arguments follow the name already written.
        inner.routine = p.pendingRoutine;
        inner.routineNeedsComma = true;
        p.pendingRoutine = nullptr;
    } else {
        p.w.out += '(';
    }
    p.levels.push_back(inner);
    p.prev = Prev::Start;
}

void Translator::OnRightParen(Pass& p, const Token&) {
    if (p.levels.size() == 1) {
        p.w.out += ')';  // unbalanced: the engine reports it
        p.prev = Prev::Term;
        return;
    }
    Level& level = p.level();
    CloseConcat(p, level);
    if (level.routine) {
        const ServerRoutine& r = *level.routine;
        if (level.routineArgs < r.minArgs || level.routineArgs > r.maxArgs)
            Refuse("a call of " + r.name + " with " + std::to_string(level.routineArgs) + " argument(s)");
    }
    p.w.out += ')';
    p.levels.pop_back();
    p.prev = Prev::Term;
}

void Translator::OnComma(Pass& p, const Token&) {
    Level& level = p.level();
    CloseConcat(p, level);
    p.w.out += ',';
    if (level.routine) ++level.routineArgs;
    level.atItemStart = level.selectList;
    p.prev = Prev::Other;
}

void Translator::OnSemicolon(Pass&, const Token&) { Refuse("several statements in one text"); }

void Translator::OnString(Pass& p, const Token& t) {
    BeginOperand(p);
    if (t.text.starts_with("'")) {
        p.w.out += t.text == "''" ? std::string_view("NULL") : t.text;  // Oracle's empty text is Null
    } else {
        // The engine knows no alternative quoting: the same value in its quotes.
        const std::string value = QuotedTextValue(t.text);
        if (value.empty()) {
            p.w.out += "NULL";
        } else {
            p.w.out += '\'';
            for (const char c : value) {
                if (c == '\'') p.w.out += '\'';
                p.w.out += c;
            }
            p.w.out += '\'';
        }
    }
    p.prev = Prev::Term;
}

void Translator::OnNumber(Pass& p, const Token& t) {
    BeginOperand(p);
    p.w.out += t.text;
    p.prev = Prev::Term;
}

void Translator::OnParameter(Pass& p, const Token& t) {
    BeginOperand(p);
    p.w.Parameter(t.text.substr(1));
    p.prev = Prev::Term;
}

void Translator::OnDot(Pass& p, const Token&) {
    p.w.out += '.';
    p.prev = Prev::Dot;
}

void Translator::OnOperator(Pass& p, const Token& t) {
    if (t.text == ":=") Refuse("PL/SQL assignment :=");
    if (t.text == "*" && p.prev != Prev::Term) {  // select *, t.*, count(*)
        if (p.prev != Prev::Dot) BeginOperand(p);
        p.w.out += '*';
        p.prev = Prev::Term;
        return;
    }
    if (t.text == "+" || t.text == "-" || t.text == "*" || t.text == "/") {
        if (p.prev != Prev::Term) BeginOperand(p);  // a sign
        p.w.out += t.text;
        p.prev = Prev::Arith;
        return;
    }
    p.w.out += t.text;
    p.prev = Prev::Other;
}

void Translator::OnOther(Pass&, const Token& t) { Refuse("the token '" + std::string(t.text) + "'"); }

// An unquoted word that is no name: CASE ... END, TABLE(...), a keyword.
// Returns false when the word is a name after all.
bool Translator::OnWord(Pass& p, const Token& t) {
    if (const char* refused = RefusedWord(t)) Refuse(refused);
    if (IsKeyword(t, "CASE")) {
        BeginOperand(p);
        p.w.out += t.text;
        Level inner;
        inner.isCase = true;
        p.levels.push_back(inner);
        p.prev = Prev::Keyword;
        return true;
    }
    if (IsKeyword(t, "TABLE")) {
        size_t open = NextSig(p.i + 1, p.end);
        if (open < p.end && toks_[open].kind == TokenKind::LeftParen) {
            BeginOperand(p);
            p.i = TableFunction(open, p.end, p.w);
            p.prev = Prev::Term;
            return true;
        }
    }
    if (IsKeyword(t, "END") && p.level().isCase) {
        CloseConcat(p, p.level());
        p.w.out += t.text;
        p.levels.pop_back();
        p.prev = Prev::Term;
        return true;
    }
    if (!IsSqlKeyword(t)) return false;
    Level& level = p.level();
    if (IsKeyword(t, "SELECT")) level.selectList = level.atItemStart = true;
    else if (IsKeyword(t, "DISTINCT") || IsKeyword(t, "ALL")) level.atItemStart = level.selectList;
    else if (IsKeyword(t, "FROM")) level.selectList = false;
    p.w.out += t.text;
    if (p.i == deleteWithoutFrom_) p.w.out += " FROM";
    p.prev = Prev::Keyword;
    return true;
}

// A dotted name as it stands in the statement.
struct Translator::NameAt {
    std::vector<const Token*> parts;
    size_t after = 0;   // the token after the name
    bool call = false;  // a '(' follows
    bool bareItem = false;  // it stands alone as a select-list item
    std::string Joined(const Translator& t) const { return t.JoinedName(parts, parts.size()); }
};

// The column name Oracle gives a rewritten item standing alone in the select list.
void Translator::Alias(Pass& p, const NameAt& name, const std::string& alias) const {
    if (name.bareItem) p.w.out += " AS \"" + alias + "\"";
}

// SCHEMA.SEQUENCE.NEXTVAL
bool Translator::WriteSequence(Pass& p, const NameAt& name) {
    const Token& last = *name.parts.back();
    if (name.parts.size() < 2 || last.kind != TokenKind::Identifier) return false;
    if (IsKeyword(last, "CURRVAL")) Refuse("CURRVAL of a sequence");
    if (name.parts.size() > 3 || !IsKeyword(last, "NEXTVAL")) return false;
    p.w.out += "kelvo_nextval(" + QuoteText(JoinedName(name.parts, name.parts.size() - 1)) + ")";
    Alias(p, name, "NEXTVAL");
    p.prev = Prev::Term;
    return true;
}

// A server function, with or without its parentheses.
bool Translator::WriteRoutineCall(Pass& p, const NameAt& name) {
    const ServerRoutine* routine = dialect_.FindRoutine(name.Joined(*this));
    if (!routine) return false;
    if (routine->procedure) Refuse("the procedure " + routine->name + " called in an expression");
    p.w.out += "kelvo_call(" + QuoteText(routine->name);
    if (name.call) {
        p.pendingRoutine = routine;
        p.prev = Prev::FuncName;
        return true;
    }
    if (routine->minArgs > 0) Refuse("a call of " + routine->name + " without its arguments");
    p.w.out += ')';
    Alias(p, name, routine->name);
    p.prev = Prev::Term;
    return true;
}

// SYSDATE, USER
bool Translator::WritePseudoColumn(Pass& p, const NameAt& name, const Token& t) {
    if (name.parts.size() != 1 || t.kind == TokenKind::QuotedIdentifier || name.call || p.prev == Prev::Dot)
        return false;
    const char* engine = PseudoColumn(t);
    if (!engine) return false;
    p.w.out += engine;
    Alias(p, name, Upper(t.text));
    p.prev = Prev::Term;
    return true;
}

// A relation the engine holds under another name, possibly with a column after it.
bool Translator::WriteMappedRelation(Pass& p, const NameAt& name) {
    const size_t mapped = MappedPrefix(name.parts);
    if (mapped == 0) return false;
    const OracleDialect::MappedRelation& relation = *dialect_.FindRelation(JoinedName(name.parts, mapped));
    if (relation.tableFunction) Refuse("the table function " + JoinedName(name.parts, mapped) + " outside TABLE()");
    p.w.out += relation.engineRelation;
    for (size_t k = mapped; k < name.parts.size(); ++k) {
        p.w.out += '.';
        p.w.out += name.parts[k]->text;
    }
    p.prev = Prev::Term;
    return true;
}

// Any other name, as written; $ and # make the engine need quotes.
void Translator::WritePlainName(Pass& p, const NameAt& name) {
    for (size_t k = 0; k < name.parts.size(); ++k) {
        if (k) p.w.out += '.';
        const Token& part = *name.parts[k];
        const bool special =
            part.kind == TokenKind::Identifier && part.text.find_first_of("$#") != std::string_view::npos;
        if (special) p.w.out += '"';
        p.w.out += part.text;
        if (special) p.w.out += '"';
    }
    p.prev = name.call && !TableNamePosition(p.begin, p.i) ? Prev::FuncName : Prev::Term;
}

void Translator::OnName(Pass& p, const Token& t) {
    const bool atItemStart = p.atItemStart;
    if (t.kind == TokenKind::Identifier && p.prev != Prev::Dot && OnWord(p, t)) return;
    NameAt name;
    name.after = ReadChain(p.i, p.end, name.parts);
    const size_t next = NextSig(name.after, p.end);
    name.call = next < p.end && toks_[next].kind == TokenKind::LeftParen;
    if (name.call) RefuseOuterJoinAt(next, p.end);
    name.bareItem =
        atItemStart && (next >= p.end || toks_[next].kind == TokenKind::Comma || IsKeyword(toks_[next], "FROM"));
    BeginOperand(p);
    if (!WriteSequence(p, name) && !WriteRoutineCall(p, name) && !WritePseudoColumn(p, name, t)) {
        if (name.call && name.parts.size() > 1 && !TableNamePosition(p.begin, p.i))
            Refuse("the unknown server routine " + name.Joined(*this));
        if (!WriteMappedRelation(p, name)) WritePlainName(p, name);
    }
    p.i = name.after - 1;
}

// What each kind of significant token starts, by its kind.
const Translator::Handler Translator::kHandlers[] = {
    &Translator::OnOther,      // Space (written before the table is asked)
    &Translator::OnOther,      // Comment (likewise)
    &Translator::OnName,       // Identifier
    &Translator::OnName,       // QuotedIdentifier
    &Translator::OnString,     // String
    &Translator::OnNumber,     // Number
    &Translator::OnParameter,  // Parameter
    &Translator::OnConcat,     // Concat
    &Translator::OnDot,        // Dot
    &Translator::OnComma,      // Comma
    &Translator::OnSemicolon,  // Semicolon
    &Translator::OnLeftParen,  // LeftParen
    &Translator::OnRightParen, // RightParen
    &Translator::OnOperator,   // Operator
    &Translator::OnOther,      // Illegal
    &Translator::OnOther,      // End
};
static_assert(std::size(Translator::kHandlers) == static_cast<size_t>(TokenKind::End) + 1);

void Translator::Rewrite(size_t begin, size_t end, Writer& w) {
    Pass p{w, begin, end};
    p.lastSigEnd = w.out.size();
    for (p.i = begin; p.i < end; ++p.i) {
        const Token& t = toks_[p.i];
        if (t.kind == TokenKind::Space) {
            w.out += t.text;
            continue;
        }
        if (t.kind == TokenKind::Comment) {
            w.out += t.text;
            if (t.text.starts_with("--")) w.out += '\n';  // nothing written after it may fall into it
            continue;
        }
        Level& level = p.level();
        p.atItemStart = level.atItemStart;
        level.atItemStart = false;
        // A term followed by anything but ||, a dot, * or / ends the || chain.
        const bool isMulDiv = t.kind == TokenKind::Operator && (t.text == "*" || t.text == "/");
        if (level.concatOpen && p.prev == Prev::Term && t.kind != TokenKind::Concat && t.kind != TokenKind::Dot &&
            !isMulDiv)
            CloseConcat(p, level);
        // The first argument of a routine call follows the routine's name.
        if (level.routine && level.routineNeedsComma && t.kind != TokenKind::RightParen) {
            w.out += ", ";
            level.routineNeedsComma = false;
            level.routineArgs = 1;
        }
        (this->*kHandlers[static_cast<size_t>(t.kind)])(p, t);
        p.lastSigEnd = w.out.size();
    }
    CloseConcat(p, p.level());
}

}  // namespace

OracleDialect::OracleDialect() = default;
OracleDialect::~OracleDialect() = default;

void OracleDialect::RegisterRoutine(const ServerRoutine& routine) {
    ServerRoutine r = routine;
    r.name = Upper(r.name);
    routines_[r.name] = r;
    cache_.clear();
    cacheBytes_ = 0;
}

void OracleDialect::MapRelation(std::string_view dottedName, std::string engineRelation, bool tableFunction) {
    relations_[Upper(dottedName)] = {std::move(engineRelation), tableFunction};
    cache_.clear();
    cacheBytes_ = 0;
}

const OracleDialect::MappedRelation* OracleDialect::FindRelation(std::string_view dottedName) const {
    if (relations_.empty()) return nullptr;
    auto it = relations_.find(Upper(dottedName));
    return it == relations_.end() ? nullptr : &it->second;
}

const ServerRoutine* OracleDialect::FindRoutine(std::string_view dottedName) const {
    if (routines_.empty()) return nullptr;
    auto it = routines_.find(Upper(dottedName));
    return it == routines_.end() ? nullptr : &it->second;
}

namespace {

// What a cached translation holds, roughly, in bytes.
size_t Footprint(std::string_view text, const Translation& t) {
    size_t bytes = 2 * text.size() + t.shownText.size() + 64;
    for (const EngineStatement& s : t.statements) {
        bytes += s.sql.size() + 32;
        for (const std::string& p : s.params) bytes += p.size() + 32;
    }
    for (const std::string& n : t.caseKeptNames) bytes += n.size() + 32;
    for (const std::string& secret : t.secrets) bytes += secret.size() + 32;
    return bytes;
}

}  // namespace

std::shared_ptr<const Translation> OracleDialect::TranslateShared(std::string_view oracleSql) {
    auto it = cache_.find(oracleSql);
    if (it != cache_.end()) return it->second;
    auto translation = std::make_shared<const Translation>(Translator(*this, oracleSql).Run());
    const size_t bytes = Footprint(oracleSql, *translation);
    if (bytes > kCacheBytes / 16) return translation;  // one huge text would crowd out the rest
    // Full: start again. The system's own statements come back at once; a
    // stream of texts that are never repeated stays within the bounds.
    if (cache_.size() >= kCacheEntries || cacheBytes_ + bytes > kCacheBytes) {
        cache_.clear();
        cacheBytes_ = 0;
    }
    cache_.emplace(std::string(oracleSql), translation);
    cacheBytes_ += bytes;
    return translation;
}

}  // namespace sql

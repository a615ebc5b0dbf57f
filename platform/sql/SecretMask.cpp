// Masking of passwords in statement texts: one pass over the tokens that
// copies them to the output, with a password replaced by "***".
#include "platform/sql/SecretMask.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/rtl/Utf8.h"
#include "platform/sql/Tokenizer.h"

namespace sql {

namespace {

constexpr std::string_view kMask = "***";
// Quoted texts and comments inside each other deeper than this are masked
// whole: nothing that deep is a statement of the system, and the depth of
// the reading stays bounded whatever the text.
constexpr int kMostNesting = 4;

bool ContainsWord(std::string_view text, std::string_view upperWord) {
    if (text.size() < upperWord.size()) return false;
    for (size_t at = 0; at + upperWord.size() <= text.size(); ++at) {
        size_t k = 0;
        while (k < upperWord.size()) {
            char c = text[at + k];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (c != upperWord[k]) break;
            ++k;
        }
        if (k == upperWord.size()) return true;
    }
    return false;
}

// A name, quoted or not, as the engine compares it: without case.
bool IsName(const Token& t, std::string_view upperName) {
    if (IsKeyword(t, upperName)) return true;
    if (t.kind != TokenKind::QuotedIdentifier || t.text.size() != upperName.size() + 2) return false;
    const Token inner{TokenKind::Identifier, t.text.substr(1, upperName.size()), 0};
    return IsKeyword(inner, upperName);
}

// kelvo_set_role, the engine's form of SET ROLE, and kelvo_call, through
// which any routine may be called by name.
bool IsRoleRoutine(const Token& t) { return IsName(t, "KELVO_SET_ROLE"); }
bool IsCallRoutine(const Token& t) { return IsName(t, "KELVO_CALL"); }

// Ends a password that is written as one word.
bool EndsPassword(TokenKind kind) {
    return IsTrivia(kind) || kind == TokenKind::Semicolon || kind == TokenKind::Comma ||
           kind == TokenKind::RightParen || kind == TokenKind::End;
}

bool IsQuoted(TokenKind kind) { return kind == TokenKind::String || kind == TokenKind::QuotedIdentifier; }

// A blank that the engine reads as a letter of a name (UnicodeSpaceLength).
bool IsUnicodeSpace(const Token& t) { return t.kind == TokenKind::Space && static_cast<unsigned char>(t.text[0]) >= 0x80; }

// Where the first Unicode space inside a name or a parameter begins; npos
// when it holds none (or the token is of another kind).
size_t UnicodeSpaceInside(const Token& t) {
    if (t.kind != TokenKind::Identifier && t.kind != TokenKind::Parameter) return std::string_view::npos;
    for (size_t at = 0; at < t.text.size(); ++at)
        if (UnicodeSpaceLength(t.text, at) > 0) return at;
    return std::string_view::npos;
}

// The tokens of a text as the engine reads them, with the words a person
// reads: the adapter's tokens, where
// - a Unicode space inside a name or a parameter is a blank of its own,
//   and what follows it is read afresh, as after any blank: to a person
//   IDENTIFIED\u00A0BY reads as two words, and BY\u00A0q'[pw]' as BY and a
//   quoted password (the adapter reads a name and a quoted text);
// - where the engine quotes a name with "[...]" or "`...`" (which the
//   adapter takes for an operator and a stray byte, and passes on or
//   refuses), that name is one quoted name; one left open runs to the end
//   of the text, as the engine reads it.
std::vector<Token> EngineTokens(std::string_view text) {
    std::vector<Token> tokens;
    size_t base = 0;
    Tokenizer tokenizer(text);
    const auto readOnFrom = [&](size_t at) {
        base = at;
        tokenizer = Tokenizer(text.substr(at));
    };
    for (Token t = tokenizer.Next(); t.kind != TokenKind::End; t = tokenizer.Next()) {
        t.offset += base;
        if (const size_t space = UnicodeSpaceInside(t); space != std::string_view::npos) {
            if (space > 0) tokens.push_back({t.kind, t.text.substr(0, space), t.offset});
            size_t end = space;
            while (size_t more = UnicodeSpaceLength(t.text, end)) end += more;
            tokens.push_back({TokenKind::Space, t.text.substr(space, end - space), t.offset + space});
            readOnFrom(t.offset + end);
            continue;
        }
        const bool bracket = t.kind == TokenKind::Operator && t.text == "[";
        const bool backtick = t.kind == TokenKind::Illegal && t.text == "`";
        if (!bracket && !backtick) {
            tokens.push_back(t);
            continue;
        }
        const char close = bracket ? ']' : '`';
        size_t at = text.find(close, t.offset + 1);
        // A doubled backtick stands for one.
        while (backtick && at != std::string_view::npos && at + 1 < text.size() && text[at + 1] == close)
            at = text.find(close, at + 2);
        const size_t end = at == std::string_view::npos ? text.size() : at + 1;
        const TokenKind kind = at == std::string_view::npos ? TokenKind::Illegal : TokenKind::QuotedIdentifier;
        tokens.push_back({kind, text.substr(t.offset, end - t.offset), t.offset});
        readOnFrom(end);
    }
    return tokens;
}

// How a text inside the statement (a quoted text) leaves the reading of
// its passwords at its end: with nothing open, with a password that runs
// up to its end (what is joined to the text goes on with it), or with a
// password still to come (IDENTIFIED BY, a call's arguments: the password
// is somewhere outside the text).
enum class Tail { Closed, PasswordGoesOn, PasswordOutside };

struct Masked {
    std::string text;
    Tail tail = Tail::Closed;
};

Masked MaskNested(std::string_view text, std::vector<std::string>* secrets, int depth);

class Masker {
public:
    Masker(std::string_view text, std::vector<std::string>* secrets, int depth)
        : text_(text), toks_(EngineTokens(text)), secrets_(secrets), depth_(depth) {}

    Masked Run() {
        for (size_t i = 0; i < toks_.size();) i = Step(i);
        if (wholeFrom_ < toks_.size()) return MaskedWhole();
        return {std::move(out_), tail_};
    }

private:
    size_t NextSig(size_t i) const {
        while (i < toks_.size() && IsTrivia(toks_[i].kind)) ++i;
        return i;
    }
    // Copies tokens [from, to); what a text or comment among them holds is
    // masked the same way.
    void Copy(size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) out_ += Inner(k);
    }
    // Notes what a token says as the passwords a message may show: as it
    // stands, and, when quoted, without its quotes, as written and as the
    // value it stands for (a doubled quote read as one).
    void NoteToken(const Token& t) {
        switch (t.kind) {
            case TokenKind::Identifier:
            case TokenKind::Number:
            case TokenKind::Parameter:
            case TokenKind::Illegal:
                secrets_->emplace_back(t.text);
                break;
            case TokenKind::String: {
                secrets_->emplace_back(t.text);
                const QuotedTextShape shape = ShapeOfQuotedText(t.text);
                const std::string_view inside = t.text.substr(shape.open, t.text.size() - shape.open - shape.close);
                if (inside.empty()) break;
                secrets_->emplace_back(inside);
                std::string value = QuotedTextValue(t.text);
                if (value != inside) secrets_->push_back(std::move(value));
                break;
            }
            case TokenKind::QuotedIdentifier: {
                secrets_->emplace_back(t.text);
                if (t.text.size() <= 2) break;
                const std::string_view inside = t.text.substr(1, t.text.size() - 2);
                secrets_->emplace_back(inside);
                std::string value;
                for (size_t k = 0; k < inside.size(); ++k) {
                    value += inside[k];
                    if (inside[k] == t.text[0] && k + 1 < inside.size() && inside[k + 1] == inside[k]) ++k;
                }
                if (value != inside) secrets_->push_back(std::move(value));
                break;
            }
            default:
                break;
        }
    }
    // Writes the mask for tokens [from, to) and notes what they said: all
    // of it up to its last significant token, and each token of it, for an
    // engine's message quotes one token (near "'b'" of 'a' 'b').
    void Mask(size_t from, size_t to) {
        if (secrets_) {
            size_t last = to;
            while (last > from + 1 && IsTrivia(toks_[last - 1].kind)) --last;
            std::string secret;
            for (size_t k = from; k < last; ++k) secret += toks_[k].text;
            const bool single = last == from + 1;
            if (!single || !IsQuoted(toks_[from].kind)) secrets_->push_back(std::move(secret));
            for (size_t k = from; k < last; ++k) NoteToken(toks_[k]);
        }
        out_ += kMask;
    }
    // A password goes on outside this text, or is still to come there.
    void NoteTail(Tail tail) { tail_ = std::max(tail_, tail); }

    size_t Step(size_t i) {
        const Token& t = toks_[i];
        if (IsKeyword(t, "IDENTIFIED")) return AfterIdentified(i);
        if (IsKeyword(t, "CONNECT") || (IsKeyword(t, "CONN") && BeginsStatement(i))) return AfterConnect(i);
        if (IsRoleRoutine(t)) return RoleRoutineCall(i, false);
        if (IsCallRoutine(t) && MayCallRoleRoutine(i)) return RoleRoutineCall(i, true);
        out_ += Inner(i);
        return i + 1;
    }

    // The end of the touching tokens from `from` on; a Unicode space does
    // not end them, for the engine reads it as a letter of the word. Before
    // the old password of a change, though, the word REPLACE that a person
    // reads as a word of its own (after a Unicode space or a quoted
    // password: "N3W"\u00A0REPLACE S3CRET) ends them, when `beforeOld`.
    size_t WordEnd(size_t from, bool beforeOld) const {
        for (; from < toks_.size(); ++from) {
            if (EndsPassword(toks_[from].kind) && !IsUnicodeSpace(toks_[from])) break;
            if (beforeOld && from + 1 < toks_.size() && IsUnicodeSpace(toks_[from]) && NamesOldPassword(from + 1)) break;
            if (beforeOld && from > 0 && IsQuoted(toks_[from - 1].kind) && NamesOldPassword(from)) break;
        }
        return from;
    }
    // REPLACE at i, with an old password after it.
    bool NamesOldPassword(size_t i) const { return IsKeyword(toks_[i], "REPLACE") && NextSig(i + 1) < toks_.size(); }
    // The end of a password that begins at `from`: the touching tokens
    // (letters and digits that begin with a digit are a number and a name),
    // and what is joined to them: a quoted text or name right after (the
    // engine reads 'a' 'b' on as one operand: a syntax error that quotes
    // 'b'), or an operand after ||.
    size_t PasswordEnd(size_t from, bool beforeOld) const {
        size_t to = WordEnd(from, beforeOld);
        for (;;) {
            const size_t next = NextSig(to);
            if (next >= toks_.size()) return to;
            if (IsQuoted(toks_[next].kind)) {
                to = WordEnd(next, beforeOld);
            } else if (toks_[next].kind == TokenKind::Concat) {
                to = WordEnd(NextSig(next + 1), beforeOld);
            } else {
                return to;
            }
        }
    }
    // The password [from, to) begins with a quoted text or name that more
    // of it touches at its end (q'<a>'b>', 'it's'): the quote ended inside
    // the password, where its writer did not mean it to, and the rest of the
    // text cannot be read for where the password ends.
    bool EndsInsideItself(size_t from, size_t to) const {
        return from + 1 < to && IsQuoted(toks_[from].kind) && !IsTrivia(toks_[from + 1].kind);
    }
    // Masks the password that begins at `from`, and all of the text after
    // it when a quote ended inside it; returns the index after it.
    size_t MaskPassword(size_t from, bool beforeOld) {
        if (from >= toks_.size()) {
            NoteTail(Tail::PasswordOutside);
            return from;
        }
        size_t to = PasswordEnd(from, beforeOld);
        if (to == from) return from;
        if (EndsInsideItself(from, to)) to = toks_.size();
        Mask(from, to);
        // A quoted password left open where the text ends goes on past it,
        // wherever that is.
        for (size_t k = from; k < to; ++k)
            if (toks_[k].kind == TokenKind::Illegal) NoteTail(Tail::PasswordOutside);
        if (NextSig(to) >= toks_.size()) NoteTail(Tail::PasswordGoesOn);
        return to;
    }

    // IDENTIFIED [BY] password [REPLACE old password]: the old password is
    // the one Oracle's own change of a password names.
    size_t AfterIdentified(size_t i) {
        size_t from = NextSig(i + 1);
        if (from < toks_.size() && IsKeyword(toks_[from], "BY")) from = NextSig(from + 1);
        Copy(i, from);
        const size_t to = MaskPassword(from, true);
        const size_t replace = NextSig(to);
        if (to == from || replace >= toks_.size() || !IsKeyword(toks_[replace], "REPLACE")) return to;
        const size_t old = NextSig(replace + 1);
        Copy(to, old);
        return MaskPassword(old, false);
    }

    // CONNECT user/password[@database], and its short form CONN where it
    // begins a statement (of a block too): everything up to the statement's
    // end is masked, however the pair is written (quoted, spaced, with a
    // proxy). CONNECT BY is a clause of a query.
    bool BeginsStatement(size_t i) const {
        while (i > 0 && IsTrivia(toks_[i - 1].kind)) --i;
        return i == 0 || toks_[i - 1].kind == TokenKind::Semicolon || IsKeyword(toks_[i - 1], "BEGIN");
    }
    size_t AfterConnect(size_t i) {
        const size_t from = NextSig(i + 1);
        if (from < toks_.size() && IsKeyword(toks_[from], "BY")) {
            out_ += toks_[i].text;
            return i + 1;
        }
        Copy(i, from);
        if (from >= toks_.size()) {
            NoteTail(Tail::PasswordOutside);
            return from;
        }
        size_t end = from;
        while (end < toks_.size() && toks_[end].kind != TokenKind::Semicolon) ++end;
        size_t last = end;
        while (last > from && IsTrivia(toks_[last - 1].kind)) --last;
        if (last > from) Mask(from, last);
        if (end >= toks_.size()) NoteTail(Tail::PasswordGoesOn);
        return last;
    }

    // The parenthesis after the name at i, or toks_.size() when none follows.
    size_t OpeningAfter(size_t i) const {
        const size_t open = NextSig(i + 1);
        return open < toks_.size() && toks_[open].kind == TokenKind::LeftParen ? open : toks_.size();
    }

    // kelvo_call(name, ...) may call a role routine unless its first argument
    // is one plain name or text that names none.
    bool MayCallRoleRoutine(size_t i) const {
        const size_t open = OpeningAfter(i);
        if (open >= toks_.size()) return false;
        const size_t first = NextSig(open + 1);
        if (first >= toks_.size()) return true;
        const size_t after = NextSig(first + 1);
        const Token& name = toks_[first];
        const bool plain = name.kind == TokenKind::String || name.kind == TokenKind::QuotedIdentifier ||
                           name.kind == TokenKind::Identifier;
        const bool alone = after >= toks_.size() || toks_[after].kind == TokenKind::Comma ||
                           toks_[after].kind == TokenKind::RightParen;
        return !(plain && alone) || ContainsWord(name.text, "SET_ROLE");
    }

    // A call of a role routine: every argument is masked, whatever their
    // number, for the password may stand in any of them (kelvo_set_role(role,
    // password), kelvo_set_role(password), kelvo_call('kelvo_set_role', role,
    // password)); of kelvo_call, the routine's name is kept when it is one
    // plain name or text. Each argument runs up to its comma or the closing
    // parenthesis, or the end of a text that has none (and then the rest of
    // the call is outside it).
    size_t RoleRoutineCall(size_t i, bool throughCall) {
        const size_t open = OpeningAfter(i);
        if (open >= toks_.size()) {
            out_ += toks_[i].text;
            return i + 1;
        }
        Copy(i, open + 1);
        size_t argument = open + 1;
        bool first = true;
        int depth = 0;
        for (size_t k = argument;; ++k) {
            const bool atEnd = k == toks_.size();
            const TokenKind kind = atEnd ? TokenKind::End : toks_[k].kind;
            if (kind == TokenKind::LeftParen) {
                ++depth;
                continue;
            }
            if (kind == TokenKind::RightParen && depth > 0) {
                --depth;
                continue;
            }
            if (!atEnd && (depth > 0 || (kind != TokenKind::Comma && kind != TokenKind::RightParen))) continue;
            const size_t from = std::min(NextSig(argument), k);
            Copy(argument, from);
            const bool keptName = throughCall && first && from < k && NextSig(from + 1) >= k;
            if (keptName) Copy(from, k);
            else if (from < k) Mask(from, k);
            if (atEnd) {
                NoteTail(Tail::PasswordOutside);
                return k;
            }
            out_ += toks_[k].text;
            if (kind == TokenKind::RightParen) return k + 1;
            argument = k + 1;
            first = false;
        }
    }

    // A quoted text or a comment (or one left unterminated) may hold a
    // statement of its own: its inside is masked the same way. When a
    // quoted text leaves a password still to come, or one that what is
    // joined to the text goes on with, the statement cannot be read for its
    // password: it is masked whole (MaskedWhole).
    std::string Inner(size_t i) {
        const Token& t = toks_[i];
        std::string_view text = t.text;
        if (t.kind != TokenKind::String && t.kind != TokenKind::Comment && t.kind != TokenKind::Illegal &&
            t.kind != TokenKind::QuotedIdentifier)
            return std::string(text);
        // A quoted text, and a name the engine quotes with [] or `` (whose
        // inside the adapter reads as words), are read on after their end;
        // a comment is not.
        size_t open = 0, closeSize = 0;
        char doubled = 0;  // the quote that stands for itself when doubled
        const bool closed = t.kind != TokenKind::Illegal;
        if (const QuotedTextShape shape = ShapeOfQuotedText(text); shape.open > 0 && t.kind != TokenKind::Comment) {
            open = shape.open;
            closeSize = shape.close;
            doubled = shape.doubled;
        } else if (text.starts_with("`") || text.starts_with("[")) {
            open = 1;
            closeSize = closed ? 1 : 0;
            doubled = text[0] == '`' ? '`' : 0;
        } else if (t.kind == TokenKind::QuotedIdentifier) {
            return std::string(text);
        } else if (text.starts_with("/*")) {
            open = 2;
            closeSize = t.kind == TokenKind::Comment ? 2 : 0;
        } else if (text.starts_with("--")) {
            open = 2;
        } else {
            return std::string(text);
        }
        const std::string_view inside = text.substr(open, text.size() - open - closeSize);
        const bool quoted = !text.starts_with("/*") && !text.starts_with("--");
        std::string plain;
        for (size_t k = 0; k < inside.size(); ++k) {
            plain += inside[k];
            if (doubled && inside[k] == doubled && k + 1 < inside.size() && inside[k + 1] == doubled) ++k;
        }
        const Masked masked = MaskNested(plain, secrets_, depth_ + 1);
        if (quoted) FollowTail(i, masked.tail);
        if (masked.text == plain) return std::string(text);
        std::string rebuilt(text.substr(0, open));
        for (char c : masked.text) {
            rebuilt += c;
            if (doubled && c == doubled) rebuilt += doubled;
        }
        return rebuilt + std::string(text.substr(text.size() - closeSize));
    }
    // What the end of the quoted text at i leaves open, read on here.
    void FollowTail(size_t i, Tail tail) {
        if (tail == Tail::Closed) return;
        const size_t next = NextSig(i + 1);
        const bool joined =
            next < toks_.size() && (toks_[next].kind == TokenKind::Concat || IsQuoted(toks_[next].kind));
        // What touches the text's end goes on with the password (q'[pw]'x):
        // the text ended where its writer did not mean it to.
        const bool touching = i + 1 < toks_.size() && !EndsPassword(toks_[i + 1].kind);
        if (tail == Tail::PasswordOutside || joined || touching) wholeFrom_ = std::min(wholeFrom_, i);
        else if (next >= toks_.size()) NoteTail(Tail::PasswordGoesOn);
    }

    // The whole text as one mask, its passwords unknown: noted are the text
    // and each token from the quoted text that left a password open on.
    Masked MaskedWhole() {
        if (secrets_) {
            secrets_->emplace_back(text_);
            for (size_t k = wholeFrom_; k < toks_.size(); ++k) NoteToken(toks_[k]);
        }
        return {std::string(kMask), Tail::PasswordOutside};
    }

    std::string_view text_;
    std::vector<Token> toks_;
    std::vector<std::string>* secrets_;
    int depth_;
    std::string out_;
    Tail tail_ = Tail::Closed;
    size_t wholeFrom_ = static_cast<size_t>(-1);
};

Masked MaskNested(std::string_view text, std::vector<std::string>* secrets, int depth) {
    // None of the words, in any case: nothing to mask (the words cannot be
    // hidden, only surrounded).
    if (!ContainsWord(text, "IDENTIFIED") && !ContainsWord(text, "KELVO_SET_ROLE") &&
        !ContainsWord(text, "KELVO_CALL") && !ContainsWord(text, "CONN"))
        return {std::string(text), Tail::Closed};
    if (depth > kMostNesting) {
        if (secrets) secrets->emplace_back(text);
        return {std::string(kMask), Tail::PasswordOutside};
    }
    return Masker(text, secrets, depth).Run();
}

// The secrets as one automaton (Aho-Corasick): a pass over a text finds,
// at each of its bytes, the longest secret that ends there, whatever the
// secrets hold. Masking so, from the text as it was, never reads a mask
// already written (a secret "*" would otherwise find three in each "***"),
// and costs the text's length plus the secrets'.
class SecretFinder {
public:
    explicit SecretFinder(const std::vector<std::string>& secrets) {
        for (const std::string& secret : secrets) terminals_.push_back(secret.empty() ? -1 : Add(secret));
        Link();
    }

    // Which of the secrets, in their order, occur in any of `texts`: each
    // node a pass reaches stands for itself and for every node its failure
    // links lead to.
    std::vector<bool> Occurring(const std::vector<std::string>& texts) const {
        std::vector<bool> reached(nodes_.size(), false);
        for (const std::string& text : texts) {
            int state = 0;
            for (const char c : text) {
                state = Advance(state, static_cast<unsigned char>(c));
                reached[static_cast<size_t>(state)] = true;
            }
        }
        for (size_t at = order_.size(); at-- > 0;) {
            const Node& n = nodes_[static_cast<size_t>(order_[at])];
            if (reached[static_cast<size_t>(order_[at])]) reached[static_cast<size_t>(n.fail)] = true;
        }
        std::vector<bool> occurring;
        for (const int node : terminals_) occurring.push_back(node >= 0 && reached[static_cast<size_t>(node)]);
        return occurring;
    }

    // Each byte of `text` that lies inside an occurrence of a secret.
    std::vector<bool> Covered(std::string_view text) const {
        // ends[i]: the length of the longest secret that ends at byte i.
        std::vector<size_t> ends(text.size(), 0);
        int state = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            state = Advance(state, static_cast<unsigned char>(text[i]));
            ends[i] = nodes_[state].longest;
        }
        // From the right: a byte is covered when a secret that ends at or
        // after it begins at or before it.
        std::vector<bool> covered(text.size(), false);
        size_t reach = text.size();  // the leftmost start of the secrets ending here or further on
        for (size_t i = text.size(); i-- > 0;) {
            if (ends[i] > 0) reach = std::min(reach, i + 1 - ends[i]);
            covered[i] = reach <= i;
        }
        return covered;
    }

private:
    struct Node {
        int fail = 0;
        size_t depth = 0;
        size_t longest = 0;  // the longest secret that is a suffix of this node's text
        bool secret = false;
        std::vector<std::pair<unsigned char, int>> children;
    };

    static uint64_t Key(int node, unsigned char byte) { return static_cast<uint64_t>(node) << 8 | byte; }
    int Child(int node, unsigned char byte) const {
        const auto it = edges_.find(Key(node, byte));
        return it == edges_.end() ? -1 : it->second;
    }
    int Add(std::string_view secret) {
        int node = 0;
        for (const char c : secret) {
            const auto byte = static_cast<unsigned char>(c);
            int next = Child(node, byte);
            if (next < 0) {
                next = static_cast<int>(nodes_.size());
                nodes_.push_back({0, nodes_[static_cast<size_t>(node)].depth + 1, 0, false, {}});
                nodes_[static_cast<size_t>(node)].children.emplace_back(byte, next);
                edges_.emplace(Key(node, byte), next);
            }
            node = next;
        }
        nodes_[static_cast<size_t>(node)].secret = true;
        return node;
    }
    // Failure links, breadth first: each node's longest proper suffix that
    // is also a node.
    void Link() {
        std::vector<int>& queue = order_;
        for (const auto& child : nodes_[0].children) queue.push_back(child.second);
        for (size_t at = 0; at < queue.size(); ++at) {
            const int node = queue[at];
            Node& n = nodes_[static_cast<size_t>(node)];
            n.longest = n.secret ? n.depth : nodes_[static_cast<size_t>(n.fail)].longest;
            for (const auto& [byte, child] : n.children) {
                int fail = n.fail;
                while (fail != 0 && Child(fail, byte) < 0) fail = nodes_[static_cast<size_t>(fail)].fail;
                const int next = Child(fail, byte);
                nodes_[static_cast<size_t>(child)].fail = next >= 0 && next != child ? next : 0;
                queue.push_back(child);
            }
        }
    }
    int Advance(int state, unsigned char byte) const {
        for (;;) {
            const int next = Child(state, byte);
            if (next >= 0) return next;
            if (state == 0) return 0;
            state = nodes_[static_cast<size_t>(state)].fail;
        }
    }

    std::vector<Node> nodes_ = std::vector<Node>(1);
    std::unordered_map<uint64_t, int> edges_;
    std::vector<int> order_;      // the nodes but the root, breadth first
    std::vector<int> terminals_;  // each secret's node, -1 for an empty one
};

// Where a message shows a password. A message is the engine's or the
// server's own words around what it quotes of the statement, so a password
// is masked where it stands as itself:
// - a password of kMaskedAnywhere bytes or more, wherever its text occurs,
//   inside a word too, for an engine may quote a value that holds it glued
//   to more: so long a run of the password's bytes is hardly ever a piece
//   of the message's own words by chance (the role password is 29 letters
//   and digits);
// - a shorter one only where it is a whole token (no letter or digit glued
//   to it on either side) that the message quotes: between like quotes
//   (near "a"), quoted itself ('a'), or named last after a colon (no such
//   column: a). Elsewhere its text is a piece of the message's own words,
//   and a mask there would show it: "a" masked in "invalid password" reads
//   "inv***lid p***ssword", in "write a readonly database" "write ***
//   readonly database".
// - a stretch the message quotes (between like quotes, or named last after
//   a colon) that is a piece of a password: an engine reads a statement
//   into other tokens than the adapter (near "7S3CRET9" of 7S3CRET9.5,
//   near "@x" of a@x), and whatever it quotes of a password is masked.
// A statement the message quotes is masked as a statement is, before this
// (MaskQuotedStatement).
constexpr size_t kMaskedAnywhere = 6;

bool IsQuote(char c) { return c == '\'' || c == '"'; }

// A name goes on across `at`: the bytes on both sides of it are name bytes,
// and neither side is a Unicode space (which a person reads as a blank).
bool GluedAt(std::string_view text, size_t at) {
    if (at == 0 || at >= text.size() || !IsNameByte(text[at - 1]) || !IsNameByte(text[at])) return false;
    if (UnicodeSpaceLength(text, at) > 0) return false;
    for (size_t back = 2; back <= 3 && back <= at; ++back)
        if (UnicodeSpaceLength(text, at - back) == back) return false;
    return true;
}

bool QuotedAt(std::string_view text, size_t from, size_t to) {
    if (GluedAt(text, from) || GluedAt(text, to)) return false;
    const bool between = from > 0 && to < text.size() && IsQuote(text[from - 1]) && text[to] == text[from - 1];
    const bool itself = to - from >= 2 && IsQuote(text[from]) && text[to - 1] == text[from];
    const bool namedLast = to == text.size() && from >= 2 && text.substr(from - 2, 2) == ": ";
    return between || itself || namedLast;
}

std::vector<std::pair<size_t, size_t>> QuotedStretches(std::string_view text);

// A whole word inside what the message puts between quotes: the engine's
// token may hold more than the password, joined by what a person reads as
// a blank (near "BY\u00A0pw").
bool WordOfAQuote(std::string_view text, size_t from, size_t to,
                  const std::vector<std::pair<size_t, size_t>>& stretches) {
    if (GluedAt(text, from) || GluedAt(text, to)) return false;
    for (const auto& [begin, end] : stretches)
        if (begin <= from && to <= end && IsQuote(text[begin - 1])) return true;
    return false;
}

// Each byte of `text` that a short secret covers where the message quotes it.
void CoverQuoted(std::string_view text, const std::vector<std::string>& secrets, std::vector<bool>& covered) {
    std::unordered_set<std::string_view> shortOnes;
    for (const std::string& secret : secrets)
        if (!secret.empty() && secret.size() < kMaskedAnywhere) shortOnes.insert(secret);
    if (shortOnes.empty()) return;
    const std::vector<std::pair<size_t, size_t>> stretches = QuotedStretches(text);
    for (size_t from = 0; from < text.size(); ++from)
        for (size_t size = 1; size < kMaskedAnywhere && from + size <= text.size(); ++size)
            if (shortOnes.contains(text.substr(from, size)) &&
                (QuotedAt(text, from, from + size) || WordOfAQuote(text, from, from + size, stretches)))
                std::fill(covered.begin() + static_cast<std::ptrdiff_t>(from),
                          covered.begin() + static_cast<std::ptrdiff_t>(from + size), true);
}

// The stretches [from, to) that the message quotes: the inside of each
// pair of like quotes (a doubled quote inside it stands for itself), and
// what follows the last ": " when no quote does.
std::vector<std::pair<size_t, size_t>> QuotedStretches(std::string_view text) {
    std::vector<std::pair<size_t, size_t>> stretches;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!IsQuote(text[at])) continue;
        size_t close = at + 1;
        for (; close < text.size(); ++close) {
            if (text[close] != text[at]) continue;
            if (close + 1 < text.size() && text[close + 1] == text[at]) ++close;
            else break;
        }
        if (close >= text.size()) continue;
        if (close > at + 1) stretches.emplace_back(at + 1, close);
        at = close;
    }
    const size_t colon = text.rfind(": ");
    if (colon != std::string_view::npos && text.find_first_of("'\"", colon) == std::string_view::npos &&
        colon + 2 < text.size())
        stretches.emplace_back(colon + 2, text.size());
    return stretches;
}

// Each byte of `text` inside a quoted stretch that is a piece of a secret.
void CoverQuotedPieces(std::string_view text, const std::vector<std::string>& secrets, std::vector<bool>& covered) {
    const std::vector<std::pair<size_t, size_t>> stretches = QuotedStretches(text);
    if (stretches.empty()) return;
    std::vector<std::string> pieces;
    for (const auto& [from, to] : stretches) pieces.emplace_back(text.substr(from, to - from));
    const std::vector<bool> occurring = SecretFinder(pieces).Occurring(secrets);
    for (size_t k = 0; k < stretches.size(); ++k)
        if (occurring[k])
            std::fill(covered.begin() + static_cast<std::ptrdiff_t>(stretches[k].first),
                      covered.begin() + static_cast<std::ptrdiff_t>(stretches[k].second), true);
}

// The text with every stretch that a secret covers written as one mask.
std::string MaskOccurrences(std::string_view text, const std::vector<std::string>& secrets) {
    if (secrets.empty()) return std::string(text);
    std::vector<std::string> longOnes;
    for (const std::string& secret : secrets)
        if (secret.size() >= kMaskedAnywhere) longOnes.push_back(secret);
    std::vector<bool> covered =
        longOnes.empty() ? std::vector<bool>(text.size(), false) : SecretFinder(longOnes).Covered(text);
    CoverQuoted(text, secrets, covered);
    CoverQuotedPieces(text, secrets, covered);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (!covered[i]) {
            out += text[i++];
            continue;
        }
        out += kMask;
        while (i < text.size() && covered[i]) ++i;
    }
    return out;
}

// A message that quotes the statement whole shows its passwords where the
// statement held them: it is masked as the statement is. Only so, though,
// when what that reading finds are the statement's own passwords: a message
// may hold the words of a statement as its own (the adapter's "SET ROLE
// other than SET ROLE role IDENTIFIED BY password").
std::string MaskQuotedStatement(std::string_view message, const std::vector<std::string>& secrets) {
    if (secrets.empty()) return std::string(message);
    std::vector<std::string> found;
    std::string masked = MaskNested(message, &found, 0).text;
    const std::unordered_set<std::string_view> own(secrets.begin(), secrets.end());
    for (const std::string& secret : found)
        if (!own.contains(secret)) return std::string(message);
    return masked;
}

}  // namespace

std::string MaskSecrets(std::string_view text, std::vector<std::string>* secrets) {
    return MaskNested(text, secrets, 0).text;
}

std::string BoundedMessage(std::string text) {
    if (text.size() <= kMostMessageBytes) return text;
    constexpr std::string_view kCut = "...";
    size_t keep = kMostMessageBytes - kCut.size();
    keep = rtl::utf8::CharStart(text, keep);  // whole characters only
    text.resize(keep);
    return text += kCut;
}

MaskedReport MaskReport(std::string_view message, std::string_view statement,
                        const std::vector<std::string>& knownSecrets) {
    std::vector<std::string> secrets = knownSecrets;
    std::string maskedStatement = MaskSecrets(statement, &secrets);
    return {BoundedMessage(MaskOccurrences(MaskQuotedStatement(message, secrets), secrets)), std::move(maskedStatement)};
}

}  // namespace sql

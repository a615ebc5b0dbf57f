// Masking of passwords in statement texts: one pass over the tokens that
// copies them to the output, with a password replaced by "***".
#include "platform/sql/SecretMask.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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

std::string MaskNested(std::string_view text, std::vector<std::string>* secrets, int depth);

class Masker {
public:
    Masker(std::string_view text, std::vector<std::string>* secrets, int depth) : secrets_(secrets), depth_(depth) {
        Tokenizer tokenizer(text);
        for (Token t = tokenizer.Next(); t.kind != TokenKind::End; t = tokenizer.Next()) toks_.push_back(t);
    }

    std::string Run() {
        for (size_t i = 0; i < toks_.size();) i = Step(i);
        return std::move(out_);
    }

private:
    size_t NextSig(size_t i) const {
        while (i < toks_.size() && IsTrivia(toks_[i].kind)) ++i;
        return i;
    }
    // Copies tokens [from, to); what a text or comment among them holds is
    // masked the same way.
    void Copy(size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) out_ += Inner(toks_[k]);
    }
    // Writes the mask for tokens [from, to) and notes what they said (up to
    // their last significant token).
    void Mask(size_t from, size_t to) {
        if (secrets_) {
            size_t last = to;
            while (last > from + 1 && IsTrivia(toks_[last - 1].kind)) --last;
            std::string secret;
            for (size_t k = from; k < last; ++k) secret += toks_[k].text;
            secrets_->push_back(secret);
            const Token& only = toks_[from];
            const bool quoted = only.kind == TokenKind::String || only.kind == TokenKind::QuotedIdentifier;
            if (last == from + 1 && quoted && only.text.size() > 2) {
                // Without its quotes, as written and as the value it stands for
                // (a doubled quote read as one), which is how a message shows it.
                const std::string_view inside = only.text.substr(1, only.text.size() - 2);
                secrets_->push_back(std::string(inside));
                std::string value;
                for (size_t k = 0; k < inside.size(); ++k) {
                    value += inside[k];
                    if (inside[k] == only.text[0] && k + 1 < inside.size() && inside[k + 1] == inside[k]) ++k;
                }
                if (value != inside) secrets_->push_back(std::move(value));
            }
        }
        out_ += kMask;
    }

    size_t Step(size_t i) {
        const Token& t = toks_[i];
        if (IsKeyword(t, "IDENTIFIED")) return AfterIdentified(i);
        if (IsRoleRoutine(t)) return RoleRoutineCall(i, false);
        if (IsCallRoutine(t) && MayCallRoleRoutine(i)) return RoleRoutineCall(i, true);
        out_ += Inner(t);
        return i + 1;
    }

    // IDENTIFIED [BY] password
    size_t AfterIdentified(size_t i) {
        size_t from = NextSig(i + 1);
        if (from < toks_.size() && IsKeyword(toks_[from], "BY")) from = NextSig(from + 1);
        size_t to = from;
        while (to < toks_.size() && !EndsPassword(toks_[to].kind)) ++to;
        Copy(i, from);
        if (to > from) Mask(from, to);
        return to;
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
    // parenthesis, or the end of a text that has none.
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
            if (atEnd) return k;
            out_ += toks_[k].text;
            if (kind == TokenKind::RightParen) return k + 1;
            argument = k + 1;
            first = false;
        }
    }

    // A quoted text or a comment (or one left unterminated) may hold a
    // statement of its own: its inside is masked the same way.
    std::string Inner(const Token& t) {
        std::string_view text = t.text;
        if (t.kind != TokenKind::String && t.kind != TokenKind::Comment && t.kind != TokenKind::Illegal)
            return std::string(text);
        size_t open = 0, closeSize = 0;
        if (text.starts_with("'")) {
            open = 1;
            closeSize = t.kind == TokenKind::String ? 1 : 0;
        } else if (text.starts_with("/*")) {
            open = 2;
            closeSize = t.kind == TokenKind::Comment ? 2 : 0;
        } else if (text.starts_with("--")) {
            open = 2;
        } else {
            return std::string(text);
        }
        const std::string_view inside = text.substr(open, text.size() - open - closeSize);
        const bool quoted = open == 1;
        std::string plain;
        if (quoted) {
            for (size_t k = 0; k < inside.size(); ++k) {
                plain += inside[k];
                if (inside[k] == '\'' && k + 1 < inside.size() && inside[k + 1] == '\'') ++k;
            }
        } else {
            plain = std::string(inside);
        }
        const std::string masked = MaskNested(plain, secrets_, depth_ + 1);
        if (masked == plain) return std::string(text);
        std::string rebuilt(text.substr(0, open));
        for (char c : masked) {
            rebuilt += c;
            if (quoted && c == '\'') rebuilt += '\'';
        }
        return rebuilt + std::string(text.substr(text.size() - closeSize));
    }

    std::vector<Token> toks_;
    std::vector<std::string>* secrets_;
    int depth_;
    std::string out_;
};

std::string MaskNested(std::string_view text, std::vector<std::string>* secrets, int depth) {
    // None of the words, in any case: nothing to mask (the words cannot be
    // hidden, only surrounded).
    if (!ContainsWord(text, "IDENTIFIED") && !ContainsWord(text, "KELVO_SET_ROLE") && !ContainsWord(text, "KELVO_CALL"))
        return std::string(text);
    if (depth > kMostNesting) {
        if (secrets) secrets->emplace_back(text);
        return std::string(kMask);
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
        std::unordered_set<std::string_view> distinct;
        for (const std::string& secret : secrets)
            if (!secret.empty() && distinct.insert(secret).second) Add(secret);
        Link();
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
    void Add(std::string_view secret) {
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
    }
    // Failure links, breadth first: each node's longest proper suffix that
    // is also a node.
    void Link() {
        std::vector<int> queue;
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
// A statement the message quotes is masked as a statement is, before this
// (MaskQuotedStatement).
constexpr size_t kMaskedAnywhere = 6;

bool IsQuote(char c) { return c == '\'' || c == '"'; }

// A name goes on across `at`: the bytes on both sides of it are name bytes.
bool GluedAt(std::string_view text, size_t at) {
    return at > 0 && at < text.size() && IsNameByte(text[at - 1]) && IsNameByte(text[at]);
}

bool QuotedAt(std::string_view text, size_t from, size_t to) {
    if (GluedAt(text, from) || GluedAt(text, to)) return false;
    const bool between = from > 0 && to < text.size() && IsQuote(text[from - 1]) && text[to] == text[from - 1];
    const bool itself = to - from >= 2 && IsQuote(text[from]) && text[to - 1] == text[from];
    const bool namedLast = to == text.size() && from >= 2 && text.substr(from - 2, 2) == ": ";
    return between || itself || namedLast;
}

// Each byte of `text` that a short secret covers where the message quotes it.
void CoverQuoted(std::string_view text, const std::vector<std::string>& secrets, std::vector<bool>& covered) {
    std::unordered_set<std::string_view> shortOnes;
    for (const std::string& secret : secrets)
        if (!secret.empty() && secret.size() < kMaskedAnywhere) shortOnes.insert(secret);
    if (shortOnes.empty()) return;
    for (size_t from = 0; from < text.size(); ++from)
        for (size_t size = 1; size < kMaskedAnywhere && from + size <= text.size(); ++size)
            if (shortOnes.contains(text.substr(from, size)) && QuotedAt(text, from, from + size))
                std::fill(covered.begin() + static_cast<std::ptrdiff_t>(from),
                          covered.begin() + static_cast<std::ptrdiff_t>(from + size), true);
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
    std::string masked = MaskNested(message, &found, 0);
    const std::unordered_set<std::string_view> own(secrets.begin(), secrets.end());
    for (const std::string& secret : found)
        if (!own.contains(secret)) return std::string(message);
    return masked;
}

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string MaskSecrets(std::string_view text, std::vector<std::string>* secrets) {
    return MaskNested(text, secrets, 0);
}

std::string BoundedMessage(std::string text) {
    if (text.size() <= kMostMessageBytes) return text;
    constexpr std::string_view kCut = "...";
    size_t keep = kMostMessageBytes - kCut.size();
    while (keep > 0 && IsContinuation(text[keep])) --keep;  // whole characters only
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

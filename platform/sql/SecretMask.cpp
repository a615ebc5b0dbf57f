// Masking of passwords in statement texts: one pass over the tokens that
// copies them to the output, with a password replaced by "***".
#include "platform/sql/SecretMask.h"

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

// The name of a function that takes a password as its second argument.
bool IsRolePasswordFunction(const Token& t) {
    if (IsKeyword(t, "KELVO_SET_ROLE")) return true;
    if (t.kind != TokenKind::QuotedIdentifier || t.text.size() != 16) return false;
    const Token inner{TokenKind::Identifier, t.text.substr(1, 14), 0};
    return IsKeyword(inner, "KELVO_SET_ROLE");
}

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
    void Copy(size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) out_ += toks_[k].text;
    }
    // Writes the mask for tokens [from, to) and notes what they said.
    void Mask(size_t from, size_t to) {
        if (secrets_) {
            std::string secret;
            for (size_t k = from; k < to; ++k) secret += toks_[k].text;
            secrets_->push_back(secret);
            const Token& only = toks_[from];
            const bool quoted = only.kind == TokenKind::String || only.kind == TokenKind::QuotedIdentifier;
            if (to == from + 1 && quoted && only.text.size() > 2)
                secrets_->push_back(std::string(only.text.substr(1, only.text.size() - 2)));
        }
        out_ += kMask;
    }

    size_t Step(size_t i) {
        const Token& t = toks_[i];
        if (IsKeyword(t, "IDENTIFIED")) return AfterIdentified(i);
        if (IsRolePasswordFunction(t)) return RolePasswordCall(i);
        if (t.kind == TokenKind::String || t.kind == TokenKind::Comment || t.kind == TokenKind::Illegal)
            out_ += Inner(t);
        else
            out_ += t.text;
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

    // kelvo_set_role(role, password): the second argument, up to the closing
    // parenthesis (or the end of a text that has none).
    size_t RolePasswordCall(size_t i) {
        const size_t open = NextSig(i + 1);
        if (open >= toks_.size() || toks_[open].kind != TokenKind::LeftParen) {
            out_ += toks_[i].text;
            return i + 1;
        }
        int depth = 0;
        size_t comma = toks_.size();
        size_t close = toks_.size();
        for (size_t k = open; k < toks_.size(); ++k) {
            const TokenKind kind = toks_[k].kind;
            if (kind == TokenKind::LeftParen) ++depth;
            else if (kind == TokenKind::RightParen && --depth == 0) { close = k; break; }
            else if (kind == TokenKind::Comma && depth == 1 && comma == toks_.size()) comma = k;
        }
        if (comma >= close) {  // no second argument
            Copy(i, open + 1);
            return open + 1;
        }
        const size_t from = NextSig(comma + 1);
        Copy(i, from);
        if (from < close) Mask(from, close);
        return close;
    }

    // A quoted text or a comment (or one left unterminated) may hold a
    // statement of its own: its inside is masked the same way.
    std::string Inner(const Token& t) {
        std::string_view text = t.text;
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
    // Neither word, in any case: nothing to mask (the words cannot be
    // hidden, only surrounded).
    if (!ContainsWord(text, "IDENTIFIED") && !ContainsWord(text, "KELVO_SET_ROLE")) return std::string(text);
    if (depth > kMostNesting) {
        if (secrets) secrets->emplace_back(text);
        return std::string(kMask);
    }
    return Masker(text, secrets, depth).Run();
}

void MaskEach(std::string& text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        if (secret.empty()) continue;
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kMask.size()))
            text.replace(at, secret.size(), kMask);
    }
}

}  // namespace

std::string MaskSecrets(std::string_view text, std::vector<std::string>* secrets) {
    return MaskNested(text, secrets, 0);
}

MaskedReport MaskReport(std::string_view message, std::string_view statement) {
    std::vector<std::string> secrets;
    MaskedReport report{std::string(message), MaskSecrets(statement, &secrets)};
    MaskEach(report.message, secrets);
    return report;
}

}  // namespace sql

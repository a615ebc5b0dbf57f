// Every text a report or a slip prints, heard through the text layout's
// watch, and the check that none of them can be read as another: a fixed
// text prints whole (and needs little narrowing to fit its box), a value
// prints whole or as its overflow mark, a free text whole or as its
// beginning ending in "…" (a wrapped one as the lines that fit its box, the
// last ending so), and nothing that reads as a number prints cut.
//
//   reportstest::PrintedTexts printed;
//   report.Prepare();
//   EXPECT_EQ(reportstest::Misprints(printed.All()), std::vector<std::string>{});
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/TextLayout.h"

namespace reportstest {

// Hears every text drawn while it lives.
class PrintedTexts {
public:
    PrintedTexts() {
        previous_ = text::WatchPrintedTexts([this](const text::TPrintedText& t) { texts_.push_back(t); });
    }
    ~PrintedTexts() { text::WatchPrintedTexts(std::move(previous_)); }
    PrintedTexts(const PrintedTexts&) = delete;
    PrintedTexts& operator=(const PrintedTexts&) = delete;

    const std::vector<text::TPrintedText>& All() const { return texts_; }
    // The texts printed that were given `text`.
    std::vector<text::TPrintedText> Of(std::string_view text) const {
        std::vector<text::TPrintedText> found;
        for (const auto& t : texts_)
            if (t.text == text) found.push_back(t);
        return found;
    }

private:
    std::vector<text::TPrintedText> texts_;
    text::TTextWatch previous_;
};

// Whether a text reads as a number, a date, a code or a money value: a
// digit, and nothing but digits and the marks such values are written with
// ("1.234,56", "-5 %", "05/03/2024", "341-7", "R$ 10,00"), after a caption
// of one or two words of its own ("CPF: 123.456.789-01"); "Página 3 de 9"
// and "NOME LTDA  CNPJ: 123" are none: they have words.
inline bool ReadsAsAValue(std::string_view text) {
    if (size_t colon = text.find(": "); colon != std::string_view::npos) {
        bool caption = colon > 0;  // one or two words of letters
        int blanks = 0;
        for (size_t i = 0; i < colon; ++i) {
            blanks += text[i] == ' ';
            caption = caption && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z') ||
                                  (text[i] == ' ' && i > 0 && text[i - 1] != ' '));
        }
        if (caption && blanks <= 1) text.remove_prefix(colon + 2);
    }
    if (text.rfind("R$", 0) == 0) text.remove_prefix(2);
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') digit = true;
        else if (std::string_view(" .,-/:%+()").find(c) == std::string_view::npos) return false;
    }
    return digit;
}

inline std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.substr(start, i - start));
            if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    return lines;
}

// Why a text printed otherwise than given reads as another, when that
// depends only on what kind of text it is: a caption prints whole, a value
// whole or as its overflow mark, a number never as a cut text. Empty when
// it is a text, whose cut is judged by how it ends.
inline std::string KindMisprint(std::string_view given, std::string_view shown, text::TTextKind kind) {
    if (kind == text::TTextKind::Caption) return "a caption not printed whole";
    if (kind == text::TTextKind::Value)
        return !shown.empty() && shown.find_first_not_of('#') == std::string_view::npos ? "" : "a value cut";
    if (ReadsAsAValue(given)) return "a number printed as a text and cut";
    return "";
}

// Why a line printed reads as another, or empty.
inline std::string LineMisprint(std::string_view given, std::string_view shown, text::TTextKind kind) {
    if (shown == given) return "";
    if (kind != text::TTextKind::Text || ReadsAsAValue(given)) return KindMisprint(given, shown, kind);
    const std::string_view mark = "\xE2\x80\xA6";
    if (shown.size() < mark.size() || shown.substr(shown.size() - mark.size()) != mark) return "a text cut without its mark";
    std::string_view start = shown.substr(0, shown.size() - mark.size());
    return given.rfind(start, 0) == 0 ? "" : "a text that is not its own beginning";
}

// The text without its blanks and line breaks: the characters a wrapped text
// shows in their order, wherever its lines broke.
inline std::string Unbroken(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
    return out;
}

// Why a wrapped text printed reads as another, or empty: it prints whole, or
// the lines that fit its box with the last ending in "…" (a value its
// overflow mark instead).
inline std::string WrappedMisprint(std::string_view given, std::string_view shown, text::TTextKind kind) {
    if (shown == given) return "";
    if (kind != text::TTextKind::Text || ReadsAsAValue(given)) return KindMisprint(given, shown, kind);
    const std::string_view mark = "\xE2\x80\xA6";
    if (shown.size() < mark.size() || shown.substr(shown.size() - mark.size()) != mark) return "lines lost without a mark";
    return Unbroken(given).rfind(Unbroken(shown.substr(0, shown.size() - mark.size())), 0) == 0
               ? ""
               : "a text that is not its own beginning";
}

// Every text printed that reads as another, with why: a caption not whole or
// narrowed below `narrowest` of its width, a value neither whole nor its
// overflow mark, a text neither whole nor its beginning ending in "…" (a
// wrapped one: the lines that fit its box), a number printed as a text and
// cut.
inline std::vector<std::string> Misprints(const std::vector<text::TPrintedText>& texts, double narrowest = 0.95) {
    std::vector<std::string> found;
    for (const auto& t : texts) {
        std::string why;
        if (t.kind == text::TTextKind::Caption && t.narrowed < narrowest)
            why = "a caption narrowed to " + std::to_string(t.narrowed);
        if (why.empty() && t.wrapped) why = WrappedMisprint(t.text, t.shown, t.kind);
        const std::vector<std::string_view> given = LinesOf(t.text), shown = LinesOf(t.shown);
        if (why.empty() && !t.wrapped && given.size() != shown.size()) why = "lines lost";
        for (size_t i = 0; why.empty() && !t.wrapped && i < given.size(); ++i)
            why = LineMisprint(given[i], shown[i], t.kind);
        if (!why.empty()) found.push_back(why + ": \"" + t.text + "\" printed \"" + t.shown + "\"");
    }
    return found;
}

}  // namespace reportstest

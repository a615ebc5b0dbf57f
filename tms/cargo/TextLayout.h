// Texts joined from pieces into one character array, with a view of each,
// at compile time as at run time.
//
// One function lays the texts out, in order, through a TextLayout; it runs
// three times: to count the characters and the texts, to write the
// characters into an array of that size, and to make the views into the
// finished array. A constant array cannot be viewed while it is being built,
// hence the third run. LaidOutTexts makes the three runs of a layout
// function into constant arrays.
//
//   constexpr void Lay(TextLayout& out) { out.Add({"[ReturnName=\"", "AdicionarCarga", "Result\"]"}); }
//   LaidOutTexts<&Lay>::kViews[0] == "[ReturnName=\"AdicionarCargaResult\"]"
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

namespace tms::cargo {

class TextLayout {
public:
    // Only counts.
    constexpr TextLayout() = default;
    // Writes the characters into `chars`, which holds Chars() of the count.
    constexpr explicit TextLayout(std::span<char> chars) : write_(chars) {}
    // Makes the views into `laidOut`, the characters as written, into
    // `views`, which holds Texts() of the count.
    constexpr TextLayout(std::span<const char> laidOut, std::span<std::string_view> views)
        : read_(laidOut), views_(views) {}

    // Adds the text that the pieces make.
    constexpr void Add(std::initializer_list<std::string_view> pieces) {
        const std::size_t start = chars_;
        for (std::string_view piece : pieces) {
            if (!write_.empty()) piece.copy(write_.data() + chars_, piece.size());
            chars_ += piece.size();
        }
        if (!views_.empty()) views_[texts_] = std::string_view(read_.data() + start, chars_ - start);
        ++texts_;
    }

    // Adds a text as it stands, without copying its characters: one that
    // outlives the views, as the tables' texts do.
    constexpr void View(std::string_view text) {
        if (!views_.empty()) views_[texts_] = text;
        ++texts_;
    }

    constexpr std::size_t Chars() const { return chars_; }
    constexpr std::size_t Texts() const { return texts_; }

private:
    std::span<char> write_;
    std::span<const char> read_;
    std::span<std::string_view> views_;
    std::size_t chars_ = 0, texts_ = 0;
};

// The texts that Lay lays out, as constants: their characters and their
// views, in the order they were added.
template <void (*Lay)(TextLayout&)>
struct LaidOutTexts {
    static constexpr TextLayout kCount = [] {
        TextLayout count;
        Lay(count);
        return count;
    }();
    static constexpr std::array<char, kCount.Chars()> kChars = [] {
        std::array<char, kCount.Chars()> chars{};
        TextLayout out(chars);
        Lay(out);
        return chars;
    }();
    static constexpr std::array<std::string_view, kCount.Texts()> kViews = [] {
        std::array<std::string_view, kCount.Texts()> views{};
        TextLayout out(kChars, views);
        Lay(out);
        return views;
    }();
};

}  // namespace tms::cargo

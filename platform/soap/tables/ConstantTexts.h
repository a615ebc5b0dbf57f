// ConstantTexts: texts joined from pieces into one character array, with a
// view of each, at compile time as at run time.
//
// The constant tables' registrations need texts that no table holds as they
// stand ("[ReturnName=\"...Result\"]", a namespace's URI); joining them at
// compile time keeps a unit's first registration from building them. One
// function joins the texts, in order, through a TextJoiner; it runs three
// times: to count the characters and the texts, to write the characters
// into an array of that size, and to make the views into the finished array.
// A constant array cannot be viewed while it is being built, hence the third
// run. JoinedTexts makes the three runs of a joining function into constant
// arrays. (Nothing to do with platform/text, which lays text out on a page.)
//
//   constexpr void Join(TextJoiner& out) { out.Add({"[ReturnName=\"", "AdicionarCarga", "Result\"]"}); }
//   JoinedTexts<&Join>::kViews[0] == "[ReturnName=\"AdicionarCargaResult\"]"
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

namespace soap::tables {

class TextJoiner {
public:
    // Only counts.
    constexpr TextJoiner() = default;
    // Writes the characters into `chars`, which holds Chars() of the count.
    constexpr explicit TextJoiner(std::span<char> chars) : write_(chars) {}
    // Makes the views into `joined`, the characters as written, into
    // `views`, which holds Texts() of the count.
    constexpr TextJoiner(std::span<const char> joined, std::span<std::string_view> views)
        : read_(joined), views_(views) {}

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

// The texts that Join joins, as constants: their characters and their
// views, in the order they were added.
template <void (*Join)(TextJoiner&)>
struct JoinedTexts {
    static constexpr TextJoiner kCount = [] {
        TextJoiner count;
        Join(count);
        return count;
    }();
    static constexpr std::array<char, kCount.Chars()> kChars = [] {
        std::array<char, kCount.Chars()> chars{};
        TextJoiner out(chars);
        Join(out);
        return chars;
    }();
    static constexpr std::array<std::string_view, kCount.Texts()> kViews = [] {
        std::array<std::string_view, kCount.Texts()> views{};
        TextJoiner out(kChars, views);
        Join(out);
        return views;
    }();
};

}  // namespace soap::tables

// TextStore: an append-only arena of texts that a registry keeps.
//
// A registry keeps the texts it is given (namespaces, names, option texts)
// as views into a store of its own, a few large blocks instead of one heap
// text per name. A registration repeats most of its texts, and mostly from
// the same place (the namespace of every class of a unit from the unit's
// table, the option words of every call, a class's name as its subject and
// as its name), so a text given again from where it was given before, or
// alike one of the last two kept, and still the same bytes, gives the view
// kept for it instead of another copy. A kept text stays where it is until
// Clear.
//
//   std::string_view kept = store.Keep(computedText);
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace soap {

class TextStore {
public:
    // A copy of the text, valid until Clear; an empty text costs nothing.
    std::string_view Keep(std::string_view text);
    void Clear();

private:
    // Blocks start small and double up to kBlockBytes, so that a small
    // registration keeps its texts in a little memory.
    static constexpr std::size_t kFirstBlockBytes = 1024, kBlockBytes = 16 * 1024;
    static constexpr std::size_t kPlaces = 256;  // a power of two
    // Where a text was given from and the view kept for it.
    struct Place {
        const char* from = nullptr;
        std::string_view kept;
    };
    std::string_view Copy(std::string_view text);

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockBytes_ = 0;  // of blocks_.back()
    std::size_t used_ = 0;        // of blocks_.back()
    std::unique_ptr<Place[]> places_;  // by the address given from, made at the first text
    std::string_view last_[2];         // the two texts kept last
};

}  // namespace soap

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
// Texts that never change and outlive the store (a loaded library's constant
// data, where its string literals are) need no copy at all: the store can be
// told of such places, and keeps a text found inside one of them as it is.
//
//   std::string_view kept = store.Keep(computedText);
//   store.KeepInPlace(ReadOnlySegmentsOf(&someLiteral));
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace soap {

class TextStore {
public:
    // A copy of the text, valid until Clear; an empty text costs nothing.
    std::string_view Keep(std::string_view text);
    // From now on until Clear, a text lying wholly inside one of `lasting`
    // is kept where it is. The bytes there must stay as they are for as long
    // as the store keeps texts: the read-only segments of a library that is
    // not unloaded before the store is cleared. A place already known is not
    // added again.
    void KeepInPlace(std::span<const std::span<const char>> lasting);
    // Whether `text` lies wholly inside a place given to KeepInPlace.
    bool InPlace(std::string_view text) const {
        const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
        for (const Lasting& place : lasting_)
            if (begin >= place.begin && begin <= place.end && text.size() <= place.end - begin) return true;
        return false;
    }
    // The places given to KeepInPlace since the last Clear.
    std::vector<std::span<const char>> LastingPlaces() const;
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
    struct Lasting {
        std::uintptr_t begin, end;
    };
    std::vector<Lasting> lasting_;  // a library's few read-only segments
};

// Whether two texts hold the same bytes. The texts a registry compares are
// mostly the very bytes it keeps (kept once, or in place), so the same place
// answers without reading them.
inline bool SameBytes(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.data() == b.data() || a == b);
}

}  // namespace soap

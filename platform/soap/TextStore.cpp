// TextStore: texts copied into large blocks, a text given again kept once.
#include "platform/soap/TextStore.h"

#include <cstdint>
#include <algorithm>
#include <cstring>

namespace soap {

std::string_view TextStore::Copy(std::string_view text) {
    if (text.size() > kBlockBytes / 4) {
        // A long text gets a block of its own, kept before the current one.
        auto own = std::make_unique_for_overwrite<char[]>(text.size());
        std::memcpy(own.get(), text.data(), text.size());
        std::string_view kept(own.get(), text.size());
        // Putting the block before the last keeps blocks_.back() as the block that used_ and
        // blockBytes_ describe, so its free room stays usable.
        blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(own));
        return kept;
    }
    // Block sizes run 1024, 2048, ... up to 16384. A first text of 3000 bytes grows the first
    // block from 1024 to 2048 to 4096.
    if (used_ + text.size() > blockBytes_) {
        blockBytes_ = blockBytes_ == 0 ? kFirstBlockBytes : std::min(2 * blockBytes_, kBlockBytes);
        while (blockBytes_ < text.size()) blockBytes_ *= 2;
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockBytes_));
        used_ = 0;
    }
    char* place = blocks_.back().get() + used_;
    std::memcpy(place, text.data(), text.size());
    used_ += text.size();
    return {place, text.size()};
}

void TextStore::KeepInPlace(std::span<const std::span<const char>> lasting) {
    for (const std::span<const char> segment : lasting) {
        // Places are kept as integer addresses, so that InPlace can test a text against segments
        // from unrelated arrays.
        const auto begin = reinterpret_cast<std::uintptr_t>(segment.data());
        const Lasting place{begin, begin + segment.size()};
        if (std::none_of(lasting_.begin(), lasting_.end(),
                         [&](const Lasting& known) { return known.begin == place.begin && known.end == place.end; }))
            lasting_.push_back(place);
    }
}

std::string_view TextStore::Keep(std::string_view text) {
    if (text.empty()) return {};
    if (InPlace(text)) return text;
    const auto same = [&](std::string_view kept) {
        return kept.size() == text.size() && std::memcmp(kept.data(), text.data(), text.size()) == 0;
    };
    if (!places_) places_ = std::make_unique<Place[]>(kPlaces);
    // The address the text came from picks one of kPlaces slots. Another address landing on the
    // same slot simply replaces its entry.
    Place& place =
        places_[(reinterpret_cast<std::uintptr_t>(text.data()) * 0x9e3779b97f4a7c15ull >> 40) & (kPlaces - 1)];
    // The bytes are compared as well as the address, because the caller may have written other
    // bytes at the same address since.
    if (place.from == text.data() && same(place.kept)) return place.kept;
    std::string_view kept;
    if (same(last_[0])) kept = last_[0];
    else if (same(last_[1])) kept = last_[1];
    else {
        kept = Copy(text);
        // The newest copy goes to last_[0] and the older one to last_[1], so a text that
        // alternates with one other text is not copied again.
        last_[1] = last_[0];
        last_[0] = kept;
    }
    place = {text.data(), kept};
    return kept;
}

std::vector<std::span<const char>> TextStore::LastingPlaces() const {
    std::vector<std::span<const char>> places;
    places.reserve(lasting_.size());
    for (const Lasting& place : lasting_)
        places.emplace_back(reinterpret_cast<const char*>(place.begin), place.end - place.begin);
    return places;
}

void TextStore::Clear() {
    blocks_.clear();
    blockBytes_ = used_ = 0;
    // The slots and last_ hold views into the freed blocks, so they are dropped with them.
    places_.reset();
    last_[0] = last_[1] = {};
    lasting_.clear();
}

}  // namespace soap

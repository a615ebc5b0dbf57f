// TextStore: an append-only arena of texts that a registry keeps.
//
// A registry keeps the texts it is given (namespaces, names, option texts)
// as views into a store of its own, a few large blocks instead of one heap
// text per name: most of them are views into the units' static tables
// already, and a registration makes over a thousand of them. A kept text
// stays where it is until Clear.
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
    static constexpr std::size_t kBlockBytes = 16 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = kBlockBytes;  // in blocks_.back()
};

}  // namespace soap

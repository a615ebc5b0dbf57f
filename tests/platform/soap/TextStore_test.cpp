// The texts a registry keeps: each kept text reads back byte for byte for as
// long as the store lives, whatever became of the buffer it came from, and
// whatever was kept after it (texts alike or not, short and past a block).
#include "platform/soap/TextStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soap {
namespace {

TEST(TextStore, KeepsEveryTextAsItWasGiven) {
    const std::string kTexts[] = {
        "",
        "urn:x",
        "Ação \xC3\x28 \xFF",
        std::string("a\0b\0", 4),
        std::string(4095, 'n'),
        std::string(4097, 'l'),
        std::string(20000, 'h'),
        "urn:x",
        "urn:y",
        "urn:x ",
        "URN:X",
    };
    TextStore store;
    std::vector<std::string_view> kept;
    std::string buffer;
    for (int round = 0; round < 3; ++round)
        for (const std::string& text : kTexts) {
            buffer = text;  // the same buffer for every text
            kept.push_back(store.Keep(buffer));
            buffer.assign(buffer.size(), '?');
        }
    for (size_t i = 0; i < kept.size(); ++i) {
        const std::string& text = kTexts[i % std::size(kTexts)];
        EXPECT_EQ(kept[i], text) << i;
        if (!text.empty()) {
            EXPECT_NE(kept[i].data(), buffer.data());
        }
    }
    store.Clear();
    EXPECT_EQ(store.Keep("after"), "after");
}

}  // namespace
}  // namespace soap

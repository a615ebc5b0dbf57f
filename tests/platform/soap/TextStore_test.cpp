// The texts a registry keeps: each kept text reads back byte for byte for as
// long as the store lives, whatever became of the buffer it came from, and
// whatever was kept after it (texts alike or not, short and past a block).
#include "platform/soap/TextStore.h"

#include <gtest/gtest.h>

#include <span>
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

// Only a text wholly inside a place given is kept where it is; one that
// begins before, runs past or lies after it is copied, and Clear forgets the
// places.
TEST(TextStore, KeepsWhereItIsOnlyATextWhollyInsideALastingPlace) {
    static const char kBytes[] = "0123456789abcdefghij";
    const std::span<const char> place(kBytes + 5, 10);  // "56789abcde"
    TextStore store;
    store.KeepInPlace(std::span(&place, 1));
    store.KeepInPlace(std::span(&place, 1));  // known already
    struct Case {
        std::size_t at, size;
        bool inPlace;
    };
    const Case kCases[] = {
        {5, 10, true},  {5, 1, true},  {14, 1, true},  {9, 3, true},
        {4, 3, false},  {0, 2, false}, {13, 3, false}, {15, 2, false}, {17, 3, false},
    };
    for (const Case& c : kCases) {
        const std::string_view text(kBytes + c.at, c.size);
        const std::string_view kept = store.Keep(text);
        EXPECT_EQ(kept, text) << c.at;
        EXPECT_EQ(kept.data() == text.data(), c.inPlace) << c.at << "+" << c.size;
    }
    store.Clear();
    EXPECT_NE(store.Keep(std::string_view(kBytes + 5, 3)).data(), kBytes + 5);
}

}  // namespace
}  // namespace soap

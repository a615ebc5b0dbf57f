// The read-only segments of the object holding an address: its literals lie
// there, its writable data does not, and no segments hold the heap or stack.
// Its whole place holds both.
#include "platform/soap/ReadOnlySegments.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/soap/TRemotableTypeRegistry.h"

namespace soap {
namespace {

bool Inside(std::span<const std::span<const char>> segments, const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (const std::span<const char> segment : segments) {
        const auto begin = reinterpret_cast<std::uintptr_t>(segment.data());
        if (at >= begin && at - begin < segment.size()) return true;
    }
    return false;
}

int writable = 1;
const char kLiteral[] = "a literal of this test";
void ReadOnlySegmentsTest() {}

TEST(ReadOnlySegments, AreThoseOfTheObjectHoldingTheAddressAndNeverWritable) {
    const auto segments = ReadOnlySegmentsOf(kLiteral);
    ASSERT_FALSE(segments.empty());
    EXPECT_TRUE(Inside(segments, kLiteral + sizeof kLiteral - 1));
    EXPECT_TRUE(Inside(segments, "another literal"));
    EXPECT_FALSE(Inside(segments, &writable));
    // The platform library's own literals are another object's.
    EXPECT_FALSE(Inside(segments, MultiRefOptionName(ocDefault).data()));
    const auto heap = std::make_unique<char[]>(64);
    EXPECT_TRUE(ReadOnlySegmentsOf(heap.get()).empty());
    int local = 0;
    EXPECT_TRUE(ReadOnlySegmentsOf(&local).empty());
}

// The library's place as the loader has it: its code, its constants and
// its data alike, and nothing of the heap.
TEST(LoadedObject, HoldsTheCodeConstantsAndDataOfTheObject) {
    const std::span<const char> place = LoadedObjectOf(&writable);
    ASSERT_FALSE(place.empty());
    EXPECT_TRUE(Holds(place, "a literal"));
    EXPECT_TRUE(Holds(place, kLiteral));
    EXPECT_TRUE(Holds(place, &writable));
    EXPECT_TRUE(Holds(place, reinterpret_cast<const void*>(&ReadOnlySegmentsTest)));
    EXPECT_FALSE(Holds(place, MultiRefOptionName(ocDefault).data()))
        << "the platform library is another object";
    const auto heap = std::make_unique<char[]>(16);
    EXPECT_FALSE(Holds(place, heap.get()));
    EXPECT_TRUE(LoadedObjectOf(heap.get()).empty());
}

}  // namespace
}  // namespace soap

/*
 * Tests rtl::Variant conversions. Null reads as empty text but not as a number, text parses with a
 * decimal comma, and floats turn into integers by rounding half to even. A value outside the
 * 64-bit range raises a cast error that names its source type.
 */
#include "platform/rtl/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/rtl/Exceptions.h"

using rtl::Variant;

TEST(Variant, NullReadsAsEmptyTextButNotAsNumber) {
    Variant v;
    EXPECT_TRUE(v.IsNull());
    EXPECT_EQ(v.AsString(), "");
    EXPECT_THROW(v.AsInteger(), rtl::EVariantTypeCastError);
    EXPECT_THROW(v.AsFloat(), rtl::EVariantTypeCastError);
    EXPECT_THROW(v.AsDateTime(), rtl::EVariantTypeCastError);
}

TEST(Variant, TextConvertsWithDecimalComma) {
    struct Row { const char* text; double expected; } rows[] = {{"1,5", 1.5}, {" 42 ", 42}, {"-0,25", -0.25}};
    for (const auto& r : rows) EXPECT_DOUBLE_EQ(Variant(r.text).AsFloat(), r.expected) << r.text;
    EXPECT_EQ(Variant("17").AsInteger(), 17);
    EXPECT_THROW(Variant("abc").AsInteger(), rtl::EVariantTypeCastError);
    EXPECT_EQ(Variant(1.5).AsString(), "1,5");
}

TEST(Variant, FloatsRoundHalfToEvenAsIntegers) {
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    // True reads as -1.
    EXPECT_EQ(Variant(true).AsInteger(), -1);
}

TEST(Variant, ARealOutsideTheIntegersRangeIsAnOverflowNotAnInteger) {
    // Each value lies outside int64: 1e300, below -2^63, exactly 2^63 (one past INT64_MAX), NaN,
    // and text that parses to 1e300.
    const struct {
        Variant value;
        const char* type;
    } rows[] = {{Variant(1e300), "Double"}, {Variant(-9.3e18), "Double"}, {Variant(9223372036854775808.0), "Double"},
                {Variant(std::nan("")), "Double"}, {Variant("1e300"), "String"}};
    for (const auto& r : rows) {
        try {
            r.value.AsInteger();
            ADD_FAILURE() << r.value.AsString() << " gave an integer";
        } catch (const rtl::EVariantTypeCastError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Overflow while converting variant of type (") + r.type + ") into type (Int64)");
        }
    }
    // -2^63 itself fits, so it converts exactly.
    EXPECT_EQ(Variant(-9223372036854775808.0).AsInteger(), INT64_MIN);
    // 9.2e18 is an exact double and lies within range.
    EXPECT_EQ(Variant(9.2e18).AsInteger(), 9200000000000000000);
}

#include "platform/rtl/Variant.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(Variant(true).AsInteger(), -1);
}

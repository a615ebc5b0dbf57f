#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"

using namespace rtl;

// Reference day counts from the class library's documented epoch (30/12/1899 = 0).
TEST(DateTime, EncodesAndDecodesKnownDays) {
    struct Row { int y, m, d; double days; } rows[] = {
        {1899, 12, 30, 0}, {1900, 1, 1, 2}, {1997, 10, 7, 35710}, {2000, 2, 29, 36585}, {2025, 2, 22, 45710}};
    for (const auto& r : rows) {
        EXPECT_EQ(EncodeDate(r.y, r.m, r.d), r.days) << r.y << "-" << r.m << "-" << r.d;
        DateParts p = DecodeDate(r.days);
        EXPECT_EQ(p.year, r.y);
        EXPECT_EQ(p.month, r.m);
        EXPECT_EQ(p.day, r.d);
    }
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
}

TEST(DateTime, FormatsAndParsesShortDates) {
    double v = EncodeDate(2026, 12, 5) + EncodeTime(14, 3, 9);
    EXPECT_EQ(DateToStr(v), "05/12/2026");
    EXPECT_EQ(FormatDateTime("yyyymmdd hh:nn:ss", v), "20261205 14:03:09");
    EXPECT_EQ(FormatDateTime("ddmmyy", v), "051226");
    EXPECT_EQ(StrToDate("05/12/2026"), EncodeDate(2026, 12, 5));
    EXPECT_THROW(StrToDate("31/02/2026"), EConvertError);
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 15)), 3);  // a Tuesday
}

TEST(DateTime, ClockCanBePinned) {
    ScopedClock pin(45710.5);
    EXPECT_EQ(Now(), 45710.5);
    EXPECT_EQ(Today(), 45710);
}

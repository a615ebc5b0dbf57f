/*
 * Checks the rtl day-count dates, which count days from 30/12/1899 as zero and hold the time of
 * day as the fraction. The tests trace known days both ways and walk every day from kMinDateTime
 * to kMaxDateTime. They also format and parse day/month/year text, pin the clock, and check that
 * values outside the calendar raise EConvertError.
 */
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"

using namespace rtl;

// Reference day counts from the class library's documented epoch (30/12/1899 = 0).
TEST(DateTime, EncodesAndDecodesKnownDays) {
    // 1900-01-01 is 2 because 31/12/1899 is day 1; 2000-02-29 checks a leap century.
    struct Row { int y, m, d; double days; } rows[] = {
        {1899, 12, 30, 0}, {1900, 1, 1, 2}, {1997, 10, 7, 35710}, {2000, 2, 29, 36585}, {2025, 2, 22, 45710}};
    for (const auto& r : rows) {
        EXPECT_EQ(EncodeDate(r.y, r.m, r.d), r.days) << r.y << "-" << r.m << "-" << r.d;
        DateParts p = DecodeDate(r.days);
        EXPECT_EQ(p.year, r.y);
        EXPECT_EQ(p.month, r.m);
        EXPECT_EQ(p.day, r.d);
    }
    // 2023 is not a leap year, so its 29 February is refused.
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
}

// Every day from 01/01/0001 to 31/12/9999 decodes to the date that encodes
// to it, and the next day is the next date.
TEST(DateTime, EveryDayOfTheRangeDecodesToItsOwnDate) {
    // Starts at the day before 01/01/0001 (year 0, December 31), so the first day passes the
    // new-year test.
    DateParts before{0, 12, 31};
    for (double day = kMinDateTime; day < kMaxDateTime; ++day) {
        // 0.75 lies in the afternoon of each day, so decoding must drop the time part and still
        // give that day's date.
        const DateParts p = DecodeDate(day + 0.75);
        // Only three ways to follow a date are accepted: the next day, the first of the next
        // month, or 1 January after a December.
        const bool next = (p.year == before.year && p.month == before.month && p.day == before.day + 1) ||
                          (p.year == before.year && p.month == before.month + 1 && p.day == 1) ||
                          (p.year == before.year + 1 && p.month == 1 && p.day == 1 && before.month == 12);
        ASSERT_TRUE(next) << p.year << "-" << p.month << "-" << p.day << " after " << before.year << "-"
                          << before.month << "-" << before.day;
        // Encoding the decoded date must give back the same whole day count.
        ASSERT_EQ(EncodeDate(p.year, p.month, p.day), day);
        before = p;
    }
    // The loop stops before kMaxDateTime, so the last day decoded must be 31/12/9999.
    EXPECT_EQ(before.year, 9999);
    EXPECT_EQ(before.day, 31);
}

TEST(DateTime, FormatsAndParsesShortDates) {
    // The time is added as the fraction of a day.
    double v = EncodeDate(2026, 12, 5) + EncodeTime(14, 3, 9);
    EXPECT_EQ(DateToStr(v), "05/12/2026");
    // In these masks mm is the month and nn the minutes.
    EXPECT_EQ(FormatDateTime("yyyymmdd hh:nn:ss", v), "20261205 14:03:09");
    EXPECT_EQ(FormatDateTime("ddmmyy", v), "051226");
    EXPECT_EQ(StrToDate("05/12/2026"), EncodeDate(2026, 12, 5));
    EXPECT_THROW(StrToDate("31/02/2026"), EConvertError);
    // 15/12/2026 is a Tuesday and gives 3, so Sunday counts as 1.
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 15)), 3);  // a Tuesday
}

TEST(DateTime, ClockCanBePinned) {
    // ScopedClock fixes Now for this scope, and Today drops the time part. 45710 is 22/02/2025,
    // from the rows above.
    ScopedClock pin(45710.5);
    EXPECT_EQ(Now(), 45710.5);
    EXPECT_EQ(Today(), 45710);
}

// Values no calendar day answers to: each must be refused at once, never
// decoded (a huge day count used to loop for ever after an out-of-range cast).
TEST(DateTime, RefusesValuesOutsideTheCalendar) {
    // These are not-a-number, both infinities, counts far past either end, and values at or just
    // beyond the ends of the range.
    const double bad[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e12, 7.9e11, -1e12, 1e300, 2958466.0, -693593.5};
    for (double v : bad) {
        SCOPED_TRACE(v);
        EXPECT_FALSE(IsValidDateTime(v));
        EXPECT_THROW(DecodeDate(v), EConvertError);
        EXPECT_THROW(DecodeTime(v), EConvertError);
        EXPECT_THROW(DayOfWeek(v), EConvertError);
        EXPECT_THROW(DateOf(v), EConvertError);
        EXPECT_THROW(IncMonth(v, 1), EConvertError);
        EXPECT_THROW(FormatDateTime("yyyy", v), EConvertError);
        EXPECT_THROW(DateToStr(v), EConvertError);
        EXPECT_THROW(DateTimeToStr(v), EConvertError);
    }
}

TEST(DateTime, CalendarEndsAreDates) {
    EXPECT_EQ(EncodeDate(1, 1, 1), kMinDateTime);
    // kMaxDateTime is one past the last day, so the range is half-open, and 23:59 of that last day
    // still formats.
    EXPECT_EQ(EncodeDate(9999, 12, 31) + 1, kMaxDateTime);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 0)), "31/12/9999 23:59");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", kMinDateTime), "01/01/0001");
}

TEST(DateTime, IncMonthRefusesLeavingTheCalendar) {
    const double end = EncodeDate(9999, 12, 15);
    EXPECT_THROW(IncMonth(end, 1), EConvertError);
    EXPECT_THROW(IncMonth(EncodeDate(1, 1, 15), -1), EConvertError);
    // Month counts at the limits of int must be refused, not wrapped into a date inside the range.
    EXPECT_THROW(IncMonth(end, 2147483647), EConvertError);
    EXPECT_THROW(IncMonth(end, -2147483647 - 1), EConvertError);
    // 31 January plus a month is cut to the last day of February, which is 29 in 2024.
    EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31), 1), EncodeDate(2024, 2, 29));
}

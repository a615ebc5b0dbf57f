// Date-time arithmetic on day counts since 30 Dec 1899.
#include "platform/rtl/DateTime.h"

#include <cmath>
#include <cstdio>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace rtl {

namespace {

// Days from 1 Jan of year 1 to 30 Dec 1899 in the proleptic Gregorian calendar.
constexpr long kDelta = 693594;

// Converts between calendar dates and day numbers, where day 0 is 30 Dec 1899 and the fraction is
// the time of day. It also formats values by a pattern and parses day-month-year text. Encoding
// counts whole days from 1 Jan of year 1 and subtracts kDelta. Decoding uses a calendar counted
// from March instead. Each value that is decoded is first checked against
// kMinDateTime..kMaxDateTime, and bad input throws EConvertError. DaysBeforeYear counts the days
// in the years before y, adding a leap day for every fourth year except centuries not divisible by
// 400.
long DaysBeforeYear(int y) { long p = y - 1; return p * 365 + p / 4 - p / 100 + p / 400; }

}  // namespace

bool IsValidDateTime(TDateTime value) { return value >= kMinDateTime && value < kMaxDateTime; }

void CheckDateTime(TDateTime value) {
    if (IsValidDateTime(value)) return;
    char buf[96];
    std::snprintf(buf, sizeof buf, "Invalid date value %g: dates run from 01/01/0001 to 31/12/9999", value);
    throw EConvertError(buf);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    // month must already be 1..12, since it indexes the table directly.
    return days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
    // Day 31 in April or 29 Feb 1900 fails here, because the day is checked against that month's
    // real length.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    long n = DaysBeforeYear(year);
    for (int m = 1; m < month; ++m) n += DaysInMonth(year, m);
    n += day;
    // Since kDelta is the day count up to 30 Dec 1899, that date encodes as 0 and 1 Jan 1900 as 2.
    value = static_cast<double>(n - kDelta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime v;
    if (!TryEncodeDate(year, month, day, v)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "Invalid date: %04d-%02d-%02d", year, month, day);
        throw EConvertError(buf);
    }
    return v;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw EConvertError("Invalid time");
    // The result is a fraction of a day: 06:00:00.000 gives 0.25.
    return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
}

DateParts DecodeDate(TDateTime value) {
    CheckDateTime(value);
    // Days counted from 1 March of year 0, so that a leap day ends its year
    // and every month follows from the day of the year with no table: whole
    // cycles of 400 years, then years, then months of 153 days per five.
    const long z = static_cast<long>(std::floor(value)) + kDelta + 305;
    const long era = z / 146097, dayOfEra = z - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // A dayOfYear of 0 gives month 0 (March), day 1; a dayOfYear of 306 gives (1530 + 2) / 153 =
    // 10, which maps to January, and day 306 - 306 + 1 = 1.
    const long monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February close the March-based year, so they belong to the next calendar year.
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

TimeParts DecodeTime(TDateTime value) {
    CheckDateTime(value);
    double frac = value - std::floor(value);
    long ms = std::lround(frac * 86400000.0);
    // A fraction that rounds up to a whole day is held at 23:59:59.999, so the time never rolls
    // into the next date.
    if (ms >= 86400000) ms = 86399999;
    return {static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
            static_cast<int>(ms % 1000)};
}

int DayOfWeek(TDateTime value) {
    CheckDateTime(value);
    long n = static_cast<long>(std::floor(value));
    // 30 Dec 1899 was a Saturday (7).
    long r = ((n - 1) % 7 + 7) % 7;
    return static_cast<int>(r + 1);
}

TDateTime DateOf(TDateTime value) {
    CheckDateTime(value);
    return std::floor(value);
}

TDateTime IncMonth(TDateTime value, int months) {
    DateParts d = DecodeDate(value);
    // Counted in 64 bits so a huge month count cannot wrap into the calendar.
    long long total = d.year * 12LL + (d.month - 1) + months;
    // A total below 12 would fall before year 1, and 120000 or more would fall past year 9999.
    if (total < 12 || total >= 10000 * 12LL) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "Invalid date: %d months from %04d-%02d-%02d", months, d.year, d.month, d.day);
        throw EConvertError(buf);
    }
    int y = static_cast<int>(total / 12), m = static_cast<int>(total % 12) + 1;
    // The day is cut to the target month's length: 31 Jan plus one month gives 28 Feb, or 29 Feb
    // in a leap year.
    int day = std::min(d.day, DaysInMonth(y, m));
    // The time of day carries over unchanged.
    return EncodeDate(y, m, day) + (value - std::floor(value));
}

std::string FormatDateTime(std::string_view pattern, TDateTime value) {
    DateParts d = DecodeDate(value);
    TimeParts t = DecodeTime(value);
    std::string out;
    char buf[16];
    size_t i = 0;
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < pattern.size() && (pattern[i + n] | 0x20) == c) ++n;
        return n;
    };
    while (i < pattern.size()) {
        char c = static_cast<char>(pattern[i] | 0x20);
        if (pattern[i] == '"') {
            // Text between double quotes is copied as it is; a quote with no closing one copies
            // the rest of the pattern.
            size_t close = pattern.find('"', i + 1);
            if (close == std::string_view::npos) close = pattern.size();
            out.append(pattern.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        size_t n = (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's' || c == 'z') ? run(c) : 0;
        // Characters outside the token letters give n = 0 and reach default, which copies one
        // character.
        switch (n ? c : 0) {
            case 'd': std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d.day); break;
            case 'm': std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d.month); break;
            case 'y':
                // Three or more y's give the four-digit year; one or two give the last two digits,
                // so 2024 prints as "24".
                if (n >= 3) std::snprintf(buf, sizeof buf, "%04d", d.year);
                else std::snprintf(buf, sizeof buf, "%02d", d.year % 100);
                break;
            case 'h': std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", t.hour); break;
            case 'n': std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", t.minute); break;
            case 's': std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", t.second); break;
            case 'z': std::snprintf(buf, sizeof buf, n >= 3 ? "%03d" : "%d", t.millisecond); break;
            default:
                out += pattern[i++];
                continue;
        }
        out += buf;
        i += n;
    }
    return out;
}

std::string DateToStr(TDateTime value) { return FormatDateTime(FormatSettings().shortDateFormat, value); }

std::string DateTimeToStr(TDateTime value) {
    std::string s = DateToStr(value);
    // The time part is added only when the value has a fraction, so midnight shows just the date.
    if (value != std::floor(value)) s += " " + FormatDateTime(FormatSettings().longTimeFormat, value);
    return s;
}

bool TryStrToDateTime(std::string_view text, TDateTime& value) {
    std::string s = Trim(text);
    int d = 0, m = 0, y = 0, hh = 0, nn = 0, ss = 0;
    char sep1 = 0, sep2 = 0;
    int consumed = 0;
    // The order is day, separator, month, separator, year; a separator other than the date
    // separator is rejected just below.
    if (std::sscanf(s.c_str(), "%2d%c%2d%c%4d%n", &d, &sep1, &m, &sep2, &y, &consumed) < 5) return false;
    char dsep = FormatSettings().dateSeparator;
    if (sep1 != dsep || sep2 != dsep) return false;
    size_t yearDigits = 0;
    for (size_t k = s.find_last_of(dsep) + 1; k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])); ++k) ++yearDigits;
    // A one- or two-digit year is expanded around 50: "05" becomes 2005 and "75" becomes 1975.
    if (yearDigits <= 2) y += y < 50 ? 2000 : 1900;
    std::string rest = Trim(s.substr(static_cast<size_t>(consumed)));
    if (!rest.empty()) {
        int n2 = 0;
        // n2 is updated after the minutes and again after the seconds, so both "hh:nn" and
        // "hh:nn:ss" must use up the whole rest of the text.
        int got = std::sscanf(rest.c_str(), "%2d:%2d%n:%2d%n", &hh, &nn, &n2, &ss, &n2);
        if (got < 2 || static_cast<size_t>(n2) != rest.size()) return false;
    }
    TDateTime date;
    if (!TryEncodeDate(y, m, d, date)) return false;
    // Hours, minutes and seconds are range-checked here so that EncodeTime does not throw for text
    // that only fails to parse.
    if (hh > 23 || nn > 59 || ss > 59) return false;
    value = date + EncodeTime(hh, nn, ss);
    return true;
}

TDateTime StrToDate(std::string_view text) {
    TDateTime v;
    if (!TryStrToDateTime(text, v)) throw EConvertError("'" + std::string(text) + "' is not a valid date");
    return v;
}

}  // namespace rtl

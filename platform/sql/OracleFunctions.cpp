// Oracle functions as SQLite functions. Each reads its arguments as the
// engine holds them (NULL, INTEGER, REAL, TEXT) and answers as Oracle would;
// failures answer with Oracle's error text ("ORA-01722: invalid number").
#include "platform/sql/OracleFunctions.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Utf8.h"
#include "platform/sql/CaseMapping.h"
#include "platform/sql/EngineMemory.h"
#include "platform/sql/EngineUtf8.h"

namespace sql {

namespace {

using Args = sqlite3_value**;

bool IsNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

std::string_view RawText(sqlite3_value* v) {
    const unsigned char* p = sqlite3_value_text(v);
    return p ? std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_value_bytes(v)))
             : std::string_view();
}

// A number as Oracle writes it without a format: no trailing zeros, the
// session's decimal separator.
std::string NumberText(double d) {
    if (std::fabs(d) < 1e15 && d == std::floor(d)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(d));
        return buf;
    }
    return rtl::FloatToStr(d);
}

// A value read as text, as Oracle's implicit conversion gives it.
std::string Text(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return {};
        case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(v));
        case SQLITE_FLOAT: return NumberText(sqlite3_value_double(v));
        default: return std::string(RawText(v));
    }
}

// A value's text where the engine keeps it, not copied; a number as Text
// writes it (into `number`).
std::string_view TextView(sqlite3_value* v, std::string& number) {
    const int type = sqlite3_value_type(v);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return RawText(v);
    number = Text(v);
    return number;
}

// A text Oracle reads as a number: digits with an optional sign, point and
// exponent. "nan", "inf" and hexadecimal forms are not numbers to Oracle.
bool IsNumberText(std::string_view t) {
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ',' || c == 'e' || c == 'E' ||
              c == ' ' || c == '\t'))
            return false;
    return true;
}

bool Number(sqlite3_value* v, double& out) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: out = static_cast<double>(sqlite3_value_int64(v)); return true;
        case SQLITE_FLOAT: out = sqlite3_value_double(v); return !std::isnan(out);
        case SQLITE_TEXT: {
            std::string_view t = RawText(v);
            if (!IsNumberText(t)) return false;
            if (rtl::TryStrToFloat(t, out)) return std::isfinite(out);
            // The engine's own form ("1.5") is a number too.
            std::string s(t);
            char* endp = nullptr;
            out = std::strtod(s.c_str(), &endp);
            return !s.empty() && endp && *endp == 0 && std::isfinite(out);
        }
        default: return false;
    }
}

// A count or position read from a number: truncated, then held to [lo, hi]
// before it becomes an integer, so no value (however huge) is cast unchecked.
long ClampedInteger(double d, long lo, long hi) {
    d = std::trunc(d);
    if (d <= static_cast<double>(lo)) return lo;
    if (d >= static_cast<double>(hi)) return hi;
    return static_cast<long>(d);
}

void ResultText(sqlite3_context* ctx, std::string_view s) {
    if (s.empty()) sqlite3_result_null(ctx);  // Oracle's empty text is Null
    else sqlite3_result_text64(ctx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void ResultNumber(sqlite3_context* ctx, double d) {
    if (std::isfinite(d) && std::fabs(d) < 9e15 && d == std::floor(d))
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

void InvalidNumber(sqlite3_context* ctx) { sqlite3_result_error(ctx, "ORA-01722: invalid number", -1); }

// What a call takes beside the engine's values (copies of its arguments,
// tables of positions or of a search, the text it builds) is charged to the
// memory bound of the statement that runs it before it is taken
// (EngineMemory.h). A call that would pass the bound answers "too big",
// which the bound reports as its own, and never "out of memory", which ends
// the caller's whole transaction.
bool Charged(sqlite3_context* ctx, MemoryCharge& charge, size_t bytes) {
    if (charge.Add(bytes)) return true;
    sqlite3_result_error_toobig(ctx);
    return false;
}

// The bytes of a text or blob argument, read without converting it.
size_t ArgBytes(sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    return type == SQLITE_TEXT || type == SQLITE_BLOB ? static_cast<size_t>(sqlite3_value_bytes(v)) : 32;
}

// The flag that stops a call of this connection's functions (OracleFunctions.h);
// null while nothing may stop one.
const std::atomic<bool>* StopFlagOf(sqlite3_context* ctx) {
    const auto* source = static_cast<const StopFlag*>(sqlite3_user_data(ctx));
    return source && source->read ? source->read(source->owner) : nullptr;
}

// A long call's look at the flag that stops it, once every so many steps of
// its loops (a few microseconds of work apart): over a value of many MB one
// call can take longer than a filter's whole bound allows past it. A call
// that saw the flag up ends with SQLITE_INTERRUPT (Interrupted), which the
// time bound reports as its own.
class Stop {
public:
    explicit Stop(sqlite3_context* ctx) : flag_(StopFlagOf(ctx)) {}
    // True once the flag is up, as seen at one step in kStepsPerLook.
    bool Now() {
        if (up_) return true;
        if (!flag_ || (++steps_ & (kStepsPerLook - 1)) != 0) return false;
        up_ = flag_->load(std::memory_order_relaxed);
        return up_;
    }
    // Whether a loop ended because the flag was up.
    bool Up() const { return up_; }

private:
    static constexpr unsigned kStepsPerLook = 1u << 14;
    const std::atomic<bool>* flag_;
    unsigned steps_ = 0;
    bool up_ = false;
};

void Interrupted(sqlite3_context* ctx) { sqlite3_result_error_code(ctx, SQLITE_INTERRUPT); }

// The text functions divide a text into characters as the engine's own
// LENGTH and SUBSTR do (EngineUtf8.h), not by rtl::utf8's strict reading: a
// criterion that mixes the two must cut the same text at the same places,
// whatever bytes a value holds.

// The characters of UTF-8 text.
size_t CharCount(std::string_view s, Stop& stop) {
    size_t count = 0;
    for (size_t i = 0; i < s.size() && !stop.Now(); i = EngineCharEnd(s, i)) ++count;
    return count;
}

// Where the character `skip` characters after the one at `from` begins;
// s.size() past the last.
size_t CharStart(std::string_view s, size_t from, size_t skip, Stop& stop) {
    size_t i = from;
    for (; skip > 0 && i < s.size() && !stop.Now(); --skip) i = EngineCharEnd(s, i);
    return i;
}

// The occurrences of a non-empty pattern in texts, left to right.
// Knuth-Morris-Pratt: linear in text and pattern, so no pair of huge
// arguments can hold the engine inside one call. Its table (four bytes a
// pattern byte: a value is below 2 GB, as the engine counts its bytes in an
// int) is built once for every search of the call.
class PatternSearch {
public:
    PatternSearch(std::string_view pattern, Stop& stop) : pattern_(pattern), fail_(pattern.size(), 0) {
        for (size_t i = 1, k = 0; i < pattern.size() && !stop.Now(); ++i) {
            while (k > 0 && pattern[i] != pattern[k]) k = fail_[k - 1];
            if (pattern[i] == pattern[k]) ++k;
            fail_[i] = static_cast<uint32_t>(k);
        }
    }
    // Calls found(offset) for every occurrence in the text (overlapping
    // ones too unless `disjoint`) until it returns false or the stop comes.
    template <typename Found>
    void ForEach(std::string_view text, bool disjoint, Stop& stop, Found found) const {
        const size_t m = pattern_.size();
        if (stop.Up()) return;  // the table is not whole
        for (size_t i = 0, k = 0; i < text.size() && !stop.Now(); ++i) {
            while (k > 0 && text[i] != pattern_[k]) k = fail_[k - 1];
            if (text[i] == pattern_[k]) ++k;
            if (k == m) {
                if (!found(i + 1 - m)) return;
                k = disjoint ? 0 : fail_[k - 1];
            }
        }
    }

private:
    std::string_view pattern_;
    std::vector<uint32_t> fail_;
};

// The longest text the engine takes from a function on this connection.
size_t MaxTextBytes(sqlite3_context* ctx) {
    return static_cast<size_t>(sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1));
}

// Oracle compares a text with a number as numbers, two texts as texts.
int Compare(sqlite3_value* a, sqlite3_value* b) {
    double x, y;
    bool an = sqlite3_value_type(a) != SQLITE_TEXT, bn = sqlite3_value_type(b) != SQLITE_TEXT;
    if ((an || bn) && Number(a, x) && Number(b, y)) return x < y ? -1 : (x > y ? 1 : 0);
    std::string_view s = RawText(a), t = RawText(b);
    return s < t ? -1 : (s > t ? 1 : 0);
}

// Digits are held to what a double can show: beyond 400 either way the
// answer is the value itself or zero.
double RoundHalfAway(double x, double digitsD) {
    if (!std::isfinite(x)) return x;
    int digits = static_cast<int>(ClampedInteger(digitsD, -400, 400));
    if (digits < -308) return 0.0 * x;
    double scale = std::pow(10.0, digits);
    double scaled = x * scale;
    // Already whole at this precision (or beyond the double's range scaled).
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return x;
    // Nudge for binary representation: 2.675 rounds to 2.68 as in decimal.
    double r = std::round(scaled + (scaled >= 0 ? 1e-9 : -1e-9) * std::max(1.0, std::fabs(scaled)) * 1e-6);
    return r / scale;
}

// ---- dates

struct DateFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view word) {
    if (s.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = s[at + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i]) return false;
    }
    return true;
}

// The date elements of a format, longest first. HH is the hour of twelve
// when written, and read as any hour.
enum class DatePart { FullYear, Year, Month, Day, Hour24, Hour12, Minute, Second };
struct DateElement {
    std::string_view name;
    int digits;
    DatePart part;
};
constexpr DateElement kDateElements[] = {
    {"YYYY", 4, DatePart::FullYear}, {"RRRR", 4, DatePart::FullYear}, {"HH24", 2, DatePart::Hour24},
    {"HH12", 2, DatePart::Hour12},   {"YY", 2, DatePart::Year},       {"RR", 2, DatePart::Year},
    {"MM", 2, DatePart::Month},      {"DD", 2, DatePart::Day},        {"HH", 2, DatePart::Hour12},
    {"MI", 2, DatePart::Minute},     {"SS", 2, DatePart::Second}};

const DateElement* ElementAt(std::string_view fmt, size_t at) {
    char first = fmt[at];
    if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
    if (first != 'Y' && first != 'R' && first != 'H' && first != 'M' && first != 'D' && first != 'S') return nullptr;
    for (const auto& e : kDateElements)
        if (e.name[0] == first && StartsWithNoCase(fmt, at, e.name)) return &e;
    return nullptr;
}

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads text by an Oracle date format; separators match any run of
// non-alphanumeric characters. Input ending early leaves the rest at zero.
// A format of many MB is read no further once the stop has come (the
// answer is then false, with no error).
bool ParseDate(std::string_view text, std::string_view fmt, double& out, std::string& error, Stop& stop) {
    DateFields f;
    f.day = 1;
    f.month = 1;
    size_t ti = 0, fi = 0;
    bool seenYear = false;
    while (fi < fmt.size()) {
        if (stop.Now()) return false;
        if (ti >= text.size()) break;
        if (const DateElement* e = ElementAt(fmt, fi)) {
            while (ti < text.size() && text[ti] == ' ') ++ti;
            int value = 0, n = 0;
            while (ti < text.size() && n < e->digits && text[ti] >= '0' && text[ti] <= '9') {
                value = value * 10 + (text[ti] - '0');
                ++ti;
                ++n;
            }
            if (n == 0) { error = "ORA-01858: a non-numeric character was found where a numeric was expected"; return false; }
            switch (e->part) {
                case DatePart::FullYear: f.year = n <= 2 ? (value < 50 ? 2000 + value : 1900 + value) : value; seenYear = true; break;
                case DatePart::Year: f.year = value < 50 ? 2000 + value : 1900 + value; seenYear = true; break;
                case DatePart::Month: f.month = value; break;
                case DatePart::Day: f.day = value; break;
                case DatePart::Hour24:
                case DatePart::Hour12: f.hour = value; break;
                case DatePart::Minute: f.minute = value; break;
                case DatePart::Second: f.second = value; break;
            }
            fi += e->name.size();
        } else if (!IsAlnum(fmt[fi])) {
            while (fi < fmt.size() && !IsAlnum(fmt[fi]) && !ElementAt(fmt, fi)) ++fi;
            while (ti < text.size() && !IsAlnum(text[ti])) ++ti;
        } else {
            error = "ORA-01821: date format not recognized";
            return false;
        }
    }
    while (ti < text.size() && text[ti] == ' ') ++ti;
    if (ti < text.size()) { error = "ORA-01830: date format picture ends before converting entire input string"; return false; }
    if (!seenYear) { error = "ORA-01840: input value not long enough for date format"; return false; }
    double date;
    if (f.month < 1 || f.month > 12) { error = "ORA-01843: not a valid month"; return false; }
    if (!rtl::TryEncodeDate(f.year, f.month, f.day, date)) { error = "ORA-01847: day of month must be between 1 and last day of month"; return false; }
    if (f.hour > 23 || f.minute > 59 || f.second > 59) { error = "ORA-01850: hour must be between 0 and 23"; return false; }
    out = date + (f.hour * 3600 + f.minute * 60 + f.second) / 86400.0;
    return true;
}

// Oracle's own refusal of a date beyond its calendar; ours ends at 9999 as
// Oracle's does (years before 1 are not kept).
constexpr const char* kDateOutOfRange = "ORA-01841: (full) year must be between -4713 and +9999, and not be 0";

// Appends v (0 to 9999) with at least `width` digits, zeros in front.
void AppendDigits(std::string& out, int v, int width) {
    char digits[8];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 8);
    for (int k = n; k < width; ++k) out += '0';
    while (n > 0) out += digits[--n];
}

// A format of many MB is written no further once the stop has come.
std::string FormatDate(double value, std::string_view fmt, Stop& stop) {
    rtl::DateParts d = rtl::DecodeDate(value);
    rtl::TimeParts t = rtl::DecodeTime(value);
    std::string out;
    out.reserve(fmt.size());
    for (size_t i = 0; i < fmt.size() && !stop.Now();) {
        if (fmt[i] == '"') {
            size_t close = fmt.find('"', i + 1);
            if (close == std::string_view::npos) close = fmt.size();
            out.append(fmt.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (const DateElement* e = ElementAt(fmt, i)) {
            switch (e->part) {
                case DatePart::FullYear: AppendDigits(out, d.year, 4); break;
                case DatePart::Year: AppendDigits(out, d.year % 100, 2); break;
                case DatePart::Month: AppendDigits(out, d.month, 2); break;
                case DatePart::Day: AppendDigits(out, d.day, 2); break;
                case DatePart::Hour24: AppendDigits(out, t.hour, 2); break;
                case DatePart::Hour12: AppendDigits(out, t.hour % 12 == 0 ? 12 : t.hour % 12, 2); break;
                case DatePart::Minute: AppendDigits(out, t.minute, 2); break;
                case DatePart::Second: AppendDigits(out, t.second, 2); break;
            }
            i += e->name.size();
            continue;
        }
        if (StartsWithNoCase(fmt, i, "D") && !(i + 1 < fmt.size() && IsAlnum(fmt[i + 1]))) {
            out += std::to_string(rtl::DayOfWeek(value));
            ++i;
            continue;
        }
        out += fmt[i++];
    }
    return out;
}

bool IsDateFormat(std::string_view fmt) {
    for (size_t i = 0; i + 1 < fmt.size(); ++i) {
        char c = fmt[i], next = fmt[i + 1];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (next >= 'a' && next <= 'z') next = static_cast<char>(next - 'a' + 'A');
        if (c == next && (c == 'Y' || c == 'R' || c == 'M' || c == 'D' || c == 'H' || c == 'S')) return true;
    }
    return false;
}

// Number formats: 9 (digit, blank when leading), 0 (digit), . or D (decimal
// point), , or G (group separator), FM (no padding). Too many digits give #.
// A format of many MB is read no further once the stop has come (out is
// then left unfinished).
bool FormatNumber(double value, std::string_view fmt, std::string& out, Stop& stop) {
    bool fm = StartsWithNoCase(fmt, 0, "FM");
    if (fm) fmt.remove_prefix(2);
    size_t point = std::string_view::npos;
    for (size_t i = 0; i < fmt.size(); ++i)
        if (fmt[i] == '.' || fmt[i] == 'D' || fmt[i] == 'd') { point = i; break; }
    std::string_view intMask = fmt.substr(0, point);
    std::string_view fracMask = point == std::string_view::npos ? std::string_view() : fmt.substr(point + 1);
    int intDigits = 0, fracDigits = 0;
    for (char c : intMask) {
        if (c == '9' || c == '0') ++intDigits;
        else if (c != ',' && c != 'G' && c != 'g') return false;
        if (stop.Now()) return true;
    }
    for (char c : fracMask) {
        if (c == '9' || c == '0') ++fracDigits;
        else return false;
        if (stop.Now()) return true;
    }
    double rounded = RoundHalfAway(std::fabs(value), fracDigits);
    if (!std::isfinite(rounded)) {
        out.assign(fmt.size() + 1, '#');
        return true;
    }
    // A double's exact decimal form ends within 1074 places: further places
    // are zeros, written here rather than by the C library, whose time for
    // a precision of millions is far more than their count.
    constexpr int kExactPlaces = 1100;
    const int printed = std::min(fracDigits, kExactPlaces);
    std::string digits(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", printed, rounded)) + 1, '\0');
    std::snprintf(digits.data(), digits.size(), "%.*f", printed, rounded);
    digits.pop_back();
    digits.append(static_cast<size_t>(fracDigits - printed), '0');
    size_t dot = digits.find('.');
    std::string_view intPart = std::string_view(digits).substr(0, dot);
    const std::string_view fracPart = dot == std::string::npos ? std::string_view() : std::string_view(digits).substr(dot + 1);
    if (intPart == "0") intPart = {};
    if (static_cast<int>(intPart.size()) > intDigits) {
        out.assign(fmt.size() + 1 + (fm ? 0 : 0), '#');
        return true;
    }
    // Fill the integer mask from the right.
    std::string body;
    body.reserve(fmt.size() + 1);
    int remaining = static_cast<int>(intPart.size());
    bool started = false;
    int pos = intDigits;
    for (char c : intMask) {
        if (stop.Now()) return true;
        if (c == '9' || c == '0') {
            bool hasDigit = pos <= remaining;
            if (hasDigit) { body += intPart[intPart.size() - static_cast<size_t>(pos)]; started = true; }
            else if (c == '0' || (pos == 1 && fracMask.empty())) { body += '0'; started = true; }
            else if (!fm) body += ' ';
            --pos;
        } else {
            char sep = c == ',' ? ',' : rtl::FormatSettings().thousandSeparator;
            if (started) body += sep;
            else if (!fm) body += ' ';
        }
    }
    if (point != std::string_view::npos) {
        char p = fmt[point] == '.' ? '.' : rtl::FormatSettings().decimalSeparator;
        body += p;
        body += fracPart;
    }
    // The sign takes the first blank (or goes in front).
    std::string sign = value < 0 && rounded != 0 ? "-" : (fm ? "" : " ");
    size_t firstNonBlank = body.find_first_not_of(' ');
    if (firstNonBlank == std::string::npos) firstNonBlank = body.size();
    out.reserve(body.size() + sign.size());
    out.assign(body, 0, firstNonBlank).append(sign).append(body, firstNonBlank);
    return true;
}

// ---- the functions

void Nvl(sqlite3_context* ctx, int, Args a) { sqlite3_result_value(ctx, IsNull(a[0]) ? a[1] : a[0]); }

void Nvl2(sqlite3_context* ctx, int, Args a) { sqlite3_result_value(ctx, IsNull(a[0]) ? a[2] : a[1]); }

void Decode(sqlite3_context* ctx, int n, Args a) {
    // DECODE(expr, search1, result1, ..., [default]); Null matches Null.
    int i = 1;
    for (; i + 1 < n; i += 2) {
        bool match = IsNull(a[0]) ? IsNull(a[i]) : (!IsNull(a[i]) && Compare(a[0], a[i]) == 0);
        if (match) { sqlite3_result_value(ctx, a[i + 1]); return; }
    }
    if (i < n) sqlite3_result_value(ctx, a[i]);
    else sqlite3_result_null(ctx);
}

void Concat(sqlite3_context* ctx, int n, Args a) {
    // Measured first: a result past what the engine takes (127 values, each
    // as long as a value may be) is refused before it is built.
    const size_t limit = MaxTextBytes(ctx);
    std::string number;
    size_t total = 0;
    for (int i = 0; i < n; ++i) {
        total += TextView(a[i], number).size();
        if (total > limit) {
            sqlite3_result_error_toobig(ctx);
            return;
        }
    }
    MemoryCharge charge;
    if (!Charged(ctx, charge, total)) return;
    std::string s;
    s.reserve(total);
    for (int i = 0; i < n; ++i) s += TextView(a[i], number);
    ResultText(ctx, s);
}

void Trunc(sqlite3_context* ctx, int n, Args a) {
    if (IsNull(a[0]) || (n > 1 && IsNull(a[1]))) { sqlite3_result_null(ctx); return; }
    double x;
    if (!Number(a[0], x)) { InvalidNumber(ctx); return; }
    if (n == 1) { ResultNumber(ctx, std::trunc(x)); return; }
    double digits;
    if (sqlite3_value_type(a[1]) != SQLITE_TEXT && Number(a[1], digits)) {
        int places = static_cast<int>(ClampedInteger(digits, -400, 400));
        if (!std::isfinite(x) || places > 308) { ResultNumber(ctx, x); return; }
        if (places < -308) { ResultNumber(ctx, 0); return; }
        double scale = std::pow(10.0, places);
        double scaled = x * scale;
        ResultNumber(ctx, !std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0
                              ? x
                              : std::trunc(scaled) / scale);
        return;
    }
    // A date truncated to a format element.
    if (!rtl::IsValidDateTime(x)) { sqlite3_result_error(ctx, kDateOutOfRange, -1); return; }
    MemoryCharge charge;  // the format trimmed and in capitals
    if (!Charged(ctx, charge, 2 * ArgBytes(a[1]))) return;
    std::string fmt = rtl::UpperCase(rtl::Trim(RawText(a[1])));
    rtl::DateParts d = rtl::DecodeDate(x);
    rtl::TimeParts t = rtl::DecodeTime(x);
    double r;
    if (fmt == "DD" || fmt == "DDD" || fmt == "J") r = std::floor(x);
    else if (fmt == "MM" || fmt == "MON" || fmt == "MONTH") r = rtl::EncodeDate(d.year, d.month, 1);
    else if (fmt == "YYYY" || fmt == "YY" || fmt == "YEAR" || fmt == "RRRR") r = rtl::EncodeDate(d.year, 1, 1);
    else if (fmt == "Q") r = rtl::EncodeDate(d.year, (d.month - 1) / 3 * 3 + 1, 1);
    else if (fmt == "HH" || fmt == "HH24") r = std::floor(x) + t.hour / 24.0;
    else if (fmt == "MI") r = std::floor(x) + (t.hour * 60 + t.minute) / 1440.0;
    else { sqlite3_result_error(ctx, "ORA-01898: too many precision specifiers", -1); return; }
    sqlite3_result_double(ctx, r);
}

void Round(sqlite3_context* ctx, int n, Args a) {
    if (IsNull(a[0]) || (n > 1 && IsNull(a[1]))) { sqlite3_result_null(ctx); return; }
    double x, digits = 0;
    if (!Number(a[0], x) || (n > 1 && !Number(a[1], digits))) { InvalidNumber(ctx); return; }
    double r = RoundHalfAway(x, digits);
    if (n == 1 || digits <= 0) ResultNumber(ctx, r);
    else sqlite3_result_double(ctx, r);
}

void Mod(sqlite3_context* ctx, int, Args a) {
    if (IsNull(a[0]) || IsNull(a[1])) { sqlite3_result_null(ctx); return; }
    double x, y;
    if (!Number(a[0], x) || !Number(a[1], y)) { InvalidNumber(ctx); return; }
    ResultNumber(ctx, y == 0 ? x : std::fmod(x, y));
}

void Sign(sqlite3_context* ctx, int, Args a) {
    if (IsNull(a[0])) { sqlite3_result_null(ctx); return; }
    double x;
    if (!Number(a[0], x)) { InvalidNumber(ctx); return; }
    sqlite3_result_int(ctx, x > 0 ? 1 : (x < 0 ? -1 : 0));
}

void Extreme(sqlite3_context* ctx, int n, Args a, int wanted) {
    int best = 0;
    for (int i = 0; i < n; ++i) {
        if (IsNull(a[i])) { sqlite3_result_null(ctx); return; }
        if (i > 0 && Compare(a[i], a[best]) * wanted > 0) best = i;
    }
    sqlite3_result_value(ctx, a[best]);
}
void Greatest(sqlite3_context* ctx, int n, Args a) { Extreme(ctx, n, a, 1); }
void Least(sqlite3_context* ctx, int n, Args a) { Extreme(ctx, n, a, -1); }

void ToDate(sqlite3_context* ctx, int n, Args a) {
    if (IsNull(a[0])) { sqlite3_result_null(ctx); return; }
    if (sqlite3_value_type(a[0]) != SQLITE_TEXT) { sqlite3_result_value(ctx, a[0]); return; }  // already a date
    MemoryCharge charge;  // a number's text, when the format is one
    if (n > 1 && !Charged(ctx, charge, ArgBytes(a[1]))) return;
    std::string number;
    const std::string_view fmt = n > 1 ? TextView(a[1], number) : std::string_view("DD/MM/YYYY HH24:MI:SS");
    double date;
    std::string error;
    Stop stop(ctx);
    if (!ParseDate(RawText(a[0]), fmt, date, error, stop)) {
        stop.Up() ? Interrupted(ctx) : sqlite3_result_error(ctx, error.c_str(), -1);
        return;
    }
    sqlite3_result_double(ctx, date);
}

void ToChar(sqlite3_context* ctx, int n, Args a) {
    if (IsNull(a[0])) { sqlite3_result_null(ctx); return; }
    // The text written (a format element may write several times its own length).
    MemoryCharge charge;
    if (!Charged(ctx, charge, ArgBytes(a[0]) + (n > 1 ? 8 * ArgBytes(a[1]) : 0))) return;
    std::string number;
    if (n == 1 || IsNull(a[1])) {
        if (n > 1) { sqlite3_result_null(ctx); return; }
        ResultText(ctx, TextView(a[0], number));
        return;
    }
    const std::string_view fmt = TextView(a[1], number);
    double x;
    if (!Number(a[0], x)) { InvalidNumber(ctx); return; }
    Stop stop(ctx);
    if (IsDateFormat(fmt)) {
        if (!rtl::IsValidDateTime(x)) { sqlite3_result_error(ctx, kDateOutOfRange, -1); return; }
        const std::string out = FormatDate(x, fmt, stop);
        stop.Up() ? Interrupted(ctx) : ResultText(ctx, out);
        return;
    }
    std::string out;
    const bool valid = FormatNumber(x, fmt, out, stop);
    if (stop.Up()) { Interrupted(ctx); return; }
    if (!valid) { sqlite3_result_error(ctx, "ORA-01481: invalid number format model", -1); return; }
    ResultText(ctx, out);
}

void ToNumber(sqlite3_context* ctx, int, Args a) {
    if (IsNull(a[0])) { sqlite3_result_null(ctx); return; }
    double x;
    if (!Number(a[0], x)) { InvalidNumber(ctx); return; }
    ResultNumber(ctx, x);
}

void Substr(sqlite3_context* ctx, int n, Args a) {
    if (IsNull(a[0]) || IsNull(a[1]) || (n > 2 && IsNull(a[2]))) { sqlite3_result_null(ctx); return; }
    MemoryCharge charge;  // the part taken
    if (!Charged(ctx, charge, ArgBytes(a[0]))) return;
    std::string number;
    const std::string_view s = TextView(a[0], number);
    double posD, lenD = 0;
    if (!Number(a[1], posD) || (n > 2 && !Number(a[2], lenD))) { InvalidNumber(ctx); return; }
    Stop stop(ctx);
    const long count = static_cast<long>(CharCount(s, stop));
    if (stop.Up()) { Interrupted(ctx); return; }
    // Held to just beyond the text, so position plus length cannot overflow.
    long pos = ClampedInteger(posD, -count - 1, count + 1);
    if (pos == 0) pos = 1;                 // Oracle reads position 0 as 1
    if (pos < 0) pos = count + pos + 1;    // counted from the end
    if (pos < 1 || pos > count) { sqlite3_result_null(ctx); return; }
    long len = n > 2 ? ClampedInteger(lenD, -1, count + 1) : count;
    if (len < 1) { sqlite3_result_null(ctx); return; }
    long last = std::min(count, pos - 1 + len);
    const size_t from = CharStart(s, 0, static_cast<size_t>(pos - 1), stop);
    const size_t to = last >= count ? s.size() : CharStart(s, from, static_cast<size_t>(last - (pos - 1)), stop);
    if (stop.Up()) { Interrupted(ctx); return; }
    ResultText(ctx, s.substr(from, to - from));
}

void Instr(sqlite3_context* ctx, int n, Args a) {
    for (int i = 0; i < n; ++i)
        if (IsNull(a[i])) { sqlite3_result_null(ctx); return; }
    // The pattern's search table (4 a byte).
    MemoryCharge charge;
    if (!Charged(ctx, charge, 4 * ArgBytes(a[1]))) return;
    std::string number, subNumber;
    const std::string_view s = TextView(a[0], number), sub = TextView(a[1], subNumber);
    double posD = 1, occD = 1;
    if ((n > 2 && !Number(a[2], posD)) || (n > 3 && !Number(a[3], occD))) { InvalidNumber(ctx); return; }
    Stop stop(ctx);
    const long count = static_cast<long>(CharCount(s, stop));
    if (stop.Up()) { Interrupted(ctx); return; }
    long pos = ClampedInteger(posD, -count - 1, count + 1);
    long occurrence = ClampedInteger(occD, 0, count + 1);
    if (pos == 0 || occurrence < 1) { sqlite3_result_int(ctx, 0); return; }
    // Forward from character pos, or (pos < 0) backward from character
    // count + pos + 1; occurrences may overlap, as in Oracle.
    const long first = pos > 0 ? pos - 1 : 0, last = pos > 0 ? count - 1 : count + pos;
    const PatternSearch search(sub, stop);
    auto eachInRange = [&](auto found) {
        if (sub.empty()) {
            // Every character position matches an empty text.
            for (long c = first; c <= last && !stop.Now(); ++c)
                if (!found(c)) return;
            return;
        }
        // Occurrences come left to right: the characters before each one
        // are counted on from the one before.
        size_t next = 0;  // where the character after those counted begins
        long chars = 0;
        search.ForEach(s, false, stop, [&](size_t offset) {
            for (; next < offset; ++chars) next = EngineCharEnd(s, next);
            if (next != offset) return true;  // inside a character
            return chars < first || (chars <= last && found(chars));
        });
    };
    long wanted = occurrence;
    if (pos < 0) {
        long total = 0;
        eachInRange([&](long) { ++total; return true; });
        if (stop.Up()) { Interrupted(ctx); return; }
        if (total < occurrence) { sqlite3_result_int(ctx, 0); return; }
        wanted = total - occurrence + 1;
    }
    long seen = 0, answer = 0;
    eachInRange([&](long c) {
        if (++seen < wanted) return true;
        answer = c + 1;
        return false;
    });
    if (stop.Up()) { Interrupted(ctx); return; }
    sqlite3_result_int64(ctx, answer);
}

void Pad(sqlite3_context* ctx, int n, Args a, bool left) {
    for (int i = 0; i < n; ++i)
        if (IsNull(a[i])) { sqlite3_result_null(ctx); return; }
    // The text joined to its fill, the pad's character positions.
    MemoryCharge charge;
    if (!Charged(ctx, charge, ArgBytes(a[0]) + (n > 2 ? 5 * ArgBytes(a[2]) : 0))) return;
    std::string number, padNumber;
    const std::string_view s = TextView(a[0], number);
    double widthD;
    if (!Number(a[1], widthD)) { InvalidNumber(ctx); return; }
    long width = ClampedInteger(widthD, 0, 4001);
    if (width < 1 || width > 4000) { sqlite3_result_null(ctx); return; }
    const std::string_view pad = n > 2 ? TextView(a[2], padNumber) : std::string_view(" ");
    // An empty pad is Oracle's Null, and padding with Null gives Null.
    if (pad.empty()) { sqlite3_result_null(ctx); return; }
    // The text's characters are counted no further than the width.
    long count = 0;
    size_t cut = s.size();
    for (size_t i = 0; i < s.size(); i = EngineCharEnd(s, i)) {
        if (count == width) {
            cut = i;
            break;
        }
        ++count;
    }
    if (count >= width) { ResultText(ctx, s.substr(0, cut)); return; }
    // Where the pad's characters begin, as far as the fill can reach (one
    // more than it takes), and how many it has.
    const size_t fillChars = static_cast<size_t>(width - count);
    std::vector<uint32_t> padStarts;
    size_t padChars = 0;
    Stop stop(ctx);
    for (size_t i = 0; i < pad.size() && !stop.Now(); i = EngineCharEnd(pad, i))
        if (padChars++ <= fillChars) padStarts.push_back(static_cast<uint32_t>(i));
    if (stop.Up()) { Interrupted(ctx); return; }
    // Measured first: 4,000 characters of a pad whose one "character" is a
    // lead byte and millions of continuation bytes would be gigabytes.
    const size_t cycles = fillChars / padChars, rest = fillChars % padChars;
    const size_t fillBytes = cycles * pad.size() + padStarts[rest];
    if (fillBytes > MaxTextBytes(ctx) - std::min(MaxTextBytes(ctx), s.size())) {
        sqlite3_result_error_toobig(ctx);
        return;
    }
    if (!Charged(ctx, charge, 2 * fillBytes)) return;  // the fill, and again in the result
    std::string fill;
    fill.reserve(fillBytes);
    for (long c = 0; c < width - count; ++c) {
        size_t k = static_cast<size_t>(c) % padChars;
        size_t from = padStarts[k], to = k + 1 < padChars ? padStarts[k + 1] : pad.size();
        fill.append(pad.substr(from, to - from));
    }
    std::string padded;
    padded.reserve(s.size() + fill.size());
    padded.append(left ? std::string_view(fill) : s).append(left ? s : std::string_view(fill));
    ResultText(ctx, padded);
}
void Lpad(sqlite3_context* ctx, int n, Args a) { Pad(ctx, n, a, true); }
void Rpad(sqlite3_context* ctx, int n, Args a) { Pad(ctx, n, a, false); }

// The characters of a trim set, as the text functions divide a text: one
// table for the one-byte ones, one bit per code point for the well-formed
// longer ones and a hash set for the rest, so that trimming stays linear
// however long the set is.
class CharacterSet {
public:
    // `set` must outlive the object: its malformed characters are views into
    // it. Once the stop comes the set is left part made.
    CharacterSet(std::string_view set, Stop& stop) {
        for (size_t i = 0; i < set.size() && !stop.Now();) {
            const size_t next = Next(set, i);
            const std::string_view character = set.substr(i, next - i);
            if (character.size() == 1) {
                single_[static_cast<unsigned char>(character[0])] = true;
            } else if (const uint32_t c = CodePoint(character); c != kMalformed) {
                if (codePoints_.empty()) codePoints_.resize(0x110000 / 64);
                codePoints_[c / 64] |= uint64_t{1} << (c % 64);
            } else {
                malformed_.insert(character);
            }
            i = next;
        }
    }
    bool Has(std::string_view character) const {
        if (character.size() == 1) return single_[static_cast<unsigned char>(character[0])];
        const uint32_t c = CodePoint(character);
        if (c == kMalformed) return malformed_.count(character) > 0;
        return !codePoints_.empty() && (codePoints_[c / 64] >> (c % 64) & 1) != 0;
    }
    // Where the character that begins at `i` ends.
    static size_t Next(std::string_view s, size_t i) { return EngineCharEnd(s, i); }
    // The most the tables of `set` take: the bits of the longer characters,
    // and a node of the hash set for each malformed one.
    static size_t TableBytes(std::string_view set) {
        size_t malformed = 0;
        bool longer = false;
        for (size_t i = 0; i < set.size();) {
            const size_t next = Next(set, i);
            if (next - i > 1) {
                if (CodePoint(set.substr(i, next - i)) == kMalformed) ++malformed;
                else longer = true;
            }
            i = next;
        }
        return malformed * 64 + (longer ? 0x110000 / 8 : 0);
    }

private:
    static constexpr uint32_t kMalformed = 0xFFFFFFFF;
    // The code point of a character of two to four bytes in its one
    // well-formed encoding; kMalformed for anything else.
    static uint32_t CodePoint(std::string_view character) {
        char32_t c = 0;
        return rtl::utf8::DecodeAt(character, 0, c) == character.size() ? c : kMalformed;
    }

    bool single_[256] = {};
    std::vector<uint64_t> codePoints_;  // empty until the set has a longer character
    std::unordered_set<std::string_view> malformed_;
};

void TrimSide(sqlite3_context* ctx, int n, Args a, bool left, bool right) {
    if (IsNull(a[0]) || (n > 1 && IsNull(a[1]))) { sqlite3_result_null(ctx); return; }
    MemoryCharge charge;
    // The part kept and the set's tables; a number's digits take no tables.
    const int setType = n > 1 ? sqlite3_value_type(a[1]) : SQLITE_NULL;
    const size_t setBytes =
        setType == SQLITE_TEXT || setType == SQLITE_BLOB ? CharacterSet::TableBytes(RawText(a[1])) : 0;
    if (!Charged(ctx, charge, ArgBytes(a[0]) + setBytes)) return;
    std::string number, setNumber;
    const std::string_view text = TextView(a[0], number);
    const std::string_view setText = n > 1 ? TextView(a[1], setNumber) : std::string_view(" ");
    Stop stop(ctx);
    // Whole characters: a set's "ç" takes no byte of an "ã".
    const CharacterSet set(setText, stop);
    size_t from = 0, to = text.size();
    if (left)
        while (from < to && !stop.Now()) {
            const size_t next = CharacterSet::Next(text, from);
            if (!set.Has(text.substr(from, next - from))) break;
            from = next;
        }
    if (right) {
        EngineCharsBackward back(text, from);
        while (to > from && !stop.Now()) {
            const size_t start = back.StartBefore(to);
            if (!set.Has(text.substr(start, to - start))) break;
            to = start;
        }
    }
    if (stop.Up()) { Interrupted(ctx); return; }
    if (from == to) { sqlite3_result_null(ctx); return; }
    ResultText(ctx, text.substr(from, to - from));
}
void Trim(sqlite3_context* ctx, int n, Args a) { TrimSide(ctx, n, a, true, true); }
void Ltrim(sqlite3_context* ctx, int n, Args a) { TrimSide(ctx, n, a, true, false); }
void Rtrim(sqlite3_context* ctx, int n, Args a) { TrimSide(ctx, n, a, false, true); }

void Replace(sqlite3_context* ctx, int n, Args a) {
    if (IsNull(a[0])) { sqlite3_result_null(ctx); return; }
    std::string number, fromNumber, toNumber;
    const std::string_view s = TextView(a[0], number), from = TextView(a[1], fromNumber);
    const std::string_view to = n > 2 ? TextView(a[2], toNumber) : std::string_view();
    if (from.empty()) { ResultText(ctx, s); return; }
    // A result beyond what the engine takes is refused as soon as it is
    // longer, before the rest is built.
    const size_t limit = MaxTextBytes(ctx);
    // The search table of the text replaced (4 a byte) and the result, charged
    // again whenever it grows past what is charged.
    MemoryCharge charge;
    size_t resultCharged = std::min(s.size(), limit);
    if (!Charged(ctx, charge, 4 * from.size() + resultCharged)) return;
    Stop stop(ctx);
    const PatternSearch search(from, stop);
    std::string out;
    out.reserve(resultCharged);
    size_t kept = 0;
    bool tooBig = false;
    search.ForEach(s, true, stop, [&](size_t offset) {
        out.append(s.substr(kept, offset - kept)).append(to);
        kept = offset + from.size();
        if (out.capacity() > resultCharged) {
            tooBig = !charge.Add(out.capacity() - resultCharged);
            resultCharged = out.capacity();
        }
        tooBig = tooBig || out.size() > limit;
        return !tooBig;
    });
    if (stop.Up()) { Interrupted(ctx); return; }
    if (tooBig || out.size() + (s.size() - kept) > limit) {
        sqlite3_result_error_toobig(ctx);
        return;
    }
    out.append(s.substr(kept));
    ResultText(ctx, out);
}

// The folded text (a character's other case may take up to three times its bytes).
bool ChargedFold(sqlite3_context* ctx, MemoryCharge& charge, sqlite3_value* v) {
    return Charged(ctx, charge, 3 * ArgBytes(v));
}

void Upper(sqlite3_context* ctx, int, Args a) {
    if (IsNull(a[0])) { sqlite3_result_null(ctx); return; }
    MemoryCharge charge;
    if (!ChargedFold(ctx, charge, a[0])) return;
    std::string number;
    ResultText(ctx, UpperText(TextView(a[0], number)));
}
void Lower(sqlite3_context* ctx, int, Args a) {
    if (IsNull(a[0])) { sqlite3_result_null(ctx); return; }
    MemoryCharge charge;
    if (!ChargedFold(ctx, charge, a[0])) return;
    std::string number;
    ResultText(ctx, LowerText(TextView(a[0], number)));
}
void InitCap(sqlite3_context* ctx, int, Args a) {
    if (IsNull(a[0])) { sqlite3_result_null(ctx); return; }
    MemoryCharge charge;
    if (!ChargedFold(ctx, charge, a[0])) return;
    std::string number;
    ResultText(ctx, InitCapText(TextView(a[0], number)));
}

// Nothing may unwind through the engine's C frames: an error of the run-time
// basics becomes the function's error, a failed allocation the engine's own.
// A call that begins once the stop has come does nothing: the engine looks
// for its interrupt only between rows, and one row may hold many calls.
template <void (*Impl)(sqlite3_context*, int, Args)>
void Guarded(sqlite3_context* ctx, int n, Args a) {
    if (const std::atomic<bool>* stop = StopFlagOf(ctx); stop && stop->load(std::memory_order_relaxed)) {
        Interrupted(ctx);
        return;
    }
    try {
        Impl(ctx, n, a);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

template <int MinArgs, void (*Impl)(sqlite3_context*, int, Args)>
void CheckedVariadic(sqlite3_context* ctx, int n, Args a) {
    if (n < MinArgs) {
        sqlite3_result_error(ctx, "ORA-00938: not enough arguments for function", -1);
        return;
    }
    Guarded<Impl>(ctx, n, a);
}

}  // namespace

int RegisterOracleFunctions(sqlite3* db, const StopFlag* stop) {
    void* const data = const_cast<StopFlag*>(stop);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = SQLITE_OK;
#define KELVO_ORACLE_FUNCTION(name, minArgs, maxArgs, implementation)                                  \
    if (maxArgs < 0) {                                                                                 \
        if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, #name, -1, flags, data,               \
                                                             CheckedVariadic<minArgs, implementation>, \
                                                             nullptr, nullptr, nullptr);               \
    } else {                                                                                           \
        for (int arity = minArgs; arity <= maxArgs && rc == SQLITE_OK; ++arity)                        \
            rc = sqlite3_create_function_v2(db, #name, arity, flags, data, Guarded<implementation>,    \
                                            nullptr, nullptr, nullptr);                                \
    }
#include "platform/sql/OracleFunctions.def"
    return rc;
}

}  // namespace sql

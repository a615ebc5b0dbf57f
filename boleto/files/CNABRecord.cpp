// Fixed-width records of the bank files.
#include "boleto/files/CNABRecord.h"

#include <cstdint>
#include <stdexcept>

#include "boleto/files/CNABText.h"
#include "boleto/DueDateFactor.h"
#include "boleto/FieldText.h"
#include "boleto/Formata.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace boleto {

// Right-aligned and filled with '0', so a short text gets zeros in front.
std::string Num(std::string_view text, int width) { return AjustaCampo(text, width, false, '0'); }
std::string Alpha(std::string_view text, int width) { return AjustaCampo(text, width, true, ' '); }
std::string Blanks(int width) { return std::string(static_cast<size_t>(width), ' '); }
std::string ZeroFill(int width) { return std::string(static_cast<size_t>(width), '0'); }

// Goes through the decimal digits of the whole cents, so 123.45 at width 13 is "12345" fitted to
// "0000000012345", and a negative amount's '-' is fitted by Num like any other character.
std::string Value(Currency value, int width) { return Num(std::to_string(value.Cents()), width); }

namespace {

// The last two digits of a non-negative n, as "%02d" of n % 100 writes them.
void PutTwoDigits(char* out, int n) {
    // Keeping only n % 100 lets one helper write both halves of a year: for 2024, year / 100 gives
    // "20" and year itself gives "24".
    n %= 100;
    out[0] = static_cast<char>('0' + n / 10);
    out[1] = static_cast<char>('0' + n % 10);
}

// A valid date's year is 1 to 9999, so its four digits are the year as Num
// would fit it to four.
void PutDate8(char* out, rtl::TDateTime value) {
    // The date is checked before it is decoded, so an invalid value fails with this message and
    // never gets as far as the digits.
    ExigeDataValida(value, "Uma data do registro");
    rtl::DateParts d = rtl::DecodeDate(value);
    PutTwoDigits(out, d.day);
    PutTwoDigits(out + 2, d.month);
    PutTwoDigits(out + 4, d.year / 100);
    PutTwoDigits(out + 6, d.year);
}

void PutDate6(char* out, rtl::TDateTime value) {
    ExigeDataValida(value, "Uma data do registro");
    rtl::DateParts d = rtl::DecodeDate(value);
    PutTwoDigits(out, d.day);
    PutTwoDigits(out + 2, d.month);
    PutTwoDigits(out + 4, d.year);
}

}  // namespace

// For 5 March 2024 this gives "05032024", always exactly eight characters with no terminator.
std::string Date8(rtl::TDateTime value) {
    char text[8];
    PutDate8(text, value);
    return std::string(text, sizeof text);
}

std::string Date6(rtl::TDateTime value) {
    char text[6];
    PutDate6(text, value);
    return std::string(text, sizeof text);
}

// The time comes from the same value the dates use, checked the same way, and each part is written
// as two digits: 9:05:07 is "090507".
std::string Time6(rtl::TDateTime value) {
    ExigeDataValida(value, "Uma data do registro");
    rtl::TimeParts t = rtl::DecodeTime(value);
    char text[6];
    PutTwoDigits(text, t.hour);
    PutTwoDigits(text + 2, t.minute);
    PutTwoDigits(text + 4, t.second);
    return std::string(text, sizeof text);
}

void FalhaLargura(int linha, int largura, int tamanho) {
    throw rtl::Exception("Linha " + std::to_string(linha) + ": tamanho de registro diferente de " +
                         std::to_string(largura) + " bytes. Tamanho = " + std::to_string(tamanho) + " bytes");
}

// Blanks are trimmed at both ends only, so "  7" reads as 7 but "1 2" fails at the inner blank. At
// most 18 digits means the value is below 10^18, so the running n * 10 + digit never overflows
// int64_t.
bool ReadFieldNumber(std::string_view field, int64_t& value) {
    size_t first = 0, last = field.size();
    while (first < last && field[first] == ' ') ++first;
    while (last > first && field[last - 1] == ' ') --last;
    // Eighteen digits always fit in 64 bits; no field of the layouts is wider.
    if (first == last || last - first > 18) return false;
    int64_t n = 0;
    for (size_t i = first; i < last; ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
        n = n * 10 + (field[i] - '0');
    }
    value = n;
    return true;
}

// A width of zero or less gives an empty record, and Next then refuses every field because to
// would exceed width_.
CNABRecordWriter::CNABRecordWriter(int width) : width_(width), record_(static_cast<size_t>(width > 0 ? width : 0), ' ') {}

void CNABRecordWriter::FailOrder(int from, int to) const {
    throw std::logic_error("campo " + std::to_string(from) + "-" + std::to_string(to) + " fora de ordem após a posição " +
                           std::to_string(filled_));
}

// Reached from Field only after Next has checked the order, when the byte count differs from the
// width or the text is not ASCII. The length is checked in characters, but all the text's bytes
// are copied, and Room grows the record past width_ bytes for multibyte characters.
CNABRecordWriter& CNABRecordWriter::CountedField(int from, int to, std::string_view text) {
    if (Tamanho(text) != to - from + 1)
        throw std::logic_error("campo " + std::to_string(from) + "-" + std::to_string(to) + " com " +
                               std::to_string(Tamanho(text)) + " caracteres: \"" + ControlBytesShown(text) + "\"");
    text.copy(Room(text.size()), text.size());
    filled_ = to;
    return *this;
}

void CNABRecordWriter::Fit(int from, int to, std::string_view text, bool leftAligned, char fill) {
    const size_t width = Next(from, to);
    AjustaCampoEm(Room(width), text, static_cast<int>(width), leftAligned, fill);
    filled_ = to;
}

// For a text of digits only, the width comes from the positions: "123" at width 5 becomes "00123",
// and "1234567" becomes "34567", its last five digits.
CNABRecordWriter& CNABRecordWriter::Num(int from, int to, std::string_view text) {
    // Codes, registrations and accounts are nearly always digits alone, which
    // the fitting would keep as they are: zeros in front, or the last digits.
    if (!SoDigitos(text)) {
        Fit(from, to, text, false, '0');
        return *this;
    }
    const size_t width = Next(from, to);
    char* at = Room(width);
    if (text.size() >= width) {
        text.substr(text.size() - width).copy(at, width);
    } else {
        std::memset(at, '0', width - text.size());
        text.copy(at + (width - text.size()), text.size());
    }
    filled_ = to;
    return *this;
}

CNABRecordWriter& CNABRecordWriter::Alpha(int from, int to, std::string_view text) {
    Fit(from, to, text, true, ' ');
    return *this;
}

// Digits are written from the field's right end leftwards until the value runs out or the field is
// full, and the rest is zeroed. 42 at width 5 gives at[4]='2', at[3]='4', i=3, so "00042". Zero
// writes no digit and leaves all zeros; 123456 at width 4 keeps "3456".
CNABRecordWriter& CNABRecordWriter::Number(int from, int to, long long value) {
    // A negative value keeps its sign, as Num keeps it.
    if (value < 0) return Num(from, to, std::to_string(value));
    // Otherwise the digits as Num fits them: zeros in front, or the last ones.
    const size_t width = Next(from, to);
    char* at = Room(width);
    auto rest = static_cast<unsigned long long>(value);
    size_t i = width;
    for (; i > 0 && rest != 0; rest /= 10) at[--i] = static_cast<char>('0' + rest % 10);
    std::memset(at, '0', i);
    filled_ = to;
    return *this;
}

CNABRecordWriter& CNABRecordWriter::Value(int from, int to, Currency value) { return Number(from, to, value.Cents()); }

// Both the order check and the width check throw before filled_ or used_ move, so a refused field
// leaves the record as it was.
char* CNABRecordWriter::Exactly(int from, int to, size_t width) {
    if (Next(from, to) != width)
        throw std::logic_error("campo " + std::to_string(from) + "-" + std::to_string(to) + " com " +
                               std::to_string(width) + " caracteres");
    filled_ = to;
    return Room(width);
}

CNABRecordWriter& CNABRecordWriter::Date8(int from, int to, rtl::TDateTime value) {
    // The date is checked before any of the record is taken by it.
    char text[8];
    PutDate8(text, value);
    std::memcpy(Exactly(from, to, sizeof text), text, sizeof text);
    return *this;
}

// The same order as Date8: the date is encoded and checked before the record's room is taken.
CNABRecordWriter& CNABRecordWriter::Date6(int from, int to, rtl::TDateTime value) {
    char text[6];
    PutDate6(text, value);
    std::memcpy(Exactly(from, to, sizeof text), text, sizeof text);
    return *this;
}

// Only exactly 0 stands for "no date"; any other value must be a valid date or Date8 throws.
CNABRecordWriter& CNABRecordWriter::OptionalDate8(int from, int to, rtl::TDateTime value) {
    if (value != 0) return Date8(from, to, value);
    std::memset(Exactly(from, to, 8), '0', 8);
    return *this;
}

CNABRecordWriter& CNABRecordWriter::OptionalDate6(int from, int to, rtl::TDateTime value) {
    if (value != 0) return Date6(from, to, value);
    std::memset(Exactly(from, to, 6), '0', 6);
    return *this;
}

// filled_ counts positions and not bytes, so a complete record holding multibyte characters passes
// this check with more than width_ bytes.
std::string CNABRecordWriter::Finish() {
    if (filled_ != width_)
        throw std::logic_error("registro incompleto: " + std::to_string(filled_) + " de " + std::to_string(width_) + " posições");
    record_.resize(used_);
    return std::move(record_);
}

namespace {

// The length check makes a field cut short by the line's end not count as zeros, so the date is
// then parsed and fails.
bool AllZeros(std::string_view text, size_t width) {
    if (text.size() != width) return false;
    for (char c : text)
        if (c != '0') return false;
    return true;
}

}  // namespace

// When the line is ASCII, positions are byte offsets and Text slices directly. Otherwise Text
// counts characters through Copy, and length_ is the count of characters.
CNABRecordReader::CNABRecordReader(std::string_view line, int lineNumber)
    : line_(line), lineNumber_(lineNumber), ascii_(rtl::utf8::IsAscii(line)) {
    length_ = ascii_ ? static_cast<int>(line.size()) : Tamanho(line);
}

// Positions start at 1. A start before 1 or past the line, or an empty range, gives ""; substr
// clamps the end, so on a 10-character line Text(8, 12) returns the 3 characters at positions 8 to
// 10.
std::string CNABRecordReader::Text(int from, int to) const {
    int count = to - from + 1;
    if (!ascii_) return Copy(line_, from, count);
    if (from < 1 || count <= 0 || from > length_) return {};
    return std::string(line_.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count)));
}

std::string CNABRecordReader::Trimmed(int from, int to) const { return rtl::Trim(Text(from, to)); }

// The field is read again here so that the message shows exactly the text that failed.
void CNABRecordReader::Fail(int from, int to, const char* what) const {
    throw rtl::EConvertError("Linha " + std::to_string(lineNumber_) + ", posições " + std::to_string(from) + "-" +
                             std::to_string(to) + ": \"" + ControlBytesShown(Text(from, to)) + "\" " + what);
}

// ReadFieldNumber accepts up to 18 digits, so values above INT32_MAX are refused here rather than
// narrowed.
int CNABRecordReader::Integer(int from, int to) const {
    int64_t value = 0;
    if (!ReadFieldNumber(Text(from, to), value) || value > INT32_MAX) Fail(from, to, "não é um número inteiro válido");
    return static_cast<int>(value);
}

Currency CNABRecordReader::Cents(int from, int to) const {
    int64_t cents = 0;
    if (!ReadFieldNumber(Text(from, to), cents) || cents > Currency::kMaxUnits / 100)
        Fail(from, to, "não é um valor válido");
    return Currency::FromCents(cents);
}

// TryEncodeDate refuses impossible dates such as 31/02, and the message names the whole field
// from..to, not just the part that was wrong.
rtl::TDateTime CNABRecordReader::MakeDate(int from, int to, int day, int month, int year) const {
    rtl::TDateTime value = 0;
    if (!rtl::TryEncodeDate(year, month, day, value)) Fail(from, to, "não é uma data válida");
    return value;
}

// Day, month and year are read at offsets 0, 2 and 4, each trimmed on its own by ReadFieldNumber,
// so " 5032024" reads as 5 March 2024.
rtl::TDateTime CNABRecordReader::Date8(int from) const {
    int to = from + 7;
    auto part = [&](int at, int width) {
        int64_t n = 0;
        if (!ReadFieldNumber(Text(at, at + width - 1), n) || n > 9999) Fail(from, to, "não é uma data válida");
        return static_cast<int>(n);
    };
    return MakeDate(from, to, part(from, 2), part(from + 2, 2), part(from + 4, 4));
}

rtl::TDateTime CNABRecordReader::Date6(int from) const {
    int to = from + 5;
    auto part = [&](int at) {
        int64_t n = 0;
        if (!ReadFieldNumber(Text(at, at + 1), n) || n > 99) Fail(from, to, "não é uma data válida");
        return static_cast<int>(n);
    };
    int year = part(from + 4);
    // "050324" gives day 5, month 3 and year 24, so 2024; a year of 70 gives 1970 and 69 gives
    // 2069.
    return MakeDate(from, to, part(from), part(from + 2), year > 69 ? 1900 + year : 2000 + year);
}

// Only "000000" means no date; " 00000" is not all zeros, so it goes to Date6, where a day of 0
// fails as an invalid date.
rtl::TDateTime CNABRecordReader::OptionalDate6(int from) const {
    return AllZeros(Text(from, from + 5), 6) ? 0 : Date6(from);
}

rtl::TDateTime CNABRecordReader::OptionalDate8(int from) const {
    return AllZeros(Text(from, from + 7), 8) ? 0 : Date8(from);
}

}  // namespace boleto

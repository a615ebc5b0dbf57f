// ReturnRecord: views and numbers of plain ASCII lines, CNABRecordReader for
// everything else.
#include "boleto/ReturnRecord.h"

#include <cstdint>
#include <cstring>

#include "boleto/CNABComum.h"
#include "boleto/CNABText.h"
#include "platform/rtl/FormatSettings.h"

namespace boleto {
ReturnRecord::ReturnRecord(std::string_view line, int lineNumber, bool asciiFile)
    : line_(line), lineNumber_(lineNumber), ascii_(asciiFile || IsAscii(line)) {}

const CNABRecordReader& ReturnRecord::Reader() const {
    if (!reader_) reader_.emplace(line_, lineNumber_);
    return *reader_;
}

void ReturnRecord::RequireWidth(int width) const {
    if (!ascii_ || static_cast<int>(line_.size()) != width) ExigeLargura(Reader(), width);
}

std::string_view ReturnRecord::Text(int from, int to) const {
    int count = to - from + 1;
    if (!ascii_) {
        copy_ = Reader().Text(from, to);
        return copy_;
    }
    if (from < 1 || count <= 0 || from > static_cast<int>(line_.size())) return {};
    return line_.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count));
}

namespace {

// Eight ASCII digits (the first in the lowest byte) as their number, or -1
// when any byte is not a digit: a few multiplications instead of a chain of
// eight, as every amount of every line goes through here.
int64_t EightDigits(uint64_t chunk) {
    constexpr uint64_t zeros = 0x3030303030303030ULL;
    if (((chunk + 0x4646464646464646ULL) | (chunk - zeros)) & 0x8080808080808080ULL) return -1;
    uint64_t v = chunk - zeros;
    v = (v * 10) + (v >> 8);
    v = ((v & 0x00FF00FF00FF00FFULL) * (1 + (100ULL << 16))) >> 16;
    v = ((v & 0x0000FFFF0000FFFFULL) * (1 + (10000ULL << 32))) >> 32;
    return static_cast<int64_t>(v);
}

}  // namespace

bool ReturnRecord::Digits(int from, int width, int64_t& value) const {
    if (!ascii_ || from < 1 || width < 1 || width > 16 || from - 1 + width > static_cast<int>(line_.size()))
        return false;
    const char* p = line_.data() + (from - 1);
    int64_t n = 0;
    if (width < 8) {
        // Short fields (days, months, codes): digit by digit.
        for (int i = 0; i < width; ++i) {
            if (p[i] < '0' || p[i] > '9') return false;
            n = n * 10 + (p[i] - '0');
        }
        value = n;
        return true;
    }
    int head = width % 8;
    if (head > 0) {
        // The first `head` digits, read as the start of the eight bytes
        // from p (all inside the field) moved up, with zeros in front.
        uint64_t bytes = 0;
        std::memcpy(&bytes, p, 8);
        bytes = (bytes << (8 * (8 - head))) | (0x3030303030303030ULL >> (8 * head));
        n = EightDigits(bytes);
        if (n < 0) return false;
        p += head;
    }
    for (int left = width - head; left > 0; left -= 8, p += 8) {
        uint64_t bytes = 0;
        std::memcpy(&bytes, p, 8);
        int64_t part = EightDigits(bytes);
        if (part < 0) return false;
        n = n * 100000000 + part;
    }
    value = n;
    return true;
}

bool ReturnRecord::Digits(int from, int width, int& value) const {
    int64_t n = 0;
    if (width > 9 || !Digits(from, width, n)) return false;
    value = static_cast<int>(n);
    return true;
}

std::string_view ReturnRecord::Trimmed(int from, int to) const {
    std::string_view text = Text(from, to);
    // The blanks of rtl::Trim: every byte up to the space.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

int ReturnRecord::Integer(int from, int to) const {
    int value = 0;
    // Up to nine digits always fit; anything else is the reader's to judge.
    if (to - from < 9 && Digits(from, to - from + 1, value)) return value;
    return Reader().Integer(from, to);
}

Currency ReturnRecord::Cents(int from, int to) const {
    // Up to fifteen digits of cents are always an amount; blanks, signs and
    // separators are the full parser's.
    int64_t cents = 0;
    if (to - from < 15 && Digits(from, to - from + 1, cents)) return Currency::FromCents(cents);
    Currency value;
    if (ascii_ && Currency::TryParseCents(Text(from, to), value)) return value;
    return Reader().Cents(from, to);
}

rtl::TDateTime ReturnRecord::Date8(int from) const {
    int day = 0, month = 0, year = 0;
    rtl::TDateTime value = 0;
    if (Digits(from, 2, day) && Digits(from + 2, 2, month) && Digits(from + 4, 4, year) &&
        rtl::TryEncodeDate(year, month, day, value))
        return value;
    return Reader().Date8(from);
}

rtl::TDateTime ReturnRecord::Date6(int from) const {
    int day = 0, month = 0, year = 0;
    rtl::TDateTime value = 0;
    if (Digits(from, 2, day) && Digits(from + 2, 2, month) && Digits(from + 4, 2, year) &&
        rtl::TryEncodeDate(year > 69 ? 1900 + year : 2000 + year, month, day, value))
        return value;
    return Reader().Date6(from);
}

rtl::TDateTime ReturnRecord::OptionalDate8(int from) const {
    if (ascii_ && Text(from, from + 7) == "00000000") return 0;
    return Date8(from);
}

rtl::TDateTime ReturnRecord::OptionalDate6(int from) const {
    if (ascii_ && Text(from, from + 5) == "000000") return 0;
    return Date6(from);
}

void LeValoresCNAB400(const ReturnRecord& d, CompactTitle& titulo) {
    titulo.valores[ValorDocumento] = d.Cents(153, 165);
    titulo.valores[ValorDespesaCobranca] = d.Cents(176, 188);
    titulo.valores[ValorIOF] = d.Cents(215, 227);
    titulo.valores[ValorAbatimento] = d.Cents(228, 240);
    titulo.valores[ValorDesconto] = d.Cents(241, 253);
    titulo.valores[ValorMoraJuros] = d.Cents(267, 279);
    titulo.valores[ValorOutrosCreditos] = d.Cents(280, 292);
}

}  // namespace boleto

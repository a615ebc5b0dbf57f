// ReturnRecord: views and numbers of plain ASCII lines, CNABRecordReader for
// everything else.
#include "boleto/ReturnRecord.h"

#include "boleto/CNABComum.h"
#include "platform/rtl/FormatSettings.h"

namespace boleto {
namespace {

bool IsAscii(std::string_view text) {
    unsigned char any = 0;
    for (char c : text) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

}  // namespace

ReturnRecord::ReturnRecord(std::string_view line, int lineNumber)
    : line_(line), lineNumber_(lineNumber), ascii_(IsAscii(line)) {}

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

bool ReturnRecord::Digits(int from, int width, int& value) const {
    if (!ascii_ || from < 1 || from - 1 + width > static_cast<int>(line_.size())) return false;
    int n = 0;
    for (int i = 0; i < width; ++i) {
        char c = line_[static_cast<size_t>(from - 1 + i)];
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    value = n;
    return true;
}

int ReturnRecord::Integer(int from, int to) const {
    int value = 0;
    // Up to nine digits always fit; anything else is the reader's to judge.
    if (to - from < 9 && Digits(from, to - from + 1, value)) return value;
    return Reader().Integer(from, to);
}

Currency ReturnRecord::Cents(int from, int to) const {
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

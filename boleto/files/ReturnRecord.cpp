// ReturnRecord: views and numbers of plain ASCII lines, CNABRecordReader for
// everything else.
#include "boleto/files/ReturnRecord.h"

#include <cstdint>
#include <cstring>

#include "boleto/files/CNABComum.h"
#include "boleto/files/CNABText.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Utf8.h"

namespace boleto {
// When ascii_ holds, positions are bytes and the inline paths of the header are used. Otherwise
// every field goes to the reader.
ReturnRecord::ReturnRecord(std::string_view line, int lineNumber, bool asciiFile)
    : line_(line), lineNumber_(lineNumber), ascii_(asciiFile || rtl::utf8::IsAscii(line)) {}

const CNABRecordReader& ReturnRecord::Reader() const {
    // The reader is built the first time a field needs it and is kept for the record's later
    // fields.
    if (!reader_) reader_.emplace(line_, lineNumber_);
    return *reader_;
}

void ReturnRecord::CheckWidth(int width) const { ExigeLargura(Reader(), width); }

std::string_view ReturnRecord::ReaderText(int from, int to) const {
    // The reader's text is kept in copy_ so the view outlives the call. The next ReaderText of
    // this record overwrites it.
    copy_ = Reader().Text(from, to);
    return copy_;
}

std::string_view ReturnRecord::Trimmed(int from, int to) const {
    std::string_view text = Text(from, to);
    // The blanks of rtl::Trim: every byte up to the space.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

int ReturnRecord::ReaderInteger(int from, int to) const { return Reader().Integer(from, to); }

Currency ReturnRecord::OtherCents(int from, int to) const {
    int64_t cents = 0;
    // Reached after Cents' quick path failed. The value is taken from ReadFieldNumber only when it
    // is at most Currency::kMaxUnits / 100. A field that is not ASCII, does not read, or is larger
    // goes to the reader, which gives the value or the error.
    if (ascii_ && ReadFieldNumber(Text(from, to), cents) && cents <= Currency::kMaxUnits / 100)
        return Currency::FromCents(cents);
    return Reader().Cents(from, to);
}

// Read as day, month and a four-digit year, so "25122023" gives 25/12/2023. A non-digit or an
// impossible date such as 31/02 goes to the reader, so the reader's error is the one thrown.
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
    // The two-digit year pivots at 69: 70 gives 1970, 69 gives 2069 and 05 gives 2005.
    if (Digits(from, 2, day) && Digits(from + 2, 2, month) && Digits(from + 4, 2, year) &&
        rtl::TryEncodeDate(year > 69 ? 1900 + year : 2000 + year, month, day, value))
        return value;
    return Reader().Date6(from);
}

// Zeros are no date on any line: Text gives the field by characters also
// where a name elsewhere on the line is accented.
rtl::TDateTime ReturnRecord::OptionalDate8(int from) const {
    // The eight positions from..from+7 all zero mean no date, and the result is 0.
    if (Is(from, from + 7, "00000000")) return 0;
    return Date8(from);
}

rtl::TDateTime ReturnRecord::OptionalDate6(int from) const {
    // The six positions from..from+5 all zero mean no date, and the result is 0.
    if (Is(from, from + 5, "000000")) return 0;
    return Date6(from);
}

void LeValoresCNAB400(const ReturnRecord& d, CompactTitle& titulo) {
    // Each amount goes through Cents. A field of 13 ASCII digits takes the quick path, so
    // "0000000012345" gives 123.45.
    titulo.valores[ValorDocumento] = d.Cents(153, 165);
    titulo.valores[ValorDespesaCobranca] = d.Cents(176, 188);
    titulo.valores[ValorIOF] = d.Cents(215, 227);
    titulo.valores[ValorAbatimento] = d.Cents(228, 240);
    titulo.valores[ValorDesconto] = d.Cents(241, 253);
    titulo.valores[ValorMoraJuros] = d.Cents(267, 279);
    titulo.valores[ValorOutrosCreditos] = d.Cents(280, 292);
}

}  // namespace boleto

// Fixed-width records of the bank files: building them field by field and
// reading fields back by position.
//
// The writers spell each record out as its layout table does, one field per
// call with its first and last position; the builder refuses a field that
// does not continue the record or does not fill its width, so a layout slip
// shows up as an error instead of a shifted file. The reader takes fields by
// position (counted from 1, both ends included) and turns a field that is not
// the number or date it should be into an error naming the line and the
// positions.
//
//   CNABRecordWriter r(400);
//   r.Field(1, 11, "01REMESSA01").Field(12, 26, Alpha("COBRANCA", 15)) ...;
//   std::string line = r.Finish();
//
//   CNABRecordReader d(line, 5);
//   d.Cents(153, 165)   // "0000000012345" -> Currency 123.45
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "boleto/files/CNABText.h"
#include "boleto/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Utf8.h"

namespace boleto {

// num(x, n): the last n characters of x, zeros in front.
std::string Num(std::string_view text, int width);
// alpha(x, n): the first n characters of x, upper-case, accents reduced, blanks after.
std::string Alpha(std::string_view text, int width);
std::string Blanks(int width);
std::string ZeroFill(int width);
// value(v, n): v in whole cents (a half cent away from zero), n digits with
// leading zeros; like num, a value too large keeps its last n digits.
std::string Value(Currency value, int width);
std::string Date8(rtl::TDateTime value);  // ddmmyyyy
std::string Date6(rtl::TDateTime value);  // ddmmyy
std::string Time6(rtl::TDateTime value);  // hhmmss

// Fails with rtl::Exception "Linha %d: tamanho de registro diferente de %d
// bytes. Tamanho = %d bytes": a record of a return file that is not of its
// layout's width.
[[noreturn]] void FalhaLargura(int linha, int largura, int tamanho);

// The number a value or number field of a bank file holds: digits, with
// blanks (spaces) only before and after them. False for anything else, so a
// separator, a sign, a tab or a NUL is never read past: an empty or blank
// field, "12,50", "-1", "\t12", more than 18 digits.
//   ReadFieldNumber(" 0012 ", n)  // true, n == 12
bool ReadFieldNumber(std::string_view field, int64_t& value);

class CNABRecordWriter {
public:
    explicit CNABRecordWriter(int width);

    // Appends the field of positions from..to. Throws std::logic_error when
    // from does not follow the last field or the text is not to - from + 1
    // characters long. Always inlined: most fields are literals, whose
    // length and check fold away at the call.
    [[gnu::always_inline]] CNABRecordWriter& Field(int from, int to, std::string_view text) {
        const size_t width = Next(from, to);
        // A plain ASCII text is as long as its byte count; anything else is
        // counted by characters.
        if (text.size() != width || !rtl::utf8::IsAscii(text)) return CountedField(from, to, text);
        text.copy(Room(width), width);
        filled_ = to;
        return *this;
    }
    // The same fields fitted in place, as Field(from, to, Num(text, width))
    // and the like would write them, without a text of their own on the way:
    // these take the width from the positions.
    CNABRecordWriter& Num(int from, int to, std::string_view text);
    CNABRecordWriter& Alpha(int from, int to, std::string_view text);
    CNABRecordWriter& Number(int from, int to, long long value);  // Num(std::to_string(value), width)
    CNABRecordWriter& Value(int from, int to, Currency value);
    // Field(from, to, Date8(value)) and Date6; the Optional forms write zeros
    // for 0, "no date", as the readers' Optional dates read them back.
    CNABRecordWriter& Date8(int from, int to, rtl::TDateTime value);
    CNABRecordWriter& Date6(int from, int to, rtl::TDateTime value);
    CNABRecordWriter& OptionalDate8(int from, int to, rtl::TDateTime value);
    CNABRecordWriter& OptionalDate6(int from, int to, rtl::TDateTime value);
    CNABRecordWriter& Blanks(int from, int to) { return Repeat(from, to, ' '); }
    CNABRecordWriter& Zeros(int from, int to) { return Repeat(from, to, '0'); }
    // The record; throws std::logic_error when it is not complete.
    std::string Finish();

private:
    // Checks that from..to continues the record and returns its width.
    size_t Next(int from, int to) {
        if (from != filled_ + 1 || to < from || to > width_) FailOrder(from, to);
        return static_cast<size_t>(to - from + 1);
    }
    [[noreturn]] void FailOrder(int from, int to) const;
    CNABRecordWriter& CountedField(int from, int to, std::string_view text);
    [[gnu::always_inline]] CNABRecordWriter& Repeat(int from, int to, char c) {
        const size_t width = Next(from, to);
        char* at = Room(width);
        if (c != ' ') std::memset(at, c, width);
        filled_ = to;
        return *this;
    }
    // The next `bytes` of the record, blank until written. The record starts
    // as blanks of its width; it grows only past fields of characters that
    // take more than one byte.
    char* Room(size_t bytes) {
        if (used_ + bytes > record_.size()) record_.resize(used_ + bytes, ' ');
        char* at = record_.data() + used_;
        used_ += bytes;
        return at;
    }
    void Fit(int from, int to, std::string_view text, bool leftAligned, char fill);
    // The next field, which must be `width` positions wide (a layout slip
    // otherwise), as room to write its bytes in.
    char* Exactly(int from, int to, size_t width);

    int width_;
    int filled_ = 0;     // positions
    size_t used_ = 0;    // bytes
    std::string record_;
};

class CNABRecordReader {
public:
    // line: the record as UTF-8; lineNumber: its place in the file, from 1.
    CNABRecordReader(std::string_view line, int lineNumber);

    int Length() const { return length_; }
    int LineNumber() const { return lineNumber_; }

    // The characters of positions from..to; fewer when the line is shorter.
    std::string Text(int from, int to) const;
    std::string Trimmed(int from, int to) const;
    bool Is(int from, int to, std::string_view expected) const { return Text(from, to) == expected; }

    // The field as a whole number / as cents divided by 100, exactly, read
    // by ReadFieldNumber (digits, blanks allowed before and after). Throws
    // rtl::EConvertError naming the line, the positions and the field, its
    // control bytes shown escaped ("\x00").
    int Integer(int from, int to) const;
    Currency Cents(int from, int to) const;
    // The date written at from as ddmmyyyy / as ddmmyy (a two-digit year
    // above 69 is 19yy, otherwise 20yy), each part read by ReadFieldNumber.
    // Throws rtl::EConvertError naming the line when the digits are not a date.
    rtl::TDateTime Date8(int from) const;
    rtl::TDateTime Date6(int from) const;
    // As Date6, but a field of zeros means "no date" and gives 0.
    rtl::TDateTime OptionalDate6(int from) const;
    rtl::TDateTime OptionalDate8(int from) const;

private:
    [[noreturn]] void Fail(int from, int to, const char* what) const;
    rtl::TDateTime MakeDate(int from, int to, int day, int month, int year) const;

    std::string_view line_;
    int lineNumber_;
    int length_;
    bool ascii_;
};

}  // namespace boleto

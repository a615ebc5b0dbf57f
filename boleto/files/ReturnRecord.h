// ReturnRecord: a record of a return file read field by field, with the
// same results and errors as CNABRecordReader but without a string per field.
//
// Nearly every line of a return file is plain ASCII, where a position is a
// byte: a field is then a view of the line and its number is read from that
// view. Any line that is not plain ASCII, and any field that does not read
// cleanly, goes to a CNABRecordReader of the line, so the value or the error
// is exactly the one that reader gives.
//
//   ReturnRecord d(line, 5);
//   d.Text(63, 70)      // a view: valid while the line is, or until the next
//                       // call for a line that is not plain ASCII
//   d.Cents(153, 165)   // "0000000012345" -> Currency 123.45
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "boleto/files/CNABRecord.h"
#include "boleto/CompactTitles.h"

namespace boleto {

class ReturnRecord {
public:
    // asciiFile: the whole file is known to be plain ASCII (ReturnLines::Ascii).
    ReturnRecord(std::string_view line, int lineNumber, bool asciiFile = false);

    int Length() const { return ascii_ ? static_cast<int>(line_.size()) : Reader().Length(); }
    // Fails as ExigeLargura does when the record is not `width` wide.
    void RequireWidth(int width) const {
        if (!ascii_ || static_cast<int>(line_.size()) != width) CheckWidth(width);
    }

    // The plain ASCII cases are here, to be inlined into the readers' field
    // by field code (a dozen fields a line); the rest is in the source.
    std::string_view Text(int from, int to) const {
        if (!ascii_) return ReaderText(from, to);
        int count = to - from + 1;
        if (from < 1 || count <= 0 || from > static_cast<int>(line_.size())) return {};
        return line_.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count));
    }
    // As Text without the blanks (bytes up to the space) at both ends.
    std::string_view Trimmed(int from, int to) const;
    bool Is(int from, int to, std::string_view expected) const {
        std::string_view text = Text(from, to);
        // The expected text's length is known where this is inlined, so the
        // comparison is a load or two rather than a call.
        return text.size() == expected.size() &&
               (expected.empty() || std::memcmp(text.data(), expected.data(), expected.size()) == 0);
    }
    int Integer(int from, int to) const {
        int value = 0;
        // Up to nine digits always fit; anything else is the reader's to judge.
        if (to - from < 9 && Digits(from, to - from + 1, value)) return value;
        return ReaderInteger(from, to);
    }
    Currency Cents(int from, int to) const {
        // Up to fifteen digits of cents are always an amount; blanks around
        // them, and the refusal of anything else, are the full parser's.
        int64_t cents = 0;
        if (to - from < 15 && Digits(from, to - from + 1, cents)) return Currency::FromCents(cents);
        return OtherCents(from, to);
    }
    rtl::TDateTime Date8(int from) const;
    rtl::TDateTime Date6(int from) const;
    rtl::TDateTime OptionalDate8(int from) const;
    rtl::TDateTime OptionalDate6(int from) const;

private:
    const CNABRecordReader& Reader() const;
    void CheckWidth(int width) const;
    std::string_view ReaderText(int from, int to) const;
    int ReaderInteger(int from, int to) const;
    Currency OtherCents(int from, int to) const;

    // Eight ASCII digits (the first in the lowest byte) as their number, or
    // -1 when any byte is not a digit: a few multiplications instead of a
    // chain of eight, as every amount of every line goes through here.
    static int64_t EightDigits(uint64_t chunk) {
        constexpr uint64_t zeros = 0x3030303030303030ULL;
        if (((chunk + 0x4646464646464646ULL) | (chunk - zeros)) & 0x8080808080808080ULL) return -1;
        uint64_t v = chunk - zeros;
        v = (v * 10) + (v >> 8);
        v = ((v & 0x00FF00FF00FF00FFULL) * (1 + (100ULL << 16))) >> 16;
        v = ((v & 0x0000FFFF0000FFFFULL) * (1 + (10000ULL << 32))) >> 32;
        return static_cast<int64_t>(v);
    }
    // The digits at from..from+width-1 (at most 16; 9 for an int) of an
    // ASCII line as a number; false when any of them is not a digit or the
    // line is too short.
    bool Digits(int from, int width, int64_t& value) const {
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
    bool Digits(int from, int width, int& value) const {
        int64_t n = 0;
        if (width > 9 || !Digits(from, width, n)) return false;
        value = static_cast<int>(n);
        return true;
    }

    std::string_view line_;
    int lineNumber_;
    bool ascii_;
    mutable std::optional<CNABRecordReader> reader_;
    mutable std::string copy_;
};

// The amounts that the CNAB 400 returns of Caixa, Itaú and Voiter hold in the
// same columns: the document value (153-165), collection expenses (176-188),
// IOF (215-227), rebate (228-240), discount (241-253), interest (267-279) and
// other credits (280-292), in cents.
void LeValoresCNAB400(const ReturnRecord& detalhe, CompactTitle& titulo);

}  // namespace boleto

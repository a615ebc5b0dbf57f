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
#include <optional>
#include <string>
#include <string_view>

#include "boleto/CNABRecord.h"
#include "boleto/CompactTitles.h"

namespace boleto {

class ReturnRecord {
public:
    // asciiFile: the whole file is known to be plain ASCII (ReturnLines::Ascii).
    ReturnRecord(std::string_view line, int lineNumber, bool asciiFile = false);

    int Length() const { return ascii_ ? static_cast<int>(line_.size()) : Reader().Length(); }
    // Fails as ExigeLargura does when the record is not `width` wide.
    void RequireWidth(int width) const;

    std::string_view Text(int from, int to) const;
    // As Text without the blanks (bytes up to the space) at both ends.
    std::string_view Trimmed(int from, int to) const;
    bool Is(int from, int to, std::string_view expected) const { return Text(from, to) == expected; }
    int Integer(int from, int to) const;
    Currency Cents(int from, int to) const;
    rtl::TDateTime Date8(int from) const;
    rtl::TDateTime Date6(int from) const;
    rtl::TDateTime OptionalDate8(int from) const;
    rtl::TDateTime OptionalDate6(int from) const;

private:
    const CNABRecordReader& Reader() const;
    // The digits at from..from+width-1 (at most 16; 9 for an int) of an
    // ASCII line as a number; false when any of them is not a digit or the
    // line is too short.
    bool Digits(int from, int width, int64_t& value) const;
    bool Digits(int from, int width, int& value) const;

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

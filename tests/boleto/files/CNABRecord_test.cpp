// Building records field by field and reading fields back by position.
#include "boleto/files/CNABRecord.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/rtl/Exceptions.h"

namespace boleto {
namespace {

// Tests the CNAB record helpers: field fitting (Num, Alpha, Value, dates, time, fills),
// CNABRecordWriter, which fills a fixed-length record field by field, and CNABRecordReader, which
// reads fields back by character position. The writer takes 1-based inclusive positions, and each
// field must start right after the last one. It throws std::logic_error on a gap, a wrong width or
// an unfinished record, and rtl::EConvertError on a value that is no date. Reader errors name the
// line and positions given at construction. The in-place writer methods must write exactly what
// Field writes with the fitted texts.
TEST(CNABFields, FitAsTheLayoutsNotationSays) {
    // Num keeps the rightmost digits with zeros in front, Alpha upper-cases, drops accents and
    // pads blanks on the right, and Value writes cents with no separator: 1234.56 in 13 positions
    // is 123456, padded to 0000000123456.
    struct Case { std::string got, expected; } cases[] = {
        {Num("12345", 3), "345"},
        {Num("7", 3), "007"},
        {Alpha("ação", 6), "ACAO  "},
        {Alpha("Caixa Econômica Federal", 10), "CAIXA ECON"},
        {Value(1234.56, 13), "0000000123456"},
        {Value(1.5, 15), "000000000000150"},
        {Value(0, 5), "00000"},
        {Value(123456.78, 5), "45678"},  // too large: the last digits, as num
        {Date8(rtl::EncodeDate(2025, 2, 22)), "22022025"},
        {Date6(rtl::EncodeDate(1999, 12, 31)), "311299"},
        {Date8(rtl::EncodeDate(987, 7, 3)), "03070987"},  // a year of three digits, zero in front
        {Date6(rtl::EncodeDate(2007, 1, 9)), "090107"},
        {Time6(rtl::EncodeDate(2025, 1, 1) + rtl::EncodeTime(9, 5, 7)), "090507"},
        {Blanks(3), "   "},
        {ZeroFill(2), "00"},
    };
    // The row index in the message tells which case failed, since all rows share one check.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << "row " << i;
}

TEST(CNABRecordWriter, RefusesGapsShortFieldsAndIncompleteRecords) {
    CNABRecordWriter ok(5);
    // Positions 1-2 then 3-5 fill all five positions in order, so Finish returns the joined text.
    EXPECT_EQ(ok.Field(1, 2, "AB").Field(3, 5, "CDE").Finish(), "ABCDE");

    CNABRecordWriter gap(5);
    // Starting at 2 leaves position 1 unwritten, which counts as a gap.
    EXPECT_THROW(gap.Field(2, 5, "BCDE"), std::logic_error);
    CNABRecordWriter shortField(5);
    // A text must match the field's width exactly: four characters in positions 1-5 are refused,
    // not padded.
    EXPECT_THROW(shortField.Field(1, 5, "ABCD"), std::logic_error);
    // Widths count characters: "Ação" is four positions in six bytes.
    CNABRecordWriter accented(6);
    EXPECT_EQ(accented.Field(1, 4, "Ação").Field(5, 6, "OK").Finish(), "AçãoOK");
    CNABRecordWriter sixBytes(6);
    // "Ação" is four characters, so it cannot fill six positions even though it takes six bytes.
    EXPECT_THROW(sixBytes.Field(1, 6, "Ação"), std::logic_error);
    CNABRecordWriter incomplete(5);
    incomplete.Field(1, 4, "ABCD");
    // Finish refuses a record whose written positions stop short of its length, here 4 of 5.
    EXPECT_THROW(incomplete.Finish(), std::logic_error);
    // The field is named whole, its control bytes escaped.
    CNABRecordWriter withNul(5);
    try {
        // The string is built with an explicit length so the NUL byte is kept, giving three
        // characters for a five-position field.
        withNul.Field(1, 5, std::string("A\0B", 3));
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "campo 1-5 com 3 caracteres: \"A\\x00B\"");
    }
}

TEST(CNABRecordWriter, DatesThatAreNoDateAreRefused) {
    // A title's date of NaN or 1e12 once looped in the date decoding.
    for (double value : {std::nan(""), std::numeric_limits<double>::infinity(), 1e12, -1e12}) {
        // Each of the three formatters must raise EConvertError for NaN, infinity and ±1e12 rather
        // than format them.
        EXPECT_THROW(Date8(value), rtl::EConvertError) << value;
        EXPECT_THROW(Date6(value), rtl::EConvertError) << value;
        EXPECT_THROW(Time6(value), rtl::EConvertError) << value;
    }
    // The last day of year 9999 is still accepted, so the refusal above is about values beyond the
    // calendar.
    EXPECT_EQ(Date8(rtl::EncodeDate(9999, 12, 31)), "31129999");
}

TEST(CNABRecordReader, ReadsByCharacterPositions) {
    // The 3 is the line number for error messages; "ç" is position 2 though it takes two bytes,
    // and Length counts 14 characters.
    CNABRecordReader r("Aç 0012 010270", 3);
    EXPECT_EQ(r.Length(), 14);
    EXPECT_EQ(r.Text(2, 2), "ç");
    EXPECT_EQ(r.Text(4, 7), "0012");
    EXPECT_EQ(r.Integer(4, 7), 12);
    // Cents reads the digits as hundredths: 0012 is 12 cents.
    EXPECT_EQ(r.Cents(4, 7), Currency(0.12));
    EXPECT_EQ(r.Text(13, 20), "70");  // past the end: what there is
    // A range that starts past the end yields an empty text, not an error.
    EXPECT_EQ(r.Text(30, 40), "");
}

TEST(CNABRecordReader, TwoDigitYearsAbove69AreOf1900) {
    // Worked examples of the layouts.
    struct Case { const char* field; int year, month, day; } cases[] = {
        {"010270", 1970, 2, 1}, {"010269", 2069, 2, 1}, {"311299", 1999, 12, 31}, {"010170", 1970, 1, 1},
        {"010169", 2069, 1, 1},
    };
    // Years 70-99 fall in the 1900s and 00-69 in the 2000s: 010270 is 1 Feb 1970 and 010269 is 1
    // Feb 2069, one on each side of the boundary.
    for (const auto& c : cases)
        EXPECT_EQ(CNABRecordReader(c.field, 1).Date6(1), rtl::EncodeDate(c.year, c.month, c.day)) << c.field;
    // Date8 accepts 29 February in a leap year.
    EXPECT_EQ(CNABRecordReader("29022024", 1).Date8(1), rtl::EncodeDate(2024, 2, 29));
}

TEST(CNABRecordReader, ZeroDateIsNoDateOnlyWhereOptional) {
    // An all-zero field reads as TDateTime 0 only through the Optional readers.
    EXPECT_EQ(CNABRecordReader("000000", 1).OptionalDate6(1), 0);
    EXPECT_EQ(CNABRecordReader("00000000", 1).OptionalDate8(1), 0);
    // The plain reader treats 000000 as an invalid date.
    EXPECT_THROW(CNABRecordReader("000000", 1).Date6(1), rtl::EConvertError);
    // The optional form excuses only a full-width zero field; three characters where six are
    // needed are refused.
    EXPECT_THROW(CNABRecordReader("000", 1).OptionalDate6(1), rtl::EConvertError);  // cut short
}

TEST(CNABRecordReader, BadFieldsNameTheLineAndPositions) {
    // kind picks the reader called on positions 1-4: 0 Integer, 1 Cents, 2 Date6, 3 Date8; "1e99",
    // "inf " and "1.2." are not plain digits for an amount.
    struct Case { const char* line; int kind; } cases[] = {
        {"12A4", 0}, {"    ", 0}, {"1e99", 1}, {"inf ", 1}, {"1.2.", 1}, {"3102", 2}, {"  01", 2}, {"9999", 3},
    };
    for (const auto& c : cases) {
        CNABRecordReader r(c.line, 42);
        try {
            switch (c.kind) {
                case 0: r.Integer(1, 4); break;
                case 1: r.Cents(1, 4); break;
                case 2: r.Date6(1); break;  // the line is shorter than the date
                case 3: r.Date8(1); break;
            }
            ADD_FAILURE() << c.line << ": no error";
        } catch (const rtl::EConvertError& e) {
            // rfind at position 0 checks that the message starts with the prefix, whatever end
            // position follows.
            EXPECT_EQ(e.Message().rfind("Linha 42, posições 1-", 0), 0u) << e.Message();
        }
    }
}

// A number field holds digits with blanks around them, and no more digits
// than 64 bits always hold; an integer field fits 32 bits and an amount the
// cents a Currency holds (INT64_MAX ten-thousandths).
TEST(CNABRecordReader, NumbersOutOfRangeAreRefused) {
    // Eighteen digits is the longest run that reads; nineteen fail even when the value is 1, and
    // inner blanks or empty text fail too.
    struct NumberRow { const char* field; bool read; int64_t value; } numbers[] = {
        {" 0012 ", true, 12},
        {"999999999999999999", true, 999999999999999999},
        {"0000000000000000001", false, 0},  // nineteen digits, whatever their value
        {"9999999999999999999", false, 0},
        {"1 2", false, 0},
        {"", false, 0},
    };
    for (const auto& row : numbers) {
        // value starts at -1, so a row that reads must have set it.
        int64_t value = -1;
        EXPECT_EQ(ReadFieldNumber(row.field, value), row.read) << row.field;
        if (row.read) {
            EXPECT_EQ(value, row.value) << row.field;
        }
    }
    struct FieldRow { const char* line; bool integer; std::string error; } fields[] = {
        {"2147483647", true, ""},
        {"2147483648", true, "Linha 9, posições 1-10: \"2147483648\" não é um número inteiro válido"},
        {"92233720368547758", false, ""},
        {"92233720368547759", false, "Linha 9, posições 1-17: \"92233720368547759\" não é um valor válido"},
        {"999999999999999999", false, "Linha 9, posições 1-18: \"999999999999999999\" não é um valor válido"},
    };
    for (const auto& row : fields) {
        CNABRecordReader r(row.line, 9);
        int to = r.Length();
        std::string error;
        try {
            if (row.integer) {
                EXPECT_EQ(r.Integer(1, to), INT32_MAX) << row.line;
            } else {
                // kMaxUnits / 100 * 100 drops the last two ten-thousandth digits, giving the
                // largest whole number of cents in units.
                EXPECT_EQ(r.Cents(1, to).Units(), Currency::kMaxUnits / 100 * 100) << row.line;
            }
        } catch (const rtl::Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, row.error) << row.line;
    }
}

}  // namespace
}  // namespace boleto

namespace boleto {
namespace {

// The fields fitted in place write what the fitted texts write, for texts
// that take the short way and for those that need the full fitting.
TEST(CNABRecordWriterInPlace, WritesWhatTheFittedTextWrites) {
    // The texts mix empty, blanks, accents, a four-byte character, control and high bytes, signs
    // and leading zeros, so both fitting paths run.
    const std::string textos[] = {"",        "  ",        "abc",         "ABC def-1.2/3,4&5", " \t lead and trail \r\n",
                                  "ação",    "José 😀",   "x\x01y",      "semi;colon",        "123456789012345678901234",
                                  "ıſ",      "\xFF\xFE", "-12",         "a*b",               "7",
                                  "0042",    " 42"};
    for (const std::string& texto : textos)
        for (int largura : {1, 5, 25}) {
            // Each record holds the Num field and then the Alpha field of the same text, so width
            // 1 gives a two-position record.
            CNABRecordWriter esperado(2 * largura), feito(2 * largura);
            esperado.Field(1, largura, Num(texto, largura)).Field(largura + 1, 2 * largura, Alpha(texto, largura));
            feito.Num(1, largura, texto).Alpha(largura + 1, 2 * largura, texto);
            EXPECT_EQ(feito.Finish(), esperado.Finish()) << "\"" << texto << "\" in " << largura;
        }
    // Number must write the integer as Num writes its decimal text, for negative and
    // fourteen-digit values too.
    for (long long cents : {0LL, 7LL, 12345LL, -150LL, 99999999999999LL})
        for (int largura : {3, 13}) {
            CNABRecordWriter esperado(2 * largura), feito(2 * largura);
            esperado.Field(1, largura, Value(Currency::FromCents(cents), largura))
                .Field(largura + 1, 2 * largura, Num(std::to_string(cents), largura));
            feito.Value(1, largura, Currency::FromCents(cents)).Number(largura + 1, 2 * largura, cents);
            EXPECT_EQ(feito.Finish(), esperado.Finish()) << cents << " in " << largura;
        }
    // The extremes of long long fill a 19-position field, one of them with a minus sign in its
    // text.
    for (long long cents : {LLONG_MAX, LLONG_MIN}) {
        CNABRecordWriter esperado(19), feito(19);
        esperado.Field(1, 19, Num(std::to_string(cents), 19));
        EXPECT_EQ(feito.Number(1, 19, cents).Finish(), esperado.Finish()) << cents;
    }
    // Dates, and no date (0) as zeros in the optional forms; 0 is a date of
    // its own (30/12/1899) in the others.
    for (rtl::TDateTime data : {rtl::EncodeDate(2025, 2, 22), rtl::EncodeDate(1, 1, 1), rtl::EncodeDate(9999, 12, 31),
                                rtl::TDateTime(0), rtl::EncodeDate(2000, 2, 29) + 0.75}) {
        CNABRecordWriter esperado(28), feito(28);
        // The optional forms write zeros only when data is exactly 0; 2000-02-29 plus 0.75 carries
        // a time of day.
        esperado.Field(1, 8, Date8(data)).Field(9, 14, Date6(data))
            .Field(15, 22, data != 0 ? Date8(data) : ZeroFill(8)).Field(23, 28, data != 0 ? Date6(data) : ZeroFill(6));
        feito.Date8(1, 8, data).Date6(9, 14, data).OptionalDate8(15, 22, data).OptionalDate6(23, 28, data);
        EXPECT_EQ(feito.Finish(), esperado.Finish()) << data;
    }
    CNABRecordWriter datas(14);
    // Date8 needs eight positions, and 1-7 is seven.
    EXPECT_THROW(datas.Date8(1, 7, rtl::EncodeDate(2025, 2, 22)), std::logic_error);  // a slip in the layout
    // Positions 1-6 suit a Date6, so the error here comes from the value.
    EXPECT_THROW(datas.Date6(1, 6, 1e12), rtl::EConvertError);                           // no date at all
    CNABRecordWriter r(6);
    // Blanks and Zeros fill their range with spaces or zeros under the same order rule as Field.
    EXPECT_EQ(r.Blanks(1, 2).Zeros(3, 4).Field(5, 6, "ab").Finish(), "  00ab");
    CNABRecordWriter foraDeOrdem(6);
    // Blanks at 2 skips position 1, and Zeros 1-7 runs past the six-position record.
    EXPECT_THROW(foraDeOrdem.Blanks(2, 3), std::logic_error);
    EXPECT_THROW(foraDeOrdem.Zeros(1, 7), std::logic_error);
}

}  // namespace
}  // namespace boleto

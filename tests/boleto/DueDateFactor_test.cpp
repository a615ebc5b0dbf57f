// The due-date factor around its limits: the base date, the day the first
// count reached 9999, the restart at 1000 on 22 February 2025 and the next
// restart 9000 days later, as the banks publish the rule.
#include "boleto/DueDateFactor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/Exceptions.h"

namespace boleto {
namespace {

using rtl::EncodeDate;

TEST(FatorVencimento, CountsDaysAndRestartsEvery9000) {
    struct Row { rtl::TDateTime date; const char* factor; } rows[] = {
        {EncodeDate(1997, 10, 7), "0"},
        {EncodeDate(1997, 10, 8), "1"},
        {EncodeDate(2000, 7, 3), "1000"},
        {EncodeDate(2024, 3, 15), "9656"},
        {EncodeDate(2025, 2, 21), "9999"},
        {EncodeDate(2025, 2, 21) + 0.999, "9999"},  // the time of day does not count
        {EncodeDate(2025, 2, 22), "1000"},
        {EncodeDate(2025, 2, 23), "1001"},
        {EncodeDate(2026, 12, 15), "1661"},
        {EncodeDate(2049, 10, 13), "9999"},
        {EncodeDate(2049, 10, 14), "1000"},
        {EncodeDate(1997, 10, 6), "-1"},
    };
    for (const Row& row : rows) EXPECT_EQ(FatorVencimento(row.date), row.factor) << rtl::DateToStr(row.date);
}

TEST(FatorVencimento, NoDueDateGivesFourZeros) {
    EXPECT_EQ(FatorVencimento(0), "0000");
}

TEST(FatorVencimento, ValuesThatAreNoDateAreRefused) {
    for (double value : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         1e12, -1e12, 2958466.0, -693593.5})
        EXPECT_THROW(FatorVencimento(value), rtl::EConvertError) << value;
    // The calendar's first and last days are dates.
    EXPECT_EQ(FatorVencimento(-693593), "-729303");
    EXPECT_TRUE(DataValida(2958465.999));
    EXPECT_FALSE(DataValida(std::nan("")));
}

}  // namespace
}  // namespace boleto

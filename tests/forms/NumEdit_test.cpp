// The numeric edit: keystrokes in, text out; value, display and range.
#include "forms/NumEdit.h"

#include <gtest/gtest.h>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "platform/ui/User.h"

namespace {

using forms::TNumEdit;

struct NumEditFixture : ::testing::Test {
    void SetUp() override {
        num = new TNumEdit(&form);
        num->SetName("nEdit2");
        num->SetParent(&form);
        num->SetBounds(8, 8, 121, 21);
        other = new ui::TEdit(&form);
        other->SetName("Edit1");
        other->SetParent(&form);
        other->SetBounds(8, 36, 121, 21);
        form.ShowForm();
        ASSERT_EQ(form.ActiveControl(), num);
    }
    ui::TForm form{nullptr};
    TNumEdit* num = nullptr;
    ui::TEdit* other = nullptr;
};

// Each row starts from a text with the caret (and selection) placed, types
// the keys and expects the text, the caret and whether the beep sounded.
// The expected values follow the key rules of the control: a comma or full
// stop becomes the decimal comma, a second separator jumps behind the first,
// full decimals refuse a digit at the end, "-" toggles the sign.
struct KeyRow {
    const char* name;
    int decimals;
    const char* start;
    int caret, selected;
    const char* typed;
    const char* text;
    int caretAfter;
    bool beeped;
};

TEST_F(NumEditFixture, KeysInTextOut) {
    const KeyRow rows[] = {
        {"digits and comma", 2, "", 0, 0, "12,5", "12,5", 4, false},
        {"full stop becomes the separator", 2, "", 0, 0, "12.5", "12,5", 4, false},
        {"second separator jumps behind the first", 2, "12,5", 4, 0, ",", "12,5", 3, false},
        {"digit after full decimals at the end", 2, "12,50", 5, 0, "7", "12,50", 5, true},
        {"digit in full decimals replaces the tail", 2, "12,50", 3, 0, "7", "12,75", 4, false},
        {"separator refused without decimals", 0, "12", 2, 0, ",", "12", 2, true},
        {"separator cuts what follows to the decimals", 2, "1234", 1, 0, ",", "1,23", 2, false},
        {"minus puts the sign in front", 2, "12,5", 1, 0, "-", "-12,5", 2, false},
        {"minus again removes it", 2, "-12,5", 2, 0, "-", "12,5", 1, false},
        {"minus on zero", 2, "0,00", 1, 0, "-", "0,00", 1, false},
        {"minus over the whole text", 2, "12,5", 0, 4, "-", "-", 1, false},
        {"only the sign before a negative", 2, "-5", 0, 0, "3", "-5", 0, true},
        {"letters refused", 2, "", 0, 0, "a", "", 0, true},
        {"backspace in full decimals", 2, "1,25", 4, 0, "\b", "1,2", 3, false},
        // Full decimals hold for every key, not only digits.
        {"paste at the end of full decimals", 2, "1,25", 4, 0, "\x16", "1,25", 4, true},
        {"copy at the end of full decimals", 2, "1,25", 4, 0, "\x03", "1,25", 4, true},
        {"cut at the end of full decimals", 2, "1,25", 4, 0, "\x18", "1,25", 4, true},
        {"backspace inside full decimals drops one character", 2, "12,50", 4, 0, "\b", "12,0", 3, false},
        {"paste inside full decimals replaces the tail", 2, "12,50", 3, 0, "\x16", "12,75", 4, false},
        {"copy inside full decimals changes nothing", 2, "12,50", 4, 0, "\x03", "12,50", 4, false},
        {"full decimals do not hold before the separator", 2, "12,50", 1, 0, "3", "132,50", 2, false},
    };
    ui::Clipboard().SetAsText("7");  // what the paste rows paste
    for (const KeyRow& row : rows) {
        num->SetDecimals(row.decimals);
        num->SetText(row.start);
        num->SetSelStart(row.caret);
        num->SetSelLength(row.selected);
        int beeps = ui::BeepCount();
        ui::user::Type(form, row.typed);
        EXPECT_EQ(num->Text(), row.text) << row.name;
        EXPECT_EQ(num->SelStart(), row.caretAfter) << row.name;
        EXPECT_EQ(ui::BeepCount() != beeps, row.beeped) << row.name;
    }
}

TEST_F(NumEditFixture, ValueReadsDigitsAndTheFirstSeparator) {
    const std::pair<const char*, double> rows[] = {
        {"", 0}, {"12,5", 12.5}, {"-1.234,5", -1234.5}, {"-", 0}, {"1,2,3", 1.23}, {"nEdit2", 0}, {" 7 ", 7},
    };
    for (auto [text, value] : rows) {
        num->SetText(text);
        EXPECT_DOUBLE_EQ(num->Value(), value) << text;
    }
}

TEST_F(NumEditFixture, LeavingShowsTheFormattedValue) {
    ui::user::Type(form, "1234,5");
    ui::user::Click(*other);
    EXPECT_EQ(num->DisplayText(), "1.234,50");
    num->SetShowSeparator(false);
    EXPECT_EQ(num->DisplayText(), "1234,50");
    ui::user::Click(*num);  // entering rewrites the fixed text, all selected
    EXPECT_EQ(num->Text(), "1234,50");
    EXPECT_EQ(num->SelLength(), 7);
    num->SetValue(3);
    EXPECT_EQ(num->Text(), "3,00");
    num->SetDecimals(0);
    EXPECT_EQ(num->Text(), "3");
}

TEST_F(NumEditFixture, OutOfRangeKeepsTheFocus) {
    int outOfRange = 0, exits = 0;
    num->OnOutOfRange = [&](rtl::TComponent*) { ++outOfRange; };
    num->OnExit = [&](rtl::TComponent*) { ++exits; };
    num->SetMinValue(1);  // MaxValue 0: every value is out of range
    ui::user::Type(form, "5");
    ui::user::Click(*other);
    EXPECT_EQ(form.ActiveControl(), num);
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(num->SelLength(), num->TextLength());
    num->SetMaxValue(10);
    ui::user::Click(*other);
    EXPECT_EQ(form.ActiveControl(), other);
    EXPECT_EQ(exits, 1);
    // Both limits 0: no check at all.
    num->SetMinValue(0);
    num->SetMaxValue(0);
    ui::user::Click(*num);
    ui::user::Type(form, "999");
    ui::user::Click(*other);
    EXPECT_EQ(form.ActiveControl(), other);
}

TEST_F(NumEditFixture, OutOfRangeWithoutHandlerBeeps) {
    num->SetMinValue(1);
    num->SetMaxValue(2);
    int beeps = ui::BeepCount();
    ui::user::Click(*other);
    EXPECT_EQ(ui::BeepCount(), beeps + 1);
    EXPECT_EQ(form.ActiveControl(), num);
}

}  // namespace

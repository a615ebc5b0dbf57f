// Variant: the loosely typed value that fields, parameters and look-ups carry.
//
// A variant holds Null, an integer, a floating-point number, a text, a Boolean
// or a date-time (days since 30 Dec 1899, see DateTime.h). Reading it as
// another type converts the way the system expects: a text is parsed with the
// process's format settings (decimal comma), a Null reads as empty text but
// raises EVariantTypeCastError when read as a number, Boolean or date.
//
//   Variant v = 42;           v.AsString() == "42"
//   Variant n;                n.IsNull(); n.AsString() == ""; n.AsInteger() throws
//   Variant t = "1,5";        t.AsFloat() == 1.5
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace rtl {

enum class VarType { Null, Integer, Float, Text, Boolean, DateTime };

// A date-time value, kept apart from a plain float so that a variant knows it
// holds a date.
struct DateTimeValue {
    double days = 0;
    bool operator==(const DateTimeValue&) const = default;
};

class Variant {
public:
    Variant() = default;  // Null
    Variant(std::nullptr_t) {}
    Variant(int v) : value_(static_cast<int64_t>(v)) {}
    Variant(long v) : value_(static_cast<int64_t>(v)) {}
    Variant(long long v) : value_(static_cast<int64_t>(v)) {}
    Variant(double v) : value_(v) {}
    Variant(bool v) : value_(v) {}
    Variant(const char* v) : value_(std::string(v)) {}
    Variant(std::string v) : value_(std::move(v)) {}
    Variant(std::string_view v) : value_(std::string(v)) {}
    Variant(DateTimeValue v) : value_(v) {}

    static Variant Null() { return Variant(); }
    static Variant FromDateTime(double days) { return Variant(DateTimeValue{days}); }

    VarType Type() const;
    bool IsNull() const { return value_.index() == 0; }
    const char* TypeName() const;

    // Conversions. Each raises EVariantTypeCastError when the value cannot
    // become the type asked for (a Null, or a text that is not a number).
    int64_t AsInteger() const;    // floats round half to even, true is -1
    double AsFloat() const;
    bool AsBoolean() const;
    double AsDateTime() const;
    std::string AsString() const;  // Null gives empty text, never raises
    // The text it holds, where it keeps it (a value of many MB is not
    // copied to be read); null unless it holds a text.
    const std::string* TextIf() const { return std::get_if<std::string>(&value_); }

    // Same type and value; Null equals only Null.
    bool operator==(const Variant& other) const { return value_ == other.value_; }

private:
    std::variant<std::monostate, int64_t, double, std::string, bool, DateTimeValue> value_;
};

}  // namespace rtl

// Variant conversions.
#include "platform/rtl/Variant.h"

#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace rtl {

namespace {

// Never returns, so each As* function can end in a call to it with no return after it; the message
// names the held type through TypeName.
[[noreturn]] void CastError(const Variant& v, const char* target) {
    throw EVariantTypeCastError(std::string("Could not convert variant of type (") + v.TypeName() +
                                ") into type (" + target + ")");
}

// A real rounded to an integer; one outside the 64-bit range (or not a
// number) has no such integer, and converting it would be undefined.
int64_t Rounded(const Variant& v, double d) {
    // nearbyint rounds in the current rounding mode, by default to the nearest with ties to even:
    // 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(d);
    // -2^63 is the least int64 and 2^63 is one past the greatest, and both are exact doubles; a
    // NaN fails both comparisons, so the negated test throws for it as well.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw EVariantTypeCastError(std::string("Overflow while converting variant of type (") + v.TypeName() +
                                    ") into type (Int64)");
    return static_cast<int64_t>(r);
}

}  // namespace

// The type is the index of the alternative held, so the order of the alternatives in value_ must
// match the order of VarType.
VarType Variant::Type() const { return static_cast<VarType>(value_.index()); }

const char* Variant::TypeName() const {
    switch (Type()) {
        case VarType::Null: return "Null";
        case VarType::Integer: return "Int64";
        case VarType::Float: return "Double";
        case VarType::Text: return "String";
        case VarType::Boolean: return "Boolean";
        case VarType::DateTime: return "Date";
    }
    return "Unknown";
}

int64_t Variant::AsInteger() const {
    switch (Type()) {
        case VarType::Integer: return std::get<int64_t>(value_);
        case VarType::Float: return Rounded(*this, std::get<double>(value_));
        case VarType::DateTime: return Rounded(*this, std::get<DateTimeValue>(value_).days);
        // True converts to -1 and false to 0, as AsFloat does too.
        case VarType::Boolean: return std::get<bool>(value_) ? -1 : 0;
        case VarType::Text: {
            int64_t n;
            // A whole number is read exactly first, which keeps integers past 2^53 that a double
            // would round; only text that is no integer is read as a real and rounded.
            if (TryStrToInt64(std::get<std::string>(value_), n)) return n;
            double d;
            if (TryStrToFloat(std::get<std::string>(value_), d)) return Rounded(*this, d);
            CastError(*this, "Int64");
        }
        case VarType::Null: break;
    }
    CastError(*this, "Int64");
}

double Variant::AsFloat() const {
    switch (Type()) {
        case VarType::Integer: return static_cast<double>(std::get<int64_t>(value_));
        case VarType::Float: return std::get<double>(value_);
        case VarType::DateTime: return std::get<DateTimeValue>(value_).days;
        case VarType::Boolean: return std::get<bool>(value_) ? -1.0 : 0.0;
        case VarType::Text: {
            double d;
            if (TryStrToFloat(std::get<std::string>(value_), d)) return d;
            break;
        }
        case VarType::Null: break;
    }
    CastError(*this, "Double");
}

bool Variant::AsBoolean() const {
    switch (Type()) {
        case VarType::Boolean: return std::get<bool>(value_);
        case VarType::Integer: return std::get<int64_t>(value_) != 0;
        case VarType::Float: return std::get<double>(value_) != 0.0;
        case VarType::Text: {
            const std::string& s = std::get<std::string>(value_);
            // True and False match in any case ("TRUE", "false"); other text is true when it reads
            // as a nonzero number, and anything else throws.
            if (SameText(s, "True")) return true;
            if (SameText(s, "False")) return false;
            double d;
            if (TryStrToFloat(s, d)) return d != 0.0;
            break;
        }
        // A date has no truth value and, like Null, throws.
        case VarType::DateTime:
        case VarType::Null: break;
    }
    CastError(*this, "Boolean");
}

double Variant::AsDateTime() const {
    switch (Type()) {
        case VarType::DateTime: return std::get<DateTimeValue>(value_).days;
        // A number is taken as the day count itself.
        case VarType::Integer: return static_cast<double>(std::get<int64_t>(value_));
        case VarType::Float: return std::get<double>(value_);
        case VarType::Text: {
            double d;
            if (TryStrToDateTime(std::get<std::string>(value_), d)) return d;
            break;
        }
        case VarType::Boolean:
        case VarType::Null: break;
    }
    CastError(*this, "Date");
}

std::string Variant::AsString() const {
    switch (Type()) {
        // Null gives the empty string instead of throwing, unlike each of the other As*
        // conversions.
        case VarType::Null: return {};
        case VarType::Integer: return std::to_string(std::get<int64_t>(value_));
        case VarType::Float: return FloatToStr(std::get<double>(value_));
        case VarType::Text: return std::get<std::string>(value_);
        // These are the words AsBoolean reads back.
        case VarType::Boolean: return std::get<bool>(value_) ? "True" : "False";
        case VarType::DateTime: return DateTimeToStr(std::get<DateTimeValue>(value_).days);
    }
    return {};
}

}  // namespace rtl

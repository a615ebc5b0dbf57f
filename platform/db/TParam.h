// TParam and TParams: the named parameters of a query (":name" or ":1").
//
// A parameter keeps a value and a data type. It is bound by its type: ftString
// as text (an empty text as Null, as Oracle reads it), ftInteger and ftFloat as
// numbers, ftDateTime as a day count; ftUnknown by the value's own type.
// Numbers are bound as numbers: give a numeric key as a number, not as its text
// in the process's number format (with a decimal comma the server would read
// another value).
//
// A value, once set, is never changed in place: setting one replaces it. So a
// statement binds the value it is given as it stands, a text of many MB
// without a copy, and keeps it for as long as the statement runs, whatever
// the parameter is set to meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/FieldType.h"
#include "platform/rtl/Variant.h"

namespace db {

class TParam {
public:
    explicit TParam(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    TFieldType DataType() const { return dataType_; }
    void SetDataType(TFieldType type) { dataType_ = type; }

    const rtl::Variant& Value() const { return *value_; }
    // Sets the value; the data type becomes the value's own unless already set.
    void SetValue(const rtl::Variant& value);
    void Clear() { value_ = NullValue(); }
    bool IsNull() const { return value_->IsNull(); }

    // Typed setters also set the data type, as the class library does.
    void SetAsString(const std::string& v) { Set(rtl::Variant(v)); dataType_ = TFieldType::String; }
    void SetAsInteger(int64_t v) { Set(rtl::Variant(static_cast<long long>(v))); dataType_ = TFieldType::Integer; }
    void SetAsFloat(double v) { Set(rtl::Variant(v)); dataType_ = TFieldType::Float; }
    void SetAsDateTime(double v) { Set(rtl::Variant::FromDateTime(v)); dataType_ = TFieldType::DateTime; }
    std::string AsString() const { return value_->AsString(); }
    int64_t AsInteger() const { return value_->AsInteger(); }
    double AsFloat() const { return value_->AsFloat(); }

    // The value as it is bound: converted to the data type, '' as Null. A
    // value that needs no conversion is the parameter's own, shared.
    std::shared_ptr<const rtl::Variant> BoundValue() const;

private:
    static const std::shared_ptr<const rtl::Variant>& NullValue();
    void Set(rtl::Variant value) { value_ = std::make_shared<const rtl::Variant>(std::move(value)); }

    std::string name_;
    TFieldType dataType_ = TFieldType::Unknown;
    std::shared_ptr<const rtl::Variant> value_ = NullValue();
};

class TParams {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TParam& operator[](int index) { return *items_.at(static_cast<size_t>(index)); }
    const TParam& operator[](int index) const { return *items_.at(static_cast<size_t>(index)); }
    // By name without case; nullptr when none.
    TParam* FindParam(std::string_view name) const;
    // By name without case; EDatabaseUsage "Parameter 'x' not found" when none.
    TParam& ParamByName(std::string_view name) const;

    TParam& Add(std::string name);
    void Clear() {
        items_.clear();
        byName_.clear();
    }
    // Values and types of the parameters with the same names in `other`.
    void AssignValues(const TParams& other);

private:
    std::vector<std::unique_ptr<TParam>> items_;
    // Upper-cased name to the first parameter of that name: a statement with
    // thousands of parameters is read and bound in linear time.
    std::unordered_map<std::string, TParam*> byName_;
};

// The parameter names of an Oracle statement in order of first use (a name
// used twice is listed once; names compare without case). Quoted texts and
// comments are skipped.
std::vector<std::string> ParseParamNames(std::string_view oracleSql);

}  // namespace db

// Fields: typed views of one column of the current record.
#include "platform/db/TField.h"

#include <cmath>

#include "platform/db/TDataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

namespace db {

// browsed_ points into the data set's BrowsedRow for the field's whole life, so the field must not
// outlive its data set.
TField::TField(TDataSet* dataSet, std::string fieldName, TFieldType dataType, int index)
    : dataSet_(dataSet),
      browsed_(&dataSet->Browsed()),
      fieldName_(std::move(fieldName)),
      dataType_(dataType),
      index_(index) {}

// The stored value passes through the subclass's FromStored, so a TDateTimeField turns a text cell
// into a date-time.
rtl::Variant TField::Value() const { return FromStored(dataSet_->CurrentValue(index_)); }

rtl::Variant TField::OldValue() const { return FromStored(dataSet_->OriginalValue(index_)); }

bool TField::ValueIsNull() const { return dataSet_->CurrentValue(index_).IsNull(); }

std::string TField::ValueAsString() const {
    const rtl::Variant& stored = dataSet_->CurrentValue(index_);
    // A non-null date is converted first and then shown as date text, so a date stored as text or
    // as a number reads the same. Every other type uses the variant's own text conversion.
    if (dataType_ == TFieldType::DateTime && !stored.IsNull()) return rtl::DateTimeToStr(FromStored(stored).AsDateTime());
    return stored.AsString();
}

int64_t TField::ValueAsInteger() const { return dataSet_->CurrentValue(index_).AsInteger(); }

double TField::ValueAsFloat() const { return dataSet_->CurrentValue(index_).AsFloat(); }

double TField::ValueAsDateTime() const {
    const rtl::Variant& stored = dataSet_->CurrentValue(index_);
    // A text cell goes through FromStored, where a TDateTimeField parses it as a date. Any other
    // cell converts directly.
    return stored.Type() == rtl::VarType::Text ? FromStored(stored).AsDateTime() : stored.AsDateTime();
}

bool TField::AsBoolean() const { return dataSet_->CurrentValue(index_).AsBoolean(); }

namespace {

// Only these two types take a FormatFloat mask; string and blob fields ignore both formats.
bool IsNumber(TFieldType type) { return type == TFieldType::Float || type == TFieldType::Integer; }

}  // namespace

std::string TField::DisplayText() const {
    // Null is checked before any format, so a format never sees a missing value.
    if (IsNull()) return std::string();
    if (dataType_ == TFieldType::DateTime)
        return displayFormat_.empty() ? rtl::DateTimeToStr(AsDateTime()) : rtl::FormatDateTime(displayFormat_, AsDateTime());
    if (IsNumber(dataType_) && !displayFormat_.empty()) return rtl::FormatFloat(displayFormat_, AsFloat());
    return AsString();
}

std::string TField::EditText() const {
    if (IsNull()) return std::string();
    // Dates always use the plain short format here, whatever the edit format holds.
    if (dataType_ == TFieldType::DateTime) return rtl::DateTimeToStr(AsDateTime());
    if (IsNumber(dataType_) && !editFormat_.empty()) return rtl::FormatFloat(editFormat_, AsFloat());
    return AsString();
}

// Validation, storing, events and data source notification all happen in the data set's
// WriteValue.
void TField::SetValue(const rtl::Variant& value) { dataSet_->WriteValue(this, value); }

rtl::Variant TStringField::FromStored(const rtl::Variant& stored) const {
    // Null stays Null instead of becoming empty text; an Integer cell of 42 becomes the text "42".
    if (stored.IsNull() || stored.Type() == rtl::VarType::Text) return stored;
    return rtl::Variant(stored.AsString());
}

rtl::Variant TIntegerField::FromStored(const rtl::Variant& stored) const {
    if (stored.IsNull() || stored.Type() == rtl::VarType::Integer) return stored;
    return rtl::Variant(static_cast<long long>(stored.AsInteger()));
}

rtl::Variant TFloatField::FromStored(const rtl::Variant& stored) const {
    if (stored.IsNull() || stored.Type() == rtl::VarType::Float) return stored;
    return rtl::Variant(stored.AsFloat());
}

rtl::Variant TDateTimeField::FromStored(const rtl::Variant& stored) const {
    if (stored.IsNull() || stored.Type() == rtl::VarType::DateTime) return stored;
    if (stored.Type() == rtl::VarType::Text) {
        // A date written as text by a script of the schema stand-in.
        double value;
        // Text that does not parse falls through to the numeric conversion below.
        if (rtl::TryStrToDateTime(stored.AsString(), value)) return rtl::Variant::FromDateTime(value);
    }
    // A float or integer cell is taken as a date-time number as it stands.
    return rtl::Variant::FromDateTime(stored.AsFloat());
}

}  // namespace db

// TField: one column of a data set's current record.
//
// A field reads and writes the data set's current record (its edit buffer in
// edit or insert state). Writing outside edit or insert state raises
// EDatabaseUsage. The field class follows the column's declared type:
// TStringField (CHAR, VARCHAR2, TEXT), TFloatField (NUMBER, and expressions
// giving numbers), TIntegerField (INTEGER), TDateTimeField (DATE), TBlobField
// (BLOB, LONG RAW), TMemoField (CLOB); ClassName() gives that name.
//
//   q.FieldByName("codigo")->AsInteger();  q.FieldByName("nome")->SetValue("X");
//
// A field may carry a display format and an edit format, which grids and
// data-aware controls use to show its value: a FormatFloat mask for numbers
// (",0.00" shows 1234.5 as "1.234,50"), a FormatDateTime pattern for dates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/db/FieldType.h"
#include "platform/db/RowStore.h"
#include "platform/rtl/Variant.h"

namespace db {

class TDataSet;

// The cells of the record that a data set's fields read in place: its
// current record while it browses one. Width 0 (editing, inserting, no
// current record) sends every read through the data set's values.
struct BrowsedRow {
    StoredRow row;
    std::size_t width = 0;
};

class TField {
public:
    using FieldEvent = std::function<void(TField* sender)>;

    TField(TDataSet* dataSet, std::string fieldName, TFieldType dataType, int index);
    virtual ~TField() = default;
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    virtual const char* ClassName() const = 0;

    TDataSet* DataSet() const { return dataSet_; }
    const std::string& FieldName() const { return fieldName_; }
    TFieldType DataType() const { return dataType_; }
    // Position among the data set's fields, from 0.
    int Index() const { return index_; }
    bool IsBlob() const { return dataType_ == TFieldType::Blob || dataType_ == TFieldType::Memo; }
    // The most characters a text field's column holds, from its declared
    // type (DeclaredTextWidth); 0 when it declares none.
    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }

    // The value of the current record (Null when the data set has none), as a
    // variant of the field's type: a TDateTimeField gives a date-time.
    rtl::Variant Value() const;
    // The value as it was read from the database (before cached changes).
    rtl::Variant OldValue() const;
    // These read a browsed cell in place when it already has the type asked
    // for: a record is read field by field in loops over many rows, so no
    // variant is made on the way. Every other case converts as the variant
    // does.
    bool IsNull() const {
        if (InPlace()) return Browsed().type == rtl::VarType::Null;
        return ValueIsNull();
    }
    std::string AsString() const {  // Null gives empty text
        if (InPlace()) {
            const Cell cell = Browsed();
            if (cell.type == rtl::VarType::Text && dataType_ != TFieldType::DateTime) return std::string(cell.Text());
            if (cell.type == rtl::VarType::Null) return std::string();
        }
        return ValueAsString();
    }
    int64_t AsInteger() const {  // raises EVariantTypeCastError for Null
        if (InPlace())
            if (const Cell cell = Browsed(); cell.type == rtl::VarType::Integer) return cell.Integer();
        return ValueAsInteger();
    }
    double AsFloat() const {
        double number;
        return InPlace() && StoredNumber(Browsed(), number) ? number : ValueAsFloat();
    }
    double AsDateTime() const {
        double number;
        return InPlace() && StoredNumber(Browsed(), number) ? number : ValueAsDateTime();
    }
    bool AsBoolean() const;

    // Writes the value into the current record; the data set must be in edit
    // or insert state. Runs OnValidate (which may throw to refuse), stores,
    // then runs OnChange and tells the data sources.
    void SetValue(const rtl::Variant& value);
    void SetAsString(const std::string& text) { SetValue(rtl::Variant(text)); }
    void SetAsInteger(int64_t value) { SetValue(rtl::Variant(static_cast<long long>(value))); }
    void SetAsFloat(double value) { SetValue(rtl::Variant(value)); }
    void SetAsDateTime(double value) { SetValue(rtl::Variant::FromDateTime(value)); }
    void Clear() { SetValue(rtl::Variant()); }

    // The formats of DisplayText and EditText; empty means the plain text.
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(std::string format) { displayFormat_ = std::move(format); }
    const std::string& EditFormat() const { return editFormat_; }
    void SetEditFormat(std::string format) { editFormat_ = std::move(format); }
    // The value as a grid or a control out of editing shows it: formatted by
    // the display format (numbers and dates only), a date in the short date
    // format when there is none; Null gives empty text.
    std::string DisplayText() const;
    // The value as a control shows it while the user edits it: formatted by
    // the edit format (numbers only), otherwise the plain text, which reads
    // back into the field unchanged.
    std::string EditText() const;

    // Set when a blob field was written since the record was last posted or
    // read (in any state).
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    FieldEvent OnChange;
    FieldEvent OnValidate;

protected:
    // Converts a stored value (as the engine gave it) to the field's type.
    virtual rtl::Variant FromStored(const rtl::Variant& stored) const { return stored; }

private:
    bool InPlace() const { return static_cast<std::size_t>(index_) < browsed_->width; }
    Cell Browsed() const { return browsed_->row[static_cast<std::size_t>(index_)]; }
    // A stored number (a date is one too), false for any other cell.
    static bool StoredNumber(const Cell& cell, double& number) {
        if (cell.type == rtl::VarType::Float || cell.type == rtl::VarType::DateTime) number = cell.Number();
        else if (cell.type == rtl::VarType::Integer) number = static_cast<double>(cell.Integer());
        else return false;
        return true;
    }
    // The readers through the data set's current value.
    bool ValueIsNull() const;
    std::string ValueAsString() const;
    int64_t ValueAsInteger() const;
    double ValueAsFloat() const;
    double ValueAsDateTime() const;

    TDataSet* dataSet_;
    const BrowsedRow* browsed_;  // the data set's
    std::string fieldName_;
    TFieldType dataType_;
    int index_;
    bool modified_ = false;
    int size_ = 0;
    std::string displayFormat_;
    std::string editFormat_;
};

class TStringField : public TField {
public:
    TStringField(TDataSet* ds, std::string name, int index) : TField(ds, std::move(name), TFieldType::String, index) {}
    const char* ClassName() const override { return "TStringField"; }
protected:
    rtl::Variant FromStored(const rtl::Variant& stored) const override;
};

class TIntegerField : public TField {
public:
    TIntegerField(TDataSet* ds, std::string name, int index) : TField(ds, std::move(name), TFieldType::Integer, index) {}
    const char* ClassName() const override { return "TIntegerField"; }
protected:
    rtl::Variant FromStored(const rtl::Variant& stored) const override;
};

class TFloatField : public TField {
public:
    TFloatField(TDataSet* ds, std::string name, int index) : TField(ds, std::move(name), TFieldType::Float, index) {}
    const char* ClassName() const override { return "TFloatField"; }
protected:
    rtl::Variant FromStored(const rtl::Variant& stored) const override;
};

class TDateTimeField : public TField {
public:
    TDateTimeField(TDataSet* ds, std::string name, int index) : TField(ds, std::move(name), TFieldType::DateTime, index) {}
    const char* ClassName() const override { return "TDateTimeField"; }
protected:
    rtl::Variant FromStored(const rtl::Variant& stored) const override;
};

class TBlobField : public TField {
public:
    TBlobField(TDataSet* ds, std::string name, int index, TFieldType type = TFieldType::Blob)
        : TField(ds, std::move(name), type, index) {}
    const char* ClassName() const override { return "TBlobField"; }
};

class TMemoField : public TBlobField {
public:
    TMemoField(TDataSet* ds, std::string name, int index) : TBlobField(ds, std::move(name), index, TFieldType::Memo) {}
    const char* ClassName() const override { return "TMemoField"; }
};

}  // namespace db

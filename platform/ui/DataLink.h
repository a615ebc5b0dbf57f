// TFieldDataLink: what binds a data-aware control to one field of the data set
// behind a TDataSource.
//
// The control keeps the data source (not owned) and the field name; the link
// finds the field each time it is asked, so that a data set that is closed and
// opened again (new field objects) stays bound. A control shows the field's
// text until the user types; typing first puts the data set into edit state
// (refused when the data set cannot be modified), and the typed text goes back
// into the field when the focus leaves the control or the form's active
// control is cleared (UpdateRecord).
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/Variant.h"
#include "platform/ui/Graphics.h"

namespace db {
class TDataSource;
class TField;
class TDataSet;
}  // namespace db

namespace ui {

// A field's own alignment, which the class library gives the controls that
// show it unless they are set otherwise: whole and decimal numbers to the
// right, everything else (and no field) to the left.
TAlignment FieldAlignment(const db::TField* field);

class TFieldDataLink {
public:
    db::TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(db::TDataSource* source) { dataSource_ = source; }
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(std::string name) { fieldName_ = std::move(name); }

    // The data set behind the source, or nullptr.
    db::TDataSet* DataSet() const;
    // The bound field of the open data set, or nullptr (no source, data set
    // closed, no field of that name).
    db::TField* Field() const;
    // The field's text for display (its display format) and for editing (its
    // edit format); empty when unbound or null.
    std::string FieldText() const;
    std::string EditText() const;
    rtl::Variant FieldValue() const;
    // Puts the data set into edit state (a no-op while already editing or
    // inserting). False when unbound or the data set cannot be modified.
    bool Edit();
    // Writes a typed text into the field (empty text writes Null). Raises the
    // field's conversion error when the text does not fit its type.
    void WriteText(const std::string& text);
    void WriteValue(const rtl::Variant& value);
    // True while the data set is in edit or insert state.
    bool Editing() const;
    // Notes that the user began typing into the data set's current edit.
    void BeginTyping();
    // Whether that edit is still going on. Once the data set posts or cancels
    // it, what the user typed belongs to no record and must not be written
    // into the next one.
    bool TypingCurrent() const;

private:
    db::TDataSource* dataSource_ = nullptr;
    std::string fieldName_;
    const db::TDataSet* typingDataSet_ = nullptr;
    std::uint64_t typingSerial_ = 0;
};

// Mix-in of the data properties every data-aware control offers.
class TDataControl {
public:
    virtual ~TDataControl() = default;
    db::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::TDataSource* source) { link_.SetDataSource(source); }
    const std::string& DataField() const { return link_.FieldName(); }
    void SetDataField(std::string name) { link_.SetFieldName(std::move(name)); }
    db::TField* Field() const { return link_.Field(); }
    TFieldDataLink& DataLink() { return link_; }
    const TFieldDataLink& DataLink() const { return link_; }
    // Writes what the user typed into the field (no-op when nothing was typed).
    virtual void UpdateRecord() = 0;

protected:
    TFieldDataLink link_;
};

}  // namespace ui

// The field link of the data-aware controls.
#include "platform/ui/DataLink.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/rtl/DateTime.h"

namespace ui {

// Only Integer and Float fields align right; a null field takes the same left path as any other
// type.
TAlignment FieldAlignment(const db::TField* field) {
    if (field && (field->DataType() == db::TFieldType::Integer || field->DataType() == db::TFieldType::Float))
        return TAlignment::RightJustify;
    return TAlignment::LeftJustify;
}

db::TDataSet* TFieldDataLink::DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }

// The field is looked up by name on every call, so nothing is cached across a close and reopen; an
// empty name or a closed data set gives nullptr before FindField is asked.
db::TField* TFieldDataLink::Field() const {
    db::TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || fieldName_.empty()) return nullptr;
    return ds->FindField(fieldName_);
}

std::string TFieldDataLink::FieldText() const {
    db::TField* field = Field();
    return field ? field->DisplayText() : std::string();
}

std::string TFieldDataLink::EditText() const {
    db::TField* field = Field();
    return field ? field->EditText() : std::string();
}

rtl::Variant TFieldDataLink::FieldValue() const {
    db::TField* field = Field();
    return field ? field->Value() : rtl::Variant();
}

bool TFieldDataLink::Editing() const {
    db::TDataSet* ds = DataSet();
    return ds && (ds->State() == db::TDataSetState::Edit || ds->State() == db::TDataSetState::Insert);
}

// Records which data set and which EditSerial the typing began under. With no data set both stay
// empty (nullptr, 0), and TypingCurrent then fails at its first check.
void TFieldDataLink::BeginTyping() {
    typingDataSet_ = DataSet();
    typingSerial_ = typingDataSet_ ? typingDataSet_->EditSerial() : 0;
}

// The typing counts only if the data set is the same object, is still in edit or insert state, and
// still reports the serial noted by BeginTyping.
bool TFieldDataLink::TypingCurrent() const {
    const db::TDataSet* ds = DataSet();
    return ds && ds == typingDataSet_ && Editing() && ds->EditSerial() == typingSerial_;
}

bool TFieldDataLink::Edit() {
    // A non-null Field() implies a data set and so a data source, which makes the dataSource_
    // dereferences below safe to reach.
    if (!Field()) return false;
    if (Editing()) return true;
    if (!dataSource_->AutoEdit()) return false;
    dataSource_->Edit();
    // The state is read again because Edit() on the source may leave the data set unchanged.
    return Editing();
}

void TFieldDataLink::WriteText(const std::string& text) {
    db::TField* field = Field();
    if (!field) return;
    // Empty text always clears the field to Null, whatever its type. Date fields are parsed with
    // StrToDate, and every other type converts the text through SetAsString.
    if (text.empty()) {
        field->Clear();
        return;
    }
    if (field->DataType() == db::TFieldType::DateTime) {
        field->SetAsDateTime(rtl::StrToDate(text));
        return;
    }
    field->SetAsString(text);
}

void TFieldDataLink::WriteValue(const rtl::Variant& value) {
    // When the field is unbound, the value is dropped without an error.
    if (db::TField* field = Field()) field->SetValue(value);
}

}  // namespace ui

// Update objects: the statements that write cached changes.
#include "platform/db/TUpdateSQL.h"

#include "platform/db/Connection.h"
#include "platform/db/EDBEngineError.h"
#include "platform/db/EngineStatement.h"
#include "platform/rtl/FormatSettings.h"

namespace db {

TUpdateSQL::~TUpdateSQL() {
    BeginDestroy();
    // Clears the data set's back pointer so that it never refers to this destroyed object.
    if (dataSet_) dataSet_->updateObject_ = nullptr;
}

rtl::TStringList& TUpdateSQL::SQL(TUpdateKind kind) {
    // Modify, and any kind not listed, falls through to modifySql_.
    switch (kind) {
        case TUpdateKind::Insert: return insertSql_;
        case TUpdateKind::Delete: return deleteSql_;
        case TUpdateKind::Modify: break;
    }
    return modifySql_;
}

void TUpdateSQL::Apply(TUpdateKind kind) {
    if (!dataSet_) throw EDatabaseUsage("The update object " + Name() + " has no data set");
    std::vector<rtl::Variant> values, original;
    // Takes one current value and one original value per field, in field order, so that
    // field->Index() selects a field's entry in Execute.
    for (int i = 0; i < dataSet_->FieldCount(); ++i) {
        values.push_back(dataSet_->CurrentValue(i));
        original.push_back(dataSet_->OriginalValue(i));
    }
    Execute(kind, *dataSet_, values.data(), original.data());
}

void TUpdateSQL::Execute(TUpdateKind kind, const TDataSet& dataSet, const rtl::Variant* values,
                         const rtl::Variant* original) {
    const std::string text = SQL(kind).Text();
    // A statement made only of whitespace also writes nothing, and no row-count check runs.
    if (rtl::Trim(text).empty()) return;  // this kind of change stays local
    TDataSet& target = const_cast<TDataSet&>(dataSet);
    Connection* connection = target.UpdateConnection();
    auto valueOf = [&](const std::string& name) {
        // The prefix is matched without case and needs at least one character after it.
        const bool old = name.size() > 4 && rtl::SameText(std::string_view(name).substr(0, 4), "OLD_");
        const TField* field = dataSet.FindField(old ? std::string_view(name).substr(4) : std::string_view(name));
        if (!field && old) field = dataSet.FindField(name);  // a column really named OLD_...
        if (!field)
            throw EDatabaseUsage("The update statement's parameter :" + name + " names no field of " + dataSet.Name());
        // The original value is used only when the field was found under the stripped name. For
        // example, :OLD_codigo finds CODIGO (6 characters against 10), so it takes the original. A
        // column really named OLD_x has matching lengths and takes the new value.
        const rtl::Variant& v = (old && field->FieldName().size() != name.size() ? original : values)[field->Index()];
        const std::string* text = v.TextIf();
        if (text && text->empty()) return BoundParam();  // '' is Null
        return std::make_shared<const rtl::Variant>(v);
    };
    // Blocks are exempt from the one-row check, so the text is translated again to find out
    // whether it is one.
    const int changed = ExecuteOracle(*connection, text, valueOf);
    // A statement that changes no row (or several) means the row was changed
    // or removed by someone else: the save must not pass as done.
    if (!connection->Dialect().TranslateShared(text)->block && changed != 1)
        throw EDBEngineError(0, "Update failed: the statement changed " + std::to_string(changed) +
                                          " rows instead of 1",
                             text);
}

}  // namespace db

// TUpdateSQL: the statements that write a cached-update data set's changes.
//
// Each statement's parameters take the changed record's values by field name:
// ":name" the new value, ":OLD_name" the value read from the database. An empty
// statement writes nothing for that kind of change (a data set whose changes
// must never reach the server).
//
//   upd.ModifySQL().SetText("update t set nome = :nome where codigo = :OLD_codigo");
#pragma once

#include "platform/db/TDataSet.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/StringList.h"

namespace db {

class TUpdateSQL : public rtl::TComponent {
public:
    explicit TUpdateSQL(rtl::TComponent* owner = nullptr) : rtl::TComponent(owner) {}
    ~TUpdateSQL() override;

    rtl::TStringList& InsertSQL() { return insertSql_; }
    rtl::TStringList& ModifySQL() { return modifySql_; }
    rtl::TStringList& DeleteSQL() { return deleteSql_; }
    rtl::TStringList& SQL(TUpdateKind kind);

    // The data set using this object (set by TDataSet::SetUpdateObject).
    TDataSet* DataSet() const { return dataSet_; }

    // Runs the statement of `kind` for the data set's current record.
    void Apply(TUpdateKind kind);

private:
    friend class TDataSet;
    // `values` and `original` hold one value per field of the data set.
    void Execute(TUpdateKind kind, const TDataSet& dataSet, const rtl::Variant* values, const rtl::Variant* original);

    rtl::TStringList insertSql_, modifySql_, deleteSql_;
    TDataSet* dataSet_ = nullptr;
};

}  // namespace db

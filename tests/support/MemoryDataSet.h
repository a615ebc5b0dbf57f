// A data set held in memory for report tests: columns named and typed by the
// test, rows given as values. Reports only read, so it has no connection.
//
//   MemoryDataSet ds({{"CODIGO", db::TFieldType::Integer}, {"NOME", db::TFieldType::String}});
//   ds.AddRow({1, "Um"});  ds.Open();
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/TDataSet.h"

namespace reportstest {

class MemoryDataSet : public db::TDataSet {
public:
    struct Column {
        std::string name;
        db::TFieldType type;
    };
    explicit MemoryDataSet(std::vector<Column> columns) : columns_(std::move(columns)) {}
    ~MemoryDataSet() override { Close(); }
    void AddRow(std::vector<rtl::Variant> values) { rows_.push_back(std::move(values)); }
    void ClearRows() { rows_.clear(); }
    db::Connection* UpdateConnection() override { return nullptr; }

protected:
    void DoOpen() override {
        for (size_t i = 0; i < columns_.size(); ++i) {
            const Column& c = columns_[i];
            int index = static_cast<int>(i);
            switch (c.type) {
                case db::TFieldType::Integer: AddField(std::make_unique<db::TIntegerField>(this, c.name, index)); break;
                case db::TFieldType::Float: AddField(std::make_unique<db::TFloatField>(this, c.name, index)); break;
                case db::TFieldType::DateTime: AddField(std::make_unique<db::TDateTimeField>(this, c.name, index)); break;
                default: AddField(std::make_unique<db::TStringField>(this, c.name, index)); break;
            }
        }
        for (const auto& row : rows_) {
            db::StoredRow cells = AppendFetchedRecord();
            for (size_t i = 0; i < columns_.size() && i < row.size(); ++i) Rows().Assign(cells, i, row[i]);
        }
    }

private:
    std::vector<Column> columns_;
    std::vector<std::vector<rtl::Variant>> rows_;
};

}  // namespace reportstest

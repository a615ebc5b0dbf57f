// TDataSource: what data-aware controls bind to. It forwards two kinds of
// notification from its data set to registered listeners: the data changed
// (a field written, the current record moved, the data set opened or
// refreshed; field is nullptr when more than one field may have changed) and
// the state changed (browse, edit, insert, inactive).
#pragma once

#include <functional>
#include <vector>

#include "platform/db/FieldType.h"
#include "platform/rtl/Component.h"

namespace db {

class TDataSet;
class TField;

class DataSourceListener {
public:
    virtual ~DataSourceListener() = default;
    virtual void DataChanged(TField* field) = 0;
    virtual void StateChanged() = 0;
};

class TDataSource : public rtl::TComponent {
public:
    explicit TDataSource(rtl::TComponent* owner = nullptr) : rtl::TComponent(owner) {}
    ~TDataSource() override;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    // Inactive when there is no data set.
    TDataSetState State() const;
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool on) { autoEdit_ = on; }
    // Puts the data set into edit state when AutoEdit is on and it is browsing.
    void Edit();

    // Listeners are not owned; a listener removes itself before it dies.
    void AddListener(DataSourceListener* listener);
    void RemoveListener(DataSourceListener* listener);

    std::function<void(TDataSource* sender, TField* field)> OnDataChange;
    std::function<void(TDataSource* sender)> OnStateChange;

    // Called by the data set.
    void NotifyDataChanged(TField* field);
    void NotifyStateChanged();
    void DataSetDestroyed() { dataSet_ = nullptr; NotifyStateChanged(); }

private:
    TDataSet* dataSet_ = nullptr;
    bool autoEdit_ = true;
    std::vector<DataSourceListener*> listeners_;
};

}  // namespace db

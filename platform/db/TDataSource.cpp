// Data sources: notifications from a data set to the controls bound to it.
#include "platform/db/TDataSource.h"

#include <algorithm>

#include "platform/db/TDataSet.h"

namespace db {

// Unregisters from the data set so that the data set stops notifying this source once it is gone;
// listeners get no last notification.
TDataSource::~TDataSource() {
    BeginDestroy();
    if (dataSet_) dataSet_->RemoveDataSource(this);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    // Setting the same data set again returns here, so no notification fires.
    if (dataSet_ == dataSet) return;
    if (dataSet_) dataSet_->RemoveDataSource(this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->AddDataSource(this);
    // Listeners hear the state first, then a data change with a null field, because any field may
    // differ under the new data set or under none.
    NotifyStateChanged();
    NotifyDataChanged(nullptr);
}

TDataSetState TDataSource::State() const { return dataSet_ ? dataSet_->State() : TDataSetState::Inactive; }

void TDataSource::Edit() {
    // Only a browsing data set is switched; one already in edit or insert state, or an inactive
    // one, is left as it is.
    if (autoEdit_ && dataSet_ && dataSet_->State() == TDataSetState::Browse) dataSet_->Edit();
}

void TDataSource::AddListener(DataSourceListener* listener) {
    // A listener added twice is stored once, so it hears each change only once.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void TDataSource::RemoveListener(DataSourceListener* listener) { std::erase(listeners_, listener); }

void TDataSource::NotifyDataChanged(TField* field) {
    // A callback may add or remove listeners, which can invalidate iterators into listeners_, so
    // the loop walks a copy. The find below skips any listener removed by an earlier callback in
    // the same round, and listeners added during the round are not called until the next one.
    std::vector<DataSourceListener*> listeners = listeners_;
    for (DataSourceListener* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->DataChanged(field);
    // The event handler runs after every listener has been told.
    if (OnDataChange) OnDataChange(this, field);
}

void TDataSource::NotifyStateChanged() {
    std::vector<DataSourceListener*> listeners = listeners_;
    for (DataSourceListener* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->StateChanged();
    if (OnStateChange) OnStateChange(this);
}

}  // namespace db

// Data set: records in memory, states, events and cached updates.
#include "platform/db/TDataSet.h"

#include <algorithm>
#include <stdexcept>

#include "platform/db/Connection.h"
#include "platform/db/EDBEngineError.h"
#include "platform/db/EngineStatement.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/LibraryLifetime.h"

namespace db {

namespace {

// Gives CurrentValue and OriginalValue a null they can return by reference when there is no record
// or no database value to point into. It is built on the first call as a function-local static and
// is shared by every data set.
const rtl::Variant& NullValue() {
    static const rtl::LibraryLifetime<rtl::Variant> null;
    return *null;
}

// Converts a value written into a field to what the column holds.
rtl::Variant Stored(const TField& field, const rtl::Variant& value) {
    // A null is kept as null whatever the field type, so any field can be cleared.
    if (value.IsNull()) return value;
    switch (field.DataType()) {
        case TFieldType::String:
        case TFieldType::Memo:
        case TFieldType::Blob: return rtl::Variant(value.AsString());
        case TFieldType::Integer: return rtl::Variant(static_cast<long long>(value.AsInteger()));
        case TFieldType::Float: return rtl::Variant(value.AsFloat());
        case TFieldType::DateTime: {
            // A date field takes a date written as text ("05/03/2024 14:30"),
            // as it shows one.
            rtl::TDateTime days = 0;
            // Only text is parsed as a date. A value of any other type, and text the parse
            // rejects, goes through AsFloat and is stored as that number.
            if (value.Type() == rtl::VarType::Text && rtl::TryStrToDateTime(value.AsString(), days))
                return rtl::Variant(days);
            return rtl::Variant(value.AsFloat());
        }
        case TFieldType::Boolean: return rtl::Variant(value.AsBoolean());
        // An Unknown type breaks out of the switch, so the value is stored exactly as written.
        case TFieldType::Unknown: break;
    }
    return value;
}

// Two nulls match, and a null never matches a value. Text is compared when the field holds text or
// the wanted value is text; any other pair is compared as floats. For example, stored "Maria" and
// wanted "mar", case-insensitive with partialKey, compare "MARIA" from 0 for 3 characters with
// "MAR" and match. Stored "Ma" against "Mar" does not match.
bool SameValue(const TField& field, const rtl::Variant& stored, const rtl::Variant& wanted, TLocateOptions options) {
    if (stored.IsNull() || wanted.IsNull()) return stored.IsNull() && wanted.IsNull();
    if (field.DataType() == TFieldType::String || field.DataType() == TFieldType::Memo ||
        wanted.Type() == rtl::VarType::Text) {
        std::string a = stored.AsString(), b = wanted.AsString();
        if (options.caseInsensitive) {
            a = rtl::UpperCase(a);
            b = rtl::UpperCase(b);
        }
        return options.partialKey ? a.compare(0, b.size(), b) == 0 : a == b;
    }
    try {
        // A value that cannot be read as a number counts as no match, so Locate goes on to the
        // next record instead of failing.
        return stored.AsFloat() == wanted.AsFloat();
    } catch (const rtl::Exception&) {
        return false;
    }
}

}  // namespace

TDataSet::TDataSet(rtl::TComponent* owner) : rtl::TComponent(owner) {}

// The update object loses its back pointer so it does not refer to a destroyed data set. The
// sources are copied and the list cleared before each one is told. A source that calls
// RemoveDataSource while handling DataSetDestroyed then finds nothing to remove and cannot disturb
// the loop.
TDataSet::~TDataSet() {
    BeginDestroy();
    if (updateObject_) updateObject_->dataSet_ = nullptr;
    std::vector<TDataSource*> sources = dataSources_;
    dataSources_.clear();
    for (TDataSource* source : sources) source->DataSetDestroyed();
}

// ---- state

void TDataSet::Open() {
    // Opening an open data set does nothing and fires no events.
    if (Active()) return;
    FireEvent(BeforeOpen);
    try {
        DoOpen();
    } catch (...) {
        // When DoOpen fails, the rows and fields it added are dropped. The state stays Inactive,
        // AfterOpen does not fire, and the error reaches the caller.
        ClearRecords();
        fields_.clear();
        throw;
    }
    state_ = TDataSetState::Browse;
    // Finding the first visible record may fetch the first row from the source.
    SetCurrent(FirstVisibleFrom(0, 1));
    eof_ = bof_ = current_ < 0;
    // After an open with rows, bof is true and eof false; with no rows, both are true.
    if (current_ >= 0) bof_ = true;
    NotifyStateChanged();
    FireEvent(AfterOpen);
}

void TDataSet::Close() {
    if (!Active()) return;
    FireEvent(BeforeClose);
    // DoClose runs before the rows and fields are dropped, so it can still reach them.
    DoClose();
    ClearRecords();
    fields_.clear();
    state_ = TDataSetState::Inactive;
    modified_ = false;
    NotifyStateChanged();
    FireEvent(AfterClose);
}

// Drops every row together with the whole cache: the originals, the edit buffer and any apply
// still to be settled. Pending changes are lost, not applied. SetCurrent(-1) also empties
// browsed_.
void TDataSet::ClearRecords() {
    records_.clear();
    rows_.Release();
    originals_.clear();
    readValues_.clear();
    editValues_.clear();
    appliedUnder_ = {};
    appliedValues_.clear();
    SetCurrent(-1);
    insertAt_ = -1;
    eof_ = bof_ = true;
}

void TDataSet::SetState(TDataSetState state) {
    if (state_ == state) return;
    state_ = state;
    // browsed_ points into a record only in Browse state, so each change of state looks it up
    // again.
    FindBrowsedRow();
    modified_ = false;
    // Each edit or insert that begins gets a new serial. Insert and Edit both come through here,
    // and Insert resets modified_ again after OnNewRecord, because these writes would otherwise
    // count.
    if (state == TDataSetState::Edit || state == TDataSetState::Insert) ++editSerial_;
    NotifyStateChanged();
}

void TDataSet::ThrowInactive() const {
    throw EDatabaseUsage("Cannot perform this operation on a closed dataset (" + Name() + ")");
}

void TDataSet::CheckEditing(const char* operation) const {
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        throw EDatabaseUsage(std::string("Dataset not in edit or insert mode (") + operation + ")");
}

// ---- fields

void TDataSet::AddField(std::unique_ptr<TField> field) { fields_.push_back(std::move(field)); }

std::vector<rtl::Variant> TDataSet::CopyValues(const Record& record) const {
    std::vector<rtl::Variant> values;
    values.reserve(fields_.size());
    // The result holds one Variant per field, read from the record's cells, whatever the record's
    // status.
    const StoredRow row = RowOf(record);
    for (size_t i = 0; i < fields_.size(); ++i) values.push_back(row[i].ToVariant());
    return values;
}

std::vector<rtl::Variant> TDataSet::OriginalValues(const Record& record) const {
    // A record changed in the cache returns the copy kept at its first change. An unchanged
    // record's cells are still what was read, so they serve as the original.
    if (record.original >= 0) return originals_[static_cast<size_t>(record.original)];
    return CopyValues(record);
}

void TDataSet::KeepOriginal(Record& record) {
    // Only the first change keeps a snapshot, so later edits leave OldValue at what was read. It
    // must run before StoreValues overwrites the cells. Entries are only appended, so a record's
    // index into originals_ stays valid until the log is cleared.
    if (record.original >= 0) return;
    record.original = static_cast<int>(originals_.size());
    originals_.push_back(CopyValues(record));
}

void TDataSet::StoreValues(Record& record, const std::vector<rtl::Variant>& values) {
    const StoredRow row = RowOf(record);
    // `values` must hold at least one entry per field.
    for (size_t i = 0; i < fields_.size(); ++i) rows_.Assign(row, i, values[i]);
}

TField* TDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EDatabaseUsage("Field index " + std::to_string(index) + " out of range (" + Name() + ")");
    return fields_[static_cast<size_t>(index)].get();
}

TField* TDataSet::FindField(std::string_view name) const {
    for (const auto& f : fields_)
        if (rtl::SameText(f->FieldName(), name)) return f.get();
    return nullptr;
}

TField* TDataSet::FieldByName(std::string_view name) const {
    if (TField* f = FindField(name)) return f;
    throw EDatabaseUsage("Field '" + std::string(name) + "' not found" + (Name().empty() ? "" : " in " + Name()));
}

const rtl::Variant& TDataSet::CurrentValue(int fieldIndex) const {
    const size_t i = static_cast<size_t>(fieldIndex);
    // In Edit or Insert state the value comes from the buffer. at() makes an index out of range
    // throw.
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) return editValues_.at(i);
    // With no current record a null is returned before the index is checked.
    if (current_ < 0) return NullValue();
    if (i >= fields_.size()) throw std::out_of_range("TDataSet::CurrentValue: field index out of range");
    // readValues_ is resized when the field count changed since the last read. Each read
    // overwrites the copy of that field, which is why a returned reference lasts only until the
    // next read.
    if (readValues_.size() != fields_.size()) readValues_.assign(fields_.size(), rtl::Variant());
    return readValues_[i] = RowOf(records_[static_cast<size_t>(current_)])[i].ToVariant();
}

const rtl::Variant& TDataSet::OriginalValue(int fieldIndex) const {
    const size_t i = static_cast<size_t>(fieldIndex);
    // A record being inserted has no database values.
    if (state_ == TDataSetState::Insert || current_ < 0) return NullValue();
    const Record& record = records_[static_cast<size_t>(current_)];
    // A record inserted in the cache was never read from the database, so its OldValue is null.
    if (record.status == TUpdateStatus::Inserted) return NullValue();
    if (record.original >= 0) return originals_[static_cast<size_t>(record.original)].at(i);
    if (i >= fields_.size()) throw std::out_of_range("TDataSet::OriginalValue: field index out of range");
    if (readValues_.size() != fields_.size()) readValues_.assign(fields_.size(), rtl::Variant());
    // Shares readValues_ with CurrentValue, so the reference returned lasts only until the same
    // field is read again by either method.
    return readValues_[i] = RowOf(record)[i].ToVariant();
}

void TDataSet::WriteValue(TField* field, const rtl::Variant& value) {
    CheckEditing(field->FieldName().c_str());
    rtl::Variant& slot = editValues_.at(static_cast<size_t>(field->Index()));
    rtl::Variant previous = slot;
    // The value is converted to the column's type before OnValidate sees it through the field.
    slot = Stored(*field, value);
    if (field->OnValidate) {
        try {
            field->OnValidate(field);
        } catch (...) {
            // A value that OnValidate rejects is taken back out of the buffer. The record is not
            // marked modified and OnChange does not run.
            slot = previous;
            throw;
        }
    }
    if (field->IsBlob()) field->SetModified(true);
    modified_ = true;
    if (field->OnChange) field->OnChange(field);
    NotifyDataChanged(field);
}

// ---- navigation

bool TDataSet::FetchUpTo(size_t index) {
    // Fetches one row at a time until `index` exists, and returns false if the source ends first.
    // For example, index 5 with 3 records fetches until there are 6.
    while (index >= records_.size())
        if (!FetchRecord()) return false;
    return true;
}

void TDataSet::FetchAll() {
    while (FetchRecord()) {
    }
}

// Going back, the loop is bounded by 0 and the rows already held. Going forward, Reach fetches as
// needed, so a forward search can read the rest of the source. For example, records [Deleted,
// Unmodified] from 0 with step 1 give 1, and index -1 gives -1 at once.
inline int TDataSet::FirstVisibleFrom(int index, int step) {
    for (int i = index; i >= 0 && (step < 0 ? i < static_cast<int>(records_.size()) : Reach(static_cast<size_t>(i)));
         i += step)
        if (records_[static_cast<size_t>(i)].status != TUpdateStatus::Deleted) return i;
    return -1;
}

int TDataSet::VisibleCount() const {
    int n = 0;
    // Counts only the rows fetched so far.
    for (size_t i = 0; i < records_.size(); ++i) n += records_[i].status != TUpdateStatus::Deleted;
    return n;
}

inline void TDataSet::MoveTo(int index) {
    // MoveTo leaves eof and bof to its callers, which each set them for their own move.
    FireEvent(BeforeScroll);
    SetCurrent(index);
    NotifyDataChanged(nullptr);
    FireEvent(AfterScroll);
}

void TDataSet::First() {
    CheckActive();
    CheckBrowseMode();
    int i = FirstVisibleFrom(0, 1);
    // The scroll events fire only when the position really changes. SetCurrent still runs, so an
    // empty data set ends with no current record.
    if (i >= 0 && i != current_) MoveTo(i);
    SetCurrent(i);
    bof_ = true;
    eof_ = i < 0;
}

void TDataSet::Last() {
    CheckActive();
    CheckBrowseMode();
    // Every row is fetched first, so the last record held is the true last one.
    FetchAll();
    int i = FirstVisibleFrom(static_cast<int>(records_.size()) - 1, -1);
    if (i >= 0 && i != current_) MoveTo(i);
    SetCurrent(i);
    eof_ = true;
    bof_ = i < 0;
}

void TDataSet::Next() {
    CheckActive();
    CheckBrowseMode();
    int i = current_ < 0 ? -1 : FirstVisibleFrom(current_ + 1, 1);
    // At the last visible record Next only sets eof. The position stays and no scroll events fire.
    // Prior does the same at the first record with bof.
    if (i < 0) {
        eof_ = true;
        return;
    }
    MoveTo(i);
    eof_ = bof_ = false;
}

void TDataSet::Prior() {
    CheckActive();
    CheckBrowseMode();
    int i = current_ < 0 ? -1 : FirstVisibleFrom(current_ - 1, -1);
    if (i < 0) {
        bof_ = true;
        return;
    }
    MoveTo(i);
    eof_ = bof_ = false;
}

// In Insert state the new record is there, so the data set is not empty even with no rows.
bool TDataSet::IsEmpty() const { return state_ != TDataSetState::Insert && (current_ < 0 || VisibleCount() == 0); }

int TDataSet::RecordCount() const {
    CheckActive();
    // Counting needs every row, as with the host's data access; the data set
    // itself is never a constant object, only this view of it.
    const_cast<TDataSet*>(this)->FetchAll();
    return VisibleCount();
}

int TDataSet::RecNo() const {
    if (current_ < 0 || state_ == TDataSetState::Insert) return 0;
    int n = 0;
    // Counts the records not deleted up to and including the current one. For example,
    // [Unmodified, Deleted, Unmodified] with current_ 2 gives RecNo 2.
    for (int i = 0; i <= current_; ++i) n += records_[static_cast<size_t>(i)].status != TUpdateStatus::Deleted;
    return n;
}

TBookmark TDataSet::GetBookmark() const {
    if (current_ < 0 || state_ == TDataSetState::Insert) return kNoBookmark;
    // Ids come from nextId_, which starts at 1, so a record's bookmark never equals kNoBookmark.
    return records_[static_cast<size_t>(current_)].id;
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const {
    // Only rows already fetched are searched, and a record deleted in the cache is no longer
    // valid.
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].id == bookmark && records_[i].status != TUpdateStatus::Deleted) return true;
    return false;
}

void TDataSet::GotoBookmark(TBookmark bookmark) {
    CheckActive();
    CheckBrowseMode();
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].id == bookmark && records_[i].status != TUpdateStatus::Deleted) {
            // MoveTo runs even when the bookmarked record is already current, so the scroll events
            // always fire here.
            MoveTo(static_cast<int>(i));
            eof_ = bof_ = false;
            return;
        }
    throw EDatabaseUsage("Record not found: the bookmark is no longer valid");
}

bool TDataSet::Locate(std::string_view keyFields, const std::vector<rtl::Variant>& values, TLocateOptions options) {
    CheckActive();
    CheckBrowseMode();
    std::vector<TField*> keys;
    size_t start = 0;
    // Key names are split at ';', trimmed and looked up without case, so "id; nome" names two
    // fields. Empty parts are skipped, and an unknown name throws from FieldByName. With no names
    // and no values, the first record not deleted matches.
    while (start <= keyFields.size()) {
        size_t semicolon = keyFields.find(';', start);
        std::string name = rtl::Trim(keyFields.substr(start, semicolon == std::string_view::npos ? std::string_view::npos
                                                                                                 : semicolon - start));
        if (!name.empty()) keys.push_back(FieldByName(name));
        if (semicolon == std::string_view::npos) break;
        start = semicolon + 1;
    }
    if (keys.size() != values.size())
        throw EDatabaseUsage("Locate needs one value per key field (" + std::string(keyFields) + ")");
    // Records are tried in order, fetching as the scan goes, so a search with no match reads the
    // whole source. On no match the position, eof and bof are left unchanged.
    for (size_t r = 0; Reach(r); ++r) {
        const Record& record = records_[r];
        if (record.status == TUpdateStatus::Deleted) continue;
        bool match = true;
        for (size_t k = 0; k < keys.size() && match; ++k)
            match = SameValue(*keys[k], RowOf(record)[static_cast<size_t>(keys[k]->Index())].ToVariant(), values[k],
                              options);
        if (match) {
            if (static_cast<int>(r) != current_) MoveTo(static_cast<int>(r));
            eof_ = bof_ = false;
            return true;
        }
    }
    return false;
}

// ---- editing

void TDataSet::LeaveEditing() {
    if (modified_) Post();
    else Cancel();
}

void TDataSet::Insert() {
    CheckActive();
    CheckBrowseMode();
    // Without cached updates, a change can only be written through the update object, so with
    // neither one the data set is read-only.
    if (!cachedUpdates_ && !updateObject_) throw EDatabaseUsage("Cannot modify a read-only dataset (" + Name() + ")");
    FireEvent(BeforeInsert);
    editValues_.assign(fields_.size(), rtl::Variant());
    // The new record goes before the current one, or at the end when there is none. Append moves
    // it to the end afterwards.
    insertAt_ = current_ >= 0 ? current_ : static_cast<int>(records_.size());
    for (auto& f : fields_) f->SetModified(false);
    SetState(TDataSetState::Insert);
    eof_ = bof_ = false;
    FireEvent(OnNewRecord);
    modified_ = false;
    NotifyDataChanged(nullptr);
    FireEvent(AfterInsert);
}

void TDataSet::Append() {
    // Insert may first post a pending edit through CheckBrowseMode. The end is therefore taken
    // after Insert returns.
    FetchAll();  // the end is after the last row still to come
    Insert();
    insertAt_ = static_cast<int>(records_.size());
}

void TDataSet::Edit() {
    // A second Edit during an edit or insert returns before any check, keeping the buffer as it
    // is.
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) return;
    CheckActive();
    if (IsEmpty()) {
        // Editing an empty data set starts an append instead, so the state becomes Insert, not
        // Edit.
        Append();
        return;
    }
    if (!cachedUpdates_ && !updateObject_) throw EDatabaseUsage("Cannot modify a read-only dataset (" + Name() + ")");
    FireEvent(BeforeEdit);
    editValues_ = CopyValues(records_[static_cast<size_t>(current_)]);
    for (auto& f : fields_) f->SetModified(false);
    SetState(TDataSetState::Edit);
    FireEvent(AfterEdit);
}

void TDataSet::Post() {
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return;
    FireEvent(BeforePost);
    // The `action` variable is reset to Fail on every try. Retry runs PostRecord again without
    // firing BeforePost a second time. An exception not derived from std::exception bypasses
    // OnPostError.
    for (;;) {
        TDataAction action = TDataAction::Fail;
        try {
            PostRecord();
            break;
        } catch (const std::exception& error) {
            if (!OnPostError) throw;
            OnPostError(this, error, action);
            if (action == TDataAction::Fail) throw;
        }
        if (action == TDataAction::Abort) rtl::Abort();
    }
    FireEvent(AfterPost);
}

void TDataSet::PostRecord() {
    if (state_ == TDataSetState::Edit) {
        Record& record = records_[static_cast<size_t>(current_)];
        if (!cachedUpdates_) {
            // Without cached updates the database is written first. If that throws, the cells stay
            // unchanged and the record stays in Edit state for OnPostError or the caller.
            PostToDatabase(TUpdateKind::Modify, editValues_.data(), CopyValues(record).data());
        } else {
            // The values written by an unsettled apply are saved before the cells are overwritten.
            // A Modified or Inserted record keeps its status, so its original stays what was read.
            KeepApplied(record);
            if (record.status == TUpdateStatus::Unmodified) {
                KeepOriginal(record);
                record.status = TUpdateStatus::Modified;
            }
        }
        StoreValues(record, editValues_);
    } else {
        // An inserted row has no database values, so its own values are passed as the original.
        if (!cachedUpdates_) PostToDatabase(TUpdateKind::Insert, editValues_.data(), editValues_.data());
        Record record;
        record.row = rows_.AppendRow(fields_.size()).Place();
        record.id = nextId_++;
        record.status = cachedUpdates_ ? TUpdateStatus::Inserted : TUpdateStatus::Unmodified;
        StoreValues(record, editValues_);
        // An insert position past the end is clamped, for example 7 with 5 records gives 5.
        int at = std::clamp(insertAt_, 0, static_cast<int>(records_.size()));
        records_.insert(static_cast<size_t>(at), record);
        SetCurrent(at);
    }
    editValues_.clear();
    for (auto& f : fields_) f->SetModified(false);
    SetState(TDataSetState::Browse);
    eof_ = bof_ = false;
    NotifyDataChanged(nullptr);
}

void TDataSet::Cancel() {
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return;
    FireEvent(BeforeCancel);
    editValues_.clear();
    for (auto& f : fields_) f->SetModified(false);
    SetState(TDataSetState::Browse);
    // A current record that is deleted in the cache would be invisible, so the first visible one
    // is taken instead.
    if (current_ >= 0 && records_[static_cast<size_t>(current_)].status == TUpdateStatus::Deleted)
        SetCurrent(FirstVisibleFrom(0, 1));
    eof_ = bof_ = current_ < 0;
    NotifyDataChanged(nullptr);
    FireEvent(AfterCancel);
}

void TDataSet::Delete() {
    CheckActive();
    if (state_ == TDataSetState::Insert) {
        Cancel();
        return;
    }
    // Deleting needs a current record to remove.
    if (IsEmpty()) throw EDatabaseUsage("Cannot perform this operation on an empty dataset (" + Name() + ")");
    if (!cachedUpdates_ && !updateObject_) throw EDatabaseUsage("Cannot modify a read-only dataset (" + Name() + ")");
    FireEvent(BeforeDelete);
    const size_t at = static_cast<size_t>(current_);
    if (state_ == TDataSetState::Edit) {
        // A pending edit is dropped without the cancel events, since its record is going away.
        editValues_.clear();
        SetState(TDataSetState::Browse);
    }
    Record& record = records_[at];
    if (!cachedUpdates_) {
        const std::vector<rtl::Variant> values = CopyValues(record);
        PostToDatabase(TUpdateKind::Delete, values.data(), values.data());
        records_.erase(at);
    } else if (record.status == TUpdateStatus::Inserted && record.applied != TUpdateStatus::Inserted) {
        records_.erase(at);  // never reached the database
    } else {
        // An insert that an unsettled apply wrote may be on the server: its
        // delete stays pending until that apply is settled.
        KeepApplied(record);
        if (record.status == TUpdateStatus::Unmodified) KeepOriginal(record);
        record.status = TUpdateStatus::Deleted;
    }
    // The data set stands on the record before (or on none) until the next
    // one is found: finding it may read further rows, and that read may
    // fail, which must not leave it on the record just deleted.
    const int before = FirstVisibleFrom(static_cast<int>(at) - 1, -1);
    SetCurrent(before);
    eof_ = bof_ = before < 0;
    const int next = FirstVisibleFrom(static_cast<int>(at), 1);
    SetCurrent(next >= 0 ? next : before);
    eof_ = bof_ = current_ < 0;
    NotifyDataChanged(nullptr);
    FireEvent(AfterDelete);
}

void TDataSet::PostToDatabase(TUpdateKind kind, const rtl::Variant* values, const rtl::Variant* original) {
    if (!updateObject_) throw EDatabaseUsage("Cannot modify a read-only dataset (" + Name() + ")");
    Connection* connection = UpdateConnection();
    // The update object's statements run inside the savepoint scope. Release is reached only when
    // Execute returns; a throw leaves the scope unreleased as it unwinds.
    SavepointScope unit(*connection);
    updateObject_->Execute(kind, *this, values, original);
    unit.Release();
}

// ---- cached updates

void TDataSet::SetCachedUpdates(bool on) {
    if (on == cachedUpdates_) return;
    // Cached updates can always be turned on. They can be turned off while the data set is open
    // only when nothing is pending.
    if (Active() && !on && UpdatesPending())
        throw EDatabaseUsage("Cannot turn cached updates off while updates are pending (" + Name() + ")");
    cachedUpdates_ = on;
}

void TDataSet::SetUpdateObject(TUpdateSQL* updateObject) {
    if (updateObject_) updateObject_->dataSet_ = nullptr;
    updateObject_ = updateObject;
    if (updateObject_) {
        // Each update object serves one data set. Taking it from another data set unlinks it
        // there, so two data sets never write through the same object.
        if (updateObject_->dataSet_ && updateObject_->dataSet_ != this) updateObject_->dataSet_->updateObject_ = nullptr;
        updateObject_->dataSet_ = this;
    }
}

bool TDataSet::UpdatesPending() const {
    // Looks only at fetched rows. A Deleted record counts as pending.
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].status != TUpdateStatus::Unmodified) return true;
    return false;
}

TUpdateStatus TDataSet::UpdateStatus() const {
    if (state_ == TDataSetState::Insert) return TUpdateStatus::Inserted;
    if (current_ < 0) return TUpdateStatus::Unmodified;
    return records_[static_cast<size_t>(current_)].status;
}

void TDataSet::ApplyRecord(TUpdateKind kind, const Record& record) {
    const std::vector<rtl::Variant> values = CopyValues(record);
    // For a cached insert, OriginalValues returns its own cells, since nothing was kept for it.
    const std::vector<rtl::Variant> original = OriginalValues(record);
    updateObject_->Execute(kind, *this, values.data(), original.data());
}

void TDataSet::ApplyUpdates() {
    CheckActive();
    if (!cachedUpdates_) throw EDatabaseUsage("Cached updates are not enabled (" + Name() + ")");
    // A pending edit is posted or cancelled first, so a post may add to what is applied.
    CheckBrowseMode();
    if (!UpdatesPending()) return;
    if (!updateObject_) throw EDatabaseUsage("No update object to apply the cached updates of " + Name());
    Connection* connection = UpdateConnection();
    // Settling may throw before anything is written. It may also leave nothing pending, since the
    // last apply may already be stored.
    SettleLastApply(*connection);
    if (!UpdatesPending()) return;
    // All changes or none: a failure leaves the tables as they were and the
    // cache untouched, so the same save can be tried again.
    SavepointScope unit(*connection);
    // Deletes run first, then modifications, then inserts, each in record order. A record deleted
    // after its insert was applied, but not yet settled, is sent as a delete.
    for (TUpdateStatus pass : {TUpdateStatus::Deleted, TUpdateStatus::Modified, TUpdateStatus::Inserted})
        for (size_t i = 0; i < records_.size(); ++i)
            if (const Record& record = records_[i]; record.status == pass)
                ApplyRecord(pass == TUpdateStatus::Deleted    ? TUpdateKind::Delete
                            : pass == TUpdateStatus::Modified ? TUpdateKind::Modify
                                                              : TUpdateKind::Insert,
                            record);
    // Noted before the release, which commits when no transaction is open
    // around it, and may then fail unconfirmed too.
    appliedUnder_ = connection->TransactionToken();
    // With no token, no record is marked, so the next apply has nothing to settle. If Release
    // throws, the token and the marks stay set, and the next ApplyUpdates settles them first.
    if (appliedUnder_)
        for (size_t i = 0; i < records_.size(); ++i) records_[i].applied = records_[i].status;
    unit.Release();
}

// The last save may have stored what it applied although its commit could
// not be confirmed (ECommitUnconfirmed): then that is no longer pending, and
// applying it again would write it twice; what was posted or deleted since
// is pending either way. The connection asked may not be the one the apply
// ran on (the database was attached to another handle since): the token
// names that commit all the same.
void TDataSet::SettleLastApply(Connection& connection) {
    if (!appliedUnder_) return;
    if (connection.CommitStored(appliedUnder_))  // raises while it still cannot tell
        TakeAppliedAsRead();
    else
        ForgetApplied();
}

void TDataSet::KeepApplied(const Record& record) {
    // Only an applied Modify or Insert leaves values on the server that a later edit can
    // overwrite. The first copy is kept, so repeated edits keep what the apply wrote.
    if (record.applied != TUpdateStatus::Modified && record.applied != TUpdateStatus::Inserted) return;
    if (!appliedValues_.contains(record.id)) appliedValues_.emplace(record.id, CopyValues(record));
}

void TDataSet::TakeAppliedAsRead() {
    const TBookmark keep = GetBookmark();
    // Records whose delete was stored are gone from the server.
    records_.erase_if([](const Record& r) { return r.applied == TUpdateStatus::Deleted; });
    for (size_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (r.applied == TUpdateStatus::Unmodified) continue;
        r.applied = TUpdateStatus::Unmodified;
        auto written = appliedValues_.find(r.id);
        // For example, an insert is applied, its commit is unconfirmed, and it is then edited.
        // KeepApplied saved the inserted values. If the commit stored them, the record becomes
        // Modified with those values as its original, so the next apply updates the row instead of
        // inserting it twice.
        if (written == appliedValues_.end()) {  // the server holds it as it is
            r.status = TUpdateStatus::Unmodified;
            r.original = -1;
            continue;
        }
        // Changed since: a change of what the server holds.
        r.original = static_cast<int>(originals_.size());
        originals_.push_back(std::move(written->second));
        // A record deleted since then stays Deleted, with the written values as the original its
        // delete matches.
        if (r.status != TUpdateStatus::Deleted) r.status = TUpdateStatus::Modified;
    }
    appliedUnder_ = {};
    appliedValues_.clear();
    StandOn(keep);
    if (current_ < 0) eof_ = bof_ = true;
}

void TDataSet::ForgetApplied() {
    if (!appliedUnder_) return;
    const TBookmark keep = GetBookmark();
    // Inserted and deleted again, and never stored.
    records_.erase_if([](const Record& r) {
        // Only records that the apply inserted and that were deleted since are removed. Every
        // other record keeps its status, so it is applied again.
        return r.status == TUpdateStatus::Deleted && r.applied == TUpdateStatus::Inserted;
    });
    for (size_t i = 0; i < records_.size(); ++i) records_[i].applied = TUpdateStatus::Unmodified;
    appliedUnder_ = {};
    appliedValues_.clear();
    StandOn(keep);
    if (current_ < 0) eof_ = bof_ = true;
}

void TDataSet::StandOn(TBookmark keep) {
    int kept = -1;
    // Scrolls no events and leaves eof and bof to the caller. A bookmark no longer held falls back
    // to the first visible record.
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].id == keep) kept = static_cast<int>(i);
    SetCurrent(kept >= 0 ? kept : FirstVisibleFrom(0, 1));
}

void TDataSet::CommitUpdates() {
    CheckActive();
    // Meant for after the apply's transaction committed: whatever the last apply left unsettled is
    // taken as done.
    appliedUnder_ = {};
    appliedValues_.clear();
    TBookmark keep = GetBookmark();
    // Deleted records are dropped, everything left becomes what was read, and the originals are
    // freed. The indices into originals_ are all reset with them.
    records_.erase_if([](const Record& r) { return r.status == TUpdateStatus::Deleted; });
    for (size_t i = 0; i < records_.size(); ++i) {
        records_[i].status = TUpdateStatus::Unmodified;
        records_[i].applied = TUpdateStatus::Unmodified;
        records_[i].original = -1;
    }
    originals_.clear();
    StandOn(keep);
    if (current_ < 0) eof_ = bof_ = true;
}

void TDataSet::CancelUpdates() {
    CheckActive();
    appliedUnder_ = {};
    appliedValues_.clear();
    // An open edit or insert is cancelled first, with its events.
    Cancel();
    TBookmark keep = GetBookmark();
    records_.erase_if([](const Record& r) {
        // The removed records include those whose insert an unsettled apply wrote, even if they
        // are now Deleted.
        return r.status == TUpdateStatus::Inserted || r.applied == TUpdateStatus::Inserted;
    });
    for (size_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        // Changed and deleted records get their read values back. A record deleted in the cache
        // becomes visible again.
        if (r.original >= 0) StoreValues(r, originals_[static_cast<size_t>(r.original)]);
        r.original = -1;
        r.status = TUpdateStatus::Unmodified;
        r.applied = TUpdateStatus::Unmodified;
    }
    originals_.clear();
    StandOn(keep);
    eof_ = bof_ = current_ < 0;
    NotifyDataChanged(nullptr);
}

// ---- controls and events

void TDataSet::EnableControls() {
    // Enabling once too often is ignored. When the last DisableControls is undone, the sources
    // hear once about the state and data they missed.
    if (disableCount_ == 0) return;
    if (--disableCount_ == 0) {
        NotifyStateChanged();
        NotifyDataChanged(nullptr);
    }
}

void TDataSet::AddDataSource(TDataSource* source) {
    // A source added twice is listed once, so it is notified once.
    if (std::find(dataSources_.begin(), dataSources_.end(), source) == dataSources_.end())
        dataSources_.push_back(source);
}

void TDataSet::RemoveDataSource(TDataSource* source) { std::erase(dataSources_, source); }

void TDataSet::TellDataChanged(TField* field) {
    // The list is copied, so a source that adds or removes itself while notified does not disturb
    // the loop. NotifyStateChanged does the same.
    std::vector<TDataSource*> sources = dataSources_;
    for (TDataSource* s : sources) s->NotifyDataChanged(field);
}

void TDataSet::NotifyStateChanged() {
    if (disableCount_ > 0 || dataSources_.empty()) return;
    std::vector<TDataSource*> sources = dataSources_;
    for (TDataSource* s : sources) s->NotifyStateChanged();
}

}  // namespace db

// TDataSet: rows in memory with a current record, the browse/edit/insert
// states, the data-set events and cached updates. TQuery fills it from a
// statement; data sources (TDataSource.h) watch it.
//
// Cached updates: with CachedUpdates on, Post and Delete only change the rows
// held here and remember the values read from the database (OldValue).
// ApplyUpdates runs the update object's statements for every pending change as
// one unit: when any statement fails, the tables are left exactly as before and
// every change stays pending, so the save can be retried. The changes stay
// pending after a successful apply too, until CommitUpdates clears the log
// (the apply may still be rolled back with the transaction around it);
// CancelUpdates puts back what was read. After a save whose commit could not
// be confirmed (ECommitUnconfirmed), the next ApplyUpdates first finds out
// whether that commit stored the changes it applied. When it did, those are
// no longer pending: what the server holds becomes the values read from the
// database, and only what was posted or deleted since is applied, once.
//
//   q.Edit(); q.FieldByName("nome")->SetValue("X"); q.Post();
//   db.StartTransaction(); q.ApplyUpdates(); db.Commit(); q.CommitUpdates();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/CommitToken.h"
#include "platform/db/FieldType.h"
#include "platform/db/RowStore.h"
#include "platform/db/TField.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Variant.h"

namespace db {

class TDataSource;
class TUpdateSQL;
class Connection;

enum class TUpdateStatus : std::uint8_t { Unmodified, Modified, Inserted, Deleted };
enum class TUpdateKind { Modify, Insert, Delete };
// What a failed post does after OnPostError: raise the error (the default),
// abort silently, or try the post again.
enum class TDataAction { Fail, Abort, Retry };

// Identifies a record for GotoBookmark; stays valid while the record exists.
using TBookmark = int64_t;
constexpr TBookmark kNoBookmark = 0;

struct TLocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

class TDataSet : public rtl::TComponent {
public:
    using DataSetEvent = std::function<void(TDataSet* dataSet)>;

    explicit TDataSet(rtl::TComponent* owner = nullptr);
    ~TDataSet() override;

    // --- state
    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != TDataSetState::Inactive; }
    // Counts the edits and inserts begun; a new one (after a post or cancel)
    // has a new number, so a control can tell its own edit from a later one.
    std::uint64_t EditSerial() const { return editSerial_; }
    void Open();
    void Close();
    void SetActive(bool active) { active ? Open() : Close(); }

    // --- fields
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const;
    // By name without case; nullptr when none.
    TField* FindField(std::string_view name) const;
    // By name without case; EDatabaseUsage "Field 'x' not found" when none.
    TField* FieldByName(std::string_view name) const;

    // --- navigation (each raises EDatabaseUsage when the data set is closed)
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const;
    // Reads every row that is still to come first.
    int RecordCount() const;
    // 1-based position of the current record; 0 when none.
    int RecNo() const;
    TBookmark GetBookmark() const;
    bool BookmarkValid(TBookmark bookmark) const;
    // Makes the bookmarked record current; EDatabaseUsage when it is gone.
    void GotoBookmark(TBookmark bookmark);
    // Finds the first record whose fields (names separated by ';') equal the
    // values (one per field) and makes it current; false leaves the position.
    bool Locate(std::string_view keyFields, const std::vector<rtl::Variant>& values, TLocateOptions options = {});
    bool Locate(std::string_view keyField, const rtl::Variant& value, TLocateOptions options = {}) {
        return Locate(keyField, std::vector<rtl::Variant>{value}, options);
    }

    // --- editing
    void Insert();   // a new record before the current one
    void Append();   // a new record at the end
    void Edit();     // no-op in edit or insert state
    void Post();     // no-op in browse state
    void Cancel();   // no-op in browse state
    void Delete();   // the current record
    // Whether a field was written since the edit or insert began. The new
    // record's defaults from OnNewRecord do not count; what AfterInsert
    // writes does.
    bool Modified() const { return modified_; }
    // Leaves edit or insert state as the class library does: a modified
    // record is posted, an unmodified one cancelled, so that an insert that
    // failed before anything was written leaves no empty row behind.
    void CheckBrowseMode() {
        if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) LeaveEditing();
    }

    // --- cached updates
    bool CachedUpdates() const { return cachedUpdates_; }
    void SetCachedUpdates(bool on);
    TUpdateSQL* UpdateObject() const { return updateObject_; }
    void SetUpdateObject(TUpdateSQL* updateObject);
    bool UpdatesPending() const;
    TUpdateStatus UpdateStatus() const;  // of the current record
    void ApplyUpdates();
    void CommitUpdates();
    void CancelUpdates();

    // --- controls
    void DisableControls() { ++disableCount_; }
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // --- events
    DataSetEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    DataSetEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    DataSetEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    DataSetEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    DataSetEvent OnNewRecord;
    // Runs when Post fails after BeforePost (the row stays in its state);
    // Action starts as Fail.
    using DataSetErrorEvent = std::function<void(TDataSet* dataSet, const std::exception& error, TDataAction& action)>;
    DataSetErrorEvent OnPostError;

    // The connection that ApplyUpdates and the update object write through.
    virtual Connection* UpdateConnection() = 0;

    // --- used by TField, TDataSource and TUpdateSQL
    // The value of the field in the current record (its edit buffer in edit
    // or insert state). A value read from a stored record is a copy that
    // stays valid until the field's value is asked for again.
    const rtl::Variant& CurrentValue(int fieldIndex) const;
    // The cells that the fields read in place (TField.h).
    const BrowsedRow& Browsed() const { return browsed_; }
    const rtl::Variant& OriginalValue(int fieldIndex) const;
    void WriteValue(TField* field, const rtl::Variant& value);
    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source);

protected:
    // Fills the fields and rows; called by Open between BeforeOpen and AfterOpen.
    virtual void DoOpen() = 0;
    // Releases what DoOpen acquired; called by Close.
    virtual void DoClose() {}
    // Reads one more row from the source into a new fetched record; false
    // when there are no more. A data set whose rows all come at DoOpen keeps
    // this one. The rows are reached in order: moving on from the last one
    // read, a Locate, or anything that needs them all (Last, RecordCount,
    // Append) fetches further.
    virtual bool FetchRecord() { return false; }
    // Fetches every row still to come.
    void FetchAll();

    void AddField(std::unique_ptr<TField> field);
    // A new fetched record (after the fields were added): the caller fills
    // its FieldCount() cells, texts through Rows().SetText.
    StoredRow AppendFetchedRecord() {
        const StoredRow row = rows_.AppendRow(fields_.size());
        Record record;
        record.row = row.Place();
        record.id = nextId_++;
        records_.push_back(record);
        return row;
    }
    RowStore& Rows() { return rows_; }

private:
    // A record kept in memory: its cells in rows_, and the values read from
    // the database (an entry of originals_) only once it was changed or
    // deleted in the cache.
    struct Record {
        std::byte* row = nullptr;  // FieldCount() cells in rows_ (StoredRow)
        TBookmark id = kNoBookmark;
        int original = -1;       // index in originals_; -1 while unchanged
        TUpdateStatus status = TUpdateStatus::Unmodified;
        // What the last apply, whose commit is yet to be settled, wrote for
        // the record (Unmodified: nothing); see appliedUnder_.
        TUpdateStatus applied = TUpdateStatus::Unmodified;
    };
    friend class TUpdateSQL;

    // Makes record `index` (-1: none) the current one.
    void SetCurrent(int index) {
        current_ = index;
        FindBrowsedRow();
    }
    // After a change of the state, of the current index or of the record at
    // that index.
    void FindBrowsedRow() {
        if (state_ == TDataSetState::Browse && current_ >= 0)
            browsed_ = {RowOf(records_[static_cast<size_t>(current_)]), fields_.size()};
        else
            browsed_ = {};
    }
    StoredRow RowOf(const Record& record) const { return StoredRow(record.row, fields_.size()); }
    void CheckActive() const {
        if (!Active()) ThrowInactive();
    }
    [[noreturn]] void ThrowInactive() const;
    // Posts a modified record, cancels an unmodified one.
    void LeaveEditing();
    void CheckEditing(const char* operation) const;
    int VisibleCount() const;
    // The first record not deleted from `index` on in the direction of `step`
    // (fetching further rows going forward); -1 when none. This and MoveTo
    // run on every move and are defined inline in TDataSet.cpp, the one
    // place that calls them, so that the moves can take them in.
    inline int FirstVisibleFrom(int index, int step);
    // True when record `index` is there, fetching up to it when needed.
    bool Reach(size_t index) { return index < records_.size() || FetchUpTo(index); }
    bool FetchUpTo(size_t index);
    inline void MoveTo(int index);
    // Makes the record of `keep` current, or the first one left.
    void StandOn(TBookmark keep);
    std::vector<rtl::Variant> CopyValues(const Record& record) const;
    // The values read from the database: the kept originals, else the cells.
    std::vector<rtl::Variant> OriginalValues(const Record& record) const;
    void KeepOriginal(Record& record);
    void StoreValues(Record& record, const std::vector<rtl::Variant>& values);
    void ApplyRecord(TUpdateKind kind, const Record& record);
    // Before a record that the last apply wrote changes again: keeps the
    // values that apply wrote, which the server may hold.
    void KeepApplied(const Record& record);
    // Settles the last apply once its commit's outcome can be read.
    void SettleLastApply(Connection& connection);
    // The last apply's commit stored it: what it wrote is no longer pending.
    void TakeAppliedAsRead();
    // Forgets the last apply (its commit stored nothing, or the log was
    // cleared): the changes stay as they are.
    void ForgetApplied();
    void PostToDatabase(TUpdateKind kind, const rtl::Variant* values, const rtl::Variant* original);
    void FireEvent(const DataSetEvent& event) {
        if (event) event(this);
    }
    void PostRecord();
    void NotifyDataChanged(TField* field) {
        if (disableCount_ == 0 && !dataSources_.empty()) TellDataChanged(field);
    }
    void TellDataChanged(TField* field);
    void NotifyStateChanged();
    void SetState(TDataSetState state);
    void ClearRecords();

    TDataSetState state_ = TDataSetState::Inactive;
    std::uint64_t editSerial_ = 0;
    bool modified_ = false;
    std::vector<std::unique_ptr<TField>> fields_;
    RecordIndex<Record> records_;  // deleted ones stay (status Deleted) until the log is cleared
    RowStore rows_;
    std::vector<std::vector<rtl::Variant>> originals_;
    mutable std::vector<rtl::Variant> readValues_;  // CurrentValue's copies of stored cells
    std::vector<rtl::Variant> editValues_;  // the record being edited or inserted
    int current_ = -1;             // index in records_; -1 when no current record (set by SetCurrent)
    // The current record's cells while browsing: a field read in a loop
    // over many rows costs no search of the record.
    BrowsedRow browsed_;
    int insertAt_ = -1;            // where an inserted record goes on Post
    bool eof_ = true;
    bool bof_ = true;
    TBookmark nextId_ = 1;
    bool cachedUpdates_ = false;
    TUpdateSQL* updateObject_ = nullptr;
    // The token of the transaction the changes were last applied in, until
    // that apply is settled (its commit stored it or not) or the log is
    // cleared; none when there is none. The records it wrote have `applied`
    // set, and those changed since then keep here what it wrote for them.
    CommitToken appliedUnder_;
    std::unordered_map<TBookmark, std::vector<rtl::Variant>> appliedValues_;
    std::vector<TDataSource*> dataSources_;
    int disableCount_ = 0;
};

}  // namespace db

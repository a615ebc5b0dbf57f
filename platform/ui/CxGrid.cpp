// The grid suite's grid and its views.
#include "platform/ui/CxGrid.h"

#include <algorithm>

#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace ui {

namespace {

// Walks forward from the first record, so the cost grows with the row number; a row past the end
// leaves the data set at Eof, which callers test.
void GotoRow(db::TDataSet& ds, int row) {
    ds.First();
    for (int i = 0; i < row && !ds.Eof(); ++i) ds.Next();
}

// Keeps the data set's current record across a walk.
class KeepPosition {
public:
    // The bookmark is taken now and restored in the destructor only if it is still valid, so a
    // walk over the records does not move the focused row.
    explicit KeepPosition(db::TDataSet* ds) : ds_(ds), mark_(ds ? ds->GetBookmark() : db::kNoBookmark) {}
    ~KeepPosition() {
        try {
            // Errors are swallowed because an exception escaping a destructor during unwinding
            // would terminate the program.
            if (ds_ && mark_ != db::kNoBookmark && ds_->BookmarkValid(mark_)) ds_->GotoBookmark(mark_);
        } catch (...) {
        }
    }
    KeepPosition(const KeepPosition&) = delete;
    KeepPosition& operator=(const KeepPosition&) = delete;

private:
    db::TDataSet* ds_;
    db::TBookmark mark_;
};

}  // namespace

TcxGridDBColumn::TcxGridDBColumn(rtl::TComponent* owner, TcxGridDBTableView* view)
    : rtl::TComponent(owner), view_(view) {}

// The view's destructor nulls view_ first, so a column that outlives its view skips Remove.
TcxGridDBColumn::~TcxGridDBColumn() {
    if (view_) view_->Remove(this);
}

db::TField* TcxGridDBColumn::Field() const {
    db::TDataSet* ds = view_ ? view_->DataSet() : nullptr;
    // Null when detached, when there is no data set or it is closed, or when no field has
    // FieldName.
    return ds && ds->Active() ? ds->FindField(FieldName) : nullptr;
}

int TcxGridDBColumn::Index() const {
    if (!view_) return -1;
    for (int i = 0; i < view_->ColumnCount(); ++i)
        if (view_->Columns(i) == this) return i;
    return -1;
}

TcxGridDBTableView::TcxGridDBTableView(rtl::TComponent* owner) : rtl::TComponent(owner) {}

TcxGridDBTableView::~TcxGridDBTableView() {
    // The view does not delete its columns, since they belong to another owner; nulling view_
    // stops their destructors from reaching back into a destroyed view.
    for (TcxGridDBColumn* c : columns_) c->view_ = nullptr;
}

void TcxGridDBTableView::Remove(TcxGridDBColumn* column) {
    // PopupMemoColumn must not return a column that is going away.
    if (popupColumn_ == column) popupColumn_ = nullptr;
    columns_.erase(std::remove(columns_.begin(), columns_.end(), column), columns_.end());
}

TcxGridDBColumn* TcxGridDBTableView::CreateColumn(const std::string& name, const std::string& fieldName,
                                                  const std::string& caption) {
    // The view's owner takes the column when there is one, else the view itself; either way the
    // view keeps only a raw pointer in columns_.
    auto* column = new TcxGridDBColumn(Owner() ? Owner() : this, this);
    column->SetName(name);
    column->FieldName = fieldName;
    column->Caption = caption;
    columns_.push_back(column);
    return column;
}

TcxGridDBColumn* TcxGridDBTableView::FindColumnByFieldName(const std::string& fieldName) const {
    for (TcxGridDBColumn* c : columns_)
        if (rtl::SameText(c->FieldName, fieldName)) return c;
    return nullptr;
}

int TcxGridDBTableView::RowCount() const {
    db::TDataSet* ds = DataSet();
    return ds && ds->Active() ? ds->RecordCount() : 0;
}

int TcxGridDBTableView::FocusedRow() const {
    db::TDataSet* ds = DataSet();
    // RecNo counts from 1, so record 3 is row 2; -1 means there is no focused row.
    return ds && ds->Active() ? ds->RecNo() - 1 : -1;
}

std::string TcxGridDBTableView::CellText(int row, int columnIndex) const {
    db::TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return std::string();
    // Columns uses at(), so a bad column index throws std::out_of_range before any walk.
    db::TField* field = Columns(columnIndex)->Field();
    if (!field) return std::string();
    // Reading a cell must not change the current record, which is the focused row.
    KeepPosition keep(ds);
    GotoRow(*ds, row);
    if (ds->Eof()) return std::string();
    return field->DisplayText();
}

std::string TcxGridDBTableView::FooterText(const TcxGridFooterSummaryItem& item) const {
    double value = 0;
    if (item.Kind == TcxSummaryKind::Count) {
        // Count is simply the row count; Sum adds the non-null values of the column's field over
        // every record, and a Sum item with no column stays 0.
        value = RowCount();
    } else if (item.Column) {
        db::TDataSet* ds = DataSet();
        db::TField* field = item.Column->Field();
        if (ds && field) {
            KeepPosition keep(ds);
            for (ds->First(); !ds->Eof(); ds->Next())
                if (!field->IsNull()) value += field->AsFloat();
        }
    }
    // The format is a text followed by a number mask ("Total:,0").
    size_t mask = item.Format.find_first_of(",0#");
    // Without a mask character the value is appended as is: "Total:" with 3 rows gives "Total:3".
    if (mask == std::string::npos) return item.Format + rtl::FloatToStr(value);
    // The text up to the first ',', '0' or '#' is kept and the rest is the mask: "Total:,0" splits
    // into "Total:" and ",0".
    return item.Format.substr(0, mask) + rtl::FormatFloat(item.Format.substr(mask), value);
}

std::vector<db::TBookmark> TcxGridDBTableView::SelectedRows() const {
    db::TDataSet* ds = DataSet();
    std::vector<db::TBookmark> ordered;
    if (!ds || !ds->Active() || ds->IsEmpty()) return ordered;
    if (!MultiSelect) {
        // Without multi-select, selected_ is ignored and the current record is the whole
        // selection.
        ordered.push_back(ds->GetBookmark());
        return ordered;
    }
    KeepPosition keep(ds);
    // Every record is walked so the result follows data set order, not click order; bookmarks of
    // records that are no longer reached are dropped.
    for (ds->First(); !ds->Eof(); ds->Next())
        if (std::find(selected_.begin(), selected_.end(), ds->GetBookmark()) != selected_.end())
            ordered.push_back(ds->GetBookmark());
    return ordered;
}

int TcxGridDBTableView::SelectedRecordCount() const { return static_cast<int>(SelectedRows().size()); }

void TcxGridDBTableView::CellColors(int row, TcxGridDBColumn& column, TColor& background, TColor& fontColor) {
    // Without multi-select the focused row is the selected one; with it, only membership in
    // selected_ counts, even for the focused row.
    bool selected = row == FocusedRow();
    if (MultiSelect) {
        db::TDataSet* ds = DataSet();
        if (ds && ds->Active()) {
            KeepPosition keep(ds);
            GotoRow(*ds, row);
            selected = std::find(selected_.begin(), selected_.end(), ds->GetBookmark()) != selected_.end();
        }
    }
    background = selected ? static_cast<TColor>(0x6A240A) : clWindow;
    fontColor = selected ? clWhite : clWindowText;
    // The hook gets the default colours and may overwrite either of them.
    if (OnCustomDrawCell) OnCustomDrawCell(row, column, selected, background, fontColor);
}

void TcxGridDBTableView::ClickRow(int row, TShiftState shift) {
    db::TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return;
    if (row < 0 || row >= ds->RecordCount())
        throw rtl::Exception("View " + Name() + " has no row " + std::to_string(row));
    GotoRow(*ds, row);
    db::TBookmark mark = ds->GetBookmark();
    // A plain click, or any click without multi-select, starts a new selection; Shift adds the
    // row; Ctrl toggles it. With {A} selected, Ctrl-clicking A empties the selection and
    // Shift-clicking A keeps it.
    if (!MultiSelect || !(shift & (ssCtrl | ssShift))) selected_.clear();
    auto it = std::find(selected_.begin(), selected_.end(), mark);
    if (it == selected_.end()) selected_.push_back(mark);
    else if (shift & ssCtrl) selected_.erase(it);
    if (OnCellClick) OnCellClick(this);
}

void TcxGridDBTableView::DblClickRow(int row) {
    // No shift is passed, so a double-click first narrows the selection to this row.
    ClickRow(row);
    if (OnDblClick) OnDblClick(this);
}

void TcxGridDBTableView::ClickCheckBox(int row, int columnIndex) {
    TcxGridDBColumn* column = Columns(columnIndex);
    if (column->Kind != TcxColumnKind::CheckBox)
        throw rtl::Exception("Column " + column->Name() + " is not a check box");
    // The row is focused first, so Edit and Post act on the clicked record; with Editing off, the
    // click only focuses.
    ClickRow(row);
    db::TField* field = column->Field();
    if (!field || !Editing) return;
    db::TDataSet* ds = DataSet();
    // Any value other than ValueChecked counts as unchecked: "1" becomes "0", while "X" or a null
    // becomes "1".
    bool checked = field->AsString() == column->ValueChecked;
    ds->Edit();
    field->SetValue(rtl::Variant(checked ? column->ValueUnchecked : column->ValueChecked));
    ds->Post();
}

void TcxGridDBTableView::SelectAll() {
    db::TDataSet* ds = DataSet();
    // Does nothing without multi-select.
    if (!ds || !ds->Active() || !MultiSelect) return;
    KeepPosition keep(ds);
    // Replaces the selection with a bookmark for every record.
    selected_.clear();
    for (ds->First(); !ds->Eof(); ds->Next()) selected_.push_back(ds->GetBookmark());
}

std::string TcxGridDBTableView::ShowPopupMemo(int row, int columnIndex) {
    TcxGridDBColumn* column = Columns(columnIndex);
    if (column->Kind != TcxColumnKind::Memo) throw rtl::Exception("Column " + column->Name() + " is not a memo");
    ClickRow(row);
    // Stays set until ClosePopupMemo or the column's removal.
    popupColumn_ = column;
    db::TField* field = column->Field();
    return field && !field->IsNull() ? field->AsString() : std::string();
}

TcxGrid::TcxGrid(rtl::TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 250, 200);
}

void TcxGrid::DblClick() {
    TWinControl::DblClick();
    // Unlike DblClickRow, this leaves the selection and the current record as they are.
    if (view_ && view_->OnDblClick) view_->OnDblClick(view_);
}

void TcxGrid::HandleKeyDown(TKey key, TShiftState shift) {
    if (!view_) return;
    int row = view_->FocusedRow();
    int count = view_->RowCount();
    // An empty or closed data set has nothing to move to.
    if (count == 0) return;
    // The target is clamped to the last row. Only Shift is passed on, so arrows extend the
    // selection but never toggle it.
    if (key == VK_DOWN) view_->ClickRow(std::min(row + 1, count - 1), (shift & ssShift) ? ssShift : ssNone);
    // Up from row 0, or from -1, goes to row 0.
    if (key == VK_UP) view_->ClickRow(std::max(row - 1, 0), (shift & ssShift) ? ssShift : ssNone);
}

void TcxGrid::MouseClick(int x, int y) {
    (void)x;
    if (!view_ || y < kHeaderHeight) return;
    // Clicks on the header are ignored; y = 55 gives (55 - 19) / 18 = row 2. Rows at or past
    // RowCount are ignored.
    int row = (y - kHeaderHeight) / kRowHeight;
    if (row < view_->RowCount()) view_->ClickRow(row);
}

}  // namespace ui

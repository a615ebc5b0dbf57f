// The data grid.
#include "platform/ui/DBGrids.h"

#include <algorithm>
#include <cmath>

#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/FormPainter.h"

namespace ui {

namespace {

// Moves the data set to a 0-based row.
void GotoRow(db::TDataSet& ds, int row) {
    ds.First();
    // Stops at Eof, so a row past the end leaves the data set at Eof.
    for (int i = 0; i < row && !ds.Eof(); ++i) ds.Next();
}

std::string FieldDisplay(db::TField* field) {
    // A null field, such as one from a column naming no field, shows as empty.
    return field ? field->DisplayText() : std::string();
}

// Automatic columns are as wide as their title and the values of the first
// rows need, up to a limit that keeps one long text from pushing the other
// columns out of sight (a longer value ends in an ellipsis). The class
// library sizes them by the fields' declared widths, which this data layer
// does not keep, so the values stand in for them.
constexpr int kMeasuredRows = 200;
constexpr int kMaxAutoWidth = 320;
constexpr int kCellMargins = 5;  // 2 pixels each side, and one for the grid line

void SizeAutoColumns(std::vector<std::unique_ptr<TColumn>>& columns, db::TDataSet& ds, const TFont& font) {
    std::vector<double> needed;
    // Each width starts at the title in the title's font; the values are measured in the grid's
    // font.
    for (const auto& column : columns) needed.push_back(TextWidthPx(column->TitleText(), column->Title.Font));
    db::TBookmark here = ds.GetBookmark();
    int row = 0;
    // Only the first kMeasuredRows records count. Fields are taken by position, which matches only
    // automatic columns built one per field in order.
    for (ds.First(); !ds.Eof() && row < kMeasuredRows; ds.Next(), ++row)
        for (size_t i = 0; i < columns.size(); ++i)
            needed[i] = std::max(needed[i], TextWidthPx(FieldDisplay(ds.Fields(static_cast<int>(i))), font));
    if (here != db::kNoBookmark && ds.BookmarkValid(here)) ds.GotoBookmark(here);
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i]->Width = std::min(kMaxAutoWidth, static_cast<int>(std::ceil(needed[i])) + kCellMargins);
}

}  // namespace

db::TField* TColumn::Field() const {
    // Null when the data set is closed or has no field with FieldName.
    db::TDataSet* ds = grid_->DataSet();
    return ds && ds->Active() ? ds->FindField(FieldName) : nullptr;
}

int TColumn::Index() const {
    // Linear search; -1 when the grid no longer holds this column.
    for (int i = 0; i < grid_->ColumnCount(); ++i)
        if (&grid_->Columns(i) == this) return i;
    return -1;
}

TDBGrid::TDBGrid(rtl::TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 320, 120);
}

TDBGrid::~TDBGrid() = default;

// Whether the automatic columns are the data set's fields, by name: a data set
// reopened on another statement may have as many fields under other names.
bool TDBGrid::ShowsFieldsOf(db::TDataSet& ds) const {
    // Another field count always means other fields.
    if (static_cast<int>(columns_.size()) != ds.FieldCount()) return false;
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (columns_[static_cast<size_t>(i)]->FieldName != ds.Fields(i)->FieldName()) return false;
    return true;
}

void TDBGrid::EnsureColumns() const {
    // A grid without designed columns shows every field of the open data set.
    if (!columns_.empty() && !autoColumns_) return;
    db::TDataSet* ds = link_.DataSet();
    if (!ds || !ds->Active()) return;
    // Automatic columns whose names still match in order are kept, so their widths survive a
    // reopen.
    if (autoColumns_ && ShowsFieldsOf(*ds)) return;
    // Otherwise they are rebuilt, which discards any widths set on them.
    columns_.clear();
    for (int i = 0; i < ds->FieldCount(); ++i) {
        auto column = std::make_unique<TColumn>(const_cast<TDBGrid*>(this));
        column->FieldName = ds->Fields(i)->FieldName();
        columns_.push_back(std::move(column));
    }
    SizeAutoColumns(columns_, *ds, Font());
    // Marking them automatic lets the next AddColumn discard them.
    autoColumns_ = true;
}

int TDBGrid::ColumnCount() const {
    EnsureColumns();
    return static_cast<int>(columns_.size());
}

TColumn& TDBGrid::Columns(int index) {
    EnsureColumns();
    // Any index outside the columns, built as needed, throws an Exception naming the grid.
    if (index < 0 || index >= static_cast<int>(columns_.size()))
        throw rtl::Exception("Grid " + Name() + " has no column " + std::to_string(index));
    return *columns_[static_cast<size_t>(index)];
}

TColumn& TDBGrid::AddColumn(const std::string& fieldName, const std::string& title, int width) {
    // The first added column drops the automatic ones; later ones are appended.
    if (autoColumns_) {
        columns_.clear();
        autoColumns_ = false;
    }
    auto column = std::make_unique<TColumn>(this);
    column->FieldName = fieldName;
    column->Title.Caption = title;
    column->Width = width;
    columns_.push_back(std::move(column));
    return *columns_.back();
}

void TDBGrid::SetSelectedIndex(int index) {
    int count = ColumnCount();
    // Clamped to the columns: with 3 columns, 5 gives 2 and -1 gives 0; with none it is 0.
    selectedIndex_ = count == 0 ? 0 : std::clamp(index, 0, count - 1);
}

// Null when there are no columns.
db::TField* TDBGrid::SelectedField() { return ColumnCount() ? Columns(selectedIndex_).Field() : nullptr; }

int TDBGrid::RowCount() const {
    db::TDataSet* ds = link_.DataSet();
    return ds && ds->Active() ? ds->RecordCount() : 0;
}

int TDBGrid::CurrentRow() const {
    db::TDataSet* ds = link_.DataSet();
    // RecNo counts from 1, so record 1 is row 0; -1 when closed.
    return ds && ds->Active() ? ds->RecNo() - 1 : -1;
}

std::string TDBGrid::CellText(int row, int columnIndex) const {
    db::TDataSet* ds = link_.DataSet();
    if (!ds || !ds->Active()) return std::string();
    auto& self = const_cast<TDBGrid&>(*this);
    // A bad column index throws here, before the row is checked.
    db::TField* field = self.Columns(columnIndex).Field();
    db::TBookmark here = ds->GetBookmark();
    GotoRow(*ds, row);
    // A row past the end reads as empty, and the current record is restored afterwards.
    std::string text = ds->Eof() ? std::string() : FieldDisplay(field);
    if (here != db::kNoBookmark && ds->BookmarkValid(here)) ds->GotoBookmark(here);
    return text;
}

std::vector<db::TBookmark> TDBGrid::SelectedRows() const {
    db::TDataSet* ds = link_.DataSet();
    std::vector<db::TBookmark> ordered;
    // An empty selection skips the walk over the records.
    if (!ds || !ds->Active() || selected_.empty()) return ordered;
    db::TBookmark here = ds->GetBookmark();
    // Data set order, not click order; bookmarks of records no longer reached are dropped.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        db::TBookmark mark = ds->GetBookmark();
        if (std::find(selected_.begin(), selected_.end(), mark) != selected_.end()) ordered.push_back(mark);
    }
    if (here != db::kNoBookmark && ds->BookmarkValid(here)) ds->GotoBookmark(here);
    return ordered;
}

bool TDBGrid::CurrentRowSelected() const {
    db::TDataSet* ds = link_.DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return false;
    return std::find(selected_.begin(), selected_.end(), ds->GetBookmark()) != selected_.end();
}

void TDBGrid::SetCurrentRowSelected(bool selected) {
    db::TDataSet* ds = link_.DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    db::TBookmark mark = ds->GetBookmark();
    auto it = std::find(selected_.begin(), selected_.end(), mark);
    // Adding a row twice or removing an absent one changes nothing.
    if (selected && it == selected_.end()) selected_.push_back(mark);
    if (!selected && it != selected_.end()) selected_.erase(it);
}

void TDBGrid::ClickTitle(int columnIndex) {
    TColumn& column = Columns(columnIndex);
    // Columns throws for a bad index before the event fires.
    if (OnTitleClick) OnTitleClick(&column);
}

void TDBGrid::ClickRow(int row, TShiftState shift) {
    db::TDataSet* ds = link_.DataSet();
    if (!ds || !ds->Active()) return;
    if (row < 0 || row >= ds->RecordCount())
        throw rtl::Exception("Grid " + Name() + " has no row " + std::to_string(row));
    GotoRow(*ds, row);
    // Without dgMultiSelect the selection is left as it is.
    if (options_ & dgMultiSelect) {
        // Ctrl toggles the row; any other click, Shift included, selects only this row.
        if (shift & ssCtrl) SetCurrentRowSelected(!CurrentRowSelected());
        else {
            selected_.clear();
            SetCurrentRowSelected(true);
        }
    }
    if (OnCellClick) OnCellClick(this);
    // OnCellClick fires before Click, after the data set has moved.
    Click();
}

void TDBGrid::MouseClick(int x, int y) {
    int top = (options_ & dgTitles) ? kTitleHeight : 0;
    if (y < top) {
        // The indicator column, when shown, takes the first 11 pixels of the title band.
        int left = (options_ & dgIndicator) ? 11 : 0;
        for (int i = 0; i < ColumnCount(); ++i) {
            TColumn& column = Columns(i);
            // Hidden columns take no width.
            if (!column.Visible) continue;
            if (x >= left && x < left + column.Width) {
                ClickTitle(i);
                return;
            }
            left += column.Width;
        }
        // Title clicks on the indicator or right of the last column do nothing.
        return;
    }
    // A click at top + 2 * kRowHeight is row 2; rows at or past RowCount are ignored.
    int row = (y - top) / kRowHeight;
    if (row < RowCount()) ClickRow(row);
}

void TDBGrid::HandleKeyDown(TKey key, TShiftState shift) {
    db::TDataSet* ds = link_.DataSet();
    switch (key) {
        case VK_DOWN:
            if (ds && ds->Active()) {
                ds->Next();
                // When Next reaches Eof, Last is called so the grid stays on a record.
                if (ds->Eof() && ds->RecordCount() > 0) ds->Last();
            }
            break;
        case VK_UP:
            if (ds && ds->Active()) ds->Prior();
            break;
        case VK_HOME:
            if (ds && ds->Active()) ds->First();
            break;
        case VK_END:
            if (ds && ds->Active()) ds->Last();
            break;
        // Left and right move the selected column, clamped by SetSelectedIndex.
        case VK_LEFT: SetSelectedIndex(selectedIndex_ - 1); break;
        case VK_RIGHT: SetSelectedIndex(selectedIndex_ + 1); break;
        case VK_SPACE:
            // Ctrl+Space toggles the current row only when multi-select is on.
            if ((options_ & dgMultiSelect) && (shift & ssCtrl)) SetCurrentRowSelected(!CurrentRowSelected());
            break;
        default: break;
    }
}

}  // namespace ui

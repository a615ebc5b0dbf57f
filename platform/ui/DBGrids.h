// TDBGrid: the data grid on a TDataSource, with its columns and titles.
//
// The grid shows the data set's rows; its current row is the data set's
// current record. The user clicks a title (OnTitleClick), clicks or
// double-clicks a row, moves with the arrows, and in multi-select mode ticks
// rows with Ctrl+click; SelectedRows lists the ticked rows in the data set's
// order, whatever order they were ticked in.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/TDataSet.h"
#include "platform/ui/Control.h"
#include "platform/ui/DataLink.h"


namespace ui {

class TDBGrid;

struct TColumnTitle {
    std::string Caption;
    TAlignment Alignment = TAlignment::LeftJustify;
    TFont Font;
};

class TColumn {
public:
    explicit TColumn(TDBGrid* grid) : grid_(grid) {}
    TDBGrid* Grid() const { return grid_; }
    std::string FieldName;
    TColumnTitle Title;
    int Width = 64;
    bool Visible = true;
    bool ReadOnly = false;
    // The values' alignment when set; unset, the field's (FieldAlignment).
    std::optional<TAlignment> Alignment;
    TColor Color = clWindow;
    // The column's field in the open data set, or nullptr.
    db::TField* Field() const;
    // The title shown: the caption, or the field name when it is empty.
    std::string TitleText() const { return Title.Caption.empty() ? FieldName : Title.Caption; }
    // The alignment the values show with: the one set, else the field's.
    TAlignment ShownAlignment() const { return Alignment.value_or(FieldAlignment(Field())); }
    int Index() const;

private:
    TDBGrid* grid_;
};

enum TDBGridOption : unsigned {
    dgEditing = 1, dgTitles = 2, dgIndicator = 4, dgColumnResize = 8, dgColLines = 16, dgRowLines = 32,
    dgTabs = 64, dgRowSelect = 128, dgAlwaysShowSelection = 256, dgConfirmDelete = 512, dgMultiSelect = 1024,
};

class TDBGrid : public TWinControl {
public:
    explicit TDBGrid(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    ~TDBGrid() override;

    db::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::TDataSource* source) { link_.SetDataSource(source); }
    db::TDataSet* DataSet() const { return link_.DataSet(); }

    // Columns, in order. Without columns added the grid shows every field.
    int ColumnCount() const;
    TColumn& Columns(int index);
    TColumn& AddColumn(const std::string& fieldName, const std::string& title = "", int width = 64);
    void ClearColumns() { columns_.clear(); }

    unsigned Options() const { return options_; }
    void SetOptions(unsigned options) { options_ = options; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    // The selected column (0-based).
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index);
    db::TField* SelectedField();

    // Ticked rows (multi-select), in the data set's row order.
    std::vector<db::TBookmark> SelectedRows() const;
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool selected);
    void ClearSelection() { selected_.clear(); }

    std::function<void(TColumn* column)> OnTitleClick;
    TNotifyEvent OnCellClick;
    // Cell colour hook: may change the background and font colour of a cell
    // (row is 0-based in data set order; selected is the current row).
    std::function<void(int row, TColumn& column, bool selected, TColor& background, TColor& fontColor)> OnDrawColumnCell;

    // The user's actions.
    void ClickTitle(int columnIndex);
    // Clicks a row (0-based, data set order): makes it current; with Ctrl in
    // multi-select mode ticks or unticks it.
    void ClickRow(int row, TShiftState shift = ssNone);
    void MouseClick(int x, int y) override;
    void HandleKeyDown(TKey key, TShiftState shift) override;

    // Text of a cell (row 0-based in data set order) for drawing and tests.
    std::string CellText(int row, int columnIndex) const;
    int RowCount() const;
    // 0-based row of the current record; -1 when none.
    int CurrentRow() const;
    static constexpr int kTitleHeight = 18;
    static constexpr int kRowHeight = 17;

private:
    void EnsureColumns() const;
    TFieldDataLink link_;
    bool ShowsFieldsOf(db::TDataSet& ds) const;
    mutable std::vector<std::unique_ptr<TColumn>> columns_;
    mutable bool autoColumns_ = false;
    unsigned options_ = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgConfirmDelete;
    bool readOnly_ = false;
    int selectedIndex_ = 0;
    std::vector<db::TBookmark> selected_;
};

}  // namespace ui

// The grid suite's grid: TcxGrid showing a table view (TcxGridDBTableView) or
// a banded table view (TcxGridDBBandedTableView) on a TDataSource.
//
// A view has columns bound to fields (a column may be a check box whose
// checked and unchecked values are field values), a focused row that is the
// data set's current record, multi-select, a footer with summary items (the
// row count with a display format such as "Total:,0") and a cell-colour hook.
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

class TcxGridDBTableView;

// A memo column shows its text in the cell and the whole of it in a pop-up
// memo editor (PopupMemoWidth wide, with a vertical scroll bar when asked).
enum class TcxColumnKind { Text, CheckBox, Memo };

class TcxGridDBColumn : public rtl::TComponent {
public:
    TcxGridDBColumn(rtl::TComponent* owner, TcxGridDBTableView* view);
    ~TcxGridDBColumn() override;
    TcxGridDBTableView* GridView() const { return view_; }
    std::string Caption;
    std::string FieldName;  // DataBinding.FieldName
    int Width = 64;
    bool Visible = true;
    TAlignment HeaderAlignment = TAlignment::LeftJustify;
    // Properties.Alignment.Horz when set; unset, the field's (FieldAlignment).
    std::optional<TAlignment> Alignment;
    TcxColumnKind Kind = TcxColumnKind::Text;
    std::string ValueChecked = "1";
    std::string ValueUnchecked = "0";
    int BandIndex = 0;  // banded views
    int PopupMemoWidth = 0;                // Properties.PopupWidth of a memo column
    bool PopupMemoVerticalScroll = false;  // Properties.ScrollBars: vertical
    db::TField* Field() const;
    // The alignment the values show with: the one set, else the field's.
    TAlignment ShownAlignment() const { return Alignment.value_or(FieldAlignment(Field())); }
    int Index() const;

private:
    friend class TcxGridDBTableView;
    TcxGridDBTableView* view_;
};

enum class TcxSummaryKind { Count, Sum };

struct TcxGridFooterSummaryItem {
    TcxSummaryKind Kind = TcxSummaryKind::Count;
    std::string Format;  // "Total:,0": a text, then a number mask
    TcxGridDBColumn* Column = nullptr;
};

class TcxGridDBTableView : public rtl::TComponent {
public:
    explicit TcxGridDBTableView(rtl::TComponent* owner);
    ~TcxGridDBTableView() override;

    db::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::TDataSource* source) { link_.SetDataSource(source); }
    db::TDataSet* DataSet() const { return link_.DataSet(); }

    // Columns are owned by the view's owner (the window), like the designer makes them.
    TcxGridDBColumn* CreateColumn(const std::string& name, const std::string& fieldName, const std::string& caption);
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    TcxGridDBColumn* Columns(int index) const { return columns_.at(static_cast<size_t>(index)); }
    TcxGridDBColumn* FindColumnByFieldName(const std::string& fieldName) const;

    bool MultiSelect = false;   // OptionsSelection.MultiSelect
    bool ShowFooter = false;    // OptionsView.Footer
    bool ShowGroupByBox = true; // OptionsView.GroupByBox
    bool Editing = true;        // OptionsData.Editing
    bool Inserting = true;      // OptionsData.Inserting
    bool Deleting = true;       // OptionsData.Deleting
    bool Grouping = true;       // OptionsCustomize.ColumnGrouping
    bool ColumnAutoWidth = false;  // OptionsView.ColumnAutoWidth: columns fitted to the width
    std::string StyleSheet;     // Styles.StyleSheet: the name of a built-in style sheet
    std::vector<TcxGridFooterSummaryItem> FooterSummary;
    // The footer text of a summary item ("Total:3").
    std::string FooterText(const TcxGridFooterSummaryItem& item) const;

    std::function<void(int row, TcxGridDBColumn& column, bool selected, TColor& background, TColor& fontColor)> OnCustomDrawCell;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnCellClick;

    // Rows are 0-based in data set order.
    int RowCount() const;
    int FocusedRow() const;
    std::string CellText(int row, int columnIndex) const;
    // Selected rows (multi-select; the focused row otherwise), in data set order.
    int SelectedRecordCount() const;
    std::vector<db::TBookmark> SelectedRows() const;
    // Colours of a cell after the hook (white on dark blue for the focused row).
    void CellColors(int row, TcxGridDBColumn& column, TColor& background, TColor& fontColor);

    // The user's actions.
    void ClickRow(int row, TShiftState shift = ssNone);
    void DblClickRow(int row);
    // A click on a check-box cell: edits the row and writes the other value,
    // then posts.
    void ClickCheckBox(int row, int columnIndex);
    void SelectAll();
    // The pop-up editor of a memo cell, opened by the user: focuses the row
    // and returns the text the editor shows (the whole field); the editor is
    // open until ClosePopupMemo. Raises when the column is not a memo.
    std::string ShowPopupMemo(int row, int columnIndex);
    void ClosePopupMemo() { popupColumn_ = nullptr; }
    // The memo column whose editor is open, or nullptr.
    TcxGridDBColumn* PopupMemoColumn() const { return popupColumn_; }

private:
    friend class TcxGridDBColumn;
    void Remove(TcxGridDBColumn* column);
    TFieldDataLink link_;
    std::vector<TcxGridDBColumn*> columns_;
    std::vector<db::TBookmark> selected_;
    TcxGridDBColumn* popupColumn_ = nullptr;
};

struct TcxGridBand {
    std::string Caption;
    int Width = 100;
    bool Visible = true;
};

class TcxGridDBBandedTableView : public TcxGridDBTableView {
public:
    explicit TcxGridDBBandedTableView(rtl::TComponent* owner) : TcxGridDBTableView(owner) {}
    std::vector<TcxGridBand> Bands;
    bool ShowBandHeaders = true;  // OptionsView.BandHeaders
};

class TcxGrid : public TWinControl {
public:
    explicit TcxGrid(rtl::TComponent* owner);
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    TcxGridDBTableView* ActiveView() const { return view_; }
    void SetActiveView(TcxGridDBTableView* view) { view_ = view; }
    void DblClick() override;
    void HandleKeyDown(TKey key, TShiftState shift) override;
    // Clicks a row of the active view (at its position).
    void MouseClick(int x, int y) override;
    static constexpr int kHeaderHeight = 19;
    static constexpr int kRowHeight = 18;

private:
    TcxGridDBTableView* view_ = nullptr;
};

}  // namespace ui

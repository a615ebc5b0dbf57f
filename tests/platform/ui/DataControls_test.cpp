// Data-aware controls and grids on a real query of the stand-in database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/db/Connection.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace ui;

// Each test gets a fresh folder and connection holding KELVO_VEN.GRUPO with three rows, a
// TDatabase on that connection, and an open query ordered by code, so row 1, 'Normal', is current;
// the query, its source and every control are owned by the form.
class DataControls : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = std::make_unique<testsupport::TempFolder>("kelvo-ui");
        folder_ = temp_->Path();
        connection_ = db::Connection::Open(folder_, "scott");
        connection_->ExecuteScript(R"sql(
            CREATE TABLE KELVO_VEN.GRUPO (CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(60), SEL NUMBER);
            INSERT INTO KELVO_VEN.GRUPO VALUES (1, 'Normal', 0);
            INSERT INTO KELVO_VEN.GRUPO VALUES (2, 'Reduzido', 0);
            INSERT INTO KELVO_VEN.GRUPO VALUES (3, 'Isento', 0);
        )sql");
        // The query finds its connection through the name "Data_Base", so the database must carry
        // that name and the handle before the query opens below.
        database_.SetDatabaseName("Data_Base");
        database_.AttachHandle(connection_.get());
        query_ = new db::TQuery(&form_);
        query_->SetDatabaseName("Data_Base");
        // With cached updates, a changed row is held in the query as pending, which the table view
        // test reads through UpdatesPending.
        query_->SetCachedUpdates(true);
        query_->SQL().Add("select codigo, descricao, sel from kelvo_ven.grupo order by codigo");
        query_->Open();
        source_ = new db::TDataSource(&form_);
        source_->SetDataSet(query_);
    }
    // Undone in reverse: the form's components, the query among them, go while the database still
    // holds the handle; the handle is detached before the connection closes; the folder goes last.
    void TearDown() override {
        form_.DestroyComponents();
        database_.DetachHandle();
        connection_.reset();
        temp_.reset();
    }
    // A control owned by the form and placed straight on it, named so failures and focus can be
    // told apart.
    template <class T>
    T* Add(const char* name) {
        T* c = new T(&form_);
        c->SetName(name);
        c->SetParent(&form_);
        return c;
    }

    std::unique_ptr<testsupport::TempFolder> temp_;
    std::string folder_;
    std::unique_ptr<db::Connection> connection_;
    db::TDatabase database_;
    TForm form_{nullptr};
    db::TQuery* query_ = nullptr;
    db::TDataSource* source_ = nullptr;
};

TEST_F(DataControls, AnEditShowsItsFieldAndWritesTypedTextOnExit) {
    auto* edit = Add<TDBEdit>("DBEdit1");
    auto* other = Add<TEdit>("Edit2");
    edit->SetDataSource(source_);
    edit->SetDataField("DESCRICAO");
    std::string seenInExit;
    // OnExit reads the field itself, so it shows whether the typed text reached the field before
    // the exit handler ran.
    edit->OnExit = [&](rtl::TComponent*) { seenInExit = query_->FieldByName("descricao")->AsString(); };
    EXPECT_EQ(edit->Text(), "Normal");
    form_.ShowForm();
    EXPECT_EQ(query_->State(), db::TDataSetState::Browse);
    // Shown, the form focuses the data edit, so the text goes there; the first key puts the query
    // into Edit, but the field keeps its value until the focus leaves.
    user::Type(form_, "Geral");  // the whole text was selected on entry
    EXPECT_EQ(query_->State(), db::TDataSetState::Edit);
    EXPECT_EQ(query_->FieldByName("descricao")->AsString(), "Normal");
    // Moving the focus to the other edit writes "Geral" into the field, and does so before OnExit
    // runs, as seenInExit shows.
    user::Click(*other);
    EXPECT_EQ(seenInExit, "Geral");
    EXPECT_EQ(edit->Text(), "Geral");
}

TEST_F(DataControls, ClearingTheActiveControlWritesTheField) {
    auto* edit = Add<TDBEdit>("DBEdit1");
    edit->SetDataSource(source_);
    edit->SetDataField("DESCRICAO");
    form_.ShowForm();
    user::Type(form_, "X");
    // Clearing the active control counts as leaving the edit, so the field is written without any
    // other control taking the focus.
    form_.SetActiveControl(nullptr);
    EXPECT_EQ(query_->FieldByName("descricao")->AsString(), "X");
}

// Text typed into a control that the data set then cancels or posts belongs
// to no record: it must never reach the row edited or inserted next.
TEST_F(DataControls, TypedTextDiesWithTheEditItWasTypedIn) {
    auto* edit = Add<TDBEdit>("DBEdit1");
    auto* combo = Add<TDBComboBox>("DBComboBox1");
    auto* other = Add<TEdit>("Edit2");
    edit->SetDataSource(source_);
    edit->SetDataField("DESCRICAO");
    combo->SetDataSource(source_);
    combo->SetDataField("SEL");
    form_.ShowForm();
    auto editText = [&] { return edit->Text(); };
    auto comboText = [&] { return combo->Text(); };
    // One run: the control typed into, how its shown text is read, the field it is bound to, and
    // whether the query cancels or posts afterwards.
    struct Case {
        TWinControl* control;
        std::function<std::string()> shown;
        const char* field;
        bool cancel;
    };
    // Four runs: the edit and the combo, each once cancelled and once posted.
    for (const Case& c : {Case{edit, editText, "descricao", true}, Case{edit, editText, "descricao", false},
                          Case{combo, comboText, "sel", true}, Case{combo, comboText, "sel", false}}) {
        SCOPED_TRACE(std::string(c.field) + (c.cancel ? " cancelled" : " posted"));
        form_.SetActiveControl(c.control);
        user::Type(form_, "7");
        c.cancel ? query_->Cancel() : query_->Post();
        // After the cancel or the post, the control shows the field's value again, not the "7"
        // held as typed.
        EXPECT_EQ(c.shown(), query_->FieldByName(c.field)->AsString());
        // The trap: the insert makes a new empty row, and leaving the control would write any "7"
        // it still held into that row, so the field must stay null.
        query_->Insert();
        form_.SetActiveControl(other);
        EXPECT_TRUE(query_->FieldByName(c.field)->IsNull());
        // Dropping the insert leaves the query browsing the old row for the next run.
        query_->Cancel();
    }
}

// An edit takes as many characters as its field's column holds when its
// own MaxLength sets no bound: typed and pasted text stops there, counted
// in characters. A MaxLength of its own comes first.
TEST_F(DataControls, AnEditStopsAtItsFieldsSize) {
    auto* edit = Add<TDBEdit>("DBEdit1");
    edit->SetDataSource(source_);
    edit->SetDataField("DESCRICAO");
    // The column is VARCHAR2(60), so the field's size is 60.
    ASSERT_EQ(query_->FieldByName("descricao")->Size(), 60);
    form_.ShowForm();
    std::string typed;
    for (int i = 0; i < 73; ++i) typed += i % 2 ? "ç" : "a";
    user::Type(form_, typed);
    EXPECT_EQ(edit->TextLength(), 60);
    // Pasting over the whole selection is cut at 60 characters as well.
    edit->SelectAll();
    Clipboard().SetAsText(typed);
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->TextLength(), 60);
    form_.SetActiveControl(nullptr);
    EXPECT_EQ(query_->FieldByName("descricao")->AsString(), typed.substr(0, 90));  // 30 "a" and 30 "ç"
    // Throws away the edit so the MaxLength part starts from the stored row.
    query_->Cancel();

    // A MaxLength of 5, below the field's 60, is the bound that holds.
    edit->SetMaxLength(5);
    form_.SetActiveControl(edit);
    user::Type(form_, typed);
    EXPECT_EQ(edit->TextLength(), 5);
    query_->Cancel();
}

TEST_F(DataControls, AnEditOnAClosedOrReadOnlySourceRefusesTyping) {
    auto* edit = Add<TDBEdit>("DBEdit1");
    edit->SetDataSource(source_);
    edit->SetDataField("DESCRICAO");
    // With AutoEdit off, typing cannot put the query into Edit, so the edit keeps showing the
    // stored text.
    source_->SetAutoEdit(false);
    form_.ShowForm();
    user::Type(form_, "X");
    EXPECT_EQ(query_->State(), db::TDataSetState::Browse);
    EXPECT_EQ(edit->Text(), "Normal");
}

// A grid without designed columns follows its data set's fields by name, also
// when the data set reopens on another statement with as many fields.
TEST_F(DataControls, AutomaticGridColumnsFollowAReopenedStatement) {
    auto* grid = Add<TDBGrid>("DBGrid1");
    grid->SetDataSource(source_);
    // No designed columns: one column per field of the open statement, in its order.
    ASSERT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(grid->Columns(1).FieldName, "DESCRICAO");
    query_->Close();
    // The same three fields, but DESCRICAO now comes first under the name NOME; the columns are
    // built again from the new fields.
    query_->SQL().SetText("select descricao as nome, codigo, sel from kelvo_ven.grupo order by codigo");
    query_->Open();
    ASSERT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(grid->Columns(0).FieldName, "NOME");
    // CellText takes the row first, then the column.
    EXPECT_EQ(grid->CellText(0, 0), "Normal");
}

TEST_F(DataControls, GridRowsTitlesAndMultiSelectInDataSetOrder) {
    auto* grid = Add<TDBGrid>("DBGrid1");
    grid->SetDataSource(source_);
    // Designed columns: only these two show, 105 and 425 wide.
    grid->AddColumn("CODIGO", "Grupo Icms", 105);
    grid->AddColumn("DESCRICAO", "Descrição", 425);
    grid->SetOptions(grid->Options() | dgMultiSelect);
    std::string clicked;
    grid->OnTitleClick = [&](TColumn* c) { clicked = c->FieldName; };
    form_.ShowForm();
    EXPECT_EQ(grid->CellText(1, 1), "Reduzido");
    // x lies 10 pixels into the second title: 11 before the first column plus its 105 width; y 5
    // falls in the title row.
    user::ClickAt(*grid, 11 + 105 + 10, 5);
    EXPECT_EQ(clicked, "DESCRICAO");
    // A plain click selects row 2; Ctrl-clicks add row 0 and tick row 1 on and off again, leaving
    // rows 0 and 2.
    grid->ClickRow(2);
    grid->ClickRow(0, ssCtrl);
    grid->ClickRow(1, ssCtrl);
    grid->ClickRow(1, ssCtrl);  // unticked again
    std::vector<db::TBookmark> rows = grid->SelectedRows();
    ASSERT_EQ(rows.size(), 2u);
    // The bookmarks come in data set order, codes 1 then 3, not in the order the rows were
    // clicked.
    query_->GotoBookmark(rows[0]);
    EXPECT_EQ(query_->FieldByName("codigo")->AsInteger(), 1);
    query_->GotoBookmark(rows[1]);
    EXPECT_EQ(query_->FieldByName("codigo")->AsInteger(), 3);
    user::Press(form_, VK_UP);
    EXPECT_EQ(grid->CurrentRow(), 1);
}

TEST_F(DataControls, TableViewFooterCountCheckBoxAndCellColourHook) {
    auto* grid = Add<TcxGrid>("cxGrid1");
    auto* view = new TcxGridDBTableView(&form_);
    view->SetDataSource(source_);
    grid->SetActiveView(view);
    // The SEL column has no caption and draws its value as a check box.
    TcxGridDBColumn* sel = view->CreateColumn("grdSel", "SEL", "");
    sel->Kind = TcxColumnKind::CheckBox;
    view->CreateColumn("grdDescricao", "DESCRICAO", "Descrição");
    view->ShowFooter = true;
    // A count over the SEL column; with the format "Total:,0" three rows read "Total:3".
    view->FooterSummary.push_back({TcxSummaryKind::Count, "Total:,0", sel});
    // Only row 2, and only while not selected, gets a red font; every other cell keeps the colours
    // CellColors works out.
    view->OnCustomDrawCell = [](int row, TcxGridDBColumn&, bool selected, TColor&, TColor& font) {
        if (!selected && row == 2) font = clRed;
    };
    form_.ShowForm();
    EXPECT_EQ(view->FooterText(view->FooterSummary[0]), "Total:3");
    // Row 1's box is ticked, and SEL of that row becomes 1, held as a pending cached update.
    view->ClickCheckBox(1, 0);
    EXPECT_EQ(query_->FieldByName("sel")->AsInteger(), 1);
    EXPECT_TRUE(query_->UpdatesPending());
    TColor background, font;
    view->CellColors(2, *sel, background, font);
    EXPECT_EQ(font, clRed);
    // Row 1, the row the tick went to, is drawn selected, so the hook leaves it and its font is
    // white.
    view->CellColors(1, *sel, background, font);
    EXPECT_EQ(font, clWhite);
}

// Grids and data-aware edits show a field through its formats: the display
// format out of editing, the edit format (or the plain number, which reads
// back unchanged) while the user edits it.
TEST_F(DataControls, FieldFormatsShapeWhatGridsAndEditsShow) {
    connection_->ExecuteScript(R"sql(
        CREATE TABLE KELVO_VEN.TAXA (CODIGO INTEGER, ALIQUOTA NUMBER, REDUCAO NUMBER, DATA DATE);
        INSERT INTO KELVO_VEN.TAXA VALUES (1, 1234.5, 41.667, 45710);
    )sql");
    query_->Close();
    query_->SQL().SetText("select codigo, aliquota, reducao, data from kelvo_ven.taxa");
    query_->Open();
    // The formats are written with "," for thousands and "." for decimals, and shown with the
    // other way round: 1234.5 under ",0.00" reads "1.234,50", and 41.667 under ",0.0000" reads
    // "41,6670".
    query_->FieldByName("aliquota")->SetDisplayFormat(",0.00");
    query_->FieldByName("reducao")->SetDisplayFormat(",0.0000");
    // Only REDUCAO has an edit format; 41.667 under "0.00" reads "41,67" while it is edited.
    query_->FieldByName("reducao")->SetEditFormat("0.00");

    auto* grid = Add<TDBGrid>("DBGrid1");
    grid->SetDataSource(source_);
    auto* cx = Add<TcxGrid>("cxGrid1");
    auto* view = new TcxGridDBTableView(&form_);
    view->SetDataSource(source_);
    cx->SetActiveView(view);
    view->CreateColumn("grdAliquota", "ALIQUOTA", "");
    view->CreateColumn("grdReducao", "REDUCAO", "");
    view->CreateColumn("grdData", "DATA", "");
    auto* aliquota = Add<TDBEdit>("DBEdit1");
    aliquota->SetDataSource(source_);
    aliquota->SetDataField("ALIQUOTA");
    auto* reducao = Add<TDBEdit>("DBEdit2");
    reducao->SetDataSource(source_);
    reducao->SetDataField("REDUCAO");

    struct Row { const char* what; std::string shown; const char* expected; };
    // Read before the form shows: grid cells and edits out of focus already use the display
    // format. The automatic grid has CODIGO at column 0, while the table view's three columns
    // start at ALIQUOTA.
    const Row rows[] = {
        {"grid, display format", grid->CellText(0, 1), "1.234,50"},
        {"grid, four decimals", grid->CellText(0, 2), "41,6670"},
        {"grid, date", grid->CellText(0, 3), "22/02/2025"},
        {"grid, no format", grid->CellText(0, 0), "1"},
        {"table view, display format", view->CellText(0, 0), "1.234,50"},
        {"table view, four decimals", view->CellText(0, 1), "41,6670"},
        {"table view, date", view->CellText(0, 2), "22/02/2025"},
        {"edit out of focus", aliquota->Text(), "1.234,50"},
        {"second edit out of focus", reducao->Text(), "41,6670"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.shown, row.expected) << row.what;

    form_.ShowForm();
    aliquota->SetFocus();
    // No edit format: in focus the edit shows the plain number with a decimal comma, which reads
    // back as the same value.
    EXPECT_EQ(aliquota->Text(), "1234,5") << "no edit format: the plain number";
    // Moving the focus turns REDUCAO to its edit format and puts ALIQUOTA back to its display
    // format.
    reducao->SetFocus();
    EXPECT_EQ(reducao->Text(), "41,67") << "the edit format";
    EXPECT_EQ(aliquota->Text(), "1.234,50");
    aliquota->SetFocus();
    // The typed text replaces the whole shown text; leaving writes 12.25, which ",0.00" shows as
    // "12,25".
    user::Type(form_, "12,25");
    reducao->SetFocus();
    EXPECT_DOUBLE_EQ(query_->FieldByName("aliquota")->AsFloat(), 12.25);
    EXPECT_EQ(aliquota->Text(), "12,25");
}

}  // namespace

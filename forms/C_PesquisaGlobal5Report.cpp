// The multi-select lookup window.
#include "forms/C_PesquisaGlobal5Report.h"

#include <algorithm>

#include "forms/C_Global_Form.h"
#include "forms/SqlMarkers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Screen.h"

namespace forms {

// The shared window instance, null until an instance is assigned to it.
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// Name of the tick column the statement must carry in multiple-selection mode; Open compares it
// with upper-cased field names.
constexpr const char* kTickField = "SEL";
constexpr ui::TColor kSelectedRow = 0x6A240A;  // RGB 10, 36, 106

// A string SEL column receives the text "1" or "0" and any other type the integer 1 or 0, so the
// written value fits the column the caller's statement produced.
void SetTick(db::TField& field, bool ticked) {
    if (field.DataType() == db::TFieldType::String) field.SetValue(rtl::Variant(ticked ? "1" : "0"));
    else field.SetValue(rtl::Variant(ticked ? 1LL : 0LL));
}

// A row counts as ticked only when the field's text is exactly "1".
bool Ticked(const db::TField& field) { return field.AsString() == "1"; }

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_PesquisaGlobal5Report");
    SetCaption("Pesquisa ");
    SetPosition(ui::TPosition::ScreenCenter);
    SetClientSize(640, 400);
    BuildToolBar();
    BuildSearchPanel();
    BuildSelectionButtons();
    BuildQuery();
    BuildGrid();
    BuildMenus();
    ConnectHandlers();
    // Resets parametrosPesquisa, so a new instance starts from the record's defaults.
    InicializaParametros();
}

void TF_PesquisaGlobal5Report::BuildToolBar() {
    Panel_ToolBar = WhiteTopPanel(this, "Panel_ToolBar", 34);
    const ui::ControlBuilder bar(this, Panel_ToolBar);
    B_OK = bar.SpeedButton("B_OK", "&OK", {0, 0, 75, 26}, LookupButtonLook());
    B_Cancela = bar.SpeedButton("B_Cancela", "&Cancela", {75, 0, 75, 26}, LookupButtonLook());
    B_Localiza =
        bar.SpeedButton("B_Localiza", "&Localizar", {150, 0, 75, 26}, LookupButtonLook("Localiza um registro"));
    // Enabled only while Word_Search holds text; see Word_SearchChange.
    B_Localiza->SetEnabled(false);
    B_Tabela = bar.SpeedButton("B_Tabela", "&Tabela", {225, 0, 75, 26}, LookupButtonLook());
    // Created but hidden, and no handler is connected to it.
    B_Tabela->Hide();
}

// What to search for and how, and which rows by their active flag.
void TF_PesquisaGlobal5Report::BuildSearchPanel() {
    Panel1 = MakeControl<ui::TPanel>(this, "Panel1", this);
    Panel1->SetAlign(ui::TAlign::Top);
    Panel1->SetBounds(0, 34, 640, 60);
    // Same operator order as the other lookup window, so DefaultOperator 3 still means "Contendo".
    AddSearchCombos(this, Panel1, ComboBox1, ComboBox2,
                    {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"});
    Word_Search = MakeControl<ui::TEdit>(this, "Word_Search", Panel1);
    Word_Search->SetBounds(284, 8, 200, 21);
    AddCaseRadios(this, Panel1, {
        {&RadioMaiuscula, "RadioMaiuscula", "&Maiúsculas"},
        {&RadioMinuscula, "RadioMinuscula", "Mi&núsculas"},
        {&RadioIdentico, "RadioIdentico", "&Idêntico"},
    });
    RadioMaiuscula->SetChecked(true);
    pnlAtivo = MakeControl<ui::TPanel>(this, "pnlAtivo", Panel1);
    pnlAtivo->SetBounds(492, 4, 140, 52);
    chkAtivos = MakeControl<ui::TCheckBox>(this, "chkAtivos", pnlAtivo);
    chkAtivos->SetBounds(8, 6, 120, 17);
    chkAtivos->SetCaption("Ativos");
    // The starting state lists active rows only; FormShow puts the boxes back to this on every
    // showing.
    chkAtivos->SetChecked(true);
    chkInativos = MakeControl<ui::TCheckBox>(this, "chkInativos", pnlAtivo);
    chkInativos->SetBounds(8, 28, 120, 17);
    chkInativos->SetCaption("Inativos");
}

// Tick all, none, or the others.
void TF_PesquisaGlobal5Report::BuildSelectionButtons() {
    pnlMultiplasSelecao = MakeControl<ui::TPanel>(this, "pnlMultiplasSelecao", this);
    pnlMultiplasSelecao->SetAlign(ui::TAlign::Bottom);
    pnlMultiplasSelecao->SetBounds(0, 370, 640, 30);
    const struct {
        ui::TSpeedButton** button;
        const char* name;
        const char* hint;
    } buttons[] = {
        {&btnSelecionarTodos, "btnSelecionarTodos", "Selecionar Todos"},
        {&btnDesmarcarTodos, "btnDesmarcarTodos", "Desmarcar Todos"},
        {&btnInverterSelecao, "btnInverterSelecao", "Inverter Seleção"},
    };
    const ui::ControlBuilder panel(this, pnlMultiplasSelecao);
    // The buttons are 24 wide and placed 28 apart, at x 4, 32 and 60.
    int left = 4;
    for (const auto& b : buttons) {
        *b.button = panel.SpeedButton(b.name, "", {left, 3, 24, 24}, {.hint = b.hint, .flat = true});
        left += 28;
    }
}

void TF_PesquisaGlobal5Report::BuildQuery() {
    Query = new db::TQuery(this);
    Query->SetName("Query");
    Query->SetDatabaseName("Data_Base");
    // With cached updates, Edit and Post on the tick column change only the local copy of the
    // rows.
    Query->SetCachedUpdates(true);
    // Empty statements: the ticks stay in the cache and never reach the server.
    UpdateSQL1 = new db::TUpdateSQL(this);
    UpdateSQL1->SetName("UpdateSQL1");
    Query->SetUpdateObject(UpdateSQL1);
    DataSource1 = new db::TDataSource(this);
    DataSource1->SetName("DataSource1");
    DataSource1->SetDataSet(Query);
}

// The tick column, the data columns and the hidden active flag.
void TF_PesquisaGlobal5Report::BuildGrid() {
    cxGrid1 = MakeControl<ui::TcxGrid>(this, "cxGrid1", this);
    cxGrid1->SetAlign(ui::TAlign::Client);
    cxGrid1->SetBounds(0, 94, 640, 276);
    cxGrid1DBTableView1 = new ui::TcxGridDBTableView(this);
    cxGrid1DBTableView1->SetName("cxGrid1DBTableView1");
    cxGrid1DBTableView1->SetDataSource(DataSource1);
    cxGrid1DBTableView1->ShowGroupByBox = false;
    cxGrid1->SetActiveView(cxGrid1DBTableView1);
    // The values "1" and "0" match what SetTick writes and Ticked reads, so a click in the box and
    // the code agree on the tick.
    grdColunSelecionado = cxGrid1DBTableView1->CreateColumn("grdColunSelecionado", "", "");
    grdColunSelecionado->Kind = ui::TcxColumnKind::CheckBox;
    grdColunSelecionado->ValueChecked = "1";
    grdColunSelecionado->ValueUnchecked = "0";
    // Slot 0 is the tick column itself, so Open can bind SEL to it through grdColuna[0] in
    // multiple-selection mode.
    grdColuna[0] = grdColunSelecionado;
    for (int slot = 1; slot <= kDataSlots; ++slot) {
        std::string name = "grdColuna" + std::to_string(slot);
        grdColuna[slot] = cxGrid1DBTableView1->CreateColumn(name, "", "");
        grdColuna[slot]->HeaderAlignment = ui::TAlignment::Center;
    }
    // Slot 1 is kept at least 50 wide; Open applies the same floor after it computes the widths.
    grdColuna[1]->Width = std::max(grdColuna[1]->Width, 50);
    grdAtivo = cxGrid1DBTableView1->CreateColumn("grdAtivo", "", "");
    // Holds the active flag for cxGrid1DBTableView1CustomDrawCell to read; it is never shown.
    grdAtivo->Visible = false;
}

void TF_PesquisaGlobal5Report::BuildMenus() {
    PopupMenu1 = new ui::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Pesquisar1 = PopupMenu1->AddItem("Pesquisar1", "&Localizar", ui::ShortCut(ui::VK_F3));
    N1 = PopupMenu1->AddItem("N1", "-");
    OK1 = PopupMenu1->AddItem("OK1", "OK", ui::ShortCut(ui::VK_RETURN));
    Cancela1 = PopupMenu1->AddItem("Cancela1", "Cancela", ui::ShortCut(ui::VK_ESCAPE));
    SetPopupMenu(PopupMenu1);
    PopupMenu2 = new ui::TPopupMenu(this);
    PopupMenu2->SetName("PopupMenu2");
    Localizar1 = PopupMenu2->AddItem("Localizar1", "Localizar", ui::ShortCut(ui::VK_RETURN));
    Word_Search->SetPopupMenu(PopupMenu2);
}

void TF_PesquisaGlobal5Report::ConnectHandlers() {
    OnShow = ui::Handler(this, &TF_PesquisaGlobal5Report::FormShow);
    B_Localiza->OnClick = ui::Handler(this, &TF_PesquisaGlobal5Report::B_LocalizaClick);
    B_OK->OnClick = ui::Handler(this, &TF_PesquisaGlobal5Report::B_OKClick);
    B_Cancela->OnClick = ui::Handler(this, &TF_PesquisaGlobal5Report::B_CancelaClick);
    Word_Search->OnChange = ui::Handler(this, &TF_PesquisaGlobal5Report::Word_SearchChange);
    chkAtivos->OnClick = ui::Handler(this, &TF_PesquisaGlobal5Report::chkAtivosClick);
    chkInativos->OnClick = ui::Handler(this, &TF_PesquisaGlobal5Report::chkInativosClick);
    cxGrid1DBTableView1->OnDblClick = ui::Handler(this, &TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick);
    // The lambda forwards to the virtual member, so a derived window can override the cell
    // drawing.
    cxGrid1DBTableView1->OnCustomDrawCell = [this](int row, ui::TcxGridDBColumn& c, bool selected,
                                                   ui::TColor& background, ui::TColor& font) {
        cxGrid1DBTableView1CustomDrawCell(row, c, selected, background, font);
    };
    btnSelecionarTodos->OnClick = ui::Handler(this, &TF_PesquisaGlobal5Report::btnSelecionarTodosClick);
    btnDesmarcarTodos->OnClick = ui::Handler(this, &TF_PesquisaGlobal5Report::btnDesmarcarTodosClick);
    btnInverterSelecao->OnClick = ui::Handler(this, &TF_PesquisaGlobal5Report::btnInverterSelecaoClick);
    Pesquisar1->OnClick = ui::Handler(this, &TF_PesquisaGlobal5Report::Pesquisar1Click);
    Localizar1->OnClick = ui::Handler(this, &TF_PesquisaGlobal5Report::Localizar1Click);
    OK1->OnClick = ui::Handler(this, &TF_PesquisaGlobal5Report::OK1Click);
    Cancela1->OnClick = ui::Handler(this, &TF_PesquisaGlobal5Report::Cancela1Click);
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() { FireDestroy(); }

// Called by the constructor and at the end of every Open, so each Open starts from the defaults
// unless the caller fills the record again.
void TF_PesquisaGlobal5Report::InicializaParametros() { parametrosPesquisa = TParametrosPesquisa{}; }

void TF_PesquisaGlobal5Report::MontaSQL() {
    Query->Close();
    // The caller's statement becomes a derived table named T, so the search line and the active
    // condition added later filter its columns by name.
    WrapWithMarkers(Query->SQL(), parametrosPesquisa.Sql, "SELECT T.*  FROM (", ") T ");
    Query->Open();
}

std::unique_ptr<rtl::TStringList> TF_PesquisaGlobal5Report::Open() {
    TParametrosPesquisa& p = parametrosPesquisa;
    std::unique_ptr<rtl::TStringList> chosen;
    try {
        bool multi = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->SetVisible(multi);
        // Without multiple selection, the tick column and the three selection buttons are hidden.
        grdColunSelecionado->Visible = multi;
        // The letters ATIVO anywhere in the statement name the active-flag
        // column ATIVO; a statement that holds them without such a column
        // fails its first search, and the caller gets nothing.
        if (p.nomeCampoAtivo.empty() && rtl::UpperCase(p.Sql).find("ATIVO") != std::string::npos)
            p.nomeCampoAtivo = "ATIVO";
        bool activeFilter = !p.nomeCampoAtivo.empty();
        pnlAtivo->SetVisible(activeFilter);
        // Binds the hidden flag column used for colouring, or unbinds it when there is no flag.
        grdAtivo->FieldName = activeFilter ? p.nomeCampoAtivo : std::string();
        // This is the first opening; the field list read below comes from this run of the caller's
        // statement.
        MontaSQL();
        B_Localiza->Show();
        Panel1->Show();
        Pesquisar1->SetEnabled(true);

        rtl::TStringList& columns = ComboBox1->Items();
        // Assigning through the reference fills the column combo directly with every field name,
        // in field order.
        columns = FieldNames(*Query);
        int activeIndex = -1, tickIndex = -1;
        // With multiple selection the first field (SEL) lands in slot 0, the tick column;
        // otherwise the fields start at slot 1.
        int firstSlot = multi ? 0 : 1;
        for (int i = 0; i < Query->FieldCount(); ++i) {
            std::string name = rtl::UpperCase(Query->Fields(i)->FieldName());
            if (activeFilter && name == p.nomeCampoAtivo) activeIndex = i;
            if (multi && name == kTickField) tickIndex = i;
            int slot = firstSlot + i;
            // Example: nine fields without multiple selection fill slots 1 to 9; a tenth would
            // need slot 10, so the call throws.
            if (slot > kDataSlots)
                throw rtl::Exception("The lookup grid shows at most " + std::to_string(kDataSlots) + " columns");
            grdColuna[slot]->FieldName = Query->Fields(i)->FieldName();
            grdColuna[slot]->Caption = Query->Fields(i)->FieldName();
            grdColuna[slot]->Visible = slot > 0 || multi;
        }
        // activeIndex is a field index and the combo still lists every field in field order, so
        // the same index removes the flag's name.
        if (activeIndex >= 0) columns.Delete(activeIndex);
        // Example without multiple selection: CODIGO, NOME, ATIVO sit in slots 1 to 3; after the
        // flag is removed the combo holds 2 names, so shown is 3 and slots 3 to 9 are hidden, the
        // flag among them. With SEL, CODIGO, NOME, ATIVO in slots 0 to 3, the combo still holds
        // SEL, so shown is again 3.
        int shown = columns.Count() + (multi ? 0 : 1);
        for (int slot = std::max(shown, 1); slot <= kDataSlots; ++slot) grdColuna[slot]->Visible = false;
        if (multi) grdColunSelecionado->Caption.clear();
        int visible = std::max(columns.Count(), 1);
        for (int slot = 1; slot <= kDataSlots; ++slot) {
            // With more than three combo entries, each width follows its caption: "NOME" gives
            // 4*8+16 = 48, which slot 1 raises to 50. Otherwise the grid width is shared out, so
            // 640 across 2 entries gives 320.
            int width = columns.Count() > 3 ? static_cast<int>(grdColuna[slot]->Caption.size()) * 8 + 16
                                            : cxGrid1->Width() / visible;
            grdColuna[slot]->Width = slot == 1 ? std::max(width, 50) : width;
        }
        if (tickIndex >= 0) {
            // Removed by name rather than by tickIndex, because deleting the flag above may have
            // shifted its position.
            int at = columns.IndexOf(kTickField);
            if (at >= 0) columns.Delete(at);
        }
        // These 1-based numbers count in the combo after SEL and the flag are gone; an
        // out-of-range number leaves nothing selected.
        SelectItem(*ComboBox1, static_cast<int>(p.DefaultField.AsInteger()));
        SelectItem(*ComboBox2, static_cast<int>(p.DefaultOperator.AsInteger()));
        // Tag 1 sends the focus to the search edit in FormShow.
        SetTag(1);

        // FormShow runs a search at once; if that search finds a single row it clicks OK, and
        // ShowModal returns before the user acts.
        if (ShowModal() == ui::mrOk) {
            chosen = std::make_unique<rtl::TStringList>();
            int result = static_cast<int>(p.ResultField.AsInteger());
            if (multi) {
                // Only ticked rows count; a single hit found by a search was
                // ticked when it was chosen.
                db::TField* tick = Query->FieldByName(kTickField);
                // SEL is field 0, so the 1-based ResultField, counted after it, equals the 0-based
                // field index: ResultField 1 reads CODIGO in "select '0' SEL, codigo, ...".
                db::TField* value = Query->Fields(result);
                // Walks the whole cached result, tick edits included, and collects the values in
                // row order.
                for (Query->First(); !Query->Eof(); Query->Next())
                    if (Ticked(*tick)) chosen->Add(value->AsString());
            } else {
                // Without SEL, the 1-based ResultField becomes a 0-based index, and the value
                // comes from the current row.
                chosen->Add(Query->Fields(result - 1)->AsString());
            }
        }
    } catch (const std::exception&) {
        // Not reported: the caller gets nothing, never a half-filled list.
        chosen.reset();
    }
    // Runs after OK, after cancel and after a caught exception alike.
    InicializaParametros();
    Query->Close();
    return chosen;
}

void TF_PesquisaGlobal5Report::FormShow(rtl::TComponent*) {
    if (Tag() == 1) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    } else {
        cxGrid1->SetFocus();
    }
    // Putting the check boxes back runs their click handlers: the search
    // runs once, after both are set.
    searching_ = true;
    // The flag is cleared before the exception travels on, so later clicks on the boxes or on the
    // search button are not ignored.
    try {
        chkInativos->SetChecked(false);
        chkAtivos->SetChecked(true);
    } catch (...) {
        searching_ = false;
        throw;
    }
    searching_ = false;
    // The search uses whatever text the edit already holds. With "Contendo" and an empty edit the
    // pattern is "%%", which LIKE matches against every non-null value.
    Search();
}

void TF_PesquisaGlobal5Report::Search() {
    TParametrosPesquisa& p = parametrosPesquisa;
    bool activeFilter = pnlAtivo->Visible();
    // With both boxes clear the search stops with a message, and the grid keeps the rows it
    // already shows.
    if (activeFilter && !chkAtivos->Checked() && !chkInativos->Checked()) {
        ui::MessageDlg("Informe uma das situações, \"Ativo\" ou \"Inativo\" !", ui::mtInformation, {ui::mbOK});
        return;
    }
    // Rebuilding from the caller's text drops the previous search line and active condition before
    // new ones are added.
    MontaSQL();
    {
        ui::ScopedCursor hourglass;
        std::string value;
        std::string line = ChosenSearchLine(value);
        Query->Close();
        ReplaceSearchLine(Query->SQL(), line);
        if (activeFilter) {
            std::string condition;
            // The condition starts with AND because SearchLine always begins with WHERE. With both
            // boxes checked neither branch matches, an empty string is added, and active and
            // inactive rows both show.
            if (chkAtivos->Checked() && !chkInativos->Checked()) condition = " AND " + p.nomeCampoAtivo + " = 1 ";
            if (chkInativos->Checked() && !chkAtivos->Checked()) condition = " AND " + p.nomeCampoAtivo + " = 0 ";
            Query->SQL().Add(condition);
        }
        Query->ParamByName("ValorPesquisa").SetAsString(value);
        Query->Open();
    }
    // Example: a search that returns one row in multiple-selection mode ticks that row, then OK
    // ends the modal loop and Open collects it as the only ticked row.
    if (Query->RecordCount() == 1) {
        if (p.utilizaMultiplasSelecao) {
            Query->Edit();
            SetTick(*Query->FieldByName(kTickField), true);
            Query->Post();
        }
        B_OK->Click();
    } else if (!Query->IsEmpty()) {
        Query->First();
    }
}

void TF_PesquisaGlobal5Report::TickAll(TTick tick) {
    // The buttons can be clicked while Query is closed; reopening runs whatever statement Query
    // holds.
    if (!Query->Active()) Query->Open();
    if (Query->IsEmpty()) return;
    // The bookmark brings the cursor back to the user's row, since the loop leaves it at Eof.
    db::TBookmark here = Query->GetBookmark();
    db::TField* field = Query->FieldByName(kTickField);
    for (Query->First(); !Query->Eof(); Query->Next()) {
        // Set ticks every row, Clear unticks every row, and Invert reads each row's current tick
        // and writes the opposite.
        bool ticked = tick == TTick::Set || (tick == TTick::Invert && !Ticked(*field));
        Query->Edit();
        SetTick(*field, ticked);
        Query->Post();
    }
    if (Query->BookmarkValid(here)) Query->GotoBookmark(here);
}

void TF_PesquisaGlobal5Report::B_LocalizaClick(rtl::TComponent*) {
    // Ignored while FormShow resets the check boxes, so no search runs midway through that reset.
    if (!searching_) Search();
}

void TF_PesquisaGlobal5Report::chkAtivosClick(rtl::TComponent*) {
    if (!searching_) Search();
}

void TF_PesquisaGlobal5Report::chkInativosClick(rtl::TComponent*) {
    if (!searching_) Search();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(rtl::TComponent*) {
    // A double click on a closed or empty result does nothing.
    if (!Query->Active() || Query->IsEmpty()) return;
    // The clicked row is ticked before OK, so it is returned together with any rows ticked
    // earlier.
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query->Edit();
        SetTick(*Query->FieldByName(kTickField), true);
        Query->Post();
    }
    B_OK->Click();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(int row, ui::TcxGridDBColumn&, bool selected,
                                                                 ui::TColor& background, ui::TColor& fontColor) {
    // Selected rows get the fixed highlight and white text, whatever their flag says.
    if (selected) {
        background = kSelectedRow;
        fontColor = ui::clWhite;
        return;
    }
    // When the active filter is on, any flag text other than "1", empty included, paints the row
    // red; without the filter every unselected row is black.
    bool inactive = pnlAtivo->Visible() && cxGrid1DBTableView1->CellText(row, grdAtivo->Index()) != "1";
    fontColor = inactive ? ui::clRed : ui::clBlack;
}

void TF_PesquisaGlobal5Report::Word_SearchChange(rtl::TComponent*) {
    B_Localiza->SetEnabled(!Word_Search->Text().empty());
}

void TF_PesquisaGlobal5Report::btnSelecionarTodosClick(rtl::TComponent*) { TickAll(TTick::Set); }
void TF_PesquisaGlobal5Report::btnDesmarcarTodosClick(rtl::TComponent*) { TickAll(TTick::Clear); }
void TF_PesquisaGlobal5Report::btnInverterSelecaoClick(rtl::TComponent*) { TickAll(TTick::Invert); }
void TF_PesquisaGlobal5Report::B_OKClick(rtl::TComponent*) { SetModalResult(ui::mrOk); }
void TF_PesquisaGlobal5Report::B_CancelaClick(rtl::TComponent*) { SetModalResult(ui::mrCancel); }
void TF_PesquisaGlobal5Report::Pesquisar1Click(rtl::TComponent*) { B_Localiza->Click(); }
void TF_PesquisaGlobal5Report::OK1Click(rtl::TComponent*) { B_OK->Click(); }
void TF_PesquisaGlobal5Report::Cancela1Click(rtl::TComponent*) { B_Cancela->Click(); }

void TF_PesquisaGlobal5Report::Localizar1Click(rtl::TComponent*) {
    B_Localiza->Click();
    // A single hit has already closed the window, so the focus moves to the grid only while the
    // window is still showing.
    if (Showing()) cxGrid1->SetFocus();
}

}  // namespace forms

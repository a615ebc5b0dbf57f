// The search line of the lookup windows and the parts they are built of.
#include "forms/C_PesquisaGlobalSearch.h"

#include "forms/C_Global_Form.h"
#include "forms/SqlMarkers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/sql/CaseMapping.h"
#include "platform/ui/Screen.h"

namespace forms {

namespace {

// The named parameter written into every comparison; the callers fill it through
// ParamByName("ValorPesquisa").
constexpr const char* kParameter = ":ValorPesquisa";

}  // namespace

// Returns the comparison text and the parameter value separately, so typed text reaches the
// statement only as a parameter. Example: "Contendo" with " ab " gives "LIKE :ValorPesquisa" and
// "%ab%"; "<=" with "10" gives "<= :ValorPesquisa" and "10".
TSearchComparison Predicado(std::string_view operador, std::string_view valor) {
    // Trimming happens here, after SearchLine has already folded the case.
    std::string value = rtl::Trim(valor);
    std::string like = std::string("LIKE ") + kParameter;
    if (operador == "Contendo") return {like, "%" + value + "%"};
    if (operador == "Iniciado") return {like, value + "%"};
    if (operador == "Finalizado") return {like, "%" + value};
    for (const char* comparison : {"=", "<", "<=", ">", ">=", "<>"})
        if (operador == comparison) return {std::string(operador) + " " + kParameter, value};
    // Any operator outside the nine listed throws, and the exception reaches the search's caller.
    throw rtl::Exception("Operador de pesquisa desconhecido: \"" + std::string(operador) + "\"");
}

std::string SearchLine(std::string_view column, TSearchCase mode, std::string_view operador, std::string_view typed,
                       std::string& value) {
    // Identical leaves both the typed text and the column untouched, so the case must match
    // exactly.
    std::string folded(typed);
    std::string expression = QuotedName(column);
    switch (mode) {
        // The column and the text are folded the same way, so case does not matter on either side.
        // Example: column NOME, Upper, "Iniciado" and "jo" give a WHERE line on Upper of the
        // quoted NOME with LIKE, and the value "JO%".
        case TSearchCase::Upper:
            folded = sql::UpperText(typed);
            expression = "Upper(" + expression + ")";
            break;
        case TSearchCase::Lower:
            folded = sql::LowerText(typed);
            expression = "Lower(" + expression + ")";
            break;
        case TSearchCase::Identical: break;
    }
    TSearchComparison comparison = Predicado(operador, folded);
    value = comparison.value;
    return "WHERE " + expression + " " + comparison.text;
}

void RunSearch(db::TQuery& query, std::string_view column, TSearchCase mode, std::string_view operador,
               std::string_view typed) {
    // The hourglass shows while the query closes, changes and reopens, and goes away when the
    // scope ends.
    ui::ScopedCursor hourglass;
    std::string value;
    std::string line = SearchLine(column, mode, operador, typed, value);
    // The query is closed before its text changes; the value is set once the new line is in place,
    // and only then does the query reopen.
    query.Close();
    ReplaceSearchLine(query.SQL(), line);
    query.ParamByName("ValorPesquisa").SetAsString(value);
    query.Open();
}

ui::SpeedButtonLook LookupButtonLook(const char* hint) {
    return {.hint = hint, .flat = true, .font = ButtonFont()};
}

void AddSearchCombos(ui::TForm* form, ui::TPanel* panel, ui::TComboBox*& columns, ui::TComboBox*& operators,
                     std::initializer_list<const char*> operatorsInOrder) {
    // Both combos get the fixed names "ComboBox1" and "ComboBox2" whatever references are passed,
    // and the drop-down list style limits the choice to listed entries.
    columns = MakeControl<ui::TComboBox>(form, "ComboBox1", panel);
    columns->SetBounds(8, 8, 160, 21);
    columns->SetStyle(ui::TComboBoxStyle::DropDownList);
    operators = MakeControl<ui::TComboBox>(form, "ComboBox2", panel);
    operators->SetBounds(176, 8, 100, 21);
    operators->SetStyle(ui::TComboBoxStyle::DropDownList);
    // The order given here is the order that DefaultOperator counts in.
    for (const char* op : operatorsInOrder) operators->Items().Add(op);
}

std::string TColumnSearchParts::Predicado(const std::string& operador, const std::string& valor) const {
    // Only the comparison text is returned; the pattern value built alongside it is dropped.
    return forms::Predicado(operador, valor).text;
}

TSearchCase TColumnSearchParts::SearchCase() const {
    // Upper is the result whenever neither of the other two radios is checked.
    if (RadioMinuscula->Checked()) return TSearchCase::Lower;
    if (RadioIdentico->Checked()) return TSearchCase::Identical;
    return TSearchCase::Upper;
}

std::string TColumnSearchParts::ChosenSearchLine(std::string& value) const {
    return SearchLine(ComboBox1->Text(), SearchCase(), ComboBox2->Text(), Word_Search->Text(), value);
}

void TColumnSearchParts::RunChosenSearch(db::TQuery& query) const {
    RunSearch(query, ComboBox1->Text(), SearchCase(), ComboBox2->Text(), Word_Search->Text());
}

void TColumnSearchParts::SelectDefaults(const db::TQuery& query, int defaultField, int defaultOperator) {
    // Every field of the open query becomes a search column, in field order.
    ComboBox1->Items() = FieldNames(query);
    SelectItem(*ComboBox1, defaultField);
    SelectItem(*ComboBox2, defaultOperator);
}

rtl::Variant OpenColumnLookup(ui::TForm& window, TLookupParts& parts, const std::string& sql,
                              const std::string& orderLine, int resultField, pgStyle style,
                              ui::TControl& searchButton, const std::function<void()>& fillSearch) {
    db::TQuery& query = *parts.Query;
    rtl::Variant result;
    try {
        // The order is close, wrap the statement, add the order line, clear the grid's columns,
        // then open, so the grid shows this statement's fields.
        query.Close();
        WrapWithMarkers(query.SQL(), sql);
        if (!orderLine.empty()) query.SQL().Add(orderLine);
        parts.DBGrid1->ClearColumns();
        query.Open();
        bool search = style == pgWordSearch;
        parts.Panel1->SetVisible(search);
        searchButton.SetVisible(search);
        parts.Pesquisar1->SetEnabled(search);
        // Called after Open so the callback can read the field names; it is skipped entirely in
        // the other style.
        if (search) fillSearch();
        // resultField is 1-based, so 1 reads the first field of the current row; on cancel the
        // result stays a default Variant.
        if (window.ShowModal() == ui::mrOk) result = query.Fields(resultField - 1)->Value();
    } catch (...) {
        query.Close();
        throw;
    }
    query.Close();
    return result;
}

void SortByTitle(db::TQuery& query, const std::string& fieldName) {
    ui::ScopedCursor hourglass;
    query.Close();
    // Only the order line is replaced and any search line stays, so the current filter survives
    // the sort.
    ReplaceOrderLine(query.SQL(), "ORDER BY " + QuotedName(fieldName));
    query.Open();
}

void AddCaseRadios(ui::TForm* form, ui::TPanel* panel, std::initializer_list<TCaseRadio> radios) {
    int left = 8;
    for (const TCaseRadio& r : radios) {
        *r.radio = MakeControl<ui::TRadioButton>(form, r.name, panel);
        (*r.radio)->SetBounds(left, 36, 90, 17);
        (*r.radio)->SetCaption(r.caption);
        (*r.radio)->Font().bold = true;
        // The radios sit at x 8, 104 and 200, each 90 wide.
        left += 96;
    }
}

TLookupParts BuildLookupParts(ui::TForm* form, const char* name) {
    form->SetName(name);
    form->SetCaption("Pesquisa ");
    form->SetPosition(ui::TPosition::ScreenCenter);
    form->SetClientSize(560, 360);

    // Value-initialised, so any member the builder does not set starts null.
    TLookupParts parts{};
    parts.Panel_ToolBar = WhiteTopPanel(form, "Panel_ToolBar", 34);
    const ui::ControlBuilder bar(form, parts.Panel_ToolBar);
    parts.B_OK = bar.SpeedButton("B_OK", "&OK", {0, 0, 75, 26}, LookupButtonLook());
    parts.B_Cancela = bar.SpeedButton("B_Cancela", "&Cancela", {75, 0, 75, 26}, LookupButtonLook());
    parts.B_Tabela = bar.SpeedButton("B_Tabela", "&Tabela", {150, 0, 75, 26}, LookupButtonLook());
    parts.B_Tabela->Hide();

    parts.Panel1 = MakeControl<ui::TPanel>(form, "Panel1", form);
    parts.Panel1->SetAlign(ui::TAlign::Top);
    parts.Panel1->SetBounds(0, 34, 560, 60);

    parts.Query = new db::TQuery(form);
    parts.Query->SetName("Query");
    parts.Query->SetDatabaseName("Data_Base");
    parts.DataSource1 = new db::TDataSource(form);
    parts.DataSource1->SetName("DataSource1");
    parts.DataSource1->SetDataSet(parts.Query);
    parts.DBGrid1 = MakeControl<ui::TDBGrid>(form, "DBGrid1", form);
    parts.DBGrid1->SetAlign(ui::TAlign::Client);
    parts.DBGrid1->SetBounds(0, 94, 560, 266);
    parts.DBGrid1->SetDataSource(parts.DataSource1);
    // Read-only, so rows can be chosen in the grid but their cells cannot be edited there.
    parts.DBGrid1->SetReadOnly(true);
    parts.DBGrid1->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                              ui::dgRowLines | ui::dgTabs | ui::dgConfirmDelete);

    parts.PopupMenu1 = new ui::TPopupMenu(form);
    parts.PopupMenu1->SetName("PopupMenu1");
    parts.Pesquisar1 = parts.PopupMenu1->AddItem("Pesquisar1", "&Pesquisar", ui::ShortCut(ui::VK_F3));
    parts.N1 = parts.PopupMenu1->AddItem("N1", "-");
    parts.OK1 = parts.PopupMenu1->AddItem("OK1", "OK", ui::ShortCut(ui::VK_RETURN));
    parts.Cancela1 = parts.PopupMenu1->AddItem("Cancela1", "Cancela", ui::ShortCut(ui::VK_ESCAPE));
    // One menu serves both the grid and the form; PopupMenu2 starts empty, and TF_PesquisaGlobal5
    // adds its Localizar item to it.
    parts.DBGrid1->SetPopupMenu(parts.PopupMenu1);
    form->SetPopupMenu(parts.PopupMenu1);
    parts.PopupMenu2 = new ui::TPopupMenu(form);
    parts.PopupMenu2->SetName("PopupMenu2");
    return parts;
}

rtl::TStringList FieldNames(const db::TQuery& query) {
    rtl::TStringList names;
    for (int i = 0; i < query.FieldCount(); ++i) names.Add(query.Fields(i)->FieldName());
    return names;
}

// Example: 3 selects the third item at index 2; 0, a negative number, or a number past the count
// clears the selection with -1.
void SelectItem(ui::TComboBox& combo, int oneBasedIndex) {
    bool inRange = oneBasedIndex >= 1 && oneBasedIndex <= combo.Items().Count();
    combo.SetItemIndex(inRange ? oneBasedIndex - 1 : -1);
}

}  // namespace forms

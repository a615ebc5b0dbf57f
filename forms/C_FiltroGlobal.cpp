// The filter window.
#include "forms/C_FiltroGlobal.h"

#include <algorithm>

#include "forms/C_Global_Form.h"
#include "forms/FilterCondition.h"
#include "forms/SqlMarkers.h"
#include "platform/db/EDBEngineError.h"
#include "platform/db/EngineStatement.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Handler.h"

namespace forms {

namespace {

// The window's buttons are 22 high, 75 wide unless said; its labels are
// 120 wide, whatever their captions.
constexpr int kButtonHeight = 22, kButtonWidth = 75, kLabelWidth = 120;

// The tool bar's buttons and the operators that stand for a symbol.
ui::SpeedButtonLook Bold(const char* hint = nullptr) { return {.hint = hint, .font = ButtonFont(ui::clWindowText)}; }

// A text as an SQL literal: in apostrophes, each inner apostrophe doubled.
std::string QuotedLiteral(std::string_view text) { return "'" + rtl::StringReplaceAll(text, "'", "''") + "'"; }

// Shown before each refusal in B_OKClick, with the specific fault or the server's message appended
// after it.
constexpr const char* kFilterError = "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r";

// Modal error box with a single OK button; every refusal in this window goes through it, and the
// window stays open.
void ErrorMessage(const std::string& text) { ui::MessageDlg(text, ui::mtError, {ui::mbOK}); }

// The server reads the query's statement inside a read-only scope with the
// filter's bounds, and prepares it without running it: its syntax, its names and
// what it reads are checked, while nothing of the criterion is evaluated, so
// a costly criterion costs its time once, when the list runs it. Raises what
// the server raises.
void CheckOnServer(const db::TQuery& query, db::Connection& connection, const db::StatementLimits& limits) {
    // Held until the function returns, so both the translation and the prepare run under the
    // filter's bounds; its destructor ends the scope even when a throw leaves early.
    db::ReadOnlyScope readOnly(connection, limits);
    const std::string text = query.Text();
    const std::shared_ptr<const sql::Translation> translation = connection.Dialect().TranslateShared(text);
    // A block, or more than one statement, is refused before anything reaches the server: the
    // filter takes exactly one row-returning statement.
    if (translation->block || translation->statements.size() != 1)
        throw db::EDatabaseUsage("The filter needs a statement that returns rows: " + translation->shownText);
    // Constructing the statement is the prepare, and it is destroyed at the closing brace, so
    // nothing runs; the only outcome is whether the constructor raised.
    const db::EngineStatement prepared(connection, translation->statements[0], *translation);
}

// Inserts an item where it belongs in a list sorted without case.
void InsertSorted(rtl::TStringList& items, const std::string& item) {
    // Walks past every item that sorts at or before the new one, so a new item goes after any
    // equal ones. For example, "codigo" inserted into {"Ativo", "CODIGO", "Nome"} lands at index
    // 2, before "Nome".
    int at = 0;
    while (at < items.Count() && rtl::LowerCase(items[at]) <= rtl::LowerCase(item)) ++at;
    items.Insert(at, item);
}

}  // namespace

std::string CommaText(const rtl::TStringList& items) {
    std::string text;
    for (int i = 0; i < items.Count(); ++i) {
        const std::string& item = items[i];
        if (i > 0) text += ',';
        // An empty item is written as a pair of quotes so it reads back as an item. The unsigned
        // cast keeps bytes above 127 from counting as blanks, so non-ASCII letters stay unquoted.
        bool quote = item.empty() || std::any_of(item.begin(), item.end(), [](char c) {
                         return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"';
                     });
        text += quote ? "\"" + rtl::StringReplaceAll(item, "\"", "\"\"") + "\"" : item;
    }
    return text;
}

// Parses with one index over the text. Each pass reads one item, quoted or bare, then skips blanks
// and at most one comma with the blanks after it. Empty text leaves the list empty.
void SetCommaText(rtl::TStringList& items, std::string_view text) {
    items.Clear();
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t i = 0;
    while (i < text.size() && blank(text[i])) ++i;
    while (i < text.size()) {
        std::string item;
        // In a quoted item, everything up to the closing quote is kept, including blanks and
        // commas; with no closing quote the item runs to the end of the text.
        if (text[i] == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] == '"') {
                    // A doubled quote stands for one: the first is skipped and the second is
                    // appended below, so "a""b" reads as a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') ++i;
                    else { ++i; break; }
                }
                item += text[i];
            }
        } else {
            while (i < text.size() && text[i] != ',' && !blank(text[i])) item += text[i++];
        }
        items.Add(item);
        while (i < text.size() && blank(text[i])) ++i;
        // Only one comma is consumed per pass, so a second comma starts an empty item: A,,B gives
        // A, an empty item and B. A comma at the very end adds nothing, because the loop ends
        // right after it.
        if (i < text.size() && text[i] == ',') {
            ++i;
            while (i < text.size() && blank(text[i])) ++i;
        }
    }
}

// The build steps run in this order because each uses what the earlier ones made: the tab sheets
// before their contents, GroupBox1 before the operator buttons, and the handlers last, since they
// attach to every button and list.
TF_FiltroGlobal::TF_FiltroGlobal(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_FiltroGlobal");
    SetCaption("Filtro");
    SetBorderStyle(ui::TFormBorderStyle::Dialog);
    SetBorderIcons(ui::biSystemMenu);
    SetPosition(ui::TPosition::ScreenCenter);
    SetClientSize(450, 330);
    BuildToolBar();
    BuildPages();
    BuildCriterionTab();
    BuildOperators();
    BuildOrderTab();
    BuildQuery();
    ConnectHandlers();
}

void TF_FiltroGlobal::BuildToolBar() {
    // A 37-high panel at the top; the page control below takes the remaining 293 of the 330-high
    // client area.
    Panel_ToolBar = WhiteTopPanel(this, "Panel_ToolBar", 37);
    ToolBar1 = MakeControl<ui::TToolBar>(this, "ToolBar1", Panel_ToolBar);
    ToolBar1->SetBounds(0, 5, 450, 30);
    ToolBar1->SetColor(ui::clWhite);
    const ui::ControlBuilder bar(this, ToolBar1);
    B_OK = bar.SpeedButton("B_OK", "&OK", {0, 0, kButtonWidth, kButtonHeight}, Bold());
    // OK sits at 0 and Cancela at 75, so the two 75-wide buttons are edge to edge.
    B_Cancela = bar.SpeedButton("B_Cancela", "&Cancela", {75, 0, kButtonWidth, kButtonHeight}, Bold());
    ToolBar1->Arrange();
}

void TF_FiltroGlobal::BuildPages() {
    PageControl1 = MakeControl<ui::TPageControl>(this, "PageControl1", this);
    PageControl1->SetAlign(ui::TAlign::Client);
    PageControl1->SetBounds(0, 37, 450, 293);
    TabSheet1 = MakeControl<ui::TTabSheet>(this, "TabSheet1", nullptr);
    TabSheet1->SetCaption("Critério de Seleção");
    TabSheet1->SetPageControl(PageControl1);
    TabSheet2 = MakeControl<ui::TTabSheet>(this, "TabSheet2", nullptr);
    TabSheet2->SetCaption("Classificação");
    TabSheet2->SetPageControl(PageControl1);
}

// The criterion typed or built from the fields and the operators.
void TF_FiltroGlobal::BuildCriterionTab() {
    const ui::ControlBuilder tab(this, TabSheet1);
    Label1 = tab.Label("Label1", "Campos disponíveis", {8, 8, kLabelWidth});
    // Filtro fills this list with the query's field names. Its selected item is the column that
    // every operator button writes into the criterion.
    ListFieldWhere = MakeControl<ui::TListBox>(this, "ListFieldWhere", TabSheet1);
    ListFieldWhere->SetBounds(8, 24, 140, 230);
    ListFieldWhere->SetTabStop(true);
    Label2 = tab.Label("Label2", "Critério", {156, 8, kLabelWidth});
    MemoWhere = MakeControl<ui::TMemo>(this, "MemoWhere", TabSheet1);
    MemoWhere->SetBounds(156, 24, 280, 90);
    MemoWhere->SetTabStop(true);
    SpeedButton1 = tab.SpeedButton("SpeedButton1", "&Limpar", {156, 118, kButtonWidth, kButtonHeight});
    SpeedButton2 = tab.SpeedButton("SpeedButton2", "&Restaurar", {236, 118, kButtonWidth, kButtonHeight});
    GroupBox1 = MakeControl<ui::TGroupBox>(this, "GroupBox1", TabSheet1);
    GroupBox1->SetBounds(156, 146, 280, 110);
    GroupBox1->SetCaption("Operadores");
}

void TF_FiltroGlobal::BuildOperators() {
    // The operators in three rows: the comparisons, the LIKE terms, then the
    // period and the connectors; each button clear of its neighbours.
    constexpr int kSymbol = 40, kSymbolStep = 44, kWord = 85, kWordStep = 88;
    const struct {
        ui::TSpeedButton** button;
        const char* name;
        const char* caption;
        const char* hint;
    } comparisons[] = {
        {&B_Igual, "B_Igual", "=", "Igual"},
        {&B_Diferente, "B_Diferente", "<>", "Diferente"},
        {&B_Menor, "B_Menor", "<", "Menor"},
        {&B_Maior, "B_Maior", ">", "Maior"},
        {&B_MenorIgual, "B_MenorIgual", "<=", "Menor ou Igual"},
        {&B_MaiorIgual, "B_MaiorIgual", ">=", "Maior ou Igual"},
    };
    const ui::ControlBuilder group(this, GroupBox1);
    // The six comparison buttons are 40 wide at a 44 step, with left edges at 8, 52, 96, 140, 184
    // and 228; the last ends at 268, inside the 280-wide group box.
    int left = 8;
    for (const auto& c : comparisons) {
        *c.button = group.SpeedButton(c.name, c.caption, {left, 16, kSymbol, kButtonHeight}, Bold(c.hint));
        left += kSymbolStep;
    }
    B_IniciadoPor = group.SpeedButton("B_IniciadoPor", "Iniciado por", {8, 44, kWord, kButtonHeight});
    B_Contendo = group.SpeedButton("B_Contendo", "Contendo", {8 + kWordStep, 44, kWord, kButtonHeight});
    B_FinalizadoPor =
        group.SpeedButton("B_FinalizadoPor", "Finalizado por", {8 + 2 * kWordStep, 44, kWord, kButtonHeight});
    B_Periodo = group.SpeedButton("B_Periodo", "Período", {8, 72, kWord, kButtonHeight});
    // The third row starts its symbol buttons in the second word column, so E, OU, ( and ) sit at
    // 96, 140, 184 and 228.
    left = 8 + kWordStep;
    B_E = group.SpeedButton("B_E", "E", {left, 72, kSymbol, kButtonHeight});
    B_OU = group.SpeedButton("B_OU", "OU", {left + kSymbolStep, 72, kSymbol, kButtonHeight});
    B_AbreParenteses = group.SpeedButton("B_AbreParenteses", "(", {left + 2 * kSymbolStep, 72, kSymbol, kButtonHeight},
                                         Bold("Abre Parênteses"));
    B_FechaParenteses = group.SpeedButton(
        "B_FechaParenteses", ")", {left + 3 * kSymbolStep, 72, kSymbol, kButtonHeight}, Bold("Fecha Parênteses"));
}

// The order: fields moved between the two lists, optionally descending.
void TF_FiltroGlobal::BuildOrderTab() {
    const ui::ControlBuilder tab(this, TabSheet2);
    Label3 = tab.Label("Label3", "Campos disponíveis", {8, 8, kLabelWidth});
    ListFieldOrder = MakeControl<ui::TListBox>(this, "ListFieldOrder", TabSheet2);
    ListFieldOrder->SetBounds(8, 24, 150, 230);
    ListFieldOrder->SetTabStop(true);
    Label4 = tab.Label("Label4", "Classificar por", {280, 8, kLabelWidth});
    ListFieldOrderSelect = MakeControl<ui::TListBox>(this, "ListFieldOrderSelect", TabSheet2);
    ListFieldOrderSelect->SetBounds(280, 24, 150, 230);
    ListFieldOrderSelect->SetTabStop(true);
    B_adiciona = tab.SpeedButton("B_adiciona", "&Adiciona >>", {180, 60, kButtonWidth, kButtonHeight});
    B_Remove = tab.SpeedButton("B_Remove", "<< &Remove", {180, 90, kButtonWidth, kButtonHeight});
    ckDesc = MakeControl<ui::TCheckBox>(this, "ckDesc", TabSheet2);
    ckDesc->SetBounds(180, 130, 90, 17);
    ckDesc->SetCaption("Decrescente");
    ckDesc->SetTabStop(true);
}

void TF_FiltroGlobal::BuildQuery() {
    // The window owns this query and frees it with itself. It only ever holds B_OKClick's test
    // statement, never the list's own query.
    Query1 = new db::TQuery(this);
    Query1->SetName("Query1");
    Query1->SetDatabaseName("Data_Base");
    Query1->SetStatementReadOnly(true);
}

void TF_FiltroGlobal::ConnectHandlers() {
    // Makes one click handler per comparison: caption titles the value's input box, and op goes
    // between the column and the literal. Both point to string literals, so the captured pointers
    // stay valid.
    auto term = [this](const char* caption, const char* op) {
        return [this, caption, op](rtl::TComponent*) { AddTerm(Expressao(caption, op)); };
    };
    B_Igual->OnClick = term("Valor igual a", "=");
    B_Diferente->OnClick = term("Diferente de", "<>");
    B_Menor->OnClick = term("Menor que", "<");
    B_Maior->OnClick = term("Maior que", ">");
    B_MenorIgual->OnClick = term("Menor ou igual a", "<=");
    B_MaiorIgual->OnClick = term("Maior ou igual a", ">=");
    B_IniciadoPor->OnClick = [this](rtl::TComponent*) { AddTerm(ExpressaoLike(1)); };
    B_Contendo->OnClick = [this](rtl::TComponent*) { AddTerm(ExpressaoLike(2)); };
    B_FinalizadoPor->OnClick = [this](rtl::TComponent*) { AddTerm(ExpressaoLike(3)); };
    B_Periodo->OnClick = ui::Handler(this, &TF_FiltroGlobal::B_PeriodoClick);
    // Connectors and parentheses carry blanks on both sides, so they never fuse with neighbouring
    // terms.
    B_E->OnClick = [this](rtl::TComponent*) { AddTerm(" AND "); };
    B_OU->OnClick = [this](rtl::TComponent*) { AddTerm(" OR "); };
    B_AbreParenteses->OnClick = [this](rtl::TComponent*) { AddTerm(" ( "); };
    B_FechaParenteses->OnClick = [this](rtl::TComponent*) { AddTerm(" ) "); };
    SpeedButton1->OnClick = [this](rtl::TComponent*) { MemoWhere->SetText(""); };
    // Restaurar puts back StrWhere, the criterion as it stood when Filtro was called, which drops
    // every edit made since.
    SpeedButton2->OnClick = [this](rtl::TComponent*) { MemoWhere->SetText(StrWhere); };
    B_adiciona->OnClick = ui::Handler(this, &TF_FiltroGlobal::B_adicionaClick);
    ListFieldOrder->OnDblClick = ui::Handler(this, &TF_FiltroGlobal::B_adicionaClick);
    B_Remove->OnClick = ui::Handler(this, &TF_FiltroGlobal::B_RemoveClick);
    ListFieldOrderSelect->OnDblClick = ui::Handler(this, &TF_FiltroGlobal::B_RemoveClick);
    B_OK->OnClick = ui::Handler(this, &TF_FiltroGlobal::B_OKClick);
    B_Cancela->OnClick = ui::Handler(this, &TF_FiltroGlobal::B_CancelaClick);
}

TF_FiltroGlobal::~TF_FiltroGlobal() { FireDestroy(); }

std::string TF_FiltroGlobal::Filtro(db::TQuery& MainTable, bool Oculto) {
    MTable = &MainTable;
    // The parameters are copied by value, name and type on each call, so B_OKClick can bind the
    // same values to the test statement. Clearing first keeps a reused window from carrying over
    // an earlier query's parameters.
    ParametersValues.clear();
    for (int i = 0; i < MainTable.ParamCount(); ++i) {
        const db::TParam& p = MainTable.Params()[i];
        ParametersValues.push_back({p.Value(), p.Name(), p.DataType()});
    }
    ParametersCount = static_cast<int>(ParametersValues.size());

    ListFieldWhere->Items().Clear();
    ListFieldOrder->Items().Clear();
    const rtl::TStringList& chosen = ListFieldOrderSelect->Items();
    for (int i = 0; i < MainTable.FieldCount(); ++i) {
        const std::string& name = MainTable.Fields(i)->FieldName();
        InsertSorted(ListFieldWhere->Items(), name);
        bool isChosen = false;
        // A field counts as chosen when an order item matches its name, ignoring case, with or
        // without " desc". For example, the item "NOME desc" keeps NOME out of ListFieldOrder.
        for (int c = 0; c < chosen.Count(); ++c)
            isChosen = isChosen || rtl::SameText(chosen[c], name) || rtl::SameText(chosen[c], name + " desc");
        if (!isChosen) InsertSorted(ListFieldOrder->Items(), name);
    }
    StrWhere = MemoWhere->Text();

    // Reset on each call so that an OK from an earlier call is not taken for this one's.
    accepted_ = false;
    // When hidden, the OK step runs at once with no window. When shown, ShowModal returns once OK
    // or Cancela sets the modal result or the window is closed.
    if (Oculto) B_OKClick(this);
    else ShowModal();
    return accepted_ ? ResultCommand : MainTable.Text();
}

std::string TF_FiltroGlobal::SelectedColumn() const {
    int index = ListFieldWhere->ItemIndex();
    if (index < 0 || index >= ListFieldWhere->Items().Count()) return "";
    return QuotedName(ListFieldWhere->Items()[index]);
}

void TF_FiltroGlobal::AddTerm(const std::string& term) {
    // Empty terms come from cancelled or rejected input and are ignored. The term always goes at
    // the end of the text, wherever the caret is.
    if (!term.empty()) MemoWhere->SetText(MemoWhere->Text() + term);
}

bool TF_FiltroGlobal::FormataValorFiltro(const std::string& value, std::string& literal) {
    const int index = ListFieldWhere->ItemIndex();
    // There is no lookup before Filtro sets MTable, or with no selection; the field class is then
    // empty and the value goes in as typed.
    const db::TField* field = MTable && index >= 0 ? MTable->FindField(ListFieldWhere->Items()[index]) : nullptr;
    const std::string fieldClass = field ? field->ClassName() : "";
    // The field's class name picks the literal's form; for a text column, D'AGUA becomes
    // 'D''AGUA'.
    if (fieldClass == "TStringField") {
        literal = QuotedLiteral(value);
        return true;
    }
    if (fieldClass == "TDateTimeField") {
        rtl::TDateTime date = 0;
        if (!rtl::TryStrToDateTime(value, date)) {
            ErrorMessage("Data Inválida!\n\rEstilo válido : DD/MM/AAAA");
            return false;
        }
        // The parsed date is written back as day, month and four-digit year, whatever form was
        // typed, and handed to TO_DATE with its format mask.
        literal = "TO_DATE('" + rtl::FormatDateTime("dd/mm/yyyy", date) + "', 'DD-MM-YYYY')";
        return true;
    }
    // Any other kind goes in as typed: the whole criterion is the user's own
    // condition, checked as one expression and run read-only on OK.
    literal = value;
    return true;
}

std::string TF_FiltroGlobal::Expressao(const std::string& titulo, const std::string& operador) {
    const std::string value = ui::InputBox(titulo, "", "");
    const std::string column = SelectedColumn();
    if (column.empty()) {
        ErrorMessage("Selecione um campo disponível!");
        return "";
    }
    // A cancelled or empty input box adds nothing and shows no message.
    if (value.empty()) return "";
    std::string literal;
    if (!FormataValorFiltro(value, literal)) return "";
    return " " + column + " " + operador + " " + literal;
}

std::string TF_FiltroGlobal::ExpressaoLike(int opcao) {
    const std::string column = SelectedColumn();
    // Unlike Expressao and B_PeriodoClick, a missing column here raises instead of showing a
    // message, and the exception leaves the click handler.
    if (column.empty()) throw rtl::Exception("Nenhum campo foi selecionado !");
    const char* caption = opcao == 1 ? "Iniciado por" : opcao == 2 ? "Contendo" : "Finalizado por";
    const std::string value = ui::InputBox(caption, "", "");
    if (value.empty()) return "";
    const std::string trimmed = rtl::Trim(value);
    // Blanks are trimmed before the wildcards go on, so " abc " typed for Contendo gives '%abc%'.
    // Any opcao other than 1 or 2 builds the suffix form.
    const std::string pattern = opcao == 1 ? trimmed + "%" : opcao == 2 ? "%" + trimmed + "%" : "%" + trimmed;
    return " " + column + " like " + QuotedLiteral(pattern);
}

void TF_FiltroGlobal::B_PeriodoClick(rtl::TComponent*) {
    const std::string column = SelectedColumn();
    if (column.empty()) {
        ErrorMessage("Selecione um campo disponível!");
        return;
    }
    std::string first, last;
    // Both bounds follow the same field-class rules. A refused first bound stops before the second
    // box is shown, and nothing is appended unless both bounds pass.
    if (!FormataValorFiltro(ui::InputBox("Valor Inicial", "", ""), first)) return;
    if (!FormataValorFiltro(ui::InputBox("Valor Final", "", ""), last)) return;
    AddTerm(" " + column + " BETWEEN " + first + " AND " + last);
}

void TF_FiltroGlobal::B_adicionaClick(rtl::TComponent*) {
    int index = ListFieldOrder->ItemIndex();
    if (index < 0 || index >= ListFieldOrder->Items().Count()) return;
    std::string name = ListFieldOrder->Items()[index];
    // With Decrescente checked, the item gets the " desc" suffix that CorrigeOrdemDesc later moves
    // outside the quotes. Items keep the order in which they were added.
    ListFieldOrderSelect->Items().Add(ckDesc->Checked() ? name + " desc" : name);
    ListFieldOrder->Items().Delete(index);
    ListFieldOrder->SetItemIndex(-1);
}

void TF_FiltroGlobal::B_RemoveClick(rtl::TComponent*) {
    int index = ListFieldOrderSelect->ItemIndex();
    if (index < 0 || index >= ListFieldOrderSelect->Items().Count()) return;
    std::string name = ListFieldOrderSelect->Items()[index];
    constexpr std::string_view kDesc = " desc";
    // Strips a trailing " desc" in any case, but only from a name longer than the suffix. The bare
    // name then returns to its sorted place among the available fields.
    if (name.size() > kDesc.size() && rtl::SameText(std::string_view(name).substr(name.size() - kDesc.size()), kDesc))
        name.resize(name.size() - kDesc.size());
    InsertSorted(ListFieldOrder->Items(), name);
    ListFieldOrderSelect->Items().Delete(index);
    ListFieldOrderSelect->SetItemIndex(-1);
}

std::string TF_FiltroGlobal::CorrigeOrdemDesc() const {
    std::string order = rtl::Trim(CommaText(ListFieldOrderSelect->Items()));
    // "DESCRICAO desc" comes out of the comma text as "\"DESCRICAO desc\"":
    // the closing quote moves before " desc".
    for (;;) {
        // Searches a lowercased copy so that DESC in any case matches; the positions apply to the
        // original text.
        size_t at = rtl::LowerCase(order).find(" desc\"");
        if (at == std::string::npos) return order;
        // Swaps the six characters ␣desc" for "␣desc: CODIGO,"DESCRICAO desc" becomes
        // CODIGO,"DESCRICAO" desc. A swap cannot form a new match, so the loop makes one pass per
        // descending item.
        order.replace(at, 6, "\" desc");
    }
}

void TF_FiltroGlobal::B_OKClick(rtl::TComponent*) {
    const std::string criterion = MemoWhere->Text();
    // Each condition is put in parentheses of its own: it must be one
    // expression that stays inside them.
    for (const std::string* part : {&criterion, static_cast<const std::string*>(&CONDICAO_EXTRA)}) {
        const std::string fault = ConditionFault(*part);
        if (!fault.empty()) {
            ErrorMessage(kFilterError + fault);
            return;
        }
    }
    const std::string order = ListFieldOrderSelect->Items().Count() > 0 ? CorrigeOrdemDesc() : "";
    // Builds two statements from the same parts: Filtro hands back result once the step is
    // accepted, and test is the one prepared on the server below.
    const FilterStatements statements = FilterStatementsFor(SQL_MAINTABLE, criterion, CONDICAO_EXTRA, order);
    ResultCommand = statements.result;

    try {
        // Closed and emptied first, so the test text replaces whatever an earlier OK left in
        // Query1.
        Query1->Close();
        Query1->SQL().Clear();
        Query1->SQL().Add(statements.test);
        // The bounds come from the base statement and apply both to Query1 and to CheckOnServer's
        // read-only scope.
        const db::StatementLimits limits = db::FilterLimits(SQL_MAINTABLE);
        Query1->SetStatementLimits(limits);
        for (const TParametroFiltro& p : ParametersValues) {
            // Parameters are matched by name; a saved parameter that the test statement lacks is
            // skipped.
            if (db::TParam* param = Query1->Params().FindParam(p.Nome)) {
                param->SetValue(p.Valor);
                param->SetDataType(p.Tipo);
            }
        }
        db::Connection& connection = *Query1->UpdateConnection();
        // The user's criterion calls only what keeps to the time bound.
        const std::string calls = CallFault(connection.Dialect(), criterion);
        if (!calls.empty()) {
            ErrorMessage(kFilterError + calls);
            return;
        }
        // ... and whose one row costs a few seconds at most past it.
        const std::string cost = RowCostFault(connection.Dialect(), criterion);
        if (!cost.empty()) {
            ErrorMessage(kFilterError + cost);
            return;
        }
        CheckOnServer(*Query1, connection, limits);
    } catch (const std::exception& e) {
        // Any std::exception from the steps above ends here, including the server's: the query is
        // closed and the message follows the filter error text.
        Query1->Close();
        ErrorMessage(kFilterError + std::string(e.what()));
        return;
    }
    accepted_ = true;
    // When Filtro runs the step hidden, the window is not modal and only accepted_ carries the
    // result; when shown, mrOk ends ShowModal.
    if (Modal()) SetModalResult(ui::mrOk);
}

// Leaves accepted_ false, so Filtro returns the query's unchanged text.
void TF_FiltroGlobal::B_CancelaClick(rtl::TComponent*) { SetModalResult(ui::mrCancel); }

}  // namespace forms

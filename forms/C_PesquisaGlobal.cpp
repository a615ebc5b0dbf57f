// The lookup window on the caller's own query.
#include "forms/C_PesquisaGlobal.h"

#include "forms/C_Global_Form.h"
#include "forms/SqlMarkers.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/sql/CaseMapping.h"
#include "platform/sql/Tokenizer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Screen.h"

namespace forms {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

// TitleSortedText recognises its own earlier ascending sort by comparing the caller's order text
// with the quoted name followed by exactly this suffix.
constexpr std::string_view kAscending = " ASC /* ORDER ASC */";
constexpr std::string_view kDescending = " DESC /* ORDER DESC */";

// Where the statement's own WHERE and ORDER BY stand: outside parentheses,
// texts and comments. npos when absent.
struct TopLevelClauses {
    size_t where = std::string_view::npos;       // start of WHERE
    size_t whereEnd = std::string_view::npos;    // just past it
    size_t orderBy = std::string_view::npos;     // start of ORDER
    size_t orderByEnd = std::string_view::npos;  // just past BY
};

// Walks only significant tokens and tracks parenthesis depth. A ')' without an open '(' never
// drives depth below zero. Only the first top-level WHERE is kept, and the walk stops at the first
// top-level ORDER BY, so any WHERE after it is not recorded. Example: in "select * from (select a
// from t where x) where b = 1 order by a" the inner WHERE is at depth 1 and is skipped, so where
// points at the second WHERE and orderBy at ORDER.
TopLevelClauses FindTopLevelClauses(std::string_view text) {
    TopLevelClauses found;
    sql::Tokenizer tokens(text);
    int depth = 0;
    bool afterOrder = false;
    size_t orderAt = 0;
    for (sql::Token t = tokens.NextSignificant(); t.kind != sql::TokenKind::End; t = tokens.NextSignificant()) {
        if (t.kind == sql::TokenKind::LeftParen) ++depth;
        if (t.kind == sql::TokenKind::RightParen && depth > 0) --depth;
        bool topLevel = depth == 0;
        // Tested before afterOrder is recomputed, so it uses the previous token's flag. BY counts
        // only when it comes directly after a top-level ORDER.
        if (afterOrder && topLevel && sql::IsKeyword(t, "BY")) {
            found.orderBy = orderAt;
            found.orderByEnd = t.offset + t.text.size();
            break;
        }
        // Reset on every token, so "ORDER x BY" is not taken as ORDER BY.
        afterOrder = topLevel && sql::IsKeyword(t, "ORDER");
        if (afterOrder) orderAt = t.offset;
        if (topLevel && found.where == std::string_view::npos && sql::IsKeyword(t, "WHERE")) {
            found.where = t.offset;
            found.whereEnd = t.offset + t.text.size();
        }
    }
    return found;
}

// Whether the text's last line ends in a "--" comment, which would swallow
// anything appended to that line.
bool EndsInLineComment(std::string_view text) {
    // Uses Next, not NextSignificant, because comments must be seen here. Example: "select a from
    // t -- all" ends in a "--" comment with no newline after it, so this returns true and
    // AppendClause starts a new line.
    sql::Tokenizer tokens(text);
    sql::Token last;
    for (sql::Token t = tokens.Next(); t.kind != sql::TokenKind::End; t = tokens.Next())
        if (t.kind != sql::TokenKind::Space) last = t;
    return last.kind == sql::TokenKind::Comment && last.text.substr(0, 2) == "--" &&
           text.substr(last.offset + last.text.size()).find('\n') == std::string_view::npos;
}

void AppendClause(std::string& text, std::string_view clause) {
    if (EndsInLineComment(text)) text += '\n';
    text += clause;
}

// The query's parameters, values and types, kept aside while its text changes.
class SavedParams {
public:
    // Keeps each parameter's name, data type and value in its own parameter list.
    explicit SavedParams(db::TQuery& query) {
        db::TParams& params = query.Params();
        for (int i = 0; i < params.Count(); ++i) {
            db::TParam& copy = saved_.Add(params[i].Name());
            copy.SetDataType(params[i].DataType());
            copy.SetValue(params[i].Value());
        }
    }
    void PutBack(db::TQuery& query) const { query.Params().AssignValues(saved_); }

private:
    db::TParams saved_;
};

}  // namespace

std::string TitleSortedText(std::string_view text, std::string_view fieldName) {
    TopLevelClauses clauses = FindTopLevelClauses(text);
    constexpr size_t npos = std::string_view::npos;
    std::string head(text);
    std::string condition, oldOrder;
    if (clauses.where != npos) {
        // The text before WHERE becomes the head. The condition runs from just past WHERE up to
        // ORDER, or to the end of the text. ORDER always follows WHERE here, because the clause
        // search stops at ORDER BY.
        head = rtl::TrimRight(text.substr(0, clauses.where));
        size_t end = clauses.orderBy != npos ? clauses.orderBy : text.size();
        condition = rtl::Trim(text.substr(clauses.whereEnd, end - clauses.whereEnd));
    } else if (clauses.orderBy != npos) {
        head = rtl::TrimRight(text.substr(0, clauses.orderBy));
    }
    // Everything after BY, trimmed, is taken as the old order.
    if (clauses.orderBy != npos) oldOrder = rtl::Trim(text.substr(clauses.orderByEnd));

    std::string quoted = QuotedName(fieldName);
    std::string sorted = head;
    // AppendClause puts the condition on a new line when the head ends in a "--" comment. An empty
    // condition is dropped together with its WHERE.
    if (!condition.empty()) AppendClause(sorted, " where " + condition);
    // A caller's own order by exactly that quoted name is dropped and none
    // takes its place; a click on a column already sorted ascending sorts
    // it descending.
    if (oldOrder == quoted) return sorted;
    bool ascending = oldOrder == quoted + std::string(kAscending);
    AppendClause(sorted, " order by " + quoted + std::string(ascending ? kDescending : kAscending));
    return sorted;
}

TF_PesquisaGlobal::TF_PesquisaGlobal(rtl::TComponent* owner) : ui::TForm(owner) {
    // Copies the built lookup components into this window's TLookupParts fields before any of them
    // is used below.
    static_cast<TLookupParts&>(*this) = BuildLookupParts(this, "F_PesquisaGlobal");

    Label1 = ui::ControlBuilder(this, Panel1).Label("Label1", "Modo de Pesquisa:", {8, 8, 100});
    Word_Search = MakeControl<ui::TEdit>(this, "Word_Search", Panel1);
    Word_Search->SetBounds(8, 30, 300, 21);
    B_Pesquisa =
        ui::ControlBuilder(this, Panel1).SpeedButton("B_Pesquisa", "&Pesquisar", {316, 28, 75, 25}, LookupButtonLook());
    const struct {
        ui::TRadioButton** radio;
        const char* name;
        const char* caption;
        const char* hint;
    } radios[] = {
        {&RadioButton1, "RadioButton1", "Conteúdo", "Considera o conteúdo do campo para executar a pesquisa"},
        {&RadioButton2, "RadioButton2", "Iniciado por", "Considera o início do campo para executar a pesquisa"},
        {&RadioButton3, "RadioButton3", "Finalizado por", "Considera o final do campo para executar a pesquisa"},
    };
    // The three radios sit at x 112, 216 and 320, each 104 to the right of the last.
    int left = 112;
    for (const auto& r : radios) {
        *r.radio = MakeControl<ui::TRadioButton>(this, r.name, Panel1);
        (*r.radio)->SetBounds(left, 6, 100, 17);
        (*r.radio)->SetCaption(r.caption);
        (*r.radio)->SetHint(r.hint);
        (*r.radio)->SetShowHint(true);
        (*r.radio)->Font().italic = true;
        left += 104;
    }
    RadioButton1->SetChecked(true);
    // Enter in the search panel runs Pesquisar2Click through this shortcut.
    Pesquisar2 = PopupMenu2->AddItem("Pesquisar2", "&Localizar", ui::ShortCut(ui::VK_RETURN));
    Panel1->SetPopupMenu(PopupMenu2);

    BindLookupHandlers(*this);
    B_Pesquisa->OnClick = ui::Handler(this, &TF_PesquisaGlobal::B_PesquisaClick);
    Pesquisar2->OnClick = ui::Handler(this, &TF_PesquisaGlobal::Pesquisar2Click);
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() { FireDestroy(); }

// ShowModal runs FormShow, which opens Query. A failure there reaches the catch, which closes
// Query and rethrows. On the normal path Query is closed once, after the result is read.
rtl::Variant TF_PesquisaGlobal::Open() {
    rtl::Variant result;
    try {
        if (ShowModal() == ui::mrOk) {
            // ResultField is 1-based and Fields is 0-based: ResultField 1 reads Fields(0).
            result = Query->Fields(ResultField - 1)->Value();
            std::vector<rtl::Variant> row;
            for (int i = 0; i < Query->FieldCount(); ++i) row.push_back(Query->Fields(i)->Value());
            // Results is replaced only on OK, so a cancel keeps the previous row for GetResults.
            Results = std::move(row);
        }
    } catch (...) {
        Query->Close();
        throw;
    }
    Query->Close();
    return result;
}

rtl::Variant TF_PesquisaGlobal::GetResults(int index) const {
    // Example: with three columns kept, index 0 or 4 returns an empty Variant and index 3 returns
    // Results[2].
    if (index < 1 || index > static_cast<int>(Results.size())) return rtl::Variant();
    return Results[static_cast<size_t>(index - 1)];
}

void TF_PesquisaGlobal::SetWordParameter() {
    // Folded as the server's Upper folds the column the caller compares.
    std::string word = rtl::Trim(sql::UpperText(Word_Search->Text()));
    std::string pattern;
    // Example: "ana" gives "ANA%" under "Iniciado por" and "%ANA" under "Finalizado por". An empty
    // word gives "%%" under "Conteúdo".
    if (RadioButton1->Checked()) pattern = "%" + word + "%";
    else if (RadioButton2->Checked()) pattern = word + "%";
    else pattern = "%" + word;
    Query->ParamByName("WordSearch").SetAsString(pattern);
}

void TF_PesquisaGlobal::FormShow(rtl::TComponent*) {
    // The parameter is set only with WordSearch, so a statement without :WordSearch works when
    // WordSearch is false.
    Pesquisar1->SetEnabled(WordSearch);
    Word_Search->SetText("");
    if (WordSearch) {
        Panel1->Show();
        Word_Search->SetFocus();
        SetWordParameter();
    } else {
        Panel1->Hide();
        DBGrid1->SetFocus();
    }
    Query->Close();
    DBGrid1->ClearColumns();  // the caller's statement may have other columns
    Query->Open();
}

void TF_PesquisaGlobal::B_PesquisaClick(rtl::TComponent*) {
    // The parameter is set before the reopen so the new query runs with the current word and mode.
    SetWordParameter();
    Query->Close();
    Query->Open();
}

void TF_PesquisaGlobal::OrdenaPorColuna(ui::TDBGrid& grid, ui::TColumn& column) {
    // A grid on any other kind of dataset is not sorted.
    auto* query = dynamic_cast<db::TQuery*>(grid.DataSet());
    if (!query) return;
    ui::ScopedCursor hourglass;
    rtl::TStringList oldLines = query->SQL();
    // Saved before the text is replaced, and put back after the new text is added, so the
    // parameters exist when their values are assigned.
    SavedParams params(*query);
    std::string sorted = TitleSortedText(query->Text(), column.FieldName);
    query->Close();
    query->SQL().Clear();
    query->SQL().Add(sorted);
    params.PutBack(*query);
    try {
        query->Open();
    } catch (const std::exception&) {
        ui::MessageDlg("Erro no filtro!", ui::mtError, {ui::mbOK});
        query->Close();
        query->SQL().Assign(oldLines);
        params.PutBack(*query);
        query->Open();
    }
}

void TF_PesquisaGlobal::B_OKClick(rtl::TComponent*) { SetModalResult(ui::mrOk); }
void TF_PesquisaGlobal::B_CancelaClick(rtl::TComponent*) { SetModalResult(ui::mrCancel); }
// A double click confirms the current row as OK does.
void TF_PesquisaGlobal::DBGrid1DblClick(rtl::TComponent*) { B_OK->Click(); }
void TF_PesquisaGlobal::DBGrid1TitleClick(ui::TColumn* column) { OrdenaPorColuna(*DBGrid1, *column); }
void TF_PesquisaGlobal::Pesquisar1Click(rtl::TComponent*) { B_Pesquisa->Click(); }
void TF_PesquisaGlobal::OK1Click(rtl::TComponent*) { B_OK->Click(); }
void TF_PesquisaGlobal::Cancela1Click(rtl::TComponent*) { B_Cancela->Click(); }

void TF_PesquisaGlobal::Pesquisar2Click(rtl::TComponent*) {
    B_Pesquisa->Click();
    // After an Enter search, focus moves to the grid so the user can pick a row.
    DBGrid1->SetFocus();
}

}  // namespace forms

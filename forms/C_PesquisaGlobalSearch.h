// What the lookup windows share: the list/search style, the parts every
// lookup window is built of, and the search line with its comparison.
//
// A value the user types into a search reaches the server only as the value
// of the text parameter ValorPesquisa, never inside the statement's text. A
// LIKE comparison takes the trimmed text between its "%" as it stands, so a
// "%" or "_" the user types is a wildcard of the search. The operator comes
// from the closed list of the operator combo and the column from the query's
// own field names (quoted).
//
//   TSearchComparison c = Predicado("Contendo", " 50% ");
//   // c.text  == "LIKE :ValorPesquisa"
//   // c.value == "%50%%"
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/ui/ControlBuilder.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace forms {

// List-only (pgSingle) or list-with-search (pgWordSearch) style of the
// lookup windows.
enum pgStyle { pgSingle, pgWordSearch };

// How a search compares texts: both sides upper-cased, both lower-cased, or
// as typed.
enum class TSearchCase { Upper, Lower, Identical };

// The comparison part of a search line and the value of its parameter.
struct TSearchComparison {
    std::string text;   // "LIKE :ValorPesquisa" or "<= :ValorPesquisa"
    std::string value;  // what ValorPesquisa is bound to
};

// The comparison for an operator of the operator combo ("Contendo",
// "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>") and the typed
// value (trimmed here). Raises rtl::Exception naming any other operator.
TSearchComparison Predicado(std::string_view operador, std::string_view valor);

// The search line "WHERE " + column expression + " " + comparison, with the
// value case-folded as the expression is (the server's full case mapping,
// so "ção" finds "AÇÃO" under Upper), `value` receives the parameter's value.
// The column is a field name of the query.
std::string SearchLine(std::string_view column, TSearchCase mode, std::string_view operador, std::string_view typed,
                       std::string& value);

// Puts the search line below the WHERE marker of the query's text, binds
// ValorPesquisa as text and opens the query.
void RunSearch(db::TQuery& query, std::string_view column, TSearchCase mode, std::string_view operador,
               std::string_view typed);

// The parts every lookup window has: the search panel, the grid fed by the
// query, the white tool bar with OK, Cancela and the hidden Tabela, and the
// grid's (and window's) menu with Pesquisar1 (F3), OK1 (Enter) and
// Cancela1 (Esc).
struct TLookupParts {
    ui::TPanel* Panel1;
    db::TQuery* Query;
    db::TDataSource* DataSource1;
    ui::TDBGrid* DBGrid1;
    ui::TPanel* Panel_ToolBar;
    ui::TSpeedButton* B_OK;
    ui::TSpeedButton* B_Cancela;
    ui::TSpeedButton* B_Tabela;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Pesquisar1;
    ui::TMenuItem* N1;
    ui::TMenuItem* OK1;
    ui::TMenuItem* Cancela1;
    ui::TPopupMenu* PopupMenu2;
};

// Binds the handlers every lookup window has, by their names, to the
// window's own (virtual) operations.
template <class Window>
void BindLookupHandlers(Window& w) {
    w.OnShow = ui::Handler(&w, &Window::FormShow);
    w.B_OK->OnClick = ui::Handler(&w, &Window::B_OKClick);
    w.B_Cancela->OnClick = ui::Handler(&w, &Window::B_CancelaClick);
    w.DBGrid1->OnDblClick = ui::Handler(&w, &Window::DBGrid1DblClick);
    w.DBGrid1->OnTitleClick = ui::Handler(&w, &Window::DBGrid1TitleClick);
    w.Pesquisar1->OnClick = ui::Handler(&w, &Window::Pesquisar1Click);
    w.OK1->OnClick = ui::Handler(&w, &Window::OK1Click);
    w.Cancela1->OnClick = ui::Handler(&w, &Window::Cancela1Click);
}

// Builds them on a window named `name` (caption "Pesquisa ", centred).
TLookupParts BuildLookupParts(ui::TForm* form, const char* name);

// The search panel of the column lookups (TF_PesquisaGlobal2,
// TF_PesquisaGlobal5 and TF_PesquisaGlobal5Report) and what they all do
// with it: the column and operator combos, the typed text, the case radios.
struct TColumnSearchParts {
    ui::TComboBox* ComboBox1 = nullptr;  // column
    ui::TComboBox* ComboBox2 = nullptr;  // operator
    ui::TEdit* Word_Search = nullptr;
    ui::TRadioButton* RadioMaiuscula = nullptr;
    ui::TRadioButton* RadioMinuscula = nullptr;
    ui::TRadioButton* RadioIdentico = nullptr;
    ui::TMenuItem* Localizar1 = nullptr;

    // The comparison part of a search line (see Predicado above).
    std::string Predicado(const std::string& operador, const std::string& valor) const;
    // The case mode the radios choose: upper case unless another is checked.
    TSearchCase SearchCase() const;
    // The search line of the chosen column, operator and typed text; `value`
    // receives the value of ValorPesquisa.
    std::string ChosenSearchLine(std::string& value) const;
    // Puts the chosen search on the query and opens it (RunSearch).
    void RunChosenSearch(db::TQuery& query) const;
    // Fills the column combo with the query's fields and selects the
    // 1-based default column and operator.
    void SelectDefaults(const db::TQuery& query, int defaultField, int defaultOperator);
};

// What Open of TF_PesquisaGlobal2 and TF_PesquisaGlobal5 does: wraps the
// caller's statement with the marker lines (and `orderLine` below them when
// not empty), opens it, shows the search panel, `searchButton` and
// Pesquisar1 with pgWordSearch only, lets `fillSearch` fill the panel, shows
// the window modally and returns column `resultField` (1-based) of the
// chosen row on OK, Null otherwise. Closes the query at the end, also when
// something raises.
rtl::Variant OpenColumnLookup(ui::TForm& window, TLookupParts& parts, const std::string& sql,
                              const std::string& orderLine, int resultField, pgStyle style,
                              ui::TControl& searchButton, const std::function<void()>& fillSearch);

// The title sort of the column lookups: the order line below the ORDER BY
// marker becomes "ORDER BY" and the quoted field name (always ascending),
// and the query opens again.
void SortByTitle(db::TQuery& query, const std::string& fieldName);

// The column combo and the operator combo of a column lookup's search
// panel; the operators in the window's own order.
void AddSearchCombos(ui::TForm* form, ui::TPanel* panel, ui::TComboBox*& columns, ui::TComboBox*& operators,
                     std::initializer_list<const char*> operatorsInOrder);

// One of the case-mode radios of a column lookup.
struct TCaseRadio {
    ui::TRadioButton** radio;
    const char* name;
    const char* caption;
};

// Puts the case-mode radios on the second row of the search panel, bold, in
// the order given (each window has its own).
void AddCaseRadios(ui::TForm* form, ui::TPanel* panel, std::initializer_list<TCaseRadio> radios);

// The look of the lookups' tool bar and panel buttons (75 x 26 on the tool
// bar): flat, in the button font, with the hint shown when one is given.
ui::SpeedButtonLook LookupButtonLook(const char* hint = nullptr);

// The field names of the open query, in order.
rtl::TStringList FieldNames(const db::TQuery& query);

// Selects the 1-based item of a combo (none, and an empty text, when out
// of range).
void SelectItem(ui::TComboBox& combo, int oneBasedIndex);

}  // namespace forms

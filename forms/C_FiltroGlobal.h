// TF_FiltroGlobal: the filter window of the list windows (C_EntryGrid2.h).
//
// The user composes a selection criterion, a condition in the database's SQL
// shown as editable text, by picking columns and operators and typing values,
// and chooses a sort order from the columns. On OK the window tests the
// resulting statement on the server (it is prepared there, not run) and hands
// it back; the list window then runs it, once. The criterion is the user's
// own SQL: it is run as typed, but only ever inside one read-only SELECT
// (db::TQuery::SetStatementReadOnly), so it can read and nothing else, and it
// may call only functions whose cost the filter's time bound holds
// (FilterCondition.h). Values typed into the operator buttons' input
// boxes are written as literals: texts quoted with inner apostrophes doubled,
// dates as TO_DATE, anything else only when it is a number.
//
// The caller creates the window, sets SQL_MAINTABLE, the criterion text of
// MemoWhere, CONDICAO_EXTRA and the order list's comma text, calls Filtro,
// reads the results and frees the window:
//
//   auto* f = ui::CreateForm<TF_FiltroGlobal>(owner);
//   f->SQL_MAINTABLE = base;  f->MemoWhere->SetText(lastCriterion);
//   SetCommaText(f->ListFieldOrderSelect->Items(), lastOrder);
//   std::string statement = f->Filtro(query, false);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/FieldType.h"
#include "platform/db/TQuery.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace forms {

// One parameter of the filtered query: its value, name and data type.
struct TParametroFiltro {
    rtl::Variant Valor;
    std::string Nome;
    db::TFieldType Tipo = db::TFieldType::Unknown;
};

class TF_FiltroGlobal : public ui::TForm {
public:
    explicit TF_FiltroGlobal(rtl::TComponent* owner);
    ~TF_FiltroGlobal() override;

    // Components.
    ui::TPageControl* PageControl1;
    ui::TTabSheet* TabSheet1;  // "Critério de Seleção"
    ui::TLabel* Label1;
    ui::TListBox* ListFieldWhere;
    ui::TLabel* Label2;
    ui::TMemo* MemoWhere;
    ui::TSpeedButton* SpeedButton1;  // "&Limpar"
    ui::TSpeedButton* SpeedButton2;  // "&Restaurar"
    ui::TGroupBox* GroupBox1;        // "Operadores"
    ui::TSpeedButton* B_Igual;
    ui::TSpeedButton* B_Diferente;
    ui::TSpeedButton* B_Menor;
    ui::TSpeedButton* B_Maior;
    ui::TSpeedButton* B_MenorIgual;
    ui::TSpeedButton* B_MaiorIgual;
    ui::TSpeedButton* B_IniciadoPor;
    ui::TSpeedButton* B_Contendo;
    ui::TSpeedButton* B_FinalizadoPor;
    ui::TSpeedButton* B_Periodo;
    ui::TSpeedButton* B_E;
    ui::TSpeedButton* B_OU;
    ui::TSpeedButton* B_AbreParenteses;
    ui::TSpeedButton* B_FechaParenteses;
    ui::TTabSheet* TabSheet2;  // "Classificação"
    ui::TLabel* Label3;
    ui::TListBox* ListFieldOrder;
    ui::TLabel* Label4;
    ui::TListBox* ListFieldOrderSelect;
    ui::TSpeedButton* B_adiciona;
    ui::TSpeedButton* B_Remove;
    ui::TCheckBox* ckDesc;
    ui::TPanel* Panel_ToolBar;
    ui::TToolBar* ToolBar1;
    ui::TSpeedButton* B_OK;
    ui::TSpeedButton* B_Cancela;
    db::TQuery* Query1;  // tests the statement on the server

    // Public fields.
    std::string ResultCommand;                        // the statement built by the OK step
    std::vector<TParametroFiltro> ParametersValues;   // one per parameter of the filtered query
    int ParametersCount = 0;
    std::string SQL_MAINTABLE;                        // the base statement every filter starts from
    std::string CONDICAO_EXTRA;                       // extra condition joined to the criterion

    // Filters MainTable: with Oculto runs the OK step at once, unseen;
    // otherwise shows the window modally. Returns the built statement on OK,
    // and MainTable's current text on cancel or when the server refused the
    // statement (the caller takes that as no change).
    std::string Filtro(db::TQuery& MainTable, bool Oculto);
    // One comparison term for the selected column, asking the value in an
    // input box captioned titulo: " \"COL\" op value"; empty when nothing is
    // added (no column, empty or invalid value).
    std::string Expressao(const std::string& titulo, const std::string& operador);
    // One LIKE term: 1 "Iniciado por", 2 "Contendo", 3 "Finalizado por".
    // Raises rtl::Exception "Nenhum campo foi selecionado !" without a column.
    std::string ExpressaoLike(int opcao);
    // The chosen order as an ORDER BY list: "CODIGO,\"DESCRICAO\" desc".
    std::string CorrigeOrdemDesc() const;

    // Handlers.
    virtual void B_OKClick(rtl::TComponent* sender);
    virtual void B_CancelaClick(rtl::TComponent* sender);
    virtual void B_PeriodoClick(rtl::TComponent* sender);
    virtual void B_adicionaClick(rtl::TComponent* sender);
    virtual void B_RemoveClick(rtl::TComponent* sender);

private:
    // The construction, in the design's component order.
    void BuildToolBar();
    void BuildPages();
    void BuildCriterionTab();
    void BuildOperators();
    void BuildOrderTab();
    void BuildQuery();
    void ConnectHandlers();

    // The literal of a typed value for the selected column's field class;
    // false (after telling the user) when the value does not fit it.
    bool FormataValorFiltro(const std::string& value, std::string& literal);
    // The selected column of ListFieldWhere, quoted; empty when none.
    std::string SelectedColumn() const;
    void AddTerm(const std::string& term);

    db::TQuery* MTable = nullptr;
    std::string StrWhere;
    bool accepted_ = false;
};

// The class library's comma text of a string list: items joined by commas,
// an item holding a blank, comma or double quote written in double quotes
// (inner quotes doubled): {"CODIGO", "DESCRICAO desc"} gives
// CODIGO,"DESCRICAO desc".
std::string CommaText(const rtl::TStringList& items);
// Reads a comma text back (blanks outside quotes also separate items).
void SetCommaText(rtl::TStringList& items, std::string_view text);

}  // namespace forms

// The later lookup window: column search, initial order, hidden row
// identifier and the automatic choice of a single hit.
#include "forms/C_PesquisaGlobal5.h"

#include "forms/C_Global_Form.h"
#include "forms/SqlMarkers.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Screen.h"

namespace forms {

// The shared window instance, null until an instance is assigned to it.
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

// The name is upper-cased before the compare, so "rowid", "RowId" and "ROWID" all count as the row
// identifier.
bool IsRowId(std::string_view fieldName) { return rtl::UpperCase(fieldName) == "ROWID"; }

}  // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(rtl::TComponent* owner) : ui::TForm(owner) {
    // Copies the tool bar, panel, query, grid and menus built for this form into the TLookupParts
    // base; the same call also sets the form's name, caption, position and size.
    static_cast<TLookupParts&>(*this) = BuildLookupParts(this, "F_PesquisaGlobal5");
    // The shared builder captions this item "&Pesquisar"; here it takes the caption of the
    // tool-bar button it clicks.
    Pesquisar1->SetCaption("&Localizar");

    // Sits at x 225, to the right of the hidden B_Tabela at x 150.
    B_Localiza = ui::ControlBuilder(this, Panel_ToolBar)
                     .SpeedButton("B_Localiza", "&Localizar", {225, 0, 75, 26}, LookupButtonLook("Localiza um registro"));
    // Stays disabled until Word_SearchChange sees text in the search edit.
    B_Localiza->SetEnabled(false);

    // This order fixes the 1-based DefaultOperator numbers: 1 is "Iniciado", 3 is "Contendo", 4 is
    // "=".
    AddSearchCombos(this, Panel1, ComboBox1, ComboBox2,
                    {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"});
    Word_Search = MakeControl<ui::TEdit>(this, "Word_Search", Panel1);
    Word_Search->SetBounds(284, 8, 260, 21);
    AddCaseRadios(this, Panel1, {
        {&RadioMaiuscula, "RadioMaiuscula", "&Maiúsculas"},
        {&RadioMinuscula, "RadioMinuscula", "Mi&núsculas"},
        {&RadioIdentico, "RadioIdentico", "&Idêntico"},
    });
    RadioMaiuscula->SetChecked(true);
    // Enter inside the search edit runs Localizar1Click, which searches and then moves the focus
    // to the grid.
    Localizar1 = PopupMenu2->AddItem("Localizar1", "Localizar", ui::ShortCut(ui::VK_RETURN));
    Word_Search->SetPopupMenu(PopupMenu2);

    BindLookupHandlers(*this);
    // Each search and each title sort reopens Query, so the row-identifier column is hidden again
    // on every opening.
    Query->AfterOpen = ui::Handler(this, &TF_PesquisaGlobal5::QueryAfterOpen);
    B_Localiza->OnClick = ui::Handler(this, &TF_PesquisaGlobal5::B_LocalizaClick);
    Word_Search->OnChange = ui::Handler(this, &TF_PesquisaGlobal5::Word_SearchChange);
    Localizar1->OnClick = ui::Handler(this, &TF_PesquisaGlobal5::Localizar1Click);
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() { FireDestroy(); }

rtl::Variant TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                      pgStyle Style, const std::string& OrderField) {
    std::string order = rtl::Trim(OrderField);
    // Tag 1 makes FormShow put the focus in the search edit instead of the grid.
    SetTag(Style == pgWordSearch ? 1 : 0);
    // An OrderField of "  nome " is trimmed to "nome" and becomes an ORDER BY line with the quoted
    // name; a blank one adds no order line.
    return OpenColumnLookup(*this, *this, SQL, order.empty() ? "" : "ORDER BY " + QuotedName(order), ResultField,
                            Style, *B_Localiza, [&] {
                                // The default column counts a row identifier, which is then left out.
                                SelectDefaults(*Query, DefaultField, DefaultOperator);
                                // The chosen text is kept because deleting items before it shifts
                                // its index. For items CODIGO, ROWID, NOME with DefaultField 3,
                                // NOME is chosen at index 2, sits at index 1 after the deletion
                                // and is selected again there.
                                std::string chosen = ComboBox1->Text();
                                // Walking backwards keeps the indices still to visit valid after
                                // each Delete.
                                for (int i = ComboBox1->Items().Count() - 1; i >= 0; --i)
                                    if (IsRowId(ComboBox1->Items()[i])) ComboBox1->Items().Delete(i);
                                int kept = ComboBox1->Items().IndexOf(chosen);
                                if (kept >= 0) ComboBox1->SetItemIndex(kept);
                            });
}

void TF_PesquisaGlobal5::FormShow(rtl::TComponent*) {
    if (Tag() == 1) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    } else {
        DBGrid1->SetFocus();
    }
}

void TF_PesquisaGlobal5::QueryAfterOpen(db::TDataSet*) {
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i) {
        ui::TColumn& column = DBGrid1->Columns(i);
        if (IsRowId(column.FieldName)) column.Visible = false;
    }
}

void TF_PesquisaGlobal5::B_LocalizaClick(rtl::TComponent*) {
    // Builds the search line from the column combo, operator, case radios and typed text, then
    // reopens Query.
    RunChosenSearch(*Query);
    if (Query->IsEmpty()) return;
    // A single hit is the user's choice at once.
    Query->First();
    Query->Next();
    if (Query->Eof()) B_OK->Click();
    else Query->First();
}

// Reorders by the clicked column by replacing the order line and reopening Query.
void TF_PesquisaGlobal5::DBGrid1TitleClick(ui::TColumn* column) { SortByTitle(*Query, column->FieldName); }

void TF_PesquisaGlobal5::Word_SearchChange(rtl::TComponent*) { B_Localiza->SetEnabled(!Word_Search->Text().empty()); }
void TF_PesquisaGlobal5::B_OKClick(rtl::TComponent*) { SetModalResult(ui::mrOk); }
void TF_PesquisaGlobal5::B_CancelaClick(rtl::TComponent*) { SetModalResult(ui::mrCancel); }
void TF_PesquisaGlobal5::DBGrid1DblClick(rtl::TComponent*) { B_OK->Click(); }
void TF_PesquisaGlobal5::Pesquisar1Click(rtl::TComponent*) { B_Localiza->Click(); }
void TF_PesquisaGlobal5::OK1Click(rtl::TComponent*) { B_OK->Click(); }
void TF_PesquisaGlobal5::Cancela1Click(rtl::TComponent*) { B_Cancela->Click(); }

void TF_PesquisaGlobal5::Localizar1Click(rtl::TComponent*) {
    B_Localiza->Click();
    // A single hit has closed the window already.
    if (Showing()) DBGrid1->SetFocus();
}

}  // namespace forms

// The lookup window with a column search on the caller's statement.
#include "forms/C_PesquisaGlobal2.h"

#include "forms/C_Global_Form.h"
#include "forms/SqlMarkers.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Screen.h"

namespace forms {

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

// Key preview lets the form see keys before the focused control.
TF_PesquisaGlobal2::TF_PesquisaGlobal2(rtl::TComponent* owner) : ui::TForm(owner) {
    static_cast<TLookupParts&>(*this) = BuildLookupParts(this, "F_PesquisaGlobal2");
    SetKeyPreview(true);

    AddSearchCombos(this, Panel1, ComboBox1, ComboBox2,
                    {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"});
    ComboBox2->Font().bold = true;
    Word_Search = MakeControl<ui::TEdit>(this, "Word_Search", Panel1);
    // 284 + 180 + 8 = 472, where B_Pesquisa starts.
    Word_Search->SetBounds(284, 8, 180, 21);
    B_Pesquisa =
        ui::ControlBuilder(this, Panel1).SpeedButton("B_Pesquisa", "&Pesquisar", {472, 6, 75, 25}, LookupButtonLook());
    AddCaseRadios(this, Panel1, {
        {&RadioMinuscula, "RadioMinuscula", "Mi&núsculas"},
        {&RadioMaiuscula, "RadioMaiuscula", "&Maiúsculas"},
        {&RadioIdentico, "RadioIdentico", "&Idêntico"},
    });
    // Upper case is the case mode selected by default.
    RadioMaiuscula->SetChecked(true);
    Localizar1 = PopupMenu2->AddItem("Localizar1", "&Localizar", ui::ShortCut(ui::VK_RETURN));
    Panel1->SetPopupMenu(PopupMenu2);

    BindLookupHandlers(*this);
    B_Pesquisa->OnClick = ui::Handler(this, &TF_PesquisaGlobal2::B_PesquisaClick);
    Localizar1->OnClick = ui::Handler(this, &TF_PesquisaGlobal2::Localizar1Click);
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() { FireDestroy(); }

// The parameter ResultField hides the member of the same name, so the member is never read here.
// The lambda picks the default column and operator on Query.
rtl::Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                      pgStyle Style) {
    return OpenColumnLookup(*this, *this, SQL, "", ResultField, Style, *B_Pesquisa,
                            [&] { SelectDefaults(*Query, DefaultField, DefaultOperator); });
}

void TF_PesquisaGlobal2::FormShow(rtl::TComponent*) {
    // CanFocus guards against focusing an edit that is hidden or disabled.
    if (Word_Search->CanFocus()) Word_Search->SetFocus();
}

// The search is built from the chosen column, operator and case mode by the shared helper.
void TF_PesquisaGlobal2::B_PesquisaClick(rtl::TComponent*) { RunChosenSearch(*Query); }

// The sort works on the field name of the clicked column.
void TF_PesquisaGlobal2::DBGrid1TitleClick(ui::TColumn* column) { SortByTitle(*Query, column->FieldName); }

void TF_PesquisaGlobal2::B_OKClick(rtl::TComponent*) { SetModalResult(ui::mrOk); }
void TF_PesquisaGlobal2::B_CancelaClick(rtl::TComponent*) { SetModalResult(ui::mrCancel); }
void TF_PesquisaGlobal2::DBGrid1DblClick(rtl::TComponent*) { B_OK->Click(); }
void TF_PesquisaGlobal2::Pesquisar1Click(rtl::TComponent*) { B_Pesquisa->Click(); }
void TF_PesquisaGlobal2::OK1Click(rtl::TComponent*) { B_OK->Click(); }
void TF_PesquisaGlobal2::Cancela1Click(rtl::TComponent*) { B_Cancela->Click(); }

void TF_PesquisaGlobal2::Localizar1Click(rtl::TComponent*) {
    // Runs the search as the button does, then gives the grid the focus.
    B_Pesquisa->Click();
    DBGrid1->SetFocus();
}

}  // namespace forms

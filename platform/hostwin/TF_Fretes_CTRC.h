// TF_Fretes_CTRC: the host's freight-bill window, "Conhecimento de
// Transportes Rodoviário de Cargas". It lists one company's road freight
// bills (CTRC) of a period in the situations ticked; the user ticks bills in
// its multi-select grid and the host asks the plug-in to print them.
//
// Host and plug-in both reach the window's members directly, so both are
// built from this one declaration (it lives in the platform library they
// share). The plug-in uses the bill query and its grid, the company combo,
// the situation boxes and the period editors (through AtualizaFretes), the
// print component RDprint1 and the rural-property query.
//
// Create it with ui::CreateForm once "Data_Base" is connected: its create
// step opens the company list that the company combo shows.
//
//   auto* window = ui::CreateForm<hostwin::TF_Fretes_CTRC>(&app);
//   window->DBLookupComboBox1->SetKeyValue(1);
//   window->AdrockDateTimeEdit1->SetDate(first);  window->AdrockDateTimeEdit2->SetDate(last);
//   window->AtualizaFretes();
#pragma once

#include <string>

#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/dotmatrix/DotMatrixPrinter.h"
#include "platform/ui/CxEditors.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace hostwin {

class TF_Fretes_CTRC : public ui::TForm {
public:
    explicit TF_Fretes_CTRC(rtl::TComponent* owner);

    // The bill list on "Data_Base": parameters EMPRESA (number), Pendentes,
    // Impressos, Cancelados (one character each: the situation or a blank),
    // DATA_INICIAL and DATA_FINAL (issue dates); ordered by bill number and
    // issue date.
    db::TQuery* Q_Fretes;
    db::TDataSource* DS_Fretes;
    // Multi-select, read-only grid on the bill list.
    ui::TDBGrid* DBGrid1;
    // The company of the list: key CODIGO_EMPRESA, shows RAZAO_SOCIAL.
    db::TQuery* Q_Empresas;
    db::TDataSource* DS_Empresas;
    ui::TDBLookupComboBox* DBLookupComboBox1;
    // The situations shown; "Pendentes" is ticked at start.
    ui::TCheckBox* cbPendentes;
    ui::TCheckBox* cbImpressos;
    ui::TCheckBox* cbCancelados;
    // First and last issue date of the list.
    ui::TcxDateEdit* AdrockDateTimeEdit1;
    ui::TcxDateEdit* AdrockDateTimeEdit2;
    // The dot-matrix print component the layouts print through (preview on,
    // title "Emissão dos Fretes"), and a second one they do not use.
    dotmatrix::DotMatrixPrinter* RDprint1;
    dotmatrix::DotMatrixPrinter* RDprint;
    // A rural property by its identifier (parameter Propriedade): PROPRIEDADE
    // (its name), CIDADE, UF, CPF (the property's CNPJ, else the owner's CPF
    // or CNPJ) and INSCRICAO (the producer's state registration).
    db::TQuery* Q_PropriedadeRural;

    // The create step (OnCreate): opens the company list.
    virtual void FormCreate(rtl::TComponent* sender);
    // Re-opens the bill list with the window's filter. Raises
    // rtl::EVariantTypeCastError when no company is chosen.
    void AtualizaFretes();
    // The text without line breaks (RemoveQuebrasLinha.h).
    std::string RemoveQuebrasLinha(const std::string& text) const;
};

}  // namespace hostwin

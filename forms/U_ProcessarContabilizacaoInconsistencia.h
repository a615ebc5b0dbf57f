// TF_ProcessarContabilizacaoInconsistencia: the list of the accounting
// inconsistencies that the server recorded for an accounting error, which the
// error window opens (and releases) for each such error.
#pragma once

#include <string>

#include "forms/C_Form.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/reports/PipelineReport.h"
#include "platform/ui/CxGrid.h"

namespace forms {

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(rtl::TComponent* owner);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    ui::TToolButton* ToolButton1;  // the divider
    ui::TSpeedButton* B_Imprime;
    db::TQuery* Q_Inconsistencia;
    db::TDataSource* DS_Inconsistencia;
    ui::TcxGrid* cxGrid1;
    ui::TcxGridDBTableView* cxGrid1DBTableView1;
    // The printed list (B_Imprime prints it on the printer, without preview).
    reports::TppDBPipeline* Q_Relatorio;
    reports::TppReport* Relatorio;
    reports::TppLabel* pplbEmpresa;
    reports::TppLabel* pplbPeriodo;
    // The company and period lines of the printed list's header.
    std::string sEmpresaContabil;
    std::string sPeriodoContabil;

    // The base's, then the company name and the period (the server's date
    // twice) of the report header.
    void FormCreate(rtl::TComponent* sender) override;
    void FormShow(rtl::TComponent* sender) override;
    virtual void B_ImprimeClick(rtl::TComponent* sender);
    virtual void RelatorioBeforePrint(reports::TppReport* sender);

private:
    void BuildRelatorio();
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

}  // namespace forms

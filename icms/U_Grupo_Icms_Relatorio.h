// The ICMS group conference report: every rule of the group on screen,
// grouped by group and destination, with its category, operation nature,
// tax situation, rate, reduction, three flags and note, and under each rule
// the taxes added to it. The group detail window (TF_Grupo_Icms_Detalhe)
// holds it and prints it through the preview window (TF_Preview).
//
// The components keep their design names (Q_Relatorio, Q_R_ImpostosAgregados,
// ppBDEPipeline1/2, ppReport1, ppHeaderBand1, ppDetailBand1, ppSubReport1,
// ppImage1, ppNomeUsuario); positions are the design's, in millimetres.
#pragma once

#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/reports/PipelineReport.h"

namespace icms {

class TF_Grupo_Icms_Detalhe;

class TGrupoIcmsRelatorio : public rtl::TComponent {
public:
    explicit TGrupoIcmsRelatorio(TF_Grupo_Icms_Detalhe* window);

    db::TQuery* Q_Relatorio;
    db::TDataSource* DS_Relatorio;
    db::TQuery* Q_R_ImpostosAgregados;
    db::TDataSource* DS_R_ImpostoAgregado;
    reports::TppDBPipeline* ppBDEPipeline1;
    reports::TppDBPipeline* ppBDEPipeline2;
    reports::TppReport* ppReport1;
    reports::TppBand* ppHeaderBand1;
    reports::TppImage* ppImage1;
    reports::TppGroup* ppGroup1;  // by CODIGO_GRUPO_ICMS
    reports::TppGroup* ppGroup2;  // by DESTINO
    reports::TppBand* ppDetailBand1;
    reports::TppSubReport* ppSubReport1;
    reports::TppBand* ppFooterBand1;
    reports::TppLabel* ppNomeUsuario;

    // The detail window's "&Imprime": the report of the window's group,
    // through the preview window.
    void SpeedButton1Click(rtl::TComponent* sender);
    // Fills the two queries for the group of the current rule row (0 when
    // there is none) as the print does, without showing anything.
    void AbreConsultas();

    virtual void ppReport1BeforePrint(reports::TppReport* sender);
    virtual void ppHeaderBand1BeforePrint(reports::TppBand* sender);
    virtual void ppDetailBand1BeforePrint(reports::TppBand* sender);

private:
    // The construction, in the design's component order.
    void BuildQueries();
    void BuildReport();
    void BuildHeaderBand();
    void BuildGroups();
    void BuildDetailBand();
    void BuildTaxesSubReport();
    void BuildFooterBand();
    void ConnectHandlers();

    TF_Grupo_Icms_Detalhe* window_;
};

}  // namespace icms

// The accounting-inconsistency list.
#include "forms/U_ProcessarContabilizacaoInconsistencia.h"

#include "host/U_KELVO.h"
#include "platform/rtl/DateTime.h"

namespace forms {

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(rtl::TComponent* owner)
    : TF_Single_Form5(owner) {
    SetName("F_ProcessarContabilizacaoInconsistencia");
    SetCaption("Inconsistências Contábeis");
    SetClientSize(885, 560);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize | ui::biMaximize);
    Panel_ToolBar->SetWidth(885);
    ToolBar1->SetWidth(885);

    ToolButton1 = ToolBarDivider(this, ToolBar1, "ToolButton1");
    B_Imprime = ToolBarButton(this, ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório");
    ToolBar1->Arrange();

    Q_Inconsistencia = new db::TQuery(this);
    Q_Inconsistencia->SetName("Q_Inconsistencia");
    Q_Inconsistencia->SetDatabaseName("Data_Base");
    for (const char* line : {"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                             "  from kelvo_fis.inconsistencia_contabilizacao i", "order by i.data,",
                             "         i.especie"})
        Q_Inconsistencia->SQL().Add(line);
    DS_Inconsistencia = new db::TDataSource(this);
    DS_Inconsistencia->SetName("DS_Inconsistencia");
    DS_Inconsistencia->SetDataSet(Q_Inconsistencia);

    cxGrid1 = MakeControl<ui::TcxGrid>(this, "cxGrid1", this);
    cxGrid1->SetAlign(ui::TAlign::Client);
    cxGrid1->SetBounds(0, 37, 885, 523);
    cxGrid1DBTableView1 = new ui::TcxGridDBTableView(this);
    cxGrid1DBTableView1->SetName("cxGrid1DBTableView1");
    cxGrid1DBTableView1->SetDataSource(DS_Inconsistencia);
    cxGrid1->SetActiveView(cxGrid1DBTableView1);
    struct ColumnSpec { const char* name; const char* field; const char* caption; int width; };
    const ColumnSpec columns[] = {
        {"cxGrid1DBTableView1CODIGO_EMPRESA", "CODIGO_EMPRESA", "Empresa", 60},
        {"cxGrid1DBTableView1DATA", "DATA", "Data", 75},
        {"cxGrid1DBTableView1CHAVE", "CHAVE", "Chave", 70},
        {"cxGrid1DBTableView1ESPECIE", "ESPECIE", "Espécie", 70},
        {"cxGrid1DBTableView1DOCUMENTO", "DOCUMENTO", "Documento", 90},
        {"cxGrid1DBTableView1DESCRICAO", "DESCRICAO", "Descrição", 500},
    };
    for (const ColumnSpec& entry : columns) {
        ui::TcxGridDBColumn* column = cxGrid1DBTableView1->CreateColumn(entry.name, entry.field, entry.caption);
        column->HeaderAlignment = ui::TAlignment::Center;
        column->Width = entry.width;
    }
    cxGrid1DBTableView1->ShowFooter = true;
    cxGrid1DBTableView1->FooterSummary.push_back(
        {ui::TcxSummaryKind::Count, "Total:,0", cxGrid1DBTableView1->Columns(0)});
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    FireDestroy();
    if (F_ProcessarContabilizacaoInconsistencia == this) F_ProcessarContabilizacaoInconsistencia = nullptr;
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(rtl::TComponent* sender) {
    TF_Single_Form5::FormCreate(sender);
    Q_Inconsistencia->Open();
    sEmpresaContabil = host::NomeDaEmpresa(static_cast<double>(host::EmpresaAtual().AsInteger()));
    sPeriodoContabil = rtl::DateToStr(host::DataServidor()) + " a " + rtl::DateToStr(host::DataServidor());
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(rtl::TComponent* sender) {
    TF_Single_Form5::FormShow(sender);
}

}  // namespace forms

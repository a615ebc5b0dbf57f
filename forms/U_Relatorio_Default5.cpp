// The later report base.
#include "forms/U_Relatorio_Default5.h"

#include "platform/ui/Handler.h"

namespace forms {

TF_Relatorio_Default5::TF_Relatorio_Default5(rtl::TComponent* owner) : reports::TQuickRep(owner) {
    SetName("F_Relatorio_Default5");
    // The header line name "QRShape2", the footer line name "ShapeRodape" and the firm's text with
    // a leading blank are this base's own.
    TRelatorioFrame f = BuildRelatorioFrame(*this, "QRShape2", "ShapeRodape", " KELVO - Sistemas Corporativos");
    QRBand2 = f.QRBand2;
    QRImage1 = f.QRImage1;
    QRLabel1 = f.QRLabel1;
    QRShape2 = f.HeaderLine;
    QRBand4 = f.QRBand4;
    ShapeRodape = f.FooterLine;
    QRLabel4 = f.QRLabel4;
    QRLabel5 = f.QRLabel5;
    QRSysData1 = f.QRSysData1;
    QRLabel6 = f.QRLabel6;
    QRSysData2 = f.QRSysData2;
    SetPrintIfEmpty(true);
    SetReportTitle("Visualização");
    BeforePrint = ui::Handler(this, &TF_Relatorio_Default5::QuickRepBeforePrint);
    // The page header also loads the logo before it prints. After the first call, the image's tag
    // makes these repeated calls do nothing.
    QRBand2->BeforePrint = ui::Handler(this, &TF_Relatorio_Default5::QRBand2BeforePrint);
}

void TF_Relatorio_Default5::QuickRepBeforePrint(reports::TQuickRep*, bool&) { CarregaLogotipo(); }
void TF_Relatorio_Default5::QRBand2BeforePrint(reports::TQRBand*, bool&) { CarregaLogotipo(); }

}  // namespace forms

// TF_Relatorio_Default5: the later report base, the twin of
// TF_Relatorio_Default (U_Relatorio_Default.h) with the header line named
// QRShape2, the footer line ShapeRodape, a leading blank in the firm's name,
// the title "Visualização", printing even when its data set is empty, and
// the logo loaded also before each page header.
#pragma once

#include "forms/U_Relatorio_Default.h"

namespace forms {

class TF_Relatorio_Default5 : public reports::TQuickRep {
public:
    explicit TF_Relatorio_Default5(rtl::TComponent* owner);

    reports::TQRBand* QRBand2;
    reports::TQRImage* QRImage1;
    reports::TQRLabel* QRLabel1;
    reports::TQRShape* QRShape2;
    reports::TQRBand* QRBand4;
    reports::TQRShape* ShapeRodape;
    reports::TQRLabel* QRLabel4;
    reports::TQRLabel* QRLabel5;
    reports::TQRSysData* QRSysData1;
    reports::TQRLabel* QRLabel6;
    reports::TQRSysData* QRSysData2;

    virtual void QuickRepBeforePrint(reports::TQuickRep* sender, bool& printReport);
    virtual void QRBand2BeforePrint(reports::TQRBand* sender, bool& printBand);
    void CarregaLogotipo() { forms::CarregaLogotipo(QRImage1); }
};

}  // namespace forms

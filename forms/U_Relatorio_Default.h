// TF_Relatorio_Default and its later twin TF_Relatorio_Default5
// (U_Relatorio_Default5.h): the banded report bases that give every printed
// report the same page frame: A4 portrait, 10 mm margins, a page header with
// the company logo and the title, a page footer with the firm's name, the
// print date and time and the page number.
//
// The components code addresses keep their design names: QRBand2 (page
// header) with QRImage1, QRLabel1 (the title) and QRShape1; QRBand4 (page
// footer) with QRShape2, QRLabel4, QRLabel5 + QRSysData1 and QRLabel6 +
// QRSysData2.
#pragma once

#include "platform/reports/QuickRep.h"

namespace forms {

// The parts both bases share, named by the caller's design.
struct TRelatorioFrame {
    reports::TQRBand* QRBand2;
    reports::TQRImage* QRImage1;
    reports::TQRLabel* QRLabel1;
    reports::TQRShape* HeaderLine;
    reports::TQRBand* QRBand4;
    reports::TQRShape* FooterLine;
    reports::TQRLabel* QRLabel4;
    reports::TQRLabel* QRLabel5;
    reports::TQRSysData* QRSysData1;
    reports::TQRLabel* QRLabel6;
    reports::TQRSysData* QRSysData2;
};
// Builds the page frame on a report; the names of the two lines and the
// firm's text differ between the bases.
TRelatorioFrame BuildRelatorioFrame(reports::TQuickRep& report, const char* headerLine, const char* footerLine,
                                    const char* firmText);
// Puts the current company's logo into the picture once per report object
// (the picture's tag remembers it); a company without a logo, or whose logo
// is not a picture, prints no picture, and no error ever escapes.
void CarregaLogotipo(reports::TQRImage* image);

class TF_Relatorio_Default : public reports::TQuickRep {
public:
    explicit TF_Relatorio_Default(rtl::TComponent* owner);

    reports::TQRBand* QRBand2;
    reports::TQRImage* QRImage1;
    reports::TQRLabel* QRLabel1;
    reports::TQRShape* QRShape1;
    reports::TQRBand* QRBand4;
    reports::TQRShape* QRShape2;
    reports::TQRLabel* QRLabel4;
    reports::TQRLabel* QRLabel5;
    reports::TQRSysData* QRSysData1;
    reports::TQRLabel* QRLabel6;
    reports::TQRSysData* QRSysData2;

    // The report's BeforePrint: the logo.
    virtual void QuickRepBeforePrint(reports::TQuickRep* sender, bool& printReport);
    void CarregaLogotipo() { forms::CarregaLogotipo(QRImage1); }
};

}  // namespace forms

// The report bases' page frame and logo.
#include "forms/U_Relatorio_Default.h"

#include "host/TBitmap.h"
#include "host/U_KELVO.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Handler.h"

namespace forms {

namespace {

// The picture the header shows until the company's logo replaces it.
void DefaultPicture(reports::TPicture& picture) {
    text::TTextSession text;
    // The default picture is a 150 x 50 image, the same size as QRImage1's box: white, with a blue
    // 2-pixel frame and "KELVO" centred in bold Arial.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 150, 50);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.0, 0.2, 0.5);
    cairo_rectangle(cr, 1, 1, 148, 48);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    text::DrawText(cr, {0, 0, 150, 50}, "KELVO", {"Arial", 22, 0x003380, true}, text::THAlign::Center,
                      text::TWrap::None, text::TVAlign::Middle);
    cairo_destroy(cr);
    picture.SetSurface(surface);
    cairo_surface_destroy(surface);
}

template <class T>
T* Element(reports::TQRBand* band, const char* name, double left, double top, double width, double height) {
    // This adds a named element to the band and sets its box.
    T* e = band->Add<T>(name);
    e->SetBounds(left, top, width, height);
    return e;
}

}  // namespace

TRelatorioFrame BuildRelatorioFrame(reports::TQuickRep& report, const char* headerLine, const char* footerLine,
                                    const char* firmText) {
    report.Page().SetPaperSize(reports::TQRPaperSize::A4);
    report.Page().SetOrientation(reports::TPrinterOrientation::poPortrait);
    // All four margins are 10.
    report.Page().LeftMargin = report.Page().RightMargin = report.Page().TopMargin = report.Page().BottomMargin = 10;
    TRelatorioFrame f{};
    const ui::TFont font{"Arial", 10, ui::clBlack};
    f.QRBand2 = report.CreateBand(reports::TQRBandType::rbPageHeader, "QRBand2");
    f.QRBand2->SetHeight(58);
    // The image takes 0–50 of the 58-high header, and the header line takes 52–58, so the band
    // ends exactly at the line.
    f.QRImage1 = Element<reports::TQRImage>(f.QRBand2, "QRImage1", 0, 0, 150, 50);
    f.QRImage1->SetStretch(true);
    DefaultPicture(f.QRImage1->Picture());
    // The title runs from 400 to 718, the same right edge as the lines and the page number. It is
    // right-justified and aligned to the band.
    f.QRLabel1 = Element<reports::TQRLabel>(f.QRBand2, "QRLabel1", 400, 10, 318, 24);
    f.QRLabel1->SetCaption("Título do Relatório");
    f.QRLabel1->SetFont({"Arial", 14, ui::clBlack});
    f.QRLabel1->SetAlignment(ui::TAlignment::RightJustify);
    f.QRLabel1->SetAlignToBand(true);
    f.HeaderLine = Element<reports::TQRShape>(f.QRBand2, headerLine, 0, 52, 718, 6);
    f.HeaderLine->SetShape(reports::TQRShapeType::qrsHorLine);

    f.QRBand4 = report.CreateBand(reports::TQRBandType::rbPageFooter, "QRBand4");
    f.QRBand4->SetHeight(24);
    // The footer line takes the top 4 of the 24-high footer band, and the texts sit from 6 to 22.
    f.FooterLine = Element<reports::TQRShape>(f.QRBand4, footerLine, 0, 0, 718, 4);
    f.FooterLine->SetShape(reports::TQRShapeType::qrsHorLine);
    f.QRLabel4 = Element<reports::TQRLabel>(f.QRBand4, "QRLabel4", 0, 6, 220, 16);
    f.QRLabel4->SetCaption(firmText);
    f.QRLabel5 = Element<reports::TQRLabel>(f.QRBand4, "QRLabel5", 300, 6, 55, 16);
    f.QRLabel5->SetCaption("Emissão:");
    f.QRSysData1 = Element<reports::TQRSysData>(f.QRBand4, "QRSysData1", 358, 6, 130, 16);
    f.QRSysData1->SetData(reports::TQRSysDataType::qrsDateTime);
    f.QRLabel6 = Element<reports::TQRLabel>(f.QRBand4, "QRLabel6", 600, 6, 50, 16);
    f.QRLabel6->SetCaption("Página:");
    f.QRSysData2 = Element<reports::TQRSysData>(f.QRBand4, "QRSysData2", 655, 6, 63, 16);
    f.QRSysData2->SetData(reports::TQRSysDataType::qrsPageNumber);
    f.QRSysData2->SetAlignment(ui::TAlignment::RightJustify);
    f.QRSysData2->SetAlignToBand(true);
    // The five footer texts all get Arial 10; only the title has its own 14-point font.
    for (reports::TQRCustomText* t : {static_cast<reports::TQRCustomText*>(f.QRLabel4), static_cast<reports::TQRCustomText*>(f.QRLabel5),
                                      static_cast<reports::TQRCustomText*>(f.QRSysData1), static_cast<reports::TQRCustomText*>(f.QRLabel6),
                                      static_cast<reports::TQRCustomText*>(f.QRSysData2)})
        t->SetFont(font);
    return f;
}

void CarregaLogotipo(reports::TQRImage* image) {
    // A null or disabled image, or one whose tag is already nonzero, is left as it is.
    if (!image || !image->Enabled() || image->Tag() != 0) return;
    // The tag is set before loading, so a logo that failed once is not tried again on later calls.
    image->SetTag(1);
    try {
        // The logo replaces the design's picture, also when there is none.
        image->Picture().Clear();
        std::unique_ptr<host::TBitmap> logo = host::LogotipoEmpresa();
        if (logo) image->Picture().LoadFromBytes(logo->Bytes());
    } catch (const std::exception&) {
        // A logo that cannot be read prints no picture, as a missing one.
    }
}

TF_Relatorio_Default::TF_Relatorio_Default(rtl::TComponent* owner) : reports::TQuickRep(owner) {
    SetName("F_Relatorio_Default");
    TRelatorioFrame f = BuildRelatorioFrame(*this, "QRShape1", "QRShape2", "KELVO - Sistemas Corporativos");
    QRBand2 = f.QRBand2;
    QRImage1 = f.QRImage1;
    QRLabel1 = f.QRLabel1;
    QRShape1 = f.HeaderLine;
    QRBand4 = f.QRBand4;
    QRShape2 = f.FooterLine;
    QRLabel4 = f.QRLabel4;
    QRLabel5 = f.QRLabel5;
    QRSysData1 = f.QRSysData1;
    QRLabel6 = f.QRLabel6;
    QRSysData2 = f.QRSysData2;
    // Unlike the later base, this base does not print when its data set is empty.
    SetPrintIfEmpty(false);
    BeforePrint = ui::Handler(this, &TF_Relatorio_Default::QuickRepBeforePrint);
}

void TF_Relatorio_Default::QuickRepBeforePrint(reports::TQuickRep*, bool&) { CarregaLogotipo(); }

}  // namespace forms

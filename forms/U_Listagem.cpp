// The run-time listings.
#include "forms/U_Listagem.h"

#include "platform/db/TDataSet.h"

namespace forms {

namespace {

// The four footer printables that move right when the page turns, held in a fixed array so that
// callers can brace-initialise it.
struct FooterItems {
    reports::TQRPrintable* items[4];
};

// Adds a column's title and data text; turns the page once when the text
// does not fit in portrait; takes both back out when it does not fit at all.
bool AddColumn(reports::TQuickRep& rep, reports::TQRBand* header, reports::TQRBand* detail, bool& turned,
               const FooterItems& footer, const std::string& title, const std::string& field, int width,
               ui::TAlignment titleAlign, ui::TAlignment dataAlign) {
    // Title label, at the grid column's width, bold, on the column header band, with the caller's
    // title alignment.
    auto* label = header->AddPrintable<reports::TQRLabel>();
    label->SetAutoSize(false);
    label->SetCaption(title);
    label->SetWidth(width);
    label->SetTop(2);
    label->SetHeight(16);
    label->SetFont({"Arial", 10, ui::clBlack, true});
    label->SetTransparent(true);
    label->SetAlignment(titleAlign);
    auto* text = detail->AddPrintable<reports::TQRDBText>();
    text->SetAutoSize(false);
    text->SetDataSet(rep.DataSet());
    text->SetDataField(field);
    // The data text takes the label's width and left, so the title and its values line up in one
    // column.
    text->SetWidth(label->Width());
    text->SetLeft(label->Left());
    text->SetTop(1);
    text->SetHeight(16);
    text->SetFont({"Arial", 10, ui::clBlack});
    text->SetAlignment(dataAlign);
    // Right edge of the new column, compared with the detail band's width.
    double right = text->Left() + text->Width();
    // Turns at most once per listing (turned is the caller's flag) and only from portrait. On the
    // turn each footer item moves right by kDeslocamentoPaisagem, so an item at 400 goes to 728.
    if (detail->Width() < right && !turned &&
        rep.Page().Orientation() == reports::TPrinterOrientation::poPortrait) {
        rep.Page().SetOrientation(reports::TPrinterOrientation::poLandscape);
        for (reports::TQRPrintable* item : footer.items) item->SetLeft(item->Left() + kDeslocamentoPaisagem);
        turned = true;
    }
    // Checked again after a possible turn. If the column still overruns the band, both printables
    // are deleted and false tells the caller it was left out.
    if (detail->Width() < right) {
        delete label;
        delete text;
        return false;
    }
    return true;
}

// Only Integer and Float count as numeric here.
bool NumericType(db::TFieldType t) { return t == db::TFieldType::Integer || t == db::TFieldType::Float; }

}  // namespace

TF_Listagem::TF_Listagem(rtl::TComponent* owner) : TF_Relatorio_Default(owner) {
    SetName("F_Listagem");
    ColumnHeaderBand1 = CreateBand(reports::TQRBandType::rbColumnHeader, "ColumnHeaderBand1");
    ColumnHeaderBand1->SetHeight(20);
    ColumnHeaderBand1->SetColor(ui::clSilver);
    DetailBand1 = CreateBand(reports::TQRBandType::rbDetail, "DetailBand1");
    DetailBand1->SetHeight(18);
    DetailBand1->SetColor(ui::clWhite);
    // Hides two of the base report's shapes and draws a rule on top of the footer band.
    QRShape1->SetEnabled(false);
    QRShape2->SetEnabled(false);
    QRBand4->Frame().drawTop = true;
}

bool TF_Listagem::AdicionaColuna(const std::string& titulo, const std::string& campo, int largura,
                                 ui::TAlignment alinhamentoTitulo, ui::TAlignment alinhamentoDados) {
    // The footer items passed are the base report's QRLabel5, QRSysData1, QRLabel6 and QRSysData2.
    return AddColumn(*this, ColumnHeaderBand1, DetailBand1, turned_, {{QRLabel5, QRSysData1, QRLabel6, QRSysData2}},
                     titulo, campo, largura, alinhamentoTitulo, alinhamentoDados);
}

void TF_Listagem::QuickRepBeforePrint(reports::TQuickRep* sender, bool& printReport) {
    TF_Relatorio_Default::QuickRepBeforePrint(sender, printReport);
    // Takes QRLabel1's caption when no title is set, or when the title is still the one taken last
    // time. Example: a first print with caption A sets title A; if the caption then becomes B, the
    // title still equals titleTaken_ (A), so B replaces it. A title the caller set in between
    // differs from titleTaken_ and is kept.
    if (ReportTitle().empty() || ReportTitle() == titleTaken_) {
        titleTaken_ = QRLabel1->Caption();
        SetReportTitle(titleTaken_);
    }
}

void TF_Listagem::CriaRelatorio(ui::TDBGrid* Grid) {
    // A null grid or a grid without a data set leaves the report without columns; Grid is
    // dereferenced only after this check.
    SetDataSet(Grid ? Grid->DataSet() : nullptr);
    if (!DataSet()) return;
    for (int i = 0; i < Grid->ColumnCount(); ++i) {
        ui::TColumn& c = Grid->Columns(i);
        // Hidden columns are skipped. The result of AdicionaColuna is ignored, so a column left
        // out for width simply does not appear.
        if (!c.Visible) continue;
        AdicionaColuna(c.TitleText(), c.FieldName, c.Width, c.Title.Alignment, c.ShownAlignment());
    }
}

TF_Listagem5::TF_Listagem5(rtl::TComponent* owner) : TF_Relatorio_Default5(owner) {
    SetName("F_Listagem5");
    ColumnHeaderBand1 = CreateBand(reports::TQRBandType::rbColumnHeader, "ColumnHeaderBand1");
    ColumnHeaderBand1->SetHeight(20);
    ColumnHeaderBand1->SetColor(ui::clSilver);
    DetailBand1 = CreateBand(reports::TQRBandType::rbDetail, "DetailBand1");
    DetailBand1->SetHeight(18);
    DetailBand1->SetColor(ui::clWhite);
    QRShape2->SetEnabled(false);
    ShapeRodape->SetEnabled(false);
}

bool TF_Listagem5::AdicionaColuna(const std::string& titulo, const std::string& campo, int largura,
                                  ui::TAlignment alinhamento) {
    return AddColumn(*this, ColumnHeaderBand1, DetailBand1, turned_, {{QRLabel5, QRSysData1, QRLabel6, QRSysData2}},
                     titulo, campo, largura, alinhamento, alinhamento);
}

void TF_Listagem5::CriaRelatorio(ui::TDBGrid* Grid) {
    SetDataSet(Grid ? Grid->DataSet() : nullptr);
    if (!DataSet()) return;
    for (int i = 0; i < Grid->ColumnCount(); ++i) {
        ui::TColumn& c = Grid->Columns(i);
        // A column without a field is left-justified.
        db::TField* f = c.Field();
        bool right = f && NumericType(f->DataType());
        AdicionaColuna(c.TitleText(), c.FieldName, c.Width,
                       right ? ui::TAlignment::RightJustify : ui::TAlignment::LeftJustify);
    }
}

void TF_Listagem5::FromView(ui::TcxGridDBTableView* view, bool visibleOnly) {
    SetDataSet(view ? view->DataSet() : nullptr);
    if (!DataSet()) return;
    for (int i = 0; i < view->ColumnCount(); ++i) {
        ui::TcxGridDBColumn* c = view->Columns(i);
        if (visibleOnly && !c->Visible) continue;
        db::TField* f = c->Field();
        // Unlike the data grid overload, texts and dates are right-justified too.
        bool right = f && (NumericType(f->DataType()) || f->DataType() == db::TFieldType::String ||
                           f->DataType() == db::TFieldType::DateTime);
        AdicionaColuna(c->Caption, c->FieldName, c->Width,
                       right ? ui::TAlignment::RightJustify : ui::TAlignment::LeftJustify);
    }
}

// The table view takes every item; the banded view takes only the visible ones.
void TF_Listagem5::CriaRelatorio(ui::TcxGridDBTableView* cxGridTV) { FromView(cxGridTV, false); }
void TF_Listagem5::CriaRelatorio(ui::TcxGridDBBandedTableView* cxGridBDTV) { FromView(cxGridBDTV, true); }

}  // namespace forms

// The accounting-inconsistency list.
#include "forms/U_ProcessarContabilizacaoInconsistencia.h"

#include "host/U_KELVO.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Handler.h"

namespace forms {

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(rtl::TComponent* owner)
    : TF_Single_Form5(owner) {
    SetName("F_ProcessarContabilizacaoInconsistencia");
    SetCaption("Inconsistências Contábeis");
    SetClientSize(885, 560);
    // Only system menu, minimize and maximize are set on the border icons; the client size of 885
    // x 560 is the one that the tool bar widths and the grid bounds below are matched to.
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize | ui::biMaximize);
    // The panel and the tool bar take the 885 client width, so the buttons added next have the
    // full row.
    Panel_ToolBar->SetWidth(885);
    ToolBar1->SetWidth(885);

    // The divider is added before B_Imprime, and Arrange then lays out the tool bar's buttons, so
    // Arrange must run after both are added.
    ToolButton1 = ToolBarDivider(this, ToolBar1, "ToolButton1");
    B_Imprime = ui::ControlBuilder(this, ToolBar1)
                    .SpeedButton("B_Imprime", "&Imprime", kToolBarButton, ToolBarButtonLook("Imprimir o relatório"));
    ToolBar1->Arrange();

    // The query is only set up here; FormCreate opens it once the base form has been created.
    Q_Inconsistencia = new db::TQuery(this);
    Q_Inconsistencia->SetName("Q_Inconsistencia");
    Q_Inconsistencia->SetDatabaseName("Data_Base");
    // Every row is read in full. The grid's DESCRICAO column gets only the first 250 characters of
    // descricao_erro. Rows come ordered by date, then by especie.
    for (const char* line : {"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                             "  from kelvo_fis.inconsistencia_contabilizacao i", "order by i.data,",
                             "         i.especie"})
        Q_Inconsistencia->SQL().Add(line);
    // One data source feeds both the grid view and the report pipeline, so the screen and the
    // printed list show the same rows in the same order.
    DS_Inconsistencia = new db::TDataSource(this);
    DS_Inconsistencia->SetName("DS_Inconsistencia");
    DS_Inconsistencia->SetDataSet(Q_Inconsistencia);

    cxGrid1 = MakeControl<ui::TcxGrid>(this, "cxGrid1", this);
    cxGrid1->SetAlign(ui::TAlign::Client);
    // The bounds fill the client area below a 37-high tool bar (37 + 523 = 560). Client alignment
    // keeps the grid filling the window when it is resized.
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
    // Columns are created in the order of the table, so Columns(0) below is the Empresa column.
    // Every header is centred.
    for (const ColumnSpec& entry : columns) {
        ui::TcxGridDBColumn* column = cxGrid1DBTableView1->CreateColumn(entry.name, entry.field, entry.caption);
        column->HeaderAlignment = ui::TAlignment::Center;
        column->Width = entry.width;
    }
    cxGrid1DBTableView1->ShowFooter = true;
    // The footer shows a row count under the Empresa column, using the format "Total:,0".
    cxGrid1DBTableView1->FooterSummary.push_back(
        {ui::TcxSummaryKind::Count, "Total:,0", cxGrid1DBTableView1->Columns(0)});
    // The report is built after DS_Inconsistencia exists, because its pipeline binds to that data
    // source.
    BuildRelatorio();
    B_Imprime->OnClick = ui::Handler(this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);
}

namespace {

ui::TFont Arial(int size, bool bold = false, bool italic = false) {
    // The font starts black. Italic is set afterwards because the initializer only takes the name,
    // size, colour and bold.
    ui::TFont f{"Arial", size, ui::clBlack, bold};
    f.italic = italic;
    return f;
}

template <class T>
T* Put(reports::TppBand* band, double left, double top, double width, double height, ui::TFont font,
       ui::TAlignment align = ui::TAlignment::LeftJustify) {
    // This adds an element of type T to the band and sets its box, font and alignment; all
    // positions are in millimetres.
    T* e = band->Add<T>();
    e->SetBounds(left, top, width, height);
    e->SetFont(font);
    e->SetAlignment(align);
    return e;
}

reports::TppLabel* Title(reports::TppBand* band, const char* text, double left, double top, double width,
                           ui::TFont font, ui::TAlignment align = ui::TAlignment::LeftJustify) {
    // A line of its font: texts are cut at their box.
    auto* l = Put<reports::TppLabel>(band, left, top, width, font.size > 10 ? 6.5 : 4, font, align);
    l->SetCaption(text);
    return l;
}

reports::TppDBText* Field(reports::TppBand* band, const char* field, double left, double width,
                          ui::TAlignment align = ui::TAlignment::LeftJustify, const char* format = "") {
    // Every data field sits 0.5 mm down with a height of 3.5 mm, inside the 4.5 mm detail band, in
    // Arial 8. The format stays empty unless one is given, as for DATA.
    auto* t = Put<reports::TppDBText>(band, left, 0.5, width, 3.5, Arial(8), align);
    t->SetDataField(field);
    t->SetDisplayFormat(format);
    return t;
}

void Rule(reports::TppBand* band, double top, double width) {
    auto* line = band->Add<reports::TppLine>();
    // This draws a 0.5 mm horizontal line from the left edge across the given width.
    line->SetBounds(0, top, width, 0.5);
    line->Weight = 0.5;
}

}  // namespace

// A4 portrait, 6.35 mm margins (19.05 mm at the foot); positions in mm.
void TF_ProcessarContabilizacaoInconsistencia::BuildRelatorio() {
    Q_Relatorio = new reports::TppDBPipeline(this);
    Q_Relatorio->SetName("Q_Relatorio");
    Q_Relatorio->SetDataSource(DS_Inconsistencia);
    Relatorio = new reports::TppReport(this);
    Relatorio->SetName("Relatorio");
    Relatorio->Title = "Relação Inconsistências Contabilização";
    Relatorio->SetDataPipeline(Q_Relatorio);
    Relatorio->SetPaperMm(210, 297);
    Relatorio->MarginLeft = Relatorio->MarginRight = Relatorio->MarginTop = 6.35;
    Relatorio->MarginBottom = 19.05;
    // The printable width is what right-aligned items are measured from: the title, the rules and
    // the page number.
    const double width = Relatorio->PrintableWidthMm();

    reports::TppBand* header = Relatorio->AddBand(reports::TppBandType::Header, "ppHeaderBand1");
    header->SetHeight(27);
    // The title's box starts at width − 120 and is 120 wide, so it ends at the right margin.
    Title(header, "Relação Inconsistências Contabilização", width - 120, 1, 120, Arial(14, true),
            ui::TAlignment::RightJustify);
    Rule(header, 8.5, width);
    Title(header, "Empresa:", 0, 10.5, 18, Arial(9, false, true));
    // The company and the period are data: a name too long ends in "…".
    pplbEmpresa = Title(header, "", 19, 10.5, 150, Arial(9, false, true));
    pplbEmpresa->SetName("pplbEmpresa");
    pplbEmpresa->SetTextKind(text::TTextKind::Text);
    Title(header, "Período:", 0, 15, 18, Arial(9, false, true));
    pplbPeriodo = Title(header, "", 19, 15, 150, Arial(9, false, true));
    pplbPeriodo->SetName("pplbPeriodo");
    pplbPeriodo->SetTextKind(text::TTextKind::Text);
    Rule(header, 20.5, width);
    // The column heads sit between the rules at 20.5 and 26 mm. Their left edges of 0, 17, 36, 55,
    // 72 and 98 match the detail fields below.
    Title(header, "Empresa", 0, 21.8, 14, Arial(8), ui::TAlignment::RightJustify);
    Title(header, "Data", 17, 21.8, 18, Arial(8));
    Title(header, "Chave", 36, 21.8, 16, Arial(8), ui::TAlignment::RightJustify);
    Title(header, "Espécie", 55, 21.8, 16, Arial(8));
    Title(header, "Documento", 72, 21.8, 24, Arial(8));
    Title(header, "Descrição", 98, 21.8, 40, Arial(8));
    Rule(header, 26, width);

    reports::TppBand* detail = Relatorio->AddBand(reports::TppBandType::Detail, "ppDetailBand1");
    detail->SetHeight(4.5);
    Field(detail, "CODIGO_EMPRESA", 0, 14, ui::TAlignment::RightJustify);
    Field(detail, "DATA", 17, 18, ui::TAlignment::LeftJustify, "dd/mm/yyyy");
    Field(detail, "CHAVE", 36, 16, ui::TAlignment::RightJustify);
    Field(detail, "ESPECIE", 55, 16);
    Field(detail, "DOCUMENTO", 72, 24);
    // The memo prints the whole DESCRICAO_ERRO rather than the grid's 250-character DESCRICAO.
    // Stretch lets a row grow beyond 4.5 mm for long texts.
    auto* description = Put<reports::TppDBMemo>(detail, 98, 0.5, width - 98, 3.5, Arial(8));
    description->SetName("ppDBMemo1");
    description->SetDataField("DESCRICAO_ERRO");
    description->SetStretch(true);

    reports::TppBand* footer = Relatorio->AddBand(reports::TppBandType::Footer, "ppFooterBand1");
    footer->SetHeight(6);
    Rule(footer, 0, width);
    Title(footer, "Kelvo - Sistemas Corporativos - RB", 0, 1.2, 70, Arial(9));
    Title(footer, "Emissão:", 90, 1.2, 16, Arial(9));
    auto* date = Put<reports::TppSystemVariable>(footer, 106, 1.2, 25, 4, Arial(9));
    date->SetVarType(reports::TppVarType::PrintDate);
    Title(footer, "Pag.:", width - 22, 1.2, 10, Arial(9));
    // The page number fills the last 12 mm, from width − 12 to width, right-justified, and its
    // label takes the 10 mm before it.
    auto* page = Put<reports::TppSystemVariable>(footer, width - 12, 1.2, 12, 4, Arial(9), ui::TAlignment::RightJustify);
    page->SetVarType(reports::TppVarType::PageNo);

    // The captions are set at print time because the header labels are created empty.
    Relatorio->BeforePrint = ui::Handler(this, &TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(reports::TppReport*) {
    // These strings are filled in FormCreate, so a print before FormCreate would show empty
    // company and period lines.
    pplbEmpresa->SetCaption(sEmpresaContabil);
    pplbPeriodo->SetCaption(sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(rtl::TComponent*) {
    // The device is set to Printer on every click, so the list goes straight to the printer
    // without a preview.
    Relatorio->SetDeviceType("Printer");
    Relatorio->Print();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    FireDestroy();
    // The global is cleared only if it still points at this window, so another instance's pointer
    // is left alone.
    if (F_ProcessarContabilizacaoInconsistencia == this) F_ProcessarContabilizacaoInconsistencia = nullptr;
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(rtl::TComponent* sender) {
    // The base's FormCreate runs first, then the query opens and fills the grid.
    TF_Single_Form5::FormCreate(sender);
    Q_Inconsistencia->Open();
    // The company name is looked up from the current company's code, passed as a double.
    sEmpresaContabil = host::NomeDaEmpresa(static_cast<double>(host::EmpresaAtual().AsInteger()));
    // Both ends of the period are the server's date, each read by its own call.
    sPeriodoContabil = rtl::DateToStr(host::DataServidor()) + " a " + rtl::DateToStr(host::DataServidor());
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(rtl::TComponent* sender) {
    // FormShow adds nothing to the base's behaviour.
    TF_Single_Form5::FormShow(sender);
}

}  // namespace forms

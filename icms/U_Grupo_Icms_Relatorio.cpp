// The ICMS group conference report.
#include "icms/U_Grupo_Icms_Relatorio.h"

#include "forms/U_Preview.h"
#include "host/TBitmap.h"
#include "host/U_KELVO.h"
#include "icms/U_Grupo_Icms_Detalhe.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Handler.h"

namespace icms {

namespace {

using reports::InchToMm;

// A4 width minus both 6.35 mm margins: 210 − 12.7 = 197.3 mm. Full-width rules, bars and the
// sub-report use it.
constexpr double kPageWidth = 210 - 2 * 6.35;  // across the page inside the margins

ui::TFont Arial(int size, bool bold = false) { return ui::TFont{"Arial", size, ui::clBlack, bold}; }

reports::TppLabel* Label(reports::TppBand* band, const char* caption, double left, double top, double width,
                         ui::TFont font = Arial(7), ui::TAlignment align = ui::TAlignment::LeftJustify) {
    auto* l = band->Add<reports::TppLabel>();
    l->SetCaption(caption);
    // Fonts above 8 points get a 6.5 mm box and the rest 3.5 mm. The 14-point title gets 6.5; the
    // 7- and 8-point labels get 3.5.
    l->SetBounds(left, top, width, font.size > 8 ? 6.5 : 3.5);  // a line of its font: texts are cut at their box
    l->SetFont(font);
    l->SetAlignment(align);
    return l;
}

// A data field printed in 7-point Arial on a 3.5 mm line. An empty format leaves the value's own
// formatting.
reports::TppDBText* Text(reports::TppBand* band, reports::TppDBPipeline* pipeline, const char* field, double left,
                         double top, double width, ui::TAlignment align = ui::TAlignment::LeftJustify,
                         const char* format = "") {
    auto* t = band->Add<reports::TppDBText>();
    t->SetDataPipeline(pipeline);
    t->SetDataField(field);
    t->SetBounds(left, top, width, 3.5);
    t->SetFont(Arial(7));
    t->SetAlignment(align);
    t->SetDisplayFormat(format);
    return t;
}

// Without left and width, a rule spans the whole printable width.
reports::TppLine* Rule(reports::TppBand* band, double top, double left = 0, double width = kPageWidth) {
    auto* line = band->Add<reports::TppLine>();
    line->SetBounds(left, top, width, 0.5);
    line->Weight = 0.5;
    return line;
}

// A filled full-width shape, drawn behind the group headers' texts.
reports::TppShape* Bar(reports::TppBand* band, double top, double height, ui::TColor color) {
    auto* bar = band->Add<reports::TppShape>();
    bar->SetBounds(0, top, kPageWidth, height);
    bar->BrushColor = color;
    return bar;
}

}  // namespace

// The order is needed. BuildReport sets ppBDEPipeline1, which BuildQueries creates. The bands and
// groups need ppReport1. The sub-report is placed in ppDetailBand1. ConnectHandlers needs the
// report and both bands it hooks.
TGrupoIcmsRelatorio::TGrupoIcmsRelatorio(TF_Grupo_Icms_Detalhe* window) : rtl::TComponent(window), window_(window) {
    SetName("GrupoIcmsRelatorio");
    BuildQueries();
    BuildReport();
    BuildHeaderBand();
    BuildGroups();
    BuildDetailBand();
    BuildTaxesSubReport();
    BuildFooterBand();
    ConnectHandlers();
}

// The rules of the group and, per rule, the taxes added to it, each with the
// pipeline the report reads it through.
void TGrupoIcmsRelatorio::BuildQueries() {
    Q_Relatorio = new db::TQuery(this);
    Q_Relatorio->SetName("Q_Relatorio");
    Q_Relatorio->SetDatabaseName("Data_Base");
    // One row per rule of the group. The inner joins drop rules whose category or tax situation
    // has no match. The order by starts with the group code and the destination, so each report
    // group's rows come together.
    for (const char* line : {
             "SELECT /*PRG# 4433*/ GI.SEQUENCIAL_GRUPO_ICMS,",
             "       GI.CODIGO_GRUPO_ICMS,",
             "       GI.DESCRICAO DESC_GRUPO_ICMS,",
             "       IGI.DESTINO,",
             "       TO_CHAR(CP.SEQUENCIAL_CATEGORIA_PEDIDO, '99999999') || ' - ' || CP.DESCRICAO DESC_CATEGORIA,",
             "       CP.SEQUENCIAL_CATEGORIA_PEDIDO,",
             "       IGI.CODIGO_NATUREZA_OPERACAO,",
             "       TO_CHAR(IGI.CODIGO_SITUACAO_TRIBUTARIA, '99999000') || ' - ' || ST.DESCRICAO DESC_SITUACAO_TRIBUTARIA,",
             "       IGI.CODIGO_SITUACAO_TRIBUTARIA,",
             "       IGI.ALIQUOTA,",
             "       IGI.REDUCAO,",
             "       IGI.GERA_COMISSAO,",
             "       IGI.GERA_CONTAS_RECEBER,",
             "       IGI.GERA_SAIDA_ESTOQUE,",
             "       SUBSTR(IGI.OBSERVACAO, 1, 255) OBSERVACAO,",
             "       IGI.SEQUENCIAL_ITEM_GRUPO_ICMS",
             "  FROM KELVO_VEN.GRUPO_ICMS GI,",
             "       KELVO_VEN.ITEM_GRUPO_ICMS IGI,",
             "       KELVO_VEN.CATEGORIA_PEDIDO CP,",
             "       KELVO_FIS.SITUACAO_TRIBUTARIA ST",
             " WHERE GI.SEQUENCIAL_GRUPO_ICMS = IGI.SEQUENCIAL_GRUPO_ICMS",
             "   AND IGI.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO",
             "   AND IGI.CODIGO_SITUACAO_TRIBUTARIA = ST.CODIGO_SITUACAO_TRIBUTARIA",
             "   AND GI.SEQUENCIAL_GRUPO_ICMS = :SEQUENCIAL_GRUPO_ICMS",
             " ORDER BY GI.CODIGO_GRUPO_ICMS, IGI.DESTINO, CP.SEQUENCIAL_CATEGORIA_PEDIDO, IGI.CODIGO_NATUREZA_OPERACAO"})
        Q_Relatorio->SQL().Add(line);
    // The parameter is typed as a float because AbreConsultas sets it with SetAsFloat.
    Q_Relatorio->ParamByName("SEQUENCIAL_GRUPO_ICMS").SetDataType(db::TFieldType::Float);
    DS_Relatorio = new db::TDataSource(this);
    DS_Relatorio->SetName("DS_Relatorio");
    DS_Relatorio->SetDataSet(Q_Relatorio);

    Q_R_ImpostosAgregados = new db::TQuery(this);
    Q_R_ImpostosAgregados->SetName("Q_R_ImpostosAgregados");
    Q_R_ImpostosAgregados->SetDatabaseName("Data_Base");
    // The added taxes of one rule, with their type's description, in their order.
    for (const char* line : {"select /*PRG# 4433*/ ip.*,", "       t.descricao descricao_tipo_imposto",
                             "  from kelvo_ven.item_grupo_icms_imposto ip,", "       kelvo_fis.tipo_imposto t",
                             " where ip.codigo_tipo_imposto = t.codigo_tipo_imposto",
                             "   and ip.sequencial_item_grupo_icms = :sequencial_item_grupo_icms",
                             " order by ip.ordem"})
        Q_R_ImpostosAgregados->SQL().Add(line);
    Q_R_ImpostosAgregados->ParamByName("sequencial_item_grupo_icms").SetDataType(db::TFieldType::Float);
    DS_R_ImpostoAgregado = new db::TDataSource(this);
    DS_R_ImpostoAgregado->SetName("DS_R_ImpostoAgregado");
    DS_R_ImpostoAgregado->SetDataSet(Q_R_ImpostosAgregados);

    ppBDEPipeline1 = new reports::TppDBPipeline(this);
    ppBDEPipeline1->SetName("ppBDEPipeline1");
    ppBDEPipeline1->SetDataSource(DS_Relatorio);
    ppBDEPipeline2 = new reports::TppDBPipeline(this);
    ppBDEPipeline2->SetName("ppBDEPipeline2");
    ppBDEPipeline2->SetDataSource(DS_R_ImpostoAgregado);
}

void TGrupoIcmsRelatorio::BuildReport() {
    ppReport1 = new reports::TppReport(this);
    ppReport1->SetName("ppReport1");
    ppReport1->Title = "Grupo ICMS";
    // A4 portrait with 6.35 mm on every side.
    ppReport1->SetPaperMm(210, 297);
    ppReport1->MarginLeft = ppReport1->MarginRight = ppReport1->MarginTop = ppReport1->MarginBottom = 6.35;
    ppReport1->SetDeviceType("Screen");
    ppReport1->SetDataPipeline(ppBDEPipeline1);
}

// The logo and the title over a rule.
void TGrupoIcmsRelatorio::BuildHeaderBand() {
    ppHeaderBand1 = ppReport1->AddBand(reports::TppBandType::Header, "ppHeaderBand1");
    // The band is 23 mm: the logo spans 1.3 to 18.5 mm and the rule sits at 20.6 mm.
    ppHeaderBand1->SetHeight(23.0);
    ppImage1 = ppHeaderBand1->Add<reports::TppImage>("ppImage1");
    ppImage1->SetBounds(1.3, 1.3, 47.4, 17.2);
    ppImage1->Center = true;
    ppImage1->MaintainAspectRatio = false;
    ppImage1->Stretch = true;
    // The title runs from 163.8 to 196.8 mm, just inside the 197.3 mm width.
    Label(ppHeaderBand1, "Grupo ICMS", 163.8, 6, 33, Arial(14, true));
    Rule(ppHeaderBand1, 20.6);
}

// By group, with the column titles under the group's bar, then by destination.
void TGrupoIcmsRelatorio::BuildGroups() {
    // The outer group breaks on each change of group code. The inner group below breaks on
    // destination.
    ppGroup1 = ppReport1->AddGroup("CODIGO_GRUPO_ICMS", "ppGroup1");
    reports::TppBand* g1 = ppGroup1->HeaderBand();
    g1->SetName("ppGroupHeaderBand1");
    g1->SetHeight(10.6);
    Bar(g1, 0, 5.3, text::RgbColor(207, 207, 207));
    Label(g1, "Grupo ICMS:", 0.5, 0.9, 17, Arial(7, true), ui::TAlignment::RightJustify);
    // The code is a NUMBER, read as a float, which prints up to 15 digits
    // before it turns to an exponent: room for 15 digits of 7 points.
    constexpr double kCodeLeft = 18, kCodeWidth = 21;
    Text(g1, ppBDEPipeline1, "CODIGO_GRUPO_ICMS", kCodeLeft, 0.9, kCodeWidth, ui::TAlignment::RightJustify);
    // The description starts 2 mm after the code: 18 + 21 + 2 = 41 mm, and it runs the remaining
    // 197.3 − 41 = 156.3 mm.
    constexpr double kDescriptionLeft = kCodeLeft + kCodeWidth + 2;
    Text(g1, ppBDEPipeline1, "DESC_GRUPO_ICMS", kDescriptionLeft, 0.9, kPageWidth - kDescriptionLeft);
    Rule(g1, 5.6);
    // "Redução" stands 1.3 mm left of 82.8 mm, where it ran into "Comissão";
    // it stays clear of "Alíquota" and over the reductions' column.
    const struct {
        const char* caption;
        double left;
    } titles[] = {{"Categoria", 0.5}, {"CFOP", 51.3},     {"S.Tribut.", 59.3}, {"Alíquota", 70.4},  {"Redução", 81.5},
                  {"Comissão", 92.9}, {"A Receber", 104.5}, {"Estoque", 116.7}, {"Observação", 127.0}};
    // The titles sit at 6.4 mm, between the rules at 5.6 and 10.1 mm. Each gets a 15 mm box.
    for (const auto& t : titles) Label(g1, t.caption, t.left, 6.4, 15);
    Rule(g1, 10.1);
    ppGroup1->FooterBand()->SetName("ppGroupFooterBand1");

    ppGroup2 = ppReport1->AddGroup("DESTINO", "ppGroup2");
    reports::TppBand* g2 = ppGroup2->HeaderBand();
    g2->SetName("ppGroupHeaderBand2");
    g2->SetHeight(5.3);
    // A lighter bar than the group's, inset 0.3 mm within the 5.3 mm band.
    Bar(g2, 0.3, 4.7, text::RgbColor(226, 226, 226));
    Label(g2, "Destino:", 0.5, 0.9, 12, Arial(7, true), ui::TAlignment::RightJustify);
    Text(g2, ppBDEPipeline1, "DESTINO", 13.5, 0.9, 20);
    ppGroup2->FooterBand()->SetName("ppGroupFooterBand2");
}

// One rule a line; the sub-report of its taxes sits under the line.
void TGrupoIcmsRelatorio::BuildDetailBand() {
    ppDetailBand1 = ppReport1->AddBand(reports::TppBandType::Detail, "ppDetailBand1");
    // 0.3333 inch is about 8.47 mm: one line of the rule with no taxes. ppDetailBand1BeforePrint
    // resets it for each rule.
    ppDetailBand1->SetHeight(InchToMm(0.3333));
    Text(ppDetailBand1, ppBDEPipeline1, "DESC_CATEGORIA", 0.5, 0.8, 45.5);
    Text(ppDetailBand1, ppBDEPipeline1, "CODIGO_NATUREZA_OPERACAO", 46.8, 0.8, 10, ui::TAlignment::RightJustify);
    Text(ppDetailBand1, ppBDEPipeline1, "CODIGO_SITUACAO_TRIBUTARIA", 59.3, 0.8, 8, ui::TAlignment::RightJustify);
    // Rates up to "99,99 %" fill the 9.8 mm before the reduction's column;
    // a reduction has room up to "100,00 %".
    Text(ppDetailBand1, ppBDEPipeline1, "ALIQUOTA", 70.4, 0.8, 9.8, ui::TAlignment::RightJustify, "0.00 %");
    // The reduction runs from 80.4 to 92.4 mm, ending before the commission box at 96.0 mm.
    Text(ppDetailBand1, ppBDEPipeline1, "REDUCAO", 80.4, 0.8, 12, ui::TAlignment::RightJustify, "0.00 %");
    // The three flags print as check boxes under their titles. The field values "1" and "0" stand
    // for checked and unchecked.
    for (auto [field, left] : {std::pair{"GERA_COMISSAO", 96.0}, {"GERA_CONTAS_RECEBER", 108.2}, {"GERA_SAIDA_ESTOQUE", 119.3}}) {
        auto* box = ppDetailBand1->Add<reports::TppDBCheckBox>();
        box->SetDataPipeline(ppBDEPipeline1);
        box->SetDataField(field);
        box->SetBounds(left, 0.8, 3, 3);
        box->BooleanTrue = "1";
        box->BooleanFalse = "0";
    }
    auto* note = ppDetailBand1->Add<reports::TppDBMemo>("ppDBMemo1");
    note->SetDataPipeline(ppBDEPipeline1);
    note->SetDataField("OBSERVACAO");
    // The note runs from 127 mm to the page edge, 70.3 mm wide. Stretch and character wrap let
    // long notes grow downward instead of being cut. The query already limits a note to 255
    // characters.
    note->SetBounds(127.0, 0.8, kPageWidth - 127.0, 3.5);
    note->SetFont(Arial(7));
    note->SetStretch(true);
    note->SetCharWrap(true);
}

void TGrupoIcmsRelatorio::BuildTaxesSubReport() {
    ppSubReport1 = ppDetailBand1->Add<reports::TppSubReport>("ppSubReport1");
    // 0.2813 inch is about 7.14 mm: below the line's texts, which end at 0.8 + 3.5 = 4.3 mm.
    ppSubReport1->SetBounds(0, InchToMm(0.2813), kPageWidth, 4);
    reports::TppReport* sub = ppSubReport1->Report();
    sub->SetName("ppChildReport1");
    sub->SetDataPipeline(ppBDEPipeline2);
    // The title band holds the heading and the column titles of the taxes. It prints before the
    // tax lines.
    reports::TppBand* title = sub->AddBand(reports::TppBandType::Title, "ppTitleBand1");
    title->SetHeight(7.5);
    ui::TFont underlined = Arial(7);
    underlined.underline = true;
    Label(title, "Impostos Agregados", 10, 0.3, 40, underlined);
    Label(title, "Ordem", 10, 3.6, 10, Arial(7), ui::TAlignment::RightJustify);
    Label(title, "Tipo Imposto", 22, 3.6, 16, Arial(7), ui::TAlignment::RightJustify);
    Label(title, "Nome", 41, 3.6, 40);
    Label(title, "Aliquota", 110, 3.6, 15, Arial(7), ui::TAlignment::RightJustify);
    // The rule spans 10 to 125 mm, the same span as the tax columns (the rate ends at 110 + 15).
    Rule(title, 7.0, 10, 115);
    reports::TppBand* taxes = sub->AddBand(reports::TppBandType::Detail, "ppDetailBand2");
    taxes->SetHeight(3.8);
    Text(taxes, ppBDEPipeline2, "ORDEM", 10, 0.2, 10, ui::TAlignment::RightJustify);
    Text(taxes, ppBDEPipeline2, "CODIGO_TIPO_IMPOSTO", 22, 0.2, 16, ui::TAlignment::RightJustify);
    Text(taxes, ppBDEPipeline2, "DESCRICAO_TIPO_IMPOSTO", 41, 0.2, 65);
    Text(taxes, ppBDEPipeline2, "ALIQUOTA", 110, 0.2, 15, ui::TAlignment::RightJustify, "0.00 %");
}

// The maker, the user, the time of printing and the page.
void TGrupoIcmsRelatorio::BuildFooterBand() {
    ppFooterBand1 = ppReport1->AddBand(reports::TppBandType::Footer, "ppFooterBand1");
    ppFooterBand1->SetHeight(4.2);
    Rule(ppFooterBand1, 0);
    Label(ppFooterBand1, "Kelvo - Sistemas Corporativos", 0, 0.6, 50, Arial(8));
    // BeforePrint replaces this caption with "Usuário: " and the database user's name.
    ppNomeUsuario = Label(ppFooterBand1, "Usuário:", 55, 0.6, 50, Arial(8));
    ppNomeUsuario->SetName("ppNomeUsuario");
    ppNomeUsuario->SetTextKind(text::TTextKind::Text);  // it prints the user's name
    auto* when = ppFooterBand1->Add<reports::TppSystemVariable>("ppSystemVariable1");
    when->SetVarType(reports::TppVarType::PrintDateTime);
    when->SetBounds(110, 0.6, 40, 3.5);
    when->SetFont(Arial(8));
    auto* page = ppFooterBand1->Add<reports::TppSystemVariable>("ppSystemVariable2");
    page->SetVarType(reports::TppVarType::PageNoDesc);
    // The page number runs right-aligned from 150 mm to the page edge, 47.3 mm wide.
    page->SetBounds(150, 0.6, kPageWidth - 150, 3.5);
    page->SetFont(Arial(8));
    page->SetAlignment(ui::TAlignment::RightJustify);
}

void TGrupoIcmsRelatorio::ConnectHandlers() {
    ppReport1->BeforePrint = ui::Handler(this, &TGrupoIcmsRelatorio::ppReport1BeforePrint);
    ppHeaderBand1->BeforePrint = ui::Handler(this, &TGrupoIcmsRelatorio::ppHeaderBand1BeforePrint);
    ppDetailBand1->BeforePrint = ui::Handler(this, &TGrupoIcmsRelatorio::ppDetailBand1BeforePrint);
}

namespace {

// Returns 0 for a null or closed data set, a missing field or a null value. A group with no
// current row thus queries key 0.
double FloatOrZero(db::TDataSet* ds, const char* field) {
    if (!ds || !ds->Active()) return 0;
    db::TField* f = ds->FindField(field);
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

}  // namespace

// The rules query is opened for the group of the detail window's current row. Then the taxes query
// is opened for the first rule. ppDetailBand1BeforePrint reopens the taxes query for each later
// rule.
void TGrupoIcmsRelatorio::AbreConsultas() {
    Q_Relatorio->Close();
    Q_Relatorio->ParamByName("SEQUENCIAL_GRUPO_ICMS").SetAsFloat(
        FloatOrZero(window_->Q_Item_Grupo_Icms, "SEQUENCIAL_GRUPO_ICMS"));
    Q_Relatorio->Open();
    Q_R_ImpostosAgregados->Close();
    Q_R_ImpostosAgregados->ParamByName("sequencial_item_grupo_icms")
        .SetAsFloat(FloatOrZero(Q_Relatorio, "SEQUENCIAL_ITEM_GRUPO_ICMS"));
    Q_R_ImpostosAgregados->Open();
}

// The preview window is freed whether Execute returns or throws; an exception is passed on after
// the free.
void TGrupoIcmsRelatorio::SpeedButton1Click(rtl::TComponent*) {
    AbreConsultas();
    ppReport1->SetDeviceType("Screen");
    forms::F_Preview = ui::CreateForm<forms::TF_Preview>(window_);
    try {
        forms::F_Preview->Execute(ppReport1);
    } catch (...) {
        if (forms::F_Preview) forms::F_Preview->Free();
        throw;
    }
    if (forms::F_Preview) forms::F_Preview->Free();
}

void TGrupoIcmsRelatorio::ppReport1BeforePrint(reports::TppReport*) {
    // Set at each print, so every run shows the current database user.
    ppNomeUsuario->SetCaption("Usuário: " + host::UsuarioBanco());
}

void TGrupoIcmsRelatorio::ppHeaderBand1BeforePrint(reports::TppBand*) {
    // The tag marks the logo as already loaded. Only the first header print of a visible image
    // loads it; later pages and later runs skip this.
    if (!ppImage1->Visible() || ppImage1->Tag() != 0) return;
    ppImage1->SetTag(1);
    try {
        // Cleared first, so that an exception or a missing logo leaves no earlier picture behind.
        ppImage1->Picture().Clear();
        std::unique_ptr<host::TBitmap> logo = host::LogotipoEmpresa();
        if (logo) ppImage1->Picture().LoadFromBytes(logo->Bytes());
    } catch (const std::exception&) {
        // A logo that cannot be read leaves the picture empty.
    }
}

void TGrupoIcmsRelatorio::ppDetailBand1BeforePrint(reports::TppBand*) {
    // Before each rule's line, its own taxes are read, keyed by the rule's current
    // SEQUENCIAL_ITEM_GRUPO_ICMS.
    Q_R_ImpostosAgregados->Close();
    Q_R_ImpostosAgregados->ParamByName("sequencial_item_grupo_icms")
        .SetAsFloat(FloatOrZero(Q_Relatorio, "SEQUENCIAL_ITEM_GRUPO_ICMS"));
    Q_R_ImpostosAgregados->Open();
    if (!Q_R_ImpostosAgregados->IsEmpty()) {
        // With taxes, the band grows to 0.4375 inch, about 11.11 mm, and the sub-report is placed
        // at about 7.14 mm.
        ppDetailBand1->SetHeight(InchToMm(0.4375));
        ppSubReport1->SetTop(InchToMm(0.2813));
        ppSubReport1->SetVisible(true);
    } else {
        ppSubReport1->SetVisible(false);
        ppDetailBand1->SetHeight(InchToMm(0.3333));
    }
}

}  // namespace icms

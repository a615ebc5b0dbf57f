// The item window's composition: its panels, tab pages, controls and the
// queries it owns, built in the window's component order.
#include "forms/C_Global_Form.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "platform/ui/ControlBuilder.h"

namespace icms {

namespace {

using forms::MakeControl;

// The building blocks of the layout, on the control builder with this
// window's sizes: every data control is bound to its field here and to the
// rule row's data source when the window is shown.
struct Builder {
    // Passed as owner to every control and query built here.
    ui::TForm* form;

    // Every helper builds through a ControlBuilder for form and places the control on parent.
    ui::ControlBuilder In(ui::TWinControl* parent) const { return ui::ControlBuilder(form, parent); }

    // Edits default to 65 pixels wide, and the unit offsets assume this: an edit at left 8 ends at
    // 73, and its "%" sits at 77.
    ui::TDBEdit* Edit(const char* name, const char* field, ui::TWinControl* parent, int left, int top,
                      int width = 65) {
        return In(parent).DBEdit(name, field, {left, top, width});
    }
    // A labelled numeric edit with its "%" (or other) unit label after it.
    ui::TDBEdit* Rate(const char* name, const char* field, const char* caption, ui::TWinControl* parent, int left,
                      int top, const char* unitName = nullptr, const char* unit = "%") {
        // Example with left 8 and top 8: the caption is at (8, 8), the edit at (8, 23) and the
        // unit at (77, 27). The caption label is named "Lbl_" plus the edit's name.
        In(parent).Label((std::string("Lbl_") + name).c_str(), caption, {left, top});
        auto* edit = Edit(name, field, parent, left, top + 15);
        // Without unitName, the unit label is named "Lbl_Unit_" plus the edit's name. An empty
        // unit still creates its label, as the DAE code does.
        if (unitName) In(parent).Label(unitName, unit, {left + 69, top + 19});
        else In(parent).Label((std::string("Lbl_Unit_") + name).c_str(), unit, {left + 69, top + 19});
        return edit;
    }
    ui::TDBText* Text(const char* name, const char* field, ui::TWinControl* parent, int left, int top,
                      int width = 250) {
        // Height fixed at 17, one line of text.
        return In(parent).DBText(name, field, {left, top, width, 17});
    }
    // The bound field stores "1" when checked and "0" when not.
    ui::TDBCheckBox* Check(const char* name, const char* field, const char* caption, ui::TWinControl* parent,
                           int left, int top, int width = 220) {
        auto* box = MakeControl<ui::TDBCheckBox>(form, name, parent);
        box->SetDataField(field);
        box->SetCaption(caption);
        box->ValueChecked = "1";
        box->ValueUnchecked = "0";
        box->SetBounds(left, top, width, 17);
        return box;
    }
    // Panels span the 760-pixel width with no bevel. Once aligned to the top, only their height
    // matters.
    ui::TPanel* Panel(const char* name, ui::TWinControl* parent, ui::TAlign align, int height) {
        auto* panel = MakeControl<ui::TPanel>(form, name, parent);
        panel->SetAlign(align);
        panel->SetBounds(0, 0, 760, height);
        panel->SetBevelOuter(ui::TBevelCut::None);
        return panel;
    }
    ui::TGroupBox* Group(const char* name, const char* caption, ui::TWinControl* parent, int left, int top,
                         int width, int height) {
        auto* group = MakeControl<ui::TGroupBox>(form, name, parent);
        group->SetCaption(caption);
        group->SetBounds(left, top, width, height);
        return group;
    }
    // Items go through AddItem in list order, so each caption keeps its own stored value.
    TDBRadioGroup* Radio(const char* name, const char* field, const char* caption, ui::TWinControl* parent,
                         int left, int top, int width, int height, int columns,
                         std::initializer_list<std::pair<const char*, const char*>> items) {
        // The radio group's value pairs come from items; its caption may be empty when a separate
        // label names it.
        auto* radio = MakeControl<TDBRadioGroup>(form, name, parent);
        radio->SetDataField(field);
        radio->SetCaption(caption);
        radio->SetBounds(left, top, width, height);
        radio->SetColumns(columns);
        for (const auto& [itemCaption, value] : items) radio->AddItem(itemCaption, value);
        return radio;
    }
    // The sheet is created without a parent and attached to pages. With tabVisible false, the page
    // exists but its tab is not shown.
    ui::TTabSheet* Sheet(const char* name, const char* caption, ui::TPageControl* pages, bool tabVisible) {
        auto* sheet = MakeControl<ui::TTabSheet>(form, name, nullptr);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        sheet->SetTabVisible(tabVisible);
        return sheet;
    }
    // Queries are only named and tied to the "Data_Base" database here; the SQL is added by the
    // callers.
    db::TQuery* Query(const char* name) {
        auto* query = new db::TQuery(form);
        query->SetName(name);
        query->SetDatabaseName("Data_Base");
        return query;
    }
};

}  // namespace

// Builds three top-aligned panels, then the page control that fills what is left. Every tab sheet
// the other Build methods fill is created here, so this must run before them.
void TF_Grupo_Icms_Item::BuildHeader() {
    Builder b{this};
    Panel3 = b.Panel("Panel3", this, ui::TAlign::Top, 118);
    // Header rows are 24 pixels apart: label at 8, code edit at 120, look-up button at 187 and
    // description at 214.
    Label1 = b.In(Panel3).Label("Label1", "Natureza Operação", {8, 6});
    DBEdit2 = b.Edit("DBEdit2", "CODIGO_NATUREZA_OPERACAO", Panel3, 120, 3);
    B_Pesquisa = b.In(Panel3).LookupButton("B_Pesquisa", {187, 2});
    DBText1 = b.Text("DBText1", "NOME", Panel3, 214, 6, 420);
    Label2 = b.In(Panel3).Label("Label2", "Destino", {8, 30});
    DBEdit4 = b.Edit("DBEdit4", "DESTINO", Panel3, 120, 27);
    // DESTINO is typed in upper case.
    DBEdit4->SetCharCase(ui::TEditCharCase::UpperCase);
    b_destino = b.In(Panel3).LookupButton("b_destino", {187, 26});
    DBText2 = b.Text("DBText2", "DESCRICAO_DESTINO", Panel3, 214, 30, 420);
    Label3 = b.In(Panel3).Label("Label3", "Categoria Pedido", {8, 54});
    DBEdit1 = b.Edit("DBEdit1", "SEQUENCIAL_CATEGORIA_PEDIDO", Panel3, 120, 51);
    b_categoria = b.In(Panel3).LookupButton("b_categoria", {187, 50});
    DBText3 = b.Text("DBText3", "DESCRICAO_CATEGORIA", Panel3, 214, 54, 420);
    Label7 = b.In(Panel3).Label("Label7", "Situação Tributária", {8, 78, 110});
    DBEdit3 = b.Edit("DBEdit3", "CODIGO_SITUACAO_TRIBUTARIA", Panel3, 120, 75);
    b_tributaria = b.In(Panel3).LookupButton("b_tributaria", {187, 74});
    // Room for the longest tax-situation descriptions (the monophasic fuel ones).
    DBText4 = b.Text("DBText4", "DESCRICAO_SITUACAO_TRIBUTARIA", Panel3, 214, 78, 530);
    // Right-justified in 118 pixels starting at 120, the caption ends at 238, just before the rate
    // edit at 242. A longer caption grows leftwards.
    Label5 = b.In(Panel3).Label("Label5", "Alíquota", {120, 99, 118});
    Label5->SetAlignment(ui::TAlignment::RightJustify);
    DBEdit5 = b.Edit("DBEdit5", "ALIQUOTA", Panel3, 242, 96);
    // The unit sits at 311, 69 pixels right of the rate edit, the same offset Rate uses.
    Label8 = b.In(Panel3).Label("Label8", "%", {311, 99, 50});
    SpB_TributacaoMonofasica = b.In(Panel3).LookupButton("SpB_TributacaoMonofasica", {380, 95});
    // This look-up button, right of the rate row, is hidden when built.
    SpB_TributacaoMonofasica->SetVisible(false);
    // The "Inciso" row sits right of the rate: the rate's caption grows to
    // the left for monophasic CSTs.
    LblInciso = b.In(Panel3).Label("LblInciso", "Inciso", {420, 99});
    // Edit bound to IVA_INCISO, placed right of its "Inciso" label.
    DBEditInciso = b.Edit("DBEditInciso", "IVA_INCISO", Panel3, 462, 96);

    // The Suframa discount row has its own 28-pixel panel under the header.
    PnlDesconto = b.Panel("PnlDesconto", this, ui::TAlign::Top, 28);
    Label9 = b.In(PnlDesconto).Label("Label9", "Desconto Suframa", {8, 7});
    DBEdit11 = b.Edit("DBEdit11", "DESCONTO_SUFRAMA", PnlDesconto, 120, 4);
    Label10 = b.In(PnlDesconto).Label("Label10", "%", {189, 7});

    Panel6 = b.Panel("Panel6", this, ui::TAlign::Top, 78);
    Label4 = b.In(Panel6).Label("Label4", "Observação", {8, 4});
    // The memo is built directly, since Builder has no memo helper. It spans 432 by 68 pixels at
    // left 120.
    DBMemo1 = MakeControl<ui::TDBMemo>(this, "DBMemo1", Panel6);
    DBMemo1->SetDataField("OBSERVACAO");
    DBMemo1->SetBounds(120, 4, 432, 68);
    DBMemo1->SetColor(ui::clWindow);
    DBMemo1->SetTabStop(true);
    // Three switches in a 170-pixel column right of the memo, stacked 22 pixels apart at 6, 28 and
    // 50.
    AdrockDBCheckBox1 = b.Check("AdrockDBCheckBox1", "GERA_COMISSAO", "Gera Comissão", Panel6, 570, 6, 170);
    AdrockDBCheckBox2 = b.Check("AdrockDBCheckBox2", "GERA_CONTAS_RECEBER", "Gera Contas a Receber", Panel6, 570, 28, 170);
    AdrockDBCheckBox3 = b.Check("AdrockDBCheckBox3", "GERA_SAIDA_ESTOQUE", "Gera Saida do Estoque", Panel6, 570, 50, 170);

    // Client alignment gives the pages all the height left below the top panels.
    PageControl1 = MakeControl<ui::TPageControl>(this, "PageControl1", this);
    PageControl1->SetAlign(ui::TAlign::Client);
    PageControl1->SetBounds(0, 0, 760, 405);
    // Tabs appear in creation order. TabSheet1, TabSheet3 and tabBeneficioFiscal are built with
    // their tabs hidden.
    TabGeral = b.Sheet("TabGeral", "Geral", PageControl1, true);
    TabImpostoAgregado = b.Sheet("TabImpostoAgregado", "Impostos Agregados", PageControl1, true);
    TabProdutoPauta = b.Sheet("TabProdutoPauta", "Pauta", PageControl1, true);
    TabSheet1 = b.Sheet("TabSheet1", "Crédito Presumido (MS)", PageControl1, false);
    TabSheet3 = b.Sheet("TabSheet3", "Crédito Presumido (MT)", PageControl1, false);
    TabS_BeneficioFiscal = b.Sheet("TabS_BeneficioFiscal", "Benefício Fiscal", PageControl1, true);
    TabSheet2 = b.Sheet("TabSheet2", "Substituição Tributária Antecipada ", PageControl1, true);
    tbsDIFAL = b.Sheet("tbsDIFAL", "DIFAL", PageControl1, true);
    tabSimplesNacional = b.Sheet("tabSimplesNacional", "Simples Nacional", PageControl1, true);
    tabConsumidorFinal = b.Sheet("tabConsumidorFinal", "Consumidor Final", PageControl1, true);
    TBS_Fundersul = b.Sheet("TBS_Fundersul", "Fundersul", PageControl1, true);
    tabBeneficioFiscal = b.Sheet("tabBeneficioFiscal", "Beneficio Fiscal ICMS", PageControl1, false);
    tabDief = b.Sheet("tabDief", "DIEF", PageControl1, true);
    // The window opens on the general tab.
    PageControl1->SetActivePage(TabGeral);
}

// Fills TabGeral, so BuildHeader must already have run.
void TF_Grupo_Icms_Item::BuildGeneralTab() {
    Builder b{this};
    ui::TTabSheet* tab = TabGeral;
    // Room for the monophasic captions ("Redução ad rem ICMS"), and for the
    // reason's two radio columns beside the destination percentage.
    Label6 = b.In(tab).Label("Label6", "Redução", {8, 8, 120});
    // The edit at 23 sits 15 pixels under its caption, the same spacing Rate uses.
    DBEdit6 = b.Edit("DBEdit6", "REDUCAO", tab, 8, 23);
    // This "%" label is kept in no member.
    b.In(tab).Label("Label11", "%", {77, 27});
    // Rates 92 pixels apart, at 136 and 228.
    dbIcmsDiferidoGeral = b.Rate("dbIcmsDiferidoGeral", "ICMS_DIFERIDO", "ICMS Diferido", tab, 136, 8);
    dbeFundeinfra = b.Rate("dbeFundeinfra", "ALIQUOTA_FUNDEINFRA", "Fundeinfra", tab, 228, 8);
    // The retained-rate row is built here and hidden below.
    Lbl_AliquotaIcmsRetido = b.In(tab).Label("Lbl_AliquotaIcmsRetido", "Alíquota ad rem ICMS Retido anteriormente", {320, 8});
    Edt_AliquotaIcmsRetido = b.Edit("Edt_AliquotaIcmsRetido", "ADREMICMSRET", tab, 320, 23);
    Label53 = b.In(tab).Label("Label53", "%", {389, 27});
    Lbl_AliquotaImcsRetencao = b.In(tab).Label("Lbl_AliquotaImcsRetencao", "Alíquota ad rem ICMS Retenção", {580, 8});
    Edt_AliquotaIcmsRetencao = b.Edit("Edt_AliquotaIcmsRetencao", "ADREMICMSRETEN", tab, 580, 23);
    Label51 = b.In(tab).Label("Label51", "%", {649, 27});
    // The retention rate row is hidden when built.
    Lbl_AliquotaImcsRetencao->SetVisible(false);
    Edt_AliquotaIcmsRetencao->SetVisible(false);
    Label51->SetVisible(false);
    Lbl_AliquotaDestino = b.In(tab).Label("Lbl_AliquotaDestino", "Percentual Destino", {8, 50});
    Edt_AliquotaDestino = b.Edit("Edt_AliquotaDestino", "ALIQUOTA_DESTINO", tab, 8, 65);
    Label50 = b.In(tab).Label("Label50", "%", {77, 69});
    Lbl_MotivoReducao = b.In(tab).Label("Lbl_MotivoReducao", "Motivo Redução ad rem", {136, 50});
    // Two columns storing "1" for passenger transport and "9" for the rest in MOTREDADREM.
    RdG_MotivoReducao = b.Radio("RdG_MotivoReducao", "MOTREDADREM", "", tab, 136, 64, 540, 30, 2,
                                {{"Transporte Coletivo de Passageiros", "1"}, {"Outros", "9"}});
    // Eight controls start hidden: the retained-rate row, the reduction reason and the destination
    // percentage.
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{Lbl_AliquotaIcmsRetido, Edt_AliquotaIcmsRetido, Label53,
                                                                Lbl_MotivoReducao, RdG_MotivoReducao, Lbl_AliquotaDestino,
                                                                Edt_AliquotaDestino, Label50})
        c->SetVisible(false);

    // Four rates 130 pixels apart, at 8, 138, 268 and 398, with the retained-ST switch under them
    // at 64.
    GroupBox1 = b.Group("GroupBox1", "Parâmetros Substituição Tributária", tab, 8, 96, 530, 88);
    DBEdit7 = b.Rate("DBEdit7", "MARGEM_LUCRO", "Margem Lucro", GroupBox1, 8, 18);
    DBEdit8 = b.Rate("DBEdit8", "REDUCAO_SUBSTITUICAO", "Redução", GroupBox1, 138, 18);
    DBEdit9 = b.Rate("DBEdit9", "ANULACAO_PROPORCIONAL", "Anulação Proporcional", GroupBox1, 268, 18);
    DBEdit10 = b.Rate("DBEdit10", "ICMS_INTERNO", "ICMS Interno do Destino", GroupBox1, 398, 18);
    cxCalculaICMSRetido =
        b.Check("cxCalculaICMSRetido", "CALCULA_ICMSST_RETIDO_ANT", "Calcula ICMS ST Retido Anteriormente", GroupBox1, 8, 64, 260);
    // Sits beside the group at 100, above GroupBox6 at 120.
    AdrockDBCheckBox4 = b.Check("AdrockDBCheckBox4", "REGIME_RICMS_DECRETO_49113", "Regime RCMS - Decreto 49113", tab, 550, 100, 200);

    GroupBox6 = b.Group("GroupBox6", "", tab, 550, 120, 200, 64);
    // The exempt-discount switch sits above its rate inside GroupBox6.
    dbcheckDescontaIcmsIsento =
        b.Check("dbcheckDescontaIcmsIsento", "DESCONTA_ICMS_ISENTO", "Descontar Valor ICMS Isento ", GroupBox6, 8, 12, 184);
    b.In(GroupBox6).Label("Label_DescontoIsento", "Alíquota  de Desconto ", {8, 38});
    // A narrow 32-pixel edit that fits the 200-pixel group after its caption.
    DBEdit22 = b.Edit("DBEdit22", "ALIQUOTA_DESCONTO_ICMS_ISENTO", GroupBox6, 146, 35, 32);
    b.In(GroupBox6).Label("Label_PercDescontoIsento", "%", {182, 39});
    DBCheckBox3 = b.Check("DBCheckBox3", "AGREGAR_IPI_ICMS", "Agregar IPI no ICMS Próprio", tab, 8, 194);
    // The switch at 218 sits above a group with the same caption at 240, which holds the four
    // deductions in two columns, at 8 and 280.
    DBCB_POSSUI_EXCECAO_BASE_PIS_COFINS = b.Check("DBCB_POSSUI_EXCECAO_BASE_PIS_COFINS", "POSSUI_EXCECAO_BASE_PIS_COFINS",
                                                  "Possui exceção para a Base de Cálculo PIS / COFINS", tab, 8, 218, 320);
    GroupBox8 = b.Group("GroupBox8", "Possui exceção para a Base de Cálculo PIS / COFINS", tab, 8, 240, 560, 64);
    DBCB_DEDUZ_ICMS_BASE_PIS = b.Check("DBCB_DEDUZ_ICMS_BASE_PIS", "DEDUZ_ICMS_BASE_PIS",
                                       "Deduz ICMS da Base de Cálculo do PIS", GroupBox8, 8, 18, 260);
    DBCB_DEDUZ_ICMS_BASE_COFINS = b.Check("DBCB_DEDUZ_ICMS_BASE_COFINS", "DEDUZ_ICMS_BASE_COFINS",
                                          "Deduz ICMS da Base de Cálculo do Cofins", GroupBox8, 280, 18, 270);
    DBCB_DEDUZ_FECP_BASE_PIS = b.Check("DBCB_DEDUZ_FECP_BASE_PIS", "DEDUZ_FECP_BASE_PIS",
                                       "Deduz FECP da Base de Cálculo do PIS", GroupBox8, 8, 40, 260);
    DBCB_DEDUZ_FECP_BASE_COFINS = b.Check("DBCB_DEDUZ_FECP_BASE_COFINS", "DEDUZ_FECP_BASE_COFINS",
                                          "Deduz FECP da Base de Cálculo do Cofins", GroupBox8, 280, 40, 270);
}

// Fills the added-tax, price-list and benefit tabs with their grids, columns and buttons.
void TF_Grupo_Icms_Item::BuildListTabs() {
    Builder b{this};
    // Added taxes: grid and buttons.
    auto* impostos = b.Group("GroupBox2", "Impostos Agregados", TabImpostoAgregado, 8, 8, 640, 300);
    DBGrid1 = MakeControl<ui::TDBGrid>(this, "DBGrid1", impostos);
    DBGrid1->SetBounds(8, 18, 620, 270);
    // PopupMenu2 is read here, so it must be set before this runs.
    DBGrid1->SetPopupMenu(PopupMenu2);
    DBGrid1->AddColumn("ORDEM", "Ordem", 50);
    DBGrid1->AddColumn("CODIGO_TIPO_IMPOSTO", "Tipo Imposto", 80);
    DBGrid1->AddColumn("DESCRICAO_TIPO_IMPOSTO", "Nome", 300);
    DBGrid1->AddColumn("ALIQUOTA", "Alíquota (%)", 90);
    // The title alignment loops over every column, so all columns added above are centred.
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i) DBGrid1->Columns(i).Title.Alignment = ui::TAlignment::Center;
    // The button panel starts at 656, right of the 640-pixel group at 8 plus an 8-pixel gap.
    Panel2 = MakeControl<ui::TPanel>(this, "Panel2", TabImpostoAgregado);
    Panel2->SetBounds(656, 8, 90, 300);
    Panel2->SetBevelOuter(ui::TBevelCut::None);
    // Buttons 30 pixels apart.
    b_adiciona = b.In(Panel2).SpeedButton("b_adiciona", "Adiciona", {6, 18, 75, 25});
    b_modifica = b.In(Panel2).SpeedButton("b_modifica", "Modifica", {6, 48, 75, 25});
    b_exclui = b.In(Panel2).SpeedButton("b_exclui", "Exclui", {6, 78, 75, 25});

    // Price list: the two switches are fields of the rule.
    Pn_Pauta = MakeControl<ui::TPanel>(this, "Pn_Pauta", TabProdutoPauta);
    Pn_Pauta->SetAlign(ui::TAlign::Top);
    Pn_Pauta->SetBounds(0, 0, 760, 50);
    Pn_Pauta->SetBevelOuter(ui::TBevelCut::None);
    // Both price-list switches are fields of the rule row, not of the product list.
    CkB_NaoUtilizaPautaICMS = b.Check("CkB_NaoUtilizaPautaICMS", "NAO_UTILIZAR_PAUTA_ICMS",
                                      "Não utilizar Pauta no cálculo do ICMS", Pn_Pauta, 8, 6, 300);
    CkB_NaoUtilizaPautaICMSST = b.Check("CkB_NaoUtilizaPautaICMSST", "NAO_UTILIZAR_PAUTA_ICMS_ST",
                                        "Não utilizar Pauta no cálculo do ICMS ST", Pn_Pauta, 8, 28, 300);
    auto* produtos = b.Group("GroupBox3", "Produtos que não incide sobre a Pauta", TabProdutoPauta, 8, 56, 640, 250);
    DBGrid2 = MakeControl<ui::TDBGrid>(this, "DBGrid2", produtos);
    DBGrid2->SetBounds(8, 18, 620, 220);
    // Read-only grid; adding and removing are left to the buttons and PopupMenu3.
    DBGrid2->SetReadOnly(true);
    DBGrid2->AddColumn("CODIGO_PRODUTO", "Produto", 90);
    DBGrid2->AddColumn("DESCRICAO_PRODUTO", "Descrição", 400);
    for (int i = 0; i < DBGrid2->ColumnCount(); ++i) DBGrid2->Columns(i).Title.Alignment = ui::TAlignment::Center;
    Panel1 = MakeControl<ui::TPanel>(this, "Panel1", TabProdutoPauta);
    Panel1->SetBounds(656, 56, 90, 250);
    Panel1->SetBevelOuter(ui::TBevelCut::None);
    b_AdicionaProduto = b.In(Panel1).SpeedButton("b_AdicionaProduto", "Adiciona", {6, 18, 75, 25});
    b_ExcluiProduto = b.In(Panel1).SpeedButton("b_ExcluiProduto", "Exclui", {6, 48, 75, 25});
    PopupMenu3 = new ui::TPopupMenu(this);
    PopupMenu3->SetName("PopupMenu3");
    // Insert adds a product; Ctrl+Delete removes one.
    MenuItem1 = PopupMenu3->AddItem("MenuItem1", "&Adiciona", ui::ShortCut(ui::VK_INSERT));
    MenuItem3 = PopupMenu3->AddItem("MenuItem3", "&Exclui", ui::ShortCut(ui::VK_DELETE, ui::ssCtrl));
    DBGrid2->SetPopupMenu(PopupMenu3);

    // Tax benefits.
    Panel5 = MakeControl<ui::TPanel>(this, "Panel5", TabS_BeneficioFiscal);
    Panel5->SetAlign(ui::TAlign::Top);
    Panel5->SetBounds(0, 0, 760, 30);
    Panel5->SetBevelOuter(ui::TBevelCut::None);
    // The buttons have no caption and are identified by their hints. Update and delete start
    // disabled.
    Spb_AdicionarBeneficioFiscal = b.In(Panel5).SpeedButton("Spb_AdicionarBeneficioFiscal", "", {4, 2, 75, 25});
    Spb_AdicionarBeneficioFiscal->SetHint("Inclui Benefício Fiscal");
    Spb_AtualizaBeneficioFiscal = b.In(Panel5).SpeedButton("Spb_AtualizaBeneficioFiscal", "", {84, 2, 75, 25});
    Spb_AtualizaBeneficioFiscal->SetHint("Altera Item");
    Spb_AtualizaBeneficioFiscal->SetEnabled(false);
    Spb_ExcluirBeneficioFiscal = b.In(Panel5).SpeedButton("Spb_ExcluirBeneficioFiscal", "", {164, 2, 75, 25});
    Spb_ExcluirBeneficioFiscal->SetHint("Exclui Benefício Fiscal");
    Spb_ExcluirBeneficioFiscal->SetEnabled(false);
    Grid_BeneficioFiscal = MakeControl<ui::TcxGrid>(this, "Grid_BeneficioFiscal", TabS_BeneficioFiscal);
    Grid_BeneficioFiscal->SetAlign(ui::TAlign::Client);
    Grid_BeneficioFiscal->SetBounds(0, 30, 760, 280);
    // The view is owned by the form and only displays rows: editing, inserting and deleting are
    // all off.
    View_BeneficioFiscal = new ui::TcxGridDBBandedTableView(this);
    View_BeneficioFiscal->SetName("View_BeneficioFiscal");
    View_BeneficioFiscal->Editing = false;
    View_BeneficioFiscal->Inserting = false;
    View_BeneficioFiscal->Deleting = false;
    View_BeneficioFiscal->ColumnAutoWidth = true;
    View_BeneficioFiscal->ShowGroupByBox = false;
    View_BeneficioFiscal->ShowBandHeaders = false;
    View_BeneficioFiscal->StyleSheet = "Windows Standard";
    // Each band's width equals its columns' widths: 55+150+30 = 235, 60+100+115 = 275, and 135+110
    // = 245.
    View_BeneficioFiscal->Bands = {{"", 235, true}, {"", 275, true}, {"", 245, true}};
    struct BandColumn {
        const char* name;
        const char* field;
        const char* caption;
        int band;
        int width;
    };
    // Each entry gives the column's name, field, caption, band index and width.
    const BandColumn bandColumns[] = {
        {"View_BeneficioFiscalCODIGO_EMPRESA", "CODIGO_EMPRESA", "Empresa", 0, 55},
        {"View_BeneficioFiscalDESCRICAO_BENEFICIO_FISCAL", "DESCRICAO_BENEFICIO_FISCAL", "Benefício", 0, 150},
        {"View_BeneficioFiscalUF", "UF", "UF", 0, 30},
        {"View_BeneficioFiscalALIQUOTA_CREDITO_BENEFICIO", "ALIQUOTA_CREDITO_BENEFICIO", "Alíquota", 1, 60},
        {"View_BeneficioFiscalALIQUOTA_RETENCAO_BENEFICIO", "ALIQUOTA_RETENCAO_BENEFICIO", "Alíquota Retenção", 1, 100},
        {"View_BeneficioFiscalALIQUOTA_CUSTO_ICMS", "ALIQUOTA_CUSTO_ICMS", "Alíquota Custo ICMS", 1, 115},
        {"View_BeneficioFiscalCODIGO_AJUSTE", "CODIGO_AJUSTE", "Código Ajuste Doc. Fiscal", 2, 135},
        {"View_BeneficioFiscalDECRETO", "DECRETO", "Decreto", 2, 110},
    };
    // Each column goes to its band with its width.
    for (const BandColumn& c : bandColumns) {
        ui::TcxGridDBColumn* column = View_BeneficioFiscal->CreateColumn(c.name, c.field, c.caption);
        column->BandIndex = c.band;
        column->Width = c.width;
    }
    // The view becomes active only after its columns exist.
    Grid_BeneficioFiscal->SetActiveView(View_BeneficioFiscal);
}

// Fills the two presumed-credit tabs and the benefit tab, all three built with hidden tabs.
void TF_Grupo_Icms_Item::BuildRetentionTabs() {
    Builder b{this};
    GroupBox4 = b.Group("GroupBox4", "Retenção", TabSheet1, 8, 8, 640, 190);
    // The switch is at 16, with the rate to its right at 240.
    DBCheckBox1 = b.Check("DBCheckBox1", "GERAR_TITULO_PAGAR_RETENCAO", "Gerar Título Pagar", GroupBox4, 8, 16);
    DBEdit17 = b.Rate("DBEdit17", "ALIQUOTA_RETENCAO", "Alíquota", GroupBox4, 240, 8);
    // One entry per code: caption, edit, bound field, look-up button, description text and its
    // field.
    struct Row {
        const char* label;
        const char* edit;
        const char* field;
        const char* button;
        const char* text;
        const char* textField;
    };
    const Row rows[] = {
        {"Empresa Local", "DBEdit12", "EMPRESA_LOCAL_RETENCAO", "B_EmpresaLocal", "DBText5", "NOME_EMPRESA"},
        {"Espécie", "DBEdit13", "CODIGO_ESPECIE", "B_Especie", "DBText6", "NOME_ESPECIE"},
        {"Fornecedor", "DBEdit14", "FORNECEDOR_RETENCAO", "B_Fornecedor", "DBText7", "NOME_FORNECEDOR"},
        {"Conta Contábil", "DBEdit15", "CONTA", "B_ContaContabil", "DBText8", "NOME_CONTA_CONTABIL"},
        {"Objeto Custo", "DBEdit16", "OBJETO_CUSTO_RETENCAO", "B_Objeto_Custo", "DBText9", "NOME_OBJ_CUSTO"},
    };
    // Pointers to the members let the loop assign them. Their order must match rows.
    ui::TDBEdit** edits[] = {&DBEdit12, &DBEdit13, &DBEdit14, &DBEdit15, &DBEdit16};
    ui::TSpeedButton** buttons[] = {&B_EmpresaLocal, &B_Especie, &B_Fornecedor, &B_ContaContabil, &B_Objeto_Custo};
    ui::TDBText** texts[] = {&DBText5, &DBText6, &DBText7, &DBText8, &DBText9};
    for (int i = 0; i < 5; ++i) {
        // Rows are 26 pixels apart, with tops at 56, 82, 108, 134 and 160, all inside the
        // 190-pixel group.
        const int top = 56 + i * 26;
        // Labels are named "Lbl_" plus the edit name, for example Lbl_DBEdit12.
        b.In(GroupBox4).Label((std::string("Lbl_") + rows[i].edit).c_str(), rows[i].label, {8, top + 3});
        *edits[i] = b.Edit(rows[i].edit, rows[i].field, GroupBox4, 100, top, 90);
        *buttons[i] = b.In(GroupBox4).LookupButton(rows[i].button, {193, top - 1});
        *texts[i] = b.Text(rows[i].text, rows[i].textField, GroupBox4, 220, top + 3, 400);
    }
    // Placed at 204, below GroupBox4, which ends at 198.
    GroupBox5 = b.Group("GroupBox5", "Presumido", TabSheet1, 8, 204, 200, 60);
    DBEdit18 = b.Rate("DBEdit18", "ALIQUOTA_CREDITO_PRESUMIDO", "Alíquota", GroupBox5, 8, 14);

    // The MT tab holds one rate and a note under it.
    DBEdit23 = b.Rate("DBEdit23", "ALIQUOTA_CREDITO_PRESUMIDO_MT", "Alíquota Crédito Presumido ICMS", TabSheet3, 8, 8);
    b.In(TabSheet3).Label("Label_MT", "* Decreto no. 231/2015  - Legislação Tributária ICMS do Estado de Mato Grosso", {8, 56});
    dbeAliquotaDesoneracao = b.Rate("dbeAliquotaDesoneracao", "ALIQUOTA_DESONERACAO_BENEFICIO", "Alíquota para  Desoneração",
                                    tabBeneficioFiscal, 8, 8);
    // Hint shown on hover, since SetShowHint is on.
    dbeAliquotaDesoneracao->SetHint("Informar a Aliquota que será desonerado, o percentual de Beneficio");
    dbeAliquotaDesoneracao->SetShowHint(true);
}

// Four rates at 8, 108, 248 and 388, then the title switch, the document type and the DAE code.
void TF_Grupo_Icms_Item::BuildSubstitutionTab() {
    Builder b{this};
    ui::TTabSheet* tab = TabSheet2;
    DBEdit19 = b.Rate("DBEdit19", "IVA", "IVA", tab, 8, 8);
    DBEdit20 = b.Rate("DBEdit20", "ICMS_INTERNO_DESTINO", "ICMS Interno do Destino", tab, 108, 8);
    DBEdit21 = b.Rate("DBEdit21", "ICMS_OPERACAO", "ICMS Sobre Operação", tab, 248, 8);
    DBEdtReducaoSTAntecipado = b.Rate("DBEdtReducaoSTAntecipado", "REDUCAO_ST_ANTECIPADO", "Redução", tab, 388, 8);
    DBCheckBox2 = b.Check("DBCheckBox2", "GERAR_TITULO_PAGAR_ICMSST_ANT", "Gerar Título Pagar", tab, 8, 60);
    b.In(tab).Label("Label_TipoDocumento", "Tipo Documento", {8, 88});
    // Two columns storing "G" or "D".
    cxDBRG_TipoDocumentoIcmsstAntec = b.Radio("cxDBRG_TipoDocumentoIcmsstAntec", "TIPO_DOCUMENTO_ICMSST_ANTEC", "", tab,
                                              8, 104, 200, 40, 2, {{"GNRE", "G"}, {"DAE", "D"}});
    // Built through Rate with an empty unit, so its unit label shows nothing. It starts disabled.
    DBEdit_CODIGO_DAE = b.Rate("DBEdit_CODIGO_DAE", "CODIGO_DAE", "Código DAE", tab, 220, 104, nullptr, "");
    DBEdit_CODIGO_DAE->SetEnabled(false);
}

// Two rates, the poverty fund's type and rate, and the calculation choices.
void TF_Grupo_Icms_Item::BuildDifalTab() {
    Builder b{this};
    ui::TTabSheet* tab = tbsDIFAL;
    edtAliquotaInternaDestino =
        b.Rate("edtAliquotaInternaDestino", "ALIQUOTA_INTERNA_DEST_DIFAL", "Alíquota Interna Destino", tab, 8, 8);
    edtAliquotaInternaReducaoDestino = b.Rate("edtAliquotaInternaReducaoDestino", "ALIQ_INT_REDUCAO_DEST_DIFAL",
                                              "Alíquota Interna Redução Destino", tab, 200, 8);
    // One column storing "G" or "P".
    rdgAliqFundoPobreza = b.Radio("rdgAliqFundoPobreza", "TIPO_FUNDO_POBREZA_DIFAL", "", tab, 8, 56, 180, 50, 1,
                                  {{"Geral", "G"}, {"por NCM", "P"}});
    b.In(tab).Label("Label_FundoPobreza", "Alíquota Fundo Pobreza", {200, 56});
    // The edit is at 200, 71, and its unit at 269, 69 pixels right of it as Rate places it.
    edtAliquotaFundoPobreza = b.Edit("edtAliquotaFundoPobreza", "ALIQUOTA_FUNDO_POBREZA_DIFAL", tab, 200, 71);
    lblPercAliquotaFundoPobreza = b.In(tab).Label("lblPercAliquotaFundoPobreza", "%", {269, 75});
    // Each choice of the calculation has a row as high as the text it shows.
    GroupBoxFormaCalculo = b.Group("GroupBoxFormaCalculo", " Forma de Cálculo ", tab, 8, 116, 640, 122);
    b.In(GroupBoxFormaCalculo).Label("Label_ConsumidorContribuinte", "Consumidor Final Contribuinte do ICMS", {8, 18});
    // Contributors get three columns storing "N", "U" or "D"; non-contributors get the single
    // choice "U".
    grpFormaDifalConsumidor = b.Radio(
        "grpFormaDifalConsumidor", "FORMA_DIFAL_CONSUMIDOR_FINAL", "", GroupBoxFormaCalculo, 8, 32, 620, 34, 3,
        {{"Não Calcular", "N"}, {"Base Única (Por Fora)", "U"}, {"Base Dupla (Por Dentro)", "D"}});
    b.In(GroupBoxFormaCalculo).Label("Label_NaoContribuinte", "Não Contribuinte do ICMS", {8, 70});
    grpFormaDifalNaoContribuinte = b.Radio("grpFormaDifalNaoContribuinte", "FORMA_DIFAL_NAO_CONTRIBUINTE", "",
                                           GroupBoxFormaCalculo, 8, 84, 300, 34, 1, {{"Base Única (Por Fora)", "U"}});
}

// Everything sits in one group. Its check box decides whether this tab's rule applies to these
// clients, as the note under it says.
void TF_Grupo_Icms_Item::BuildSimplesNacionalTab() {
    Builder b{this};
    ui::TTabSheet* tab = tabSimplesNacional;
    grbSimplesNacional = b.Group("grbSimplesNacional",
                                 "       Possui exceção de regra para Clientes Simples Nacional    ", tab, 8, 4, 740, 300);
    // The 20-pixel check box at (8, 0) has a blank caption and lies on the group's caption line,
    // over the caption's leading spaces.
    ckbPossuiExcecaoSimplesNacional = b.Check("ckbPossuiExcecaoSimplesNacional", "POSSUI_EXCEC_SIMPLES_NACIONAL", "  ",
                                              grbSimplesNacional, 8, 0, 20);
    b.In(grbSimplesNacional).Label("Label_CSTSimples", "Situação Tributária", {8, 20});
    // CST row: edit at 8, look-up button at 75 and description at 102.
    edtCSTSimplesNacional = b.Edit("edtCSTSimplesNacional", "CST_SIMPLES_NACIONAL", grbSimplesNacional, 8, 35);
    btnCSTSimplesNacional = b.In(grbSimplesNacional).LookupButton("btnCSTSimplesNacional", {75, 34});
    txtCSTSimplesNacional = b.Text("txtCSTSimplesNacional", "DESCRICAO_CST_SIMPLES_NACIONAL", grbSimplesNacional, 102, 38, 300);
    // Rates at 8, 100 and 192, 92 pixels apart.
    edtAliquotaSimplesNacional =
        b.Rate("edtAliquotaSimplesNacional", "ALIQUOTA_SIMPLES_NACIONAL", "Alíquota", grbSimplesNacional, 8, 62);
    edtReducaoSimplesNacional =
        b.Rate("edtReducaoSimplesNacional", "REDUCAO_SIMPLES_NACIONAL", "Redução", grbSimplesNacional, 100, 62);
    dbIcmsDiferidoSN = b.Rate("dbIcmsDiferidoSN", "ICMS_DIFERIDO_SIMPLES_NACIONAL", "ICMS Diferido", grbSimplesNacional, 192, 62);
    b.In(grbSimplesNacional).Label("Label_ObsSimples", "Observação", {8, 104});
    memObsSimplesNacional = MakeControl<ui::TDBMemo>(this, "memObsSimplesNacional", grbSimplesNacional);
    memObsSimplesNacional->SetDataField("OBSERVACAO_SIMPLES_NACIONAL");
    // Notes are limited to 350 characters.
    memObsSimplesNacional->SetMaxLength(350);
    memObsSimplesNacional->SetBounds(8, 119, 400, 50);
    memObsSimplesNacional->SetTabStop(true);
    // The panel holds the presumed-credit group at 420, right of the rates.
    pCredito = MakeControl<ui::TPanel>(this, "pCredito", grbSimplesNacional);
    pCredito->SetBounds(420, 56, 300, 60);
    pCredito->SetBevelOuter(ui::TBevelCut::None);
    GroupBox7 = b.Group("GroupBox7", "Crédito Presumido ", pCredito, 0, 0, 300, 60);
    // Retention and presumed credit at 8 and 120.
    edtRetencaoSimplesNacional =
        b.Rate("edtRetencaoSimplesNacional", "RETENCAO_SIMPLES_NACIONAL", "Retenção", GroupBox7, 8, 12);
    edtPresumidoSimplesNacional =
        b.Rate("edtPresumidoSimplesNacional", "PRESUMIDO_SIMPLES_NACIONAL", "Presumido", GroupBox7, 120, 12);
    pSubstituicaoTributaria = MakeControl<ui::TPanel>(this, "pSubstituicaoTributaria", grbSimplesNacional);
    // The substitution parameters in the general tab's columns, far enough
    // apart for their captions.
    pSubstituicaoTributaria->SetBounds(8, 176, 530, 90);
    pSubstituicaoTributaria->SetBevelOuter(ui::TBevelCut::None);
    auto* group = b.Group("GroupBox9", "Parâmetros Substituição Tributária", pSubstituicaoTributaria, 0, 0, 530, 90);
    edtMargemSimples = b.Rate("edtMargemSimples", "MARGEM_LUCRO_SSN", "Margem Lucro", group, 8, 16);
    edtReducaoSimples = b.Rate("edtReducaoSimples", "REDUCAO_SUBSTITUICAO_SSN", "Redução", group, 138, 16);
    edtAnulacaoSimples = b.Rate("edtAnulacaoSimples", "ANULACAO_PROPORCIONAL_SSN", "Anulação Proporcional", group, 268, 16);
    edtInternoSimples = b.Rate("edtInternoSimples", "ICMS_INTERNO_SSN", "ICMS Interno do Destino", group, 398, 16);
    cxICMSRetidoSimples = b.Check("cxICMSRetidoSimples", "CALCULA_ICMSST_RETIDO_SSN",
                                  "Calcula ICMS ST Retido Anteriormente", group, 8, 64, 260);
    // Notes under the 300-pixel group that starts at 4, 16 pixels apart.
    b.In(tab).Label("Label_NotaSimples1", "* Ao marcar essa opção, para Simples Nacional, será usada a configuração dessa aba", {8, 310});
    b.In(tab).Label("Label_NotaSimples2", "** Os Parâmetros de Substituição Tributária deverão ser configurados com base na", {8, 326});
    b.In(tab).Label("Label_NotaSimples3", " Situação Tributária informada nesta aba", {8, 342});
}

// Same shape as the Simples Nacional tab, without its switch or its credit group.
void TF_Grupo_Icms_Item::BuildConsumerTab() {
    Builder b{this};
    ui::TTabSheet* tab = tabConsumidorFinal;
    b.In(tab).Label("Label_CSTConsumidor", "Situação Tributária", {8, 8});
    edt_CST_CONSUMIDOR_FINAL = b.Edit("edt_CST_CONSUMIDOR_FINAL", "CST_CONSUMIDOR_FINAL", tab, 8, 23);
    btn_CST_CONSUMIDOR_FINAL = b.In(tab).LookupButton("btn_CST_CONSUMIDOR_FINAL", {75, 22});
    // The description sits at 102, right of the look-up button at 75.
    edtCSTDescricaoCONSUMIDOR_FINAL =
        b.Text("edtCSTDescricaoCONSUMIDOR_FINAL", "DESCRICAO_CST_CONSUMIDOR_FINAL", tab, 102, 26, 300);
    edtAliquotaConsumidorFinal = b.Rate("edtAliquotaConsumidorFinal", "ALIQUOTA_CONSUMIDOR_FINAL", "Alíquota", tab, 8, 50);
    edtReducaoConsumidorFinal = b.Rate("edtReducaoConsumidorFinal", "REDUCAO_CONSUMIDOR_FINAL", "Redução", tab, 100, 50);
    dbIcmsDiferidoCF = b.Rate("dbIcmsDiferidoCF", "ICMS_DIFERIDO_CONSUMIDOR_FINAL", "ICMS Diferido", tab, 192, 50);
    b.In(tab).Label("Label_ObsConsumidor", "Observação", {8, 92});
    edtObservacaoConsumidorFinal = MakeControl<ui::TDBMemo>(this, "edtObservacaoConsumidorFinal", tab);
    edtObservacaoConsumidorFinal->SetDataField("OBSERVACAO_CONSUMIDOR_FINAL");
    // Notes are limited to 350 characters, as on the Simples Nacional tab.
    edtObservacaoConsumidorFinal->SetMaxLength(350);
    edtObservacaoConsumidorFinal->SetBounds(8, 107, 400, 50);
    edtObservacaoConsumidorFinal->SetColor(ui::clWindow);
    edtObservacaoConsumidorFinal->SetTabStop(true);
    // The substitution panel at 166 lies under the memo, which ends at 157.
    pSubstituicaoTributariaC = MakeControl<ui::TPanel>(this, "pSubstituicaoTributariaC", tab);
    pSubstituicaoTributariaC->SetBounds(8, 166, 530, 90);
    pSubstituicaoTributariaC->SetBevelOuter(ui::TBevelCut::None);
    gbSubstituicaoConsumidor =
        b.Group("gbSubstituicaoConsumidor", "Parâmetros Substituição Tributária", pSubstituicaoTributariaC, 0, 0, 530, 90);
    edtMargemC = b.Rate("edtMargemC", "MARGEM_LUCRO_SSC", "Margem Lucro", gbSubstituicaoConsumidor, 8, 16);
    edtReducaoC = b.Rate("edtReducaoC", "REDUCAO_SUBSTITUICAO_SSC", "Redução", gbSubstituicaoConsumidor, 138, 16);
    edtAnulacaoC = b.Rate("edtAnulacaoC", "ANULACAO_PROPORCIONAL_SSC", "Anulação Proporcional", gbSubstituicaoConsumidor, 268, 16);
    edtICMSInternoC = b.Rate("edtICMSInternoC", "ICMS_INTERNO_SSC", "ICMS Interno do Destino", gbSubstituicaoConsumidor, 398, 16);
    cxICMSRetidoC = b.Check("cxICMSRetidoC", "CALCULA_ICMSST_RETIDO_SSC", "Calcula ICMS ST Retido Anteriormente",
                            gbSubstituicaoConsumidor, 8, 64, 260);
}

// A rate, then a switch to its right, then five code rows.
void TF_Grupo_Icms_Item::BuildFundersulTab() {
    Builder b{this};
    ui::TTabSheet* tab = TBS_Fundersul;
    DBE_Aliquota = b.Rate("DBE_Aliquota", "ALIQUOTA_FUNDERSUL", "Aliquota", tab, 8, 8);
    // At 120, 27, beside the rate edit whose top is 23.
    DBCHK_GeraTituloPagar = b.Check("DBCHK_GeraTituloPagar", "GERAR_TITULO_PAGAR_FUNDERSUL", "Gerar Titulo Pagar", tab, 120, 27);
    struct Row {
        const char* caption;
        const char* edit;
        const char* field;
        const char* button;
        const char* label;
    };
    const Row rows[] = {
        {"Empresa Local", "DBE_EmpresaLocal", "EMPRESA_LOCAL_FUNDERSUL", "B_EmpresaLocalFundersul", "LBL_DescEmpresa"},
        {"Espécie", "DBE_Especie", "ESPECIE_FUNDERSUL", "B_EspecieFundersul", "LBL_DescEspecie"},
        {"Fornecedor", "DBE_Fornecedor", "FORNECEDOR_FUNDERSUL", "B_FornecedorFundersul", "LBL_DescFornecedor"},
        {"Conta Contábil", "DBE_ContaContabil", "CONTA_CONTABIL_FUNDERSUL", "B_ContaContabilFundersul", "LBL_DescContaContabil"},
        {"Objeto Custo", "DBE_ObjetoCusto", "OBJETO_CUSTO_FUNDERSUL", "B_ObjetoCustoFundersul", "LBL_DescObjetoCusto"},
    };
    ui::TDBEdit** edits[] = {&DBE_EmpresaLocal, &DBE_Especie, &DBE_Fornecedor, &DBE_ContaContabil, &DBE_ObjetoCusto};
    ui::TSpeedButton** buttons[] = {&B_EmpresaLocalFundersul, &B_EspecieFundersul, &B_FornecedorFundersul,
                                    &B_ContaContabilFundersul, &B_ObjetoCustoFundersul};
    ui::TLabel** labels[] = {&LBL_DescEmpresa, &LBL_DescEspecie, &LBL_DescFornecedor, &LBL_DescContaContabil,
                             &LBL_DescObjetoCusto};
    // Rows are 26 pixels apart from 60, so 60 to 164. Edits and buttons start disabled, and
    // HabilitaFundersul switches them with the title switch. Descriptions are plain labels that
    // start as "-" and are filled by the Fundersul checks, not by a data field.
    for (int i = 0; i < 5; ++i) {
        const int top = 60 + i * 26;
        b.In(tab).Label((std::string("Lbl_") + rows[i].edit).c_str(), rows[i].caption, {8, top + 3});
        *edits[i] = b.Edit(rows[i].edit, rows[i].field, tab, 100, top, 90);
        (*edits[i])->SetEnabled(false);
        *buttons[i] = b.In(tab).LookupButton(rows[i].button, {193, top - 1});
        (*buttons[i])->SetEnabled(false);
        *labels[i] = b.In(tab).Label(rows[i].label, "-", {220, top + 3, 420});
    }
}

// Two lookup combos bound to OPERACAO_ST_DIEF and OPERACAO_ST_DIEF_SEM. Their lists are wired in
// BuildQueries, so this must run first.
void TF_Grupo_Icms_Item::BuildDiefTab() {
    Builder b{this};
    auto* group = b.Group("GroupBoxDief", "Operação ICMS ST - Anexo II DIEF", tabDief, 8, 8, 640, 110);
    b.In(group).Label("Label_DiefCom", "Com ICMS ST Destacado na Nota Fiscal", {8, 18});
    dblkcbbOPERACAO_ST_DIEF = MakeControl<ui::TDBLookupComboBox>(this, "dblkcbbOPERACAO_ST_DIEF", group);
    dblkcbbOPERACAO_ST_DIEF->SetDataField("OPERACAO_ST_DIEF");
    dblkcbbOPERACAO_ST_DIEF->SetBounds(8, 33, 620, 21);
    dblkcbbOPERACAO_ST_DIEF->SetTabStop(true);
    b.In(group).Label("Label_DiefSem", "Sem ICMS ST Destacado na Nota Fiscal", {8, 60});
    dblkcbbOPERACAO_ST_DIEF_SEM = MakeControl<ui::TDBLookupComboBox>(this, "dblkcbbOPERACAO_ST_DIEF_SEM", group);
    dblkcbbOPERACAO_ST_DIEF_SEM->SetDataField("OPERACAO_ST_DIEF_SEM");
    dblkcbbOPERACAO_ST_DIEF_SEM->SetBounds(8, 75, 620, 21);
    dblkcbbOPERACAO_ST_DIEF_SEM->SetTabStop(true);
}

// Builds the queries and the DIEF combos' list sources. Both combos are read at the end, so
// BuildDiefTab must already have run.
void TF_Grupo_Icms_Item::BuildQueries() {
    Builder b{this};
    Q_ContaContabil = b.Query("Q_ContaContabil");
    // For one account: its flags, the number of cost objects linked to it, and that object's code
    // and description only when exactly one is linked.
    Q_ContaContabil->SQL().Add(
        "select cc.conta, cc.possui_centro_custo, cc.codigo_conta_contabil,");
    Q_ContaContabil->SQL().Add(
        "       (select count(*) from kelvo_fis.conta_contabil_objeto_custo x"
        " where x.codigo_conta_contabil = cc.codigo_conta_contabil) possui_objeto_custo,");
    Q_ContaContabil->SQL().Add("       oc.codigo_objeto_custo, o.descricao");
    Q_ContaContabil->SQL().Add("  from kelvo_fis.conta_contabil cc");
    // With HAVING count(*) = 1, max picks the single linked object. Accounts with none or with two
    // or more get nulls from the left joins.
    Q_ContaContabil->SQL().Add(
        "  left join (select y.codigo_conta_contabil, max(y.codigo_objeto_custo) codigo_objeto_custo"
        " from kelvo_fis.conta_contabil_objeto_custo y group by y.codigo_conta_contabil"
        " having count(*) = 1) oc on oc.codigo_conta_contabil = cc.codigo_conta_contabil");
    Q_ContaContabil->SQL().Add("  left join kelvo_ger.objeto_custo o on o.codigo_objeto_custo = oc.codigo_objeto_custo");
    Q_ContaContabil->SQL().Add(" where cc.conta = :conta");
    // The company matches as in the account look-up: this company, or a company listed in FILIAL
    // under it.
    Q_ContaContabil->SQL().Add(
        "   and (cc.codigo_empresa = :codigo_empresa or cc.codigo_empresa in"
        " (select f.codigo_empresa from kelvo_fis.filial f where f.codigo_empresa_filial = :codigo_empresa))");
    // Both parameters are given 0 as a starting value.
    Q_ContaContabil->ParamByName("conta").SetAsFloat(0);
    Q_ContaContabil->ParamByName("codigo_empresa").SetAsFloat(0);

    Q_CalculaPresumido = b.Query("Q_CalculaPresumido");
    // Example: ICMS 12, reduction 10 and retention 3 give 12 - round(1.2, 2) - 3 = 7.8. A null
    // reduction counts as 0.
    Q_CalculaPresumido->SQL().Add(
        "select (:aliquota_icms - round(:aliquota_icms * (nvl(:aliquota_reducao, 0) / 100), 2)) - :aliquota_retencao"
        " aliquota_presumido from dual");

    Q_ConfigKelvo = b.Query("Q_ConfigKelvo");
    // Reads the company country code from the configuration table.
    Q_ConfigKelvo->SQL().Add("select codigo_pais_empresa from kelvo.config_kelvo");

    // Returns the substitution flag of one tax situation code.
    Q_SituacaoTributaria = b.Query("Q_SituacaoTributaria");
    Q_SituacaoTributaria->SQL().Add("SELECT S.SUBSTITUICAO_TRIBUTARIA");
    Q_SituacaoTributaria->SQL().Add("  FROM KELVO_FIS.SITUACAO_TRIBUTARIA S");
    Q_SituacaoTributaria->SQL().Add(" WHERE S.CODIGO_SITUACAO_TRIBUTARIA = :CODIGO_SITUACAO_TRIBUTARIA");

    Q_DiefCom = b.Query("Q_DiefCom");
    // A leading all-null row lets the combo hold no operation; code 1 follows.
    Q_DiefCom->SQL().Add("select null codigo, null descricao, null descritivo from kelvo.dual");
    Q_DiefCom->SQL().Add("union all");
    Q_DiefCom->SQL().Add(
        "select v.codigo, v.descricao, v.codigo || ' - ' || v.descricao descritivo"
        " from kelvo_fis.v_op_st_dief_saida v where v.codigo = 1");
    DS_DiefCom = new db::TDataSource(this);
    DS_DiefCom->SetName("DS_DiefCom");
    DS_DiefCom->SetDataSet(Q_DiefCom);
    // Same shape, offering codes 2, 3 and 4.
    Q_DiefSem = b.Query("Q_DiefSem");
    Q_DiefSem->SQL().Add("select null codigo, null descricao, null descritivo from dual");
    Q_DiefSem->SQL().Add("union all");
    Q_DiefSem->SQL().Add(
        "select v.codigo, v.descricao, v.codigo || ' - ' || v.descricao descritivo"
        " from kelvo_fis.v_op_st_dief_saida v where v.codigo in (2, 3, 4)");
    DS_DiefSem = new db::TDataSource(this);
    DS_DiefSem->SetName("DS_DiefSem");
    DS_DiefSem->SetDataSet(Q_DiefSem);
    // Each combo lists DESCRITIVO ("code - description") and stores CODIGO in its field.
    for (auto [combo, source] : {std::pair{dblkcbbOPERACAO_ST_DIEF, DS_DiefCom}, std::pair{dblkcbbOPERACAO_ST_DIEF_SEM, DS_DiefSem}}) {
        combo->SetListSource(source);
        combo->SetKeyField("CODIGO");
        combo->SetListField("DESCRITIVO");
    }
}

}  // namespace icms

// The ICMS rule item window: creation, binding to the rule row, the set-up
// when shown, tab changes and the life cycle through the edit base.
#include "icms/U_Grupo_Icms_Item.h"

#include "host/U_KELVO.h"
#include "icms/U_GrupoIcmsItemProdutoPauta.h"
#include "icms/U_Grupo_Icms_Detalhe.h"
#include "icms/U_Grupo_Icms_Item_Imposto.h"
#include "icms/U_Grupo_Icms_Item/Util.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Handler.h"

namespace icms {

using namespace item;

// Starts as nullptr; other code tests it before use.
TF_Grupo_Icms_Item* F_Grupo_Icms_Item = nullptr;

// Keeps the data-aware check boxes and radio groups showing the rule row's
// values while the window is shown. A box or group that changes state runs
// its click event, also when the change comes from the record, as the class
// library's data-aware check box does; the window's enabling rules rely on it.
class TF_Grupo_Icms_Item::RecordWatcher : public db::DataSourceListener {
public:
    // The watcher's own data source has no owner and no data set at first. It registers itself as
    // that source's listener, so data and state events reach DataChanged and StateChanged once
    // Watch gives the source a data set.
    explicit RecordWatcher(TF_Grupo_Icms_Item& window) : window_(window), source_(nullptr) {
        source_.AddListener(this);
    }
    // Unregisters before the source is destroyed, so the source never calls back into a watcher
    // that is going away.
    ~RecordWatcher() override { source_.RemoveListener(this); }

    // Refreshes right after attaching, so the boxes show the row at once instead of waiting for
    // the first data or state event.
    void Watch(db::TDataSet* dataSet) {
        source_.SetDataSet(dataSet);
        Refresh();
    }
    // With no data set, later events make Refresh return at its first check. The window's hide
    // event calls this, and BindToRecord attaches the row again on the next show.
    void Stop() { source_.SetDataSet(nullptr); }
    db::TDataSource& Source() { return source_; }

    // A field change and a state change (for example, the row entering insert) both repaint every
    // box, not just the box whose field changed.
    void DataChanged(db::TField*) override { Refresh(); }
    void StateChanged() override { Refresh(); }

private:
    // A click handler run by a refresh may write fields that boxes already
    // passed show: the refresh then goes round again until nothing changes.
    void Refresh() {
        // A missing or closed data set has no values to show, so boxes keep whatever they show.
        if (!source_.DataSet() || !source_.DataSet()->Active()) return;
        // A call made from inside ShowRecord, by a click handler that wrote a field, only marks
        // that something changed. The outer loop then runs another pass, so the boxes never
        // repaint inside one another.
        if (refreshing_) {
            changedMeanwhile_ = true;
            return;
        }
        refreshing_ = true;
        try {
            // Gives at most kMaxPasses (4) passes. If handlers keep changing fields through the
            // fourth pass, the loop ends anyway with the last values shown, so a pair of handlers
            // that keep flipping each other cannot loop forever.
            for (int pass = 0; pass < kMaxPasses; ++pass) {
                changedMeanwhile_ = false;
                ShowRecord();
                if (!changedMeanwhile_) break;
            }
        } catch (...) {
            refreshing_ = false;
            throw;
        }
        refreshing_ = false;
    }

    // Scans every component the window owns, and touches only check boxes and radio groups that
    // have a field. Setting a box's state can run its click handler, which is how the enabling
    // rules follow the record.
    void ShowRecord() {
        for (int i = 0; i < window_.ComponentCount(); ++i) {
            rtl::TComponent* component = window_.Components(i);
            if (auto* box = dynamic_cast<ui::TDBCheckBox*>(component); box && box->Field()) {
                box->SetChecked(box->FieldChecked());
            } else if (auto* radio = dynamic_cast<TDBRadioGroup*>(component); radio && radio->Field()) {
                radio->ShowFieldValue();
            }
        }
    }

    // The pass limit used by Refresh.
    static constexpr int kMaxPasses = 4;
    TF_Grupo_Icms_Item& window_;
    db::TDataSource source_;
    bool refreshing_ = false;
    bool changedMeanwhile_ = false;
};

// Builds the controls and queries before the watcher and the handlers, because BindHandlers
// assigns events on controls that must already exist.
TF_Grupo_Icms_Item::TF_Grupo_Icms_Item(rtl::TComponent* owner) : forms::TF_DetailGrid2(owner) {
    SetName("F_Grupo_Icms_Item");
    SetCaption("Item Grupo Icms ");
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize | ui::biMaximize);
    SetClientSize(760, 666);
    BuildHeader();
    BuildGeneralTab();
    BuildListTabs();
    BuildRetentionTabs();
    BuildSubstitutionTab();
    BuildDifalTab();
    BuildSimplesNacionalTab();
    BuildConsumerTab();
    BuildFundersulTab();
    BuildDiefTab();
    BuildQueries();
    BuildListQueries();
    // Must exist before the window is shown, hidden or destroyed, since BindToRecord, the hide
    // handler and the destructor all dereference watcher_ without a check.
    watcher_ = std::make_unique<RecordWatcher>(*this);
    BindHandlers();
    BindListHandlers();
}

TF_Grupo_Icms_Item::~TF_Grupo_Icms_Item() {
    FireDestroy();
    // The controls bound to the window's own source let go of it first.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<ui::TDataControl*>(Components(i)); control && control->DataSource() == &watcher_->Source())
            control->SetDataSource(nullptr);
    // Freed only after the loop above has detached every control still pointing at its source.
    // Freeing it earlier would leave those controls bound to a destroyed data source.
    watcher_.reset();
}

void TF_Grupo_Icms_Item::BindHandlers() {
    OnDestroy = ui::Handler(this, &TF_Grupo_Icms_Item::FormDestroy);
    // Detaches the watcher on hide, so row changes made while the window is not shown do not run
    // the box click handlers.
    OnHide = [this](rtl::TComponent*) { watcher_->Stop(); };
    // Switching tabs runs the set-up for the page being entered (see PageControl1Change).
    PageControl1->OnChange = ui::Handler(this, &TF_Grupo_Icms_Item::PageControl1Change);

    // Fields typed by hand are checked on exit and have a key handler. Most also have a search
    // button that opens the matching lookup.
    B_Pesquisa->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::B_PesquisaClick);
    DBEdit2->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit2Exit);
    DBEdit2->OnKeyDown = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit2KeyDown);
    b_destino->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::b_destinoClick);
    DBEdit4->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit4Exit);
    DBEdit4->OnKeyDown = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit4KeyDown);
    b_categoria->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::b_categoriaClick);
    DBEdit1->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit1Exit);
    DBEdit1->OnKeyDown = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit1KeyDown);
    rdgAliqFundoPobreza->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::rdgAliqFundoPobrezaClick);

    b_tributaria->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::b_tributariaClick);
    DBEdit3->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit3Exit);
    DBEdit3->OnKeyDown = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit3KeyDown);
    DBEdit6->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit6Exit);
    SpB_TributacaoMonofasica->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::SpB_TributacaoMonofasicaClick);
    dbcheckDescontaIcmsIsento->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::dbcheckDescontaIcmsIsentoClick);
    DBCB_POSSUI_EXCECAO_BASE_PIS_COFINS->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::DBCB_POSSUI_EXCECAO_BASE_PIS_COFINSClick);
    DBEdit20->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit20Exit);
    cxDBRG_TipoDocumentoIcmsstAntec->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::cxDBRG_TipoDocumentoIcmsstAntecClick);

    btnCSTSimplesNacional->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::btnCSTSimplesNacionalClick);
    edtCSTSimplesNacional->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::edtCSTSimplesNacionalExit);
    edtCSTSimplesNacional->OnKeyDown = ui::Handler(this, &TF_Grupo_Icms_Item::edtCSTSimplesNacionalKeyDown);
    edtRetencaoSimplesNacional->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::edtRetencaoSimplesNacionalExit);
    ckbPossuiExcecaoSimplesNacional->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::ckbPossuiExcecaoSimplesNacionalClick);
    btn_CST_CONSUMIDOR_FINAL->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::btn_CST_CONSUMIDOR_FINALClick);
    edt_CST_CONSUMIDOR_FINAL->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::edt_CST_CONSUMIDOR_FINALExit);
    edt_CST_CONSUMIDOR_FINAL->OnKeyDown = ui::Handler(this, &TF_Grupo_Icms_Item::edt_CST_CONSUMIDOR_FINALKeyDown);
    // Runs before each open of the tax situation query, so its parameters are set on every reopen.
    Q_SituacaoTributaria->BeforeOpen = ui::Handler(this, &TF_Grupo_Icms_Item::Q_SituacaoTributariaBeforeOpen);

    B_EmpresaLocal->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::B_EmpresaLocalClick);
    B_Especie->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::B_EspecieClick);
    B_Fornecedor->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::B_FornecedorClick);
    B_ContaContabil->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::B_ContaContabilClick);
    B_Objeto_Custo->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::B_Objeto_CustoClick);
    DBEdit12->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit12Exit);
    DBEdit13->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit13Exit);
    DBEdit14->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit14Exit);
    DBEdit15->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit15Exit);
    DBEdit16->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit16Exit);
    DBEdit17->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit17Exit);
    DBEdit12->OnKeyDown = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit12KeyDown);
    DBEdit13->OnKeyDown = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit13KeyDown);
    DBEdit14->OnKeyDown = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit14KeyDown);
    DBEdit15->OnKeyDown = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit15KeyDown);
    DBEdit16->OnKeyDown = ui::Handler(this, &TF_Grupo_Icms_Item::DBEdit16KeyDown);
    DBCheckBox1->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::DBCheckBox1Click);

    DBCHK_GeraTituloPagar->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::DBCHK_GeraTituloPagarClick);
    DBE_Aliquota->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBE_AliquotaExit);
    DBE_EmpresaLocal->OnChange = ui::Handler(this, &TF_Grupo_Icms_Item::DBE_EmpresaLocalChange);
    DBE_EmpresaLocal->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBE_EmpresaLocalExit);
    DBE_Especie->OnChange = ui::Handler(this, &TF_Grupo_Icms_Item::DBE_EspecieChange);
    DBE_Especie->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBE_EspecieExit);
    DBE_Fornecedor->OnChange = ui::Handler(this, &TF_Grupo_Icms_Item::DBE_FornecedorChange);
    DBE_Fornecedor->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBE_FornecedorExit);
    DBE_ContaContabil->OnChange = ui::Handler(this, &TF_Grupo_Icms_Item::DBE_ContaContabilChange);
    DBE_ContaContabil->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBE_ContaContabilExit);
    DBE_ObjetoCusto->OnChange = ui::Handler(this, &TF_Grupo_Icms_Item::DBE_ObjetoCustoChange);
    DBE_ObjetoCusto->OnExit = ui::Handler(this, &TF_Grupo_Icms_Item::DBE_ObjetoCustoExit);
    B_EmpresaLocalFundersul->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::B_EmpresaLocalFundersulClick);
    B_EspecieFundersul->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::B_EspecieFundersulClick);
    B_FornecedorFundersul->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::B_FornecedorFundersulClick);
    B_ContaContabilFundersul->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::B_ContaContabilFundersulClick);
    B_ObjetoCustoFundersul->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::B_ObjetoCustoFundersulClick);
}

// ---- the rule row

db::TDataSet& TF_Grupo_Icms_Item::Item() const {
    // Every field access through Campo comes here, so a window with no MainTable raises this
    // exception instead of dereferencing null.
    if (!MainTable) throw rtl::Exception("The item window has no rule row to edit");
    return *MainTable;
}

// Reads a column of the rule row by name. With no row it throws through Item.
db::TField& TF_Grupo_Icms_Item::Campo(const char* name) const { return *Item().FieldByName(name); }

// Returns false when there is no row, so callers can test the state without an exception.
bool TF_Grupo_Icms_Item::ItemEditando() const {
    return MainTable && (MainTable->State() == db::TDataSetState::Edit || MainTable->State() == db::TDataSetState::Insert);
}

void TF_Grupo_Icms_Item::ItemParaEdicao() {
    // Only calls Edit when the row is neither in edit nor in insert, so a new row stays in insert
    // mode.
    if (!ItemEditando()) Item().Edit();
}

int TF_Grupo_Icms_Item::plano_contas_unificado() const {
    // These three settings come from the detail window. They read 0 when that window is not there,
    // so the features they enable stay off.
    return F_Grupo_Icms_Detalhe ? F_Grupo_Icms_Detalhe->plano_contas_unificado : 0;
}

int TF_Grupo_Icms_Item::utiliza_credito_presumido() const {
    return F_Grupo_Icms_Detalhe ? F_Grupo_Icms_Detalhe->utiliza_credito_presumido : 0;
}

int TF_Grupo_Icms_Item::utiliza_ICMS_ST_antecipado() const {
    return F_Grupo_Icms_Detalhe ? F_Grupo_Icms_Detalhe->utiliza_ICMS_ST_antecipado : 0;
}

void TF_Grupo_Icms_Item::Foca(ui::TWinControl* control) {
    // Skips null controls and controls that cannot take focus (for example, on a hidden tab), so
    // callers need no check.
    if (control && control->CanFocus()) control->SetFocus();
}

// Every data control shows the rule row: through the detail window's data
// source when the row is its rules query, else through the window's own.
void TF_Grupo_Icms_Item::BindToRecord() {
    db::TDataSource* source = &watcher_->Source();
    // When the detail window's source already shows this same data set, the controls use that
    // source. Then both windows show the row through one source rather than two.
    if (F_Grupo_Icms_Detalhe && F_Grupo_Icms_Detalhe->DS_Item_Grupo_Icms &&
        F_Grupo_Icms_Detalhe->DS_Item_Grupo_Icms->DataSet() == MainTable)
        source = F_Grupo_Icms_Detalhe->DS_Item_Grupo_Icms;
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* control = dynamic_cast<ui::TDataControl*>(Components(i));
        // Only controls with a DataField are rebound. Controls without one keep their data source.
        if (control && !control->DataField().empty()) control->SetDataSource(source);
    }
    // Attaches the watcher last, so its first refresh sees the controls already bound.
    watcher_->Watch(MainTable);
}

// ---- window handlers

void TF_Grupo_Icms_Item::FormCreate(rtl::TComponent* sender) {
    // Runs the base set-up first, then makes DBEdit4 the first field. The two child windows are
    // owned by this window and are freed in FormDestroy.
    forms::TF_DetailGrid2::FormCreate(sender);
    FirstTabField = DBEdit4;
    F_Grupo_Icms_Item_Imposto = ui::CreateForm<TF_Grupo_Icms_Item_Imposto>(this);
    F_GrupoIcmsItemProdutoPauta = ui::CreateForm<TF_GrupoIcmsItemProdutoPauta>(this);
}

void TF_Grupo_Icms_Item::FormShow(rtl::TComponent* sender) {
    // Binding comes first, because everything below reads the row and controls bound to it.
    BindToRecord();
    // settingUp_ stays true for the whole set-up. The guard's destructor clears it on every exit,
    // including when an exception stops the set-up.
    settingUp_ = true;
    struct SetUpEnds {
        bool& flag;
        ~SetUpEnds() { flag = false; }
    } setUpEnds{settingUp_};
    db::TDataSet& item = Item();
    // The state is taken once, at entry. Later steps test these two values, except the difal fund
    // step, which asks ItemEditando for the current state.
    const bool editando = item.State() == db::TDataSetState::Edit;
    const bool inserindo = item.State() == db::TDataSetState::Insert;
    const std::string cst = TrimmedText(Campo("CODIGO_SITUACAO_TRIBUTARIA"));

    // A Null setting stops the set-up with the variant conversion error.
    const int utilizaFundersul = static_cast<int>(host::ValorConfiguracao("utiliza_fundersul").AsInteger());
    forms::TF_DetailGrid2::FormShow(sender);
    if (editando && plano_contas_unificado() == 1 && NumberOf(Campo("CONTA_CONTABIL_RETENCAO")) > 0)
        verifica_conta_contabil(NumberOf(Campo("CONTA")));
    validaReducao();
    // A reduction type that exists and is 0 locks the reduction edit and zeroes both reduction
    // fields. A Null type, for a CST without one, leaves the edit enabled.
    const rtl::Variant tipoReducao = SituacaoTributaria(cst, "codigo_tipo_reducao");
    if (!tipoReducao.IsNull() && NumberOf(tipoReducao) == 0) {
        DBEdit6->SetEnabled(false);
        DBEdit6->SetColor(kButtonFace);
        Campo("REDUCAO").SetAsFloat(0);
        Campo("REDUCAO_CONSUMIDOR_FINAL").SetAsFloat(0);
    } else {
        DBEdit6->SetEnabled(true);
        DBEdit6->SetColor(kWindowColour);
    }
    // The retention box is enabled for tax type 5 or CST "060"; the ICMS-retained calculation is
    // enabled for "060" only.
    GroupBox1->SetEnabled(NumberOf(Campo("CODIGO_TIPO_TRIBUTACAO")) == 5 || cst == "060");
    cxCalculaICMSRetido->SetEnabled(cst == "060");
    // All three tabs start hidden. The general and added-tax tabs return only when the current
    // company's country code is "55". Otherwise the pages switch to button style and open on the
    // added-tax page.
    PageControl1Style = TTabStyle::tsTabs;
    PageControl1->SetActivePage(TabGeral);
    TabGeral->SetTabVisible(false);
    TabImpostoAgregado->SetTabVisible(false);
    TabProdutoPauta->SetTabVisible(false);
    rtl::Variant pais;
    host::BuscaValor("kelvo_fis.empresa e, kelvo_fis.pais p", "p.codigo_pais", "e.codigo_empresa", "p.id_pais = e.id_pais",
                     host::EmpresaAtual(), pais);
    if (pais.AsString() == "55") {
        TabGeral->SetTabVisible(true);
        TabImpostoAgregado->SetTabVisible(true);
        PageControl1->SetActivePage(TabGeral);
    } else {
        PageControl1Style = TTabStyle::tsButtons;
        PageControl1->SetActivePage(TabImpostoAgregado);
    }
    // The price-list products tab is shown only for companies whose business branch is "FRIG".
    if (host::RamoAtividade(NumberOf(host::EmpresaAtual())) == "FRIG") TabProdutoPauta->SetTabVisible(true);
    const rtl::Variant regra = Campo("SEQUENCIAL_ITEM_GRUPO_ICMS").Value();
    // Both lists are reopened filtered on this rule's sequence, so they show only the taxes and
    // price-list products of the rule being edited.
    for (db::TQuery* lista : {Q_Imposto, Q_ItemProdutosPauta}) {
        lista->Close();
        lista->ParamByName("sequencial_item_grupo_icms").SetAsFloat(NumberOf(regra));
        lista->Open();
    }
    // When the row is in edit or insert, the four boxes are enabled only for a new row. In browse
    // mode their enabled state is left as it was.
    if (editando || inserindo) {
        for (ui::TControl* box : std::initializer_list<ui::TControl*>{AdrockDBCheckBox1, AdrockDBCheckBox2,
                                                                      AdrockDBCheckBox3, AdrockDBCheckBox4})
            box->SetEnabled(inserindo);
    }
    // The antecipated ICMS-ST tab depends on the detail window's setting being 1.
    TabSheet2->SetTabVisible(utiliza_ICMS_ST_antecipado() == 1);
    if (editando && plano_contas_unificado() == 1 && NumberOf(Campo("CONTA")) > 0)
        verifica_conta_contabil(NumberOf(Campo("CONTA")));
    Q_ConfigKelvo->Close();
    Q_ConfigKelvo->Open();
    // The "Rubro" layout applies only when the config query has a row and its company country code
    // is 5860. It hides the discount panel and the page control and shrinks the window by the page
    // control's height; for example, a 400-pixel page control gives 666 - 400 = 266.
    const bool rubro = !Q_ConfigKelvo->IsEmpty() && NumberOf(Q_ConfigKelvo->FieldByName("codigo_pais_empresa")->Value()) == 5860;
    Label7->SetCaption(rubro ? "Rubro" : "Situação Tributária");
    PnlDesconto->SetVisible(!rubro);
    PageControl1->SetVisible(!rubro);
    SetHeight(rubro ? 666 - PageControl1->Height() : 666);
    LblInciso->SetVisible(rubro);
    DBEditInciso->SetVisible(rubro);
    DBEditInciso->SetEnabled(rubro);
    // When an edited rule has neither a fund type nor a fund rate, the type defaults to "G".
    if (editando && Campo("TIPO_FUNDO_POBREZA_DIFAL").IsNull() && Campo("ALIQUOTA_FUNDO_POBREZA_DIFAL").IsNull())
        Campo("TIPO_FUNDO_POBREZA_DIFAL").SetAsString("G");
    // The fund rate edit is shown only for type "G". For any other type, the rate is cleared, but
    // only while the row is in edit or insert.
    const bool fundoGeral = Campo("TIPO_FUNDO_POBREZA_DIFAL").AsString() == "G";
    edtAliquotaFundoPobreza->SetVisible(fundoGeral);
    lblPercAliquotaFundoPobreza->SetVisible(fundoGeral);
    if (!fundoGeral && ItemEditando()) Campo("ALIQUOTA_FUNDO_POBREZA_DIFAL").Clear();
    usaDifal();
    // A CST without a substitution flag (or no longer in the table) stops the
    // set-up with the variant conversion error.
    const int substituicao =
        DBEdit3->Text().empty() ? 0 : static_cast<int>(SituacaoTributaria(cst, "SUBSTITUICAO_TRIBUTARIA").AsInteger());
    controleSubstituicaoTributaria(substituicao, cst);
    // With Fundersul on, the tab is shown and ForcaOnExit runs; with it off, the tab is hidden.
    if (utilizaFundersul == 1) {
        TBS_Fundersul->SetTabVisible(true);
        ForcaOnExit();
    } else {
        TBS_Fundersul->SetTabVisible(false);
    }
    // Deferral is enabled separately from each of the three CSTs: general, Simples Nacional and
    // final consumer.
    HabilitaDiferimentoDoCst(cst, dbIcmsDiferidoGeral);
    HabilitaDiferimentoDoCst(TrimmedText(Campo("CST_SIMPLES_NACIONAL")), dbIcmsDiferidoSN);
    HabilitaDiferimentoDoCst(TrimmedText(Campo("CST_CONSUMIDOR_FINAL")), dbIcmsDiferidoCF);
    HabilitaCodigoDAE();
    // The four PIS/COFINS deduction boxes are enabled only when the rule's exception flag is 1.
    const bool excecaoPisCofins = NumberOf(Campo("POSSUI_EXCECAO_BASE_PIS_COFINS")) == 1;
    for (ui::TControl* box : std::initializer_list<ui::TControl*>{DBCB_DEDUZ_ICMS_BASE_PIS, DBCB_DEDUZ_ICMS_BASE_COFINS,
                                                                  DBCB_DEDUZ_FECP_BASE_PIS, DBCB_DEDUZ_FECP_BASE_COFINS})
        box->SetEnabled(excecaoPisCofins);
    // The DIEF tab follows the rule's operation nature.
    tabDief->SetTabVisible(NaturezaDief(NumberOf(Campo("CODIGO_NATUREZA_OPERACAO"))));
    // Whatever page was chosen above, the set-up ends on the general page. DBEdit6 gets focus only
    // if that page is actually visible.
    PageControl1->SetActivePage(TabGeral);
    if (TabGeral->IsEffectivelyVisible()) Foca(DBEdit6);
    // The tax benefit list is reopened on every show.
    Qr_BeneficioFiscal->Close();
    Qr_BeneficioFiscal->Open();
    AjustaRotulosAliquota(Campo("CODIGO_SITUACAO_TRIBUTARIA").AsString());
}

// Takes the place of the edit base's activation step, which this window
// does not run.
void TF_Grupo_Icms_Item::FormActivate(rtl::TComponent*) {}

void TF_Grupo_Icms_Item::B_NovoClick(rtl::TComponent* sender) {
    // After the base creates the new row, focus goes to the destination edit, the same control set
    // as FirstTabField.
    forms::TF_DetailGrid2::B_NovoClick(sender);
    Foca(DBEdit4);
}

void TF_Grupo_Icms_Item::FormDestroy(rtl::TComponent*) {
    // Each child window is freed only while this window still owns it. A window the global pointer
    // now refers to under another owner is left alone.
    if (F_Grupo_Icms_Item_Imposto && F_Grupo_Icms_Item_Imposto->Owner() == this) F_Grupo_Icms_Item_Imposto->Free();
    if (F_GrupoIcmsItemProdutoPauta && F_GrupoIcmsItemProdutoPauta->Owner() == this) F_GrupoIcmsItemProdutoPauta->Free();
}

// Only the pages listed below have set-up on entry; entering any other page does nothing here.
void TF_Grupo_Icms_Item::PageControl1Change(rtl::TComponent*) {
    ui::TTabSheet* page = PageControl1->ActivePage();
    if (page == tabSimplesNacional) {
        HabilitaSimplesNacional(ckbPossuiExcecaoSimplesNacional->Checked());
    } else if (page == tabConsumidorFinal) {
        ConsumidorFinalMostrado();
    } else if (page == TabS_BeneficioFiscal) {
        Foca(Grid_BeneficioFiscal);
    } else if (page == TabProdutoPauta) {
        Foca(Pn_Pauta);
    } else if (page == TBS_Fundersul) {
        // The tab sheet's own show event.
        TBS_FundersulShow(TBS_Fundersul);
    }
}

}  // namespace icms

// TF_Grupo_Icms_Item: the edit window of one ICMS rule ("item") of a tax
// group, for one destination, order category, operation nature and tax
// situation (CST).
//
// The group detail window creates it for one use, owned by itself, into
// F_Grupo_Icms_Item, and opens it with NovoRegistro or AlteraRegistro on its
// rules query Q_Item_Grupo_Icms. The window edits that query's current row in
// place (every data control is bound to the detail window's
// DS_Item_Grupo_Icms) and saves it through the edit base's Grava; the checks
// before a rule is posted (VerificaRegraAntesDeGravar) read and focus this
// window's controls.
//
// The code is split by area: the window, its set-up and life cycle
// (U_Grupo_Icms_Item.cpp), the composition (_Layout), the header look-ups,
// DIFAL and DIEF (_Cabecalho), the tax situation and rates (_Cst), Simples
// Nacional and final consumer (_SimplesNacional), retention and presumed
// credit (_Retencao), Fundersul (_Fundersul), the checks before posting
// (_Checks), the three lists of the rule (_Listas) and the checks before a
// tax benefit is posted (_BeneficioChecks). The lists are edited in their own
// windows: TF_Grupo_Icms_Item_Imposto and TF_GrupoIcmsItemProdutoPauta, made
// with this window and freed with it, and TF_Grupo_Icms_Item_BeneficioFiscal,
// made for each use.
//
// For a picture, a caller may also show the window without a modal run:
//   F_Grupo_Icms_Item = ui::CreateForm<TF_Grupo_Icms_Item>(F_Grupo_Icms_Detalhe);
//   F_Grupo_Icms_Item->MainTable = F_Grupo_Icms_Detalhe->Q_Item_Grupo_Icms;
//   F_Grupo_Icms_Item->MainTable->Edit();
//   F_Grupo_Icms_Item->ShowForm();
#pragma once

#include <memory>
#include <string>

#include "forms/C_DetailGrid2.h"
#include "icms/U_Grupo_Icms_Item/DBRadioGroup.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace icms {

// How the page control draws its tabs (the added-tax sheet alone is shown
// as buttons for companies outside Brazil).
enum class TTabStyle { tsTabs, tsButtons };

class TF_Grupo_Icms_Item : public forms::TF_DetailGrid2 {
public:
    explicit TF_Grupo_Icms_Item(rtl::TComponent* owner);
    ~TF_Grupo_Icms_Item() override;

    // ---- header panel
    ui::TPanel* Panel3 = nullptr;
    ui::TLabel* Label1 = nullptr;  // "Natureza Operação"
    ui::TDBEdit* DBEdit2 = nullptr;
    ui::TSpeedButton* B_Pesquisa = nullptr;
    ui::TDBText* DBText1 = nullptr;
    ui::TLabel* Label2 = nullptr;  // "Destino"
    ui::TDBEdit* DBEdit4 = nullptr;
    ui::TSpeedButton* b_destino = nullptr;
    ui::TDBText* DBText2 = nullptr;
    ui::TLabel* Label3 = nullptr;  // "Categoria Pedido"
    ui::TDBEdit* DBEdit1 = nullptr;
    ui::TSpeedButton* b_categoria = nullptr;
    ui::TDBText* DBText3 = nullptr;
    ui::TLabel* Label7 = nullptr;  // "Situação Tributária" / "Rubro"
    ui::TDBEdit* DBEdit3 = nullptr;
    ui::TSpeedButton* b_tributaria = nullptr;
    ui::TDBText* DBText4 = nullptr;
    ui::TLabel* Label5 = nullptr;  // "Alíquota" / "Valor ad rem ICMS"
    ui::TDBEdit* DBEdit5 = nullptr;
    ui::TLabel* Label8 = nullptr;  // "%" / "Por Litro"
    ui::TSpeedButton* SpB_TributacaoMonofasica = nullptr;
    ui::TLabel* LblInciso = nullptr;
    ui::TDBEdit* DBEditInciso = nullptr;

    // ---- discount and observation panels
    ui::TPanel* PnlDesconto = nullptr;
    ui::TLabel* Label9 = nullptr;
    ui::TDBEdit* DBEdit11 = nullptr;
    ui::TLabel* Label10 = nullptr;
    ui::TPanel* Panel6 = nullptr;
    ui::TLabel* Label4 = nullptr;
    ui::TDBMemo* DBMemo1 = nullptr;
    ui::TDBCheckBox* AdrockDBCheckBox1 = nullptr;
    ui::TDBCheckBox* AdrockDBCheckBox2 = nullptr;
    ui::TDBCheckBox* AdrockDBCheckBox3 = nullptr;

    // ---- pages
    ui::TPageControl* PageControl1 = nullptr;
    ui::TTabSheet* TabGeral = nullptr;
    ui::TTabSheet* TabImpostoAgregado = nullptr;
    ui::TTabSheet* TabProdutoPauta = nullptr;
    ui::TTabSheet* TabSheet1 = nullptr;
    ui::TTabSheet* TabSheet3 = nullptr;
    ui::TTabSheet* TabS_BeneficioFiscal = nullptr;
    ui::TTabSheet* TabSheet2 = nullptr;
    ui::TTabSheet* tbsDIFAL = nullptr;
    ui::TTabSheet* tabSimplesNacional = nullptr;
    ui::TTabSheet* tabConsumidorFinal = nullptr;
    ui::TTabSheet* TBS_Fundersul = nullptr;
    ui::TTabSheet* tabBeneficioFiscal = nullptr;
    ui::TTabSheet* tabDief = nullptr;
    TTabStyle PageControl1Style = TTabStyle::tsTabs;

    // ---- general tab
    ui::TLabel* Label6 = nullptr;  // "Redução" / "Redução ad rem ICMS"
    ui::TDBEdit* DBEdit6 = nullptr;
    ui::TDBEdit* dbIcmsDiferidoGeral = nullptr;
    ui::TDBEdit* dbeFundeinfra = nullptr;
    ui::TLabel* Lbl_AliquotaIcmsRetido = nullptr;
    ui::TDBEdit* Edt_AliquotaIcmsRetido = nullptr;
    ui::TLabel* Label53 = nullptr;
    ui::TLabel* Lbl_AliquotaImcsRetencao = nullptr;
    ui::TDBEdit* Edt_AliquotaIcmsRetencao = nullptr;
    ui::TLabel* Label51 = nullptr;
    ui::TLabel* Lbl_MotivoReducao = nullptr;
    TDBRadioGroup* RdG_MotivoReducao = nullptr;
    ui::TLabel* Lbl_AliquotaDestino = nullptr;
    ui::TDBEdit* Edt_AliquotaDestino = nullptr;
    ui::TLabel* Label50 = nullptr;
    ui::TGroupBox* GroupBox1 = nullptr;
    ui::TDBEdit* DBEdit7 = nullptr;
    ui::TDBEdit* DBEdit8 = nullptr;
    ui::TDBEdit* DBEdit9 = nullptr;
    ui::TDBEdit* DBEdit10 = nullptr;
    ui::TDBCheckBox* cxCalculaICMSRetido = nullptr;
    ui::TDBCheckBox* AdrockDBCheckBox4 = nullptr;
    ui::TGroupBox* GroupBox6 = nullptr;
    ui::TDBCheckBox* dbcheckDescontaIcmsIsento = nullptr;
    ui::TDBEdit* DBEdit22 = nullptr;
    ui::TDBCheckBox* DBCheckBox3 = nullptr;
    ui::TDBCheckBox* DBCB_POSSUI_EXCECAO_BASE_PIS_COFINS = nullptr;
    ui::TGroupBox* GroupBox8 = nullptr;
    ui::TDBCheckBox* DBCB_DEDUZ_ICMS_BASE_PIS = nullptr;
    ui::TDBCheckBox* DBCB_DEDUZ_ICMS_BASE_COFINS = nullptr;
    ui::TDBCheckBox* DBCB_DEDUZ_FECP_BASE_PIS = nullptr;
    ui::TDBCheckBox* DBCB_DEDUZ_FECP_BASE_COFINS = nullptr;

    // ---- added taxes, price list, tax benefits
    ui::TPanel* Panel2 = nullptr;
    ui::TSpeedButton* b_adiciona = nullptr;
    ui::TSpeedButton* b_modifica = nullptr;
    ui::TSpeedButton* b_exclui = nullptr;
    ui::TDBGrid* DBGrid1 = nullptr;
    ui::TPanel* Pn_Pauta = nullptr;
    ui::TDBCheckBox* CkB_NaoUtilizaPautaICMS = nullptr;
    ui::TDBCheckBox* CkB_NaoUtilizaPautaICMSST = nullptr;
    ui::TPanel* Panel1 = nullptr;
    ui::TSpeedButton* b_AdicionaProduto = nullptr;
    ui::TSpeedButton* b_ExcluiProduto = nullptr;
    ui::TDBGrid* DBGrid2 = nullptr;
    ui::TPopupMenu* PopupMenu3 = nullptr;
    ui::TMenuItem* MenuItem1 = nullptr;
    ui::TMenuItem* MenuItem3 = nullptr;
    ui::TPanel* Panel5 = nullptr;
    ui::TSpeedButton* Spb_AdicionarBeneficioFiscal = nullptr;
    ui::TSpeedButton* Spb_AtualizaBeneficioFiscal = nullptr;
    ui::TSpeedButton* Spb_ExcluirBeneficioFiscal = nullptr;
    ui::TcxGrid* Grid_BeneficioFiscal = nullptr;
    ui::TcxGridDBBandedTableView* View_BeneficioFiscal = nullptr;

    // ---- retention and presumed credit (MS), hidden tab
    ui::TGroupBox* GroupBox4 = nullptr;
    ui::TDBEdit* DBEdit12 = nullptr;
    ui::TSpeedButton* B_EmpresaLocal = nullptr;
    ui::TDBText* DBText5 = nullptr;
    ui::TDBEdit* DBEdit13 = nullptr;
    ui::TSpeedButton* B_Especie = nullptr;
    ui::TDBText* DBText6 = nullptr;
    ui::TDBEdit* DBEdit14 = nullptr;
    ui::TSpeedButton* B_Fornecedor = nullptr;
    ui::TDBText* DBText7 = nullptr;
    ui::TDBEdit* DBEdit15 = nullptr;
    ui::TSpeedButton* B_ContaContabil = nullptr;
    ui::TDBText* DBText8 = nullptr;
    ui::TDBEdit* DBEdit16 = nullptr;
    ui::TSpeedButton* B_Objeto_Custo = nullptr;
    ui::TDBText* DBText9 = nullptr;
    ui::TDBCheckBox* DBCheckBox1 = nullptr;
    ui::TDBEdit* DBEdit17 = nullptr;
    ui::TGroupBox* GroupBox5 = nullptr;
    ui::TDBEdit* DBEdit18 = nullptr;
    // Presumed credit (MT) and tax-benefit exemption, hidden tabs.
    ui::TDBEdit* DBEdit23 = nullptr;
    ui::TDBEdit* dbeAliquotaDesoneracao = nullptr;

    // ---- anticipated substitution
    ui::TDBEdit* DBEdit19 = nullptr;
    ui::TDBEdit* DBEdit20 = nullptr;
    ui::TDBEdit* DBEdit21 = nullptr;
    ui::TDBEdit* DBEdtReducaoSTAntecipado = nullptr;
    ui::TDBCheckBox* DBCheckBox2 = nullptr;
    TDBRadioGroup* cxDBRG_TipoDocumentoIcmsstAntec = nullptr;
    ui::TDBEdit* DBEdit_CODIGO_DAE = nullptr;

    // ---- DIFAL
    ui::TDBEdit* edtAliquotaInternaDestino = nullptr;
    ui::TDBEdit* edtAliquotaInternaReducaoDestino = nullptr;
    TDBRadioGroup* rdgAliqFundoPobreza = nullptr;
    ui::TDBEdit* edtAliquotaFundoPobreza = nullptr;
    ui::TLabel* lblPercAliquotaFundoPobreza = nullptr;
    ui::TGroupBox* GroupBoxFormaCalculo = nullptr;
    TDBRadioGroup* grpFormaDifalConsumidor = nullptr;
    TDBRadioGroup* grpFormaDifalNaoContribuinte = nullptr;

    // ---- Simples Nacional
    ui::TGroupBox* grbSimplesNacional = nullptr;
    ui::TDBCheckBox* ckbPossuiExcecaoSimplesNacional = nullptr;
    ui::TDBEdit* edtCSTSimplesNacional = nullptr;
    ui::TSpeedButton* btnCSTSimplesNacional = nullptr;
    ui::TDBText* txtCSTSimplesNacional = nullptr;
    ui::TDBEdit* edtAliquotaSimplesNacional = nullptr;
    ui::TDBEdit* edtReducaoSimplesNacional = nullptr;
    ui::TDBMemo* memObsSimplesNacional = nullptr;
    ui::TDBEdit* dbIcmsDiferidoSN = nullptr;
    ui::TPanel* pCredito = nullptr;
    ui::TGroupBox* GroupBox7 = nullptr;
    ui::TDBEdit* edtRetencaoSimplesNacional = nullptr;
    ui::TDBEdit* edtPresumidoSimplesNacional = nullptr;
    ui::TPanel* pSubstituicaoTributaria = nullptr;
    ui::TDBEdit* edtMargemSimples = nullptr;
    ui::TDBEdit* edtReducaoSimples = nullptr;
    ui::TDBEdit* edtAnulacaoSimples = nullptr;
    ui::TDBEdit* edtInternoSimples = nullptr;
    ui::TDBCheckBox* cxICMSRetidoSimples = nullptr;

    // ---- final consumer
    ui::TDBEdit* edt_CST_CONSUMIDOR_FINAL = nullptr;
    ui::TSpeedButton* btn_CST_CONSUMIDOR_FINAL = nullptr;
    ui::TDBText* edtCSTDescricaoCONSUMIDOR_FINAL = nullptr;
    ui::TDBEdit* edtAliquotaConsumidorFinal = nullptr;
    ui::TDBEdit* edtReducaoConsumidorFinal = nullptr;
    ui::TDBMemo* edtObservacaoConsumidorFinal = nullptr;
    ui::TDBEdit* dbIcmsDiferidoCF = nullptr;
    ui::TPanel* pSubstituicaoTributariaC = nullptr;
    ui::TGroupBox* gbSubstituicaoConsumidor = nullptr;
    ui::TDBEdit* edtMargemC = nullptr;
    ui::TDBEdit* edtReducaoC = nullptr;
    ui::TDBEdit* edtAnulacaoC = nullptr;
    ui::TDBEdit* edtICMSInternoC = nullptr;
    ui::TDBCheckBox* cxICMSRetidoC = nullptr;

    // ---- Fundersul
    ui::TDBEdit* DBE_Aliquota = nullptr;
    ui::TDBCheckBox* DBCHK_GeraTituloPagar = nullptr;
    ui::TDBEdit* DBE_EmpresaLocal = nullptr;
    ui::TSpeedButton* B_EmpresaLocalFundersul = nullptr;
    ui::TLabel* LBL_DescEmpresa = nullptr;
    ui::TDBEdit* DBE_Especie = nullptr;
    ui::TSpeedButton* B_EspecieFundersul = nullptr;
    ui::TLabel* LBL_DescEspecie = nullptr;
    ui::TDBEdit* DBE_Fornecedor = nullptr;
    ui::TSpeedButton* B_FornecedorFundersul = nullptr;
    ui::TLabel* LBL_DescFornecedor = nullptr;
    ui::TDBEdit* DBE_ContaContabil = nullptr;
    ui::TSpeedButton* B_ContaContabilFundersul = nullptr;
    ui::TLabel* LBL_DescContaContabil = nullptr;
    ui::TDBEdit* DBE_ObjetoCusto = nullptr;
    ui::TSpeedButton* B_ObjetoCustoFundersul = nullptr;
    ui::TLabel* LBL_DescObjetoCusto = nullptr;

    // ---- DIEF
    ui::TDBLookupComboBox* dblkcbbOPERACAO_ST_DIEF = nullptr;
    ui::TDBLookupComboBox* dblkcbbOPERACAO_ST_DIEF_SEM = nullptr;

    // ---- queries owned by the window (all on "Data_Base")
    db::TQuery* Q_Imposto = nullptr;
    db::TDataSource* DS_Imposto = nullptr;
    db::TUpdateSQL* Upd_Imposto = nullptr;
    db::TQuery* Q_ItemProdutosPauta = nullptr;
    db::TDataSource* DS_ItemProdutosPauta = nullptr;
    db::TUpdateSQL* UPD_ItemProdutosPauta = nullptr;
    db::TQuery* Qr_BeneficioFiscal = nullptr;
    db::TDataSource* DS_BeneficioFiscal = nullptr;
    db::TUpdateSQL* Upd_BeneficioFiscal = nullptr;
    db::TQuery* Q_ContaContabil = nullptr;
    db::TQuery* Q_CalculaPresumido = nullptr;
    db::TQuery* Q_ConfigKelvo = nullptr;
    db::TQuery* Q_SituacaoTributaria = nullptr;
    db::TQuery* Q_DiefCom = nullptr;
    db::TDataSource* DS_DiefCom = nullptr;
    db::TQuery* Q_DiefSem = nullptr;
    db::TDataSource* DS_DiefSem = nullptr;

    // ---- routines
    // Refuses (message, focus on the CST, abort) a rule whose CST has no
    // description.
    void verificarRed();
    void validaReducao();
    void controleSubstituicaoTributaria(int tipo_tributacao, const std::string& cst);
    void AjustaRotulosAliquota(const std::string& cst);
    void HabilitaCodigoDAE();
    void pr_HabilitaExcecaoBaseCalculoPisCofins();
    void usaDifal();
    // True for an outgoing "DE" nature; opens the two DIEF lists then.
    bool NaturezaDief(double codigo);
    void HabilitaSimplesNacional(bool habilitar);
    void verifica_conta_contabil(double conta);
    void HabilitaFundersul(bool AStatus, ui::TColor ACor, bool AClearFields);
    // Fills the five Fundersul descriptions from the stored codes. While the
    // window is being set up it only fills them; on the shown tab a code
    // that no longer exists is refused as its exit handler refuses it.
    void ForcaOnExit();

    // The checks before a rule row is posted, in their order; the first
    // failure shows its message, focuses its control and aborts the post
    // silently (rtl::EAbort). The detail window's BeforePost of
    // Q_Item_Grupo_Icms calls it with the row being posted:
    //   if (F_Grupo_Icms_Item) F_Grupo_Icms_Item->VerificaRegraAntesDeGravar(DataSet);
    void VerificaRegraAntesDeGravar(db::TDataSet* DataSet);

    // True when another stored benefit of the rule has the kind (and, for
    // "CP", the company and state) of this one. Only stored rows count.
    bool Fn_VerificaBeneficioFiscal(double P_SequencialItemGrupoIcms, double P_IdGrupoIcmsBeneficioFiscal,
                                    double P_CodigoEmpresa, const std::string& P_BeneficioFiscal,
                                    const std::string& P_UF);

    // ---- the three lists
    void b_adicionaClick(rtl::TComponent* sender);
    void b_modificaClick(rtl::TComponent* sender);
    void b_excluiClick(rtl::TComponent* sender);
    void Adiciona1Click(rtl::TComponent* sender);
    void Modifica1Click(rtl::TComponent* sender);
    void Exclui1Click(rtl::TComponent* sender);
    void DBGrid1DblClick(rtl::TComponent* sender);
    void Q_ImpostoAfterOpen(db::TDataSet* DataSet);
    void Q_ImpostoAfterInsert(db::TDataSet* DataSet);
    void b_AdicionaProdutoClick(rtl::TComponent* sender);
    void b_ExcluiProdutoClick(rtl::TComponent* sender);
    void Q_ItemProdutosPautaAfterInsert(db::TDataSet* DataSet);
    void Q_ItemProdutosPautaBeforePost(db::TDataSet* DataSet);
    void Spb_AdicionarBeneficioFiscalClick(rtl::TComponent* sender);
    void Spb_AtualizaBeneficioFiscalClick(rtl::TComponent* sender);
    void Spb_ExcluirBeneficioFiscalClick(rtl::TComponent* sender);
    void View_BeneficioFiscalDblClick(rtl::TComponent* sender);
    void Qr_BeneficioFiscalBeforeOpen(db::TDataSet* DataSet);
    void Qr_BeneficioFiscalAfterOpen(db::TDataSet* DataSet);
    void Qr_BeneficioFiscalAfterInsert(db::TDataSet* DataSet);
    // The checks on posting a tax benefit, in their order.
    void Qr_BeneficioFiscalBeforePost(db::TDataSet* DataSet);

    // ---- window handlers
    void FormCreate(rtl::TComponent* sender) override;
    void FormShow(rtl::TComponent* sender) override;
    void FormActivate(rtl::TComponent* sender) override;
    void B_NovoClick(rtl::TComponent* sender) override;
    void FormDestroy(rtl::TComponent* sender);
    void PageControl1Change(rtl::TComponent* sender);

    // ---- header handlers
    void B_PesquisaClick(rtl::TComponent* sender);
    void DBEdit2Exit(rtl::TComponent* sender);
    void DBEdit2KeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift);
    void b_destinoClick(rtl::TComponent* sender);
    void DBEdit4Exit(rtl::TComponent* sender);
    void DBEdit4KeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift);
    void b_categoriaClick(rtl::TComponent* sender);
    void DBEdit1Exit(rtl::TComponent* sender);
    void DBEdit1KeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift);
    void rdgAliqFundoPobrezaClick(rtl::TComponent* sender);

    // ---- tax situation, general tab, anticipated substitution
    void b_tributariaClick(rtl::TComponent* sender);
    void DBEdit3Exit(rtl::TComponent* sender);
    void DBEdit3KeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift);
    void DBEdit6Exit(rtl::TComponent* sender);
    void SpB_TributacaoMonofasicaClick(rtl::TComponent* sender);
    void dbcheckDescontaIcmsIsentoClick(rtl::TComponent* sender);
    void DBCB_POSSUI_EXCECAO_BASE_PIS_COFINSClick(rtl::TComponent* sender);
    void DBEdit20Exit(rtl::TComponent* sender);
    void cxDBRG_TipoDocumentoIcmsstAntecClick(rtl::TComponent* sender);

    // ---- Simples Nacional and final consumer
    void btnCSTSimplesNacionalClick(rtl::TComponent* sender);
    void edtCSTSimplesNacionalExit(rtl::TComponent* sender);
    void edtCSTSimplesNacionalKeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift);
    void edtRetencaoSimplesNacionalExit(rtl::TComponent* sender);
    void ckbPossuiExcecaoSimplesNacionalClick(rtl::TComponent* sender);
    void btn_CST_CONSUMIDOR_FINALClick(rtl::TComponent* sender);
    void edt_CST_CONSUMIDOR_FINALExit(rtl::TComponent* sender);
    void edt_CST_CONSUMIDOR_FINALKeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift);
    void Q_SituacaoTributariaBeforeOpen(db::TDataSet* DataSet);

    // ---- retention and presumed credit
    void B_EmpresaLocalClick(rtl::TComponent* sender);
    void B_EspecieClick(rtl::TComponent* sender);
    void B_FornecedorClick(rtl::TComponent* sender);
    void B_ContaContabilClick(rtl::TComponent* sender);
    void B_Objeto_CustoClick(rtl::TComponent* sender);
    void DBEdit12Exit(rtl::TComponent* sender);
    void DBEdit13Exit(rtl::TComponent* sender);
    void DBEdit14Exit(rtl::TComponent* sender);
    void DBEdit15Exit(rtl::TComponent* sender);
    void DBEdit16Exit(rtl::TComponent* sender);
    void DBEdit17Exit(rtl::TComponent* sender);
    void DBEdit12KeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift);
    void DBEdit13KeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift);
    void DBEdit14KeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift);
    void DBEdit15KeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift);
    void DBEdit16KeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift);
    void DBCheckBox1Click(rtl::TComponent* sender);

    // ---- Fundersul
    void TBS_FundersulShow(rtl::TComponent* sender);
    void DBCHK_GeraTituloPagarClick(rtl::TComponent* sender);
    void DBE_AliquotaExit(rtl::TComponent* sender);
    void DBE_EmpresaLocalChange(rtl::TComponent* sender);
    void DBE_EmpresaLocalExit(rtl::TComponent* sender);
    void DBE_EspecieChange(rtl::TComponent* sender);
    void DBE_EspecieExit(rtl::TComponent* sender);
    void DBE_FornecedorChange(rtl::TComponent* sender);
    void DBE_FornecedorExit(rtl::TComponent* sender);
    void DBE_ContaContabilChange(rtl::TComponent* sender);
    void DBE_ContaContabilExit(rtl::TComponent* sender);
    void DBE_ObjetoCustoChange(rtl::TComponent* sender);
    void DBE_ObjetoCustoExit(rtl::TComponent* sender);
    void B_EmpresaLocalFundersulClick(rtl::TComponent* sender);
    void B_EspecieFundersulClick(rtl::TComponent* sender);
    void B_FornecedorFundersulClick(rtl::TComponent* sender);
    void B_ContaContabilFundersulClick(rtl::TComponent* sender);
    void B_ObjetoCustoFundersulClick(rtl::TComponent* sender);

private:
    class RecordWatcher;

    void BuildHeader();
    void BuildGeneralTab();
    void BuildListTabs();
    void BuildRetentionTabs();
    void BuildSubstitutionTab();
    void BuildDifalTab();
    void BuildSimplesNacionalTab();
    void BuildConsumerTab();
    void BuildFundersulTab();
    void BuildDiefTab();
    void BuildQueries();
    void BuildListQueries();
    void BindHandlers();
    void BindListHandlers();
    // A rule still being inserted is saved before its first list row:
    // thenEdit leaves it in edit state (benefits), else in browse state.
    void GravaItemNovo(bool thenEdit);
    // Opens the benefit window for one operation; the list is read again
    // and the window released whatever happens.
    void AbreBeneficio(int operacao);
    void BindToRecord();

    // The edited rule row (the detail window's rules query).
    db::TDataSet& Item() const;
    db::TField& Campo(const char* name) const;
    bool ItemEditando() const;
    void ItemParaEdicao();
    // The detail window's configuration flags (1 means on).
    int plano_contas_unificado() const;
    int utiliza_credito_presumido() const;
    int utiliza_ICMS_ST_antecipado() const;
    // Moves the focus to a control when it can take it.
    void Foca(ui::TWinControl* control);
    // A Fundersul code edit's look-up and refusal.
    void VerificaCodigoFundersul(ui::TDBEdit* edit, ui::TLabel* label, bool avisa);
    void VerificaEmpresaFundersul(bool avisa);
    // The final-consumer tab made active: its substitution panel by its CST.
    void ConsumidorFinalMostrado();
    // The substitution flag of the Simples Nacional CST applied to its panel.
    void AplicaSubstituicaoSimples(const rtl::Variant& substituicao, const std::string& cst);
    // The presumed-credit formula on the server.
    bool CalculaPresumido(double aliquota, const rtl::Variant& reducao, const rtl::Variant& retencao, double& presumido);
    // The checks before a rule is posted, in their order
    // (VerificaRegraAntesDeGravar): each refuses the post (through
    // FalhaNaRegra where a message and a focus are all it takes) or adjusts
    // its fields.
    [[noreturn]] void FalhaNaRegra(const std::string& message, ui::TMsgDlgType type, ui::TWinControl* focus);
    void VerificaCategoriaPedido(db::TDataSet& row);
    void AtualizaEspecieRetencao(db::TDataSet& row);
    void VerificaDescontoIcmsIsento(db::TDataSet& row);
    void VerificaContaCreditoPresumido(db::TDataSet& row);
    void VerificaSubstituicaoAntecipada(db::TDataSet& row);
    void VerificaTituloRetencao(db::TDataSet& row);
    void VerificaDifal(db::TDataSet& row);
    void VerificaExcecaoSimplesNacional(db::TDataSet& row);
    void VerificaCodigoDae(db::TDataSet& row);
    void AparaDestino(db::TDataSet& row);
    void VerificaCombustiveisMonofasicos(db::TDataSet& row);
    void VerificaSubstituicaoTributaria(db::TDataSet& row);

    std::unique_ptr<RecordWatcher> watcher_;
    bool settingUp_ = false;
};

// The item window while it exists (set by the detail window that creates
// it, cleared before it is freed).
extern TF_Grupo_Icms_Item* F_Grupo_Icms_Item;

}  // namespace icms

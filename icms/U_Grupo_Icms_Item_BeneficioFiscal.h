// TF_Grupo_Icms_Item_BeneficioFiscal: edits one tax benefit of an ICMS rule
// (a row of kelvo_ven.grupo_icms_beneficio_fiscal): for a company and its
// state, a benefit kind with its presumed-credit rate, decree, ICMS cost
// rate, optional retention title and the EFD codes and note.
//
// The rule item window creates it per use (owner: the application) into
// F_Grupo_Icms_Item_BeneficioFiscal and drives it through NovoRegistro,
// AlteraRegistro or ExcluiRegistro on its benefit query Qr_BeneficioFiscal,
// then releases it. Every control is bound to the item window's
// DS_BeneficioFiscal; the row's defaults and the checks on saving belong to
// the item window. The kind "ID" shows only the SEFAZ resolution panel and
// the EFD panel; the other kinds the full layout.
#pragma once

#include <string>

#include "forms/C_DetailGrid2.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace icms {

class TF_Grupo_Icms_Item_BeneficioFiscal : public forms::TF_DetailGrid2 {
public:
    explicit TF_Grupo_Icms_Item_BeneficioFiscal(rtl::TComponent* owner);
    ~TF_Grupo_Icms_Item_BeneficioFiscal() override;

    ui::TPanel* Pnl_BeneficioFiscal;
    ui::TDBLookupComboBox* DBLookupComboBox1;  // BENEFICIO_FISCAL
    ui::TPanel* Pnl_Empresa;
    ui::TDBEdit* Edit_CodigoEmpresa;  // CODIGO_EMPRESA
    ui::TSpeedButton* SpB_Empresa;
    ui::TDBText* DBText_RazaoSocial;  // RAZAO_SOCIAL
    ui::TDBText* DBText_UF;  // UF
    ui::TPanel* Pnl_Aliquota;
    ui::TDBEdit* DBEdit3;  // ALIQUOTA_CREDITO_PRESUMIDO
    ui::TPanel* Pnl_Descreto;
    ui::TDBEdit* DBEdit4;  // DECRETO
    ui::TDBEdit* DBEdit6;  // ALIQUOTA_CUSTO_ICMS
    ui::TDBMemo* DBMemo2;  // FORMULA
    ui::TPanel* Pnl_PossuiResolucao;
    ui::TDBCheckBox* CkB_PossuiResolucao;  // POSSUI_RESOLUCAO_SEFAZ_33
    ui::TDBEdit* DBEdit8;  // ALIQUOTA_BENEFICIO_FISCAL
    ui::TDBEdit* Edit_ReducaoBeneficioFiscal;  // REDUCAO_BENEFICIO_FISCAL
    ui::TPanel* Pnl_GeraTitulo;
    ui::TGroupBox* GroupBox_GeraTitulo;  // its caption is the check box
    ui::TDBCheckBox* DBCheckBox1;  // GERAR_TITULO_PAGAR_RETENCAO
    ui::TDBEdit* DBEdit17;  // ALIQUOTA_RETENCAO
    ui::TDBEdit* DBEdit12;  // EMPRESA_LOCAL_RETENCAO
    ui::TSpeedButton* B_EmpresaLocal;
    ui::TDBEdit* DBEdit13;  // CODIGO_ESPECIE
    ui::TSpeedButton* B_Especie;
    ui::TDBEdit* DBEdit14;  // FORNECEDOR_RETENCAO
    ui::TSpeedButton* B_Fornecedor;
    ui::TDBEdit* DBEdit15;  // CONTA
    ui::TSpeedButton* B_ContaContabil;
    ui::TDBEdit* DBEdit16;  // OBJETO_CUSTO_RETENCAO
    ui::TSpeedButton* B_Objeto_Custo;
    ui::TPanel* Pnl_ApuracaoEFD;
    ui::TGroupBox* GroupBox_ApuracaoEFD;
    ui::TDBEdit* DBEdit1;  // CODIGO_AJUSTE
    ui::TDBEdit* DBEdit5;  // CODIGO_AJUSTE_APURACAO
    ui::TDBEdit* DBEdit2;  // ID_HISTORICO_ICMS
    ui::TSpeedButton* B_HistoricoEFD;
    ui::TDBMemo* DBM_Observacao;  // OBSERVACAO
    ui::TSpeedButton* B_AdicionaVariavelDados;
    ui::TSpeedButton* B_SubstituirVariavelDados;

    db::TQuery* Qr_V_BeneficioFiscal;
    db::TDataSource* DS_V_BeneficioFiscal;

    void FormShow(rtl::TComponent* sender) override;
    void DBLookupComboBox1CloseUp(rtl::TComponent* sender);
    void CkB_PossuiResolucaoClick(rtl::TComponent* sender);
    void DBCheckBox1Click(rtl::TComponent* sender);
    void SpB_EmpresaClick(rtl::TComponent* sender);
    void B_EmpresaLocalClick(rtl::TComponent* sender);
    void B_EspecieClick(rtl::TComponent* sender);
    void B_FornecedorClick(rtl::TComponent* sender);
    void B_ContaContabilClick(rtl::TComponent* sender);
    void B_Objeto_CustoClick(rtl::TComponent* sender);
    void B_HistoricoEFDClick(rtl::TComponent* sender);
    void B_AdicionaVariavelDadosClick(rtl::TComponent* sender);
    void B_SubstituirVariavelDadosClick(rtl::TComponent* sender);
    // The field checks on leaving an edit. Each does nothing unless the
    // benefit row is being edited, but for the account (DBEdit15Exit) and the
    // cost object (DBEdit16Exit): these run in any state and, reached in
    // browse state, put the row into edit state when they write into it.
    void Edit_CodigoEmpresaExit(rtl::TComponent* sender);
    void DBEdit12Exit(rtl::TComponent* sender);
    void DBEdit13Exit(rtl::TComponent* sender);
    void DBEdit14Exit(rtl::TComponent* sender);
    void DBEdit15Exit(rtl::TComponent* sender);
    void DBEdit16Exit(rtl::TComponent* sender);
    void DBEdit17Exit(rtl::TComponent* sender);
    void DBEdit2Exit(rtl::TComponent* sender);

    // The configuration column "plano_contas_unificado" (read at show) and
    // the cost objects linked to the account last looked up.
    int V_PlanoContasUnificado = 0;
    int V_PossuiObjetoCusto = 0;

private:
    // The construction, one panel at a time in the design's component order.
    class Builder;
    void BuildBeneficioPanel(Builder& b);
    void BuildEmpresaPanel(Builder& b);
    void BuildAliquotaPanel(Builder& b);
    void BuildDecretoPanel(Builder& b);
    void BuildResolucaoPanel(Builder& b);
    void BuildApuracaoEFDPanel(Builder& b);
    void BuildGeraTituloPanel(Builder& b);
    void BuildQueries();
    void ConnectHandlers();

    void AjustaLayoutBeneficio(const std::string& beneficio);
    std::string FormulaBeneficio(const std::string& beneficio, const std::string& uf);
    void HabilitaRetencao(bool on);
    // The box shows its field's value without running its click handler.
    void MostraValorDoCampo(ui::TDBCheckBox& box);
    void BuscaContaContabil(double conta);

    db::TDataSet& Beneficio() const;
    db::TField& Campo(const char* name) const;
    bool Editando() const;
    // Writes a field, putting the benefit row into edit state first.
    void Escreve(const char* name, const rtl::Variant& value);
    // The refusal of an exit handler: warning, the display columns cleared,
    // the focus kept in the edit, the action aborted.
    [[noreturn]] void RecusaCampo(const std::string& message, std::initializer_list<const char*> clear,
                                  ui::TWinControl* edit);
    // A lookup button's value written into its field, then its exit handler.
    void Pesquisa(ui::TWinControl* edit, const char* field, bool asText, const std::string& sql, int resultField,
                  void (TF_Grupo_Icms_Item_BeneficioFiscal::*exit)(rtl::TComponent*));
};

extern TF_Grupo_Icms_Item_BeneficioFiscal* F_Grupo_Icms_Item_BeneficioFiscal;

}  // namespace icms

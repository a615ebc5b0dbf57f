// TF_Grupo_Icms_Detalhe_Copiar: copies the rule selected in the group detail
// window into a new rule of the same group for another destination, order
// category, operation nature, tax situation and rate.
//
// The destination starts as the source's and the user changes what is
// needed; the copy is one insert of the source's basic columns straight on
// the server (its added taxes, price-list exceptions and benefits are not
// copied). A category that is not active, or a destination and category the
// group already has, is refused. The detail window creates the window per
// use, shows it modally and frees it.
#pragma once

#include "forms/C_Form.h"
#include "forms/NumEdit.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace icms {

class TF_Grupo_Icms_Detalhe_Copiar : public forms::TF_Single_Form {
public:
    explicit TF_Grupo_Icms_Detalhe_Copiar(rtl::TComponent* owner);
    ~TF_Grupo_Icms_Detalhe_Copiar() override;

    ui::TSpeedButton* SpeedButton5;  // "&Copiar"
    // "Origem": the source rule, bound to the detail window's DS_Item_Grupo_Icms.
    ui::TGroupBox* GroupBox1;
    ui::TDBText* DBText1;  // SEQUENCIAL_ITEM_GRUPO_ICMS
    ui::TDBText* DBText2;  // DESTINO
    ui::TDBText* DBText3;  // DESCRICAO_DESTINO
    ui::TDBText* DBText4;  // SEQUENCIAL_CATEGORIA_PEDIDO
    ui::TDBText* DBText5;  // DESCRICAO_CATEGORIA
    ui::TDBText* DBText6;  // CODIGO_NATUREZA_OPERACAO
    ui::TDBText* DBText7;  // NOME
    ui::TDBText* DBText8;  // CODIGO_SITUACAO_TRIBUTARIA
    ui::TDBText* DBText9;  // DESCRICAO_SITUACAO_TRIBUTARIA
    ui::TDBText* DBText10;  // ALIQUOTA
    // "Destino": the new rule.
    ui::TGroupBox* GroupBox2;
    ui::TEdit* Edit1;  // destination
    ui::TSpeedButton* B_Destino;
    ui::TLabel* Label14;
    forms::TNumEdit* nEdit2;  // order category
    ui::TSpeedButton* B_Categoria;
    ui::TLabel* Label15;
    ui::TEdit* nEdit3;  // operation nature
    ui::TSpeedButton* B_Natureza;
    ui::TLabel* Label16;
    ui::TEdit* Edit2;  // tax situation
    ui::TSpeedButton* B_Situacao;
    ui::TLabel* Label17;
    forms::TNumEdit* nEdit5;  // rate

    void FormShow(rtl::TComponent* sender) override;
    virtual void Edit1Exit(rtl::TComponent* sender);
    virtual void nEdit2Exit(rtl::TComponent* sender);
    virtual void nEdit3Exit(rtl::TComponent* sender);
    virtual void Edit2Exit(rtl::TComponent* sender);
    virtual void nEdit3KeyPress(rtl::TComponent* sender, char32_t& key);
    virtual void B_DestinoClick(rtl::TComponent* sender);
    virtual void B_CategoriaClick(rtl::TComponent* sender);
    virtual void B_NaturezaClick(rtl::TComponent* sender);
    virtual void B_SituacaoClick(rtl::TComponent* sender);
    // The copy; the window closes after it and the rules are read again.
    virtual void SpeedButton5Click(rtl::TComponent* sender);

private:
    // The construction, in the design's component order.
    void BuildToolBar();
    void BuildOrigem();
    void BuildDestino();
    void ConnectHandlers();

    // The source's rate and the rate edit's value as shown for it: while the
    // user leaves the shown value, the source's rate is copied whole.
    double aliquotaOrigem_ = 0;
    double aliquotaMostrada_ = 0;
};

// The window while it is shown (nullptr otherwise).
extern TF_Grupo_Icms_Detalhe_Copiar* F_Grupo_Icms_Detalhe_Copiar;

}  // namespace icms

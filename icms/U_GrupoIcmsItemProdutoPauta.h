// TF_GrupoIcmsItemProdutoPauta: picks one product on which the ICMS
// reference price (pauta) of a rule does not apply (a row of
// kelvo_ven.item_grupo_icms_produto_pauta). Only products of the rule's own
// ICMS group are offered and named.
//
// The rule item window creates it with itself as owner and drives it through
// the translated edit base's NovoRegistro and ExcluiRegistro on its query
// Q_ItemProdutosPauta, which holds the rows, their key, their defaults and
// the check that the product belongs to the group.
#pragma once

#include "forms/C_DetailGrid5.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace icms {

class TF_GrupoIcmsItemProdutoPauta : public forms::TF_DetailGrid5 {
public:
    explicit TF_GrupoIcmsItemProdutoPauta(rtl::TComponent* owner);
    ~TF_GrupoIcmsItemProdutoPauta() override;

    ui::TLabel* Label1;  // "Produto"
    ui::TDBEdit* edtProduto;  // CODIGO_PRODUTO
    ui::TSpeedButton* btnProduto;
    ui::TDBText* txtProduto;  // DESCRICAO_PRODUTO

    void btnProdutoClick(rtl::TComponent* sender);
    // The description of a product of the rule's group; Null otherwise.
    void edtProdutoChange(rtl::TComponent* sender);
    void edtProdutoKeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift);
};

extern TF_GrupoIcmsItemProdutoPauta* F_GrupoIcmsItemProdutoPauta;

}  // namespace icms

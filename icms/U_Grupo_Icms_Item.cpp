// The ICMS rule item window: creation, set-up when shown, life cycle.
#include "icms/U_Grupo_Icms_Item.h"

namespace icms {

TF_Grupo_Icms_Item* F_Grupo_Icms_Item = nullptr;

class TF_Grupo_Icms_Item::RecordWatcher {};

TF_Grupo_Icms_Item::TF_Grupo_Icms_Item(rtl::TComponent* owner) : forms::TF_DetailGrid2(owner) {
    SetName("F_Grupo_Icms_Item");
    SetCaption("Item Grupo Icms ");
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize | ui::biMaximize);
}

TF_Grupo_Icms_Item::~TF_Grupo_Icms_Item() { FireDestroy(); }

void TF_Grupo_Icms_Item::FormCreate(rtl::TComponent* sender) { forms::TF_DetailGrid2::FormCreate(sender); }

void TF_Grupo_Icms_Item::FormShow(rtl::TComponent* sender) { forms::TF_DetailGrid2::FormShow(sender); }

void TF_Grupo_Icms_Item::FormActivate(rtl::TComponent*) {}

void TF_Grupo_Icms_Item::B_NovoClick(rtl::TComponent* sender) { forms::TF_DetailGrid2::B_NovoClick(sender); }

void TF_Grupo_Icms_Item::VerificaRegraAntesDeGravar(db::TDataSet*) {}

}  // namespace icms

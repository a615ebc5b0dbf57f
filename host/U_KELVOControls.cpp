// U_KELVO: the functions that switch data-entry controls.
#include <typeinfo>

#include "host/U_KELVO.h"
#include "platform/db/TField.h"
#include "platform/ui/CxEditors.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace host {

namespace {

template <typename... Classes>
bool IsExactly(const rtl::TComponent& control) {
    // Compares dynamic types exactly, so a subclass of a listed class matches none of them and is
    // left untouched.
    return ((typeid(control) == typeid(Classes)) || ...);
}

// Enabled, read-only, tab stop, colour: in that order, as the controls of
// the plain class library take them.
template <typename Control>
void SwitchPlain(Control& control, bool editable, bool tabStopWhenReadOnly) {
    // Only the editable case touches Enabled, so making a control read-only leaves its enabled
    // state as it was.
    if (editable) control.SetEnabled(true);
    control.SetReadOnly(!editable);
    // With tabStopWhenReadOnly, as for the memos, a read-only control keeps its tab stop; the
    // other controls lose it.
    control.SetTabStop(editable || tabStopWhenReadOnly);
    control.SetColor(editable ? ui::clWhite : ui::clMenu);
}

// The grid suite's editors keep read-only and colour in their properties
// and style; the memo leaves its enabled state and tab stop alone.
void SwitchSuiteEditor(ui::TcxCustomEdit& control, bool editable, bool touchEnabledAndTabStop) {
    // The cx memo passes false here, so its enabled state and tab stop are never changed.
    if (touchEnabledAndTabStop && editable) control.SetEnabled(true);
    control.Properties().ReadOnly = !editable;
    if (touchEnabledAndTabStop) control.SetTabStop(editable);
    control.Style().Color = editable ? ui::clWhite : ui::clMenu;
}

}  // namespace

void HabilitaControle(rtl::TComponent* control, int modo) {
    if (!control) return;
    // Any nonzero mode, negatives included, means editable.
    const bool editable = modo != 0;
    if (IsExactly<ui::TEdit, ui::TDBEdit, ui::TDBDateEdit>(*control)) {
        // TEdit, TDBEdit and TDBDateEdit are all switched through their TCustomEdit base.
        SwitchPlain(*dynamic_cast<ui::TCustomEdit*>(control), editable, false);
    } else if (IsExactly<ui::TDBComboBox>(*control)) {
        SwitchPlain(*dynamic_cast<ui::TDBComboBox*>(control), editable, false);
    } else if (IsExactly<ui::TDBLookupComboBox>(*control)) {
        SwitchPlain(*dynamic_cast<ui::TDBLookupComboBox*>(control), editable, false);
    } else if (IsExactly<ui::TMemo, ui::TDBMemo>(*control)) {
        SwitchPlain(*dynamic_cast<ui::TCustomEdit*>(control), editable, true);
    } else if (IsExactly<ui::TcxDateEdit, ui::TcxDBDateEdit, ui::TcxDBCalcEdit>(*control)) {
        SwitchSuiteEditor(*dynamic_cast<ui::TcxCustomEdit*>(control), editable, true);
    } else if (IsExactly<ui::TcxDBMemo>(*control)) {
        SwitchSuiteEditor(*dynamic_cast<ui::TcxCustomEdit*>(control), editable, false);
    }
}

void HabilitaCampo(rtl::TComponent* control, bool editavel) { HabilitaControle(control, editavel ? 1 : 0); }

void HabilitaDiferimento(const std::string& cst, rtl::TComponent* control, int flag) {
    // The lookup runs only for flag -1 with a non-empty CST; -1 with an empty CST falls through to
    // the disabling branch.
    if (flag == -1 && !cst.empty()) {
        rtl::Variant deferral;
        BuscaValor("Kelvo_fis.Situacao_Tributaria", "diferimento", "codigo_situacao_tributaria", "",
                   rtl::Variant(cst), deferral);
        // The looked-up deferral replaces the flag: 1 enables, and anything else disables.
        flag = static_cast<int>(deferral.AsInteger());
    }
    auto* edit = dynamic_cast<ui::TControl*>(control);
    // A component that is no control is ignored.
    if (!edit) return;
    if (flag == 1) {
        edit->SetEnabled(true);
        edit->SetColor(ui::clWhite);
        return;
    }
    edit->SetEnabled(false);
    if (auto* bound = dynamic_cast<ui::TDataControl*>(control); bound && bound->Field())
        bound->Field()->SetAsInteger(0);
    edit->SetColor(ui::clMenu);
}

}  // namespace host

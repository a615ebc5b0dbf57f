// The edit base window.
#include "forms/C_DetailGrid2.h"

#include "platform/ui/Dialogs.h"

namespace forms {

TF_DetailGrid2::TF_DetailGrid2(rtl::TComponent* owner) : ui::TForm(owner), EditWindowCore(this) {
    SetName("F_DetailGrid2");
    SetKeyPreview(true);
    SetPosition(ui::TPosition::ScreenCenter);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetClientSize(500, 300);

    // Alt+Enter is the save shortcut passed to the core.
    CreateMenus(ui::ShortCut(ui::VK_RETURN, ui::ssAlt));
    siLang_F_DetailGrid2 = new ui::TsiLang(this);
    siLang_F_DetailGrid2->SetName("siLang_F_DetailGrid2");
    siLang_F_DetailGrid2->AddCaption("Adiciona1", {"&Adiciona", "&Añade", "&Adds"});
    siLang_F_DetailGrid2->AddCaption("Exclui1", {"&Exclui", "&Borra", "&Delete"});
    siLang_F_DetailGrid2->AddCaption("Novo1", {"&Novo", "&Nuevo", "&New"});
    siLang_F_DetailGrid2->AddCaption("Sair1", {"&Sair", "&Salir", "E&xit"});
    // The three hints are for the new, save and close buttons.
    CreateToolBar({"Grava e insere um novo registro", "Grava e fecha a tela", "Fechar a tela", ui::clNavy, false});

    BindEditWindowEvents(*this);
    FollowSharedLanguage(*siLang_F_DetailGrid2);
}

TF_DetailGrid2::~TF_DetailGrid2() { FireDestroy(); }

// ---- entry operations

void TF_DetailGrid2::NovoRegistro(db::TQuery& MTable) {
    // MainTable is set only after the rights are read, but it is set before the modal show, whose
    // callback calls Novo on it.
    ReadRights();
    LeaveViewOnly();
    MainTable = &MTable;
    ShowModalOnRow([this] { Novo(); });
}

void TF_DetailGrid2::ExcluiRegistro(db::TQuery& MTable) {
    // Only Yes deletes; No or closing the question leaves the row.
    if (ui::MessageDlg("Deseja excluir registro?", ui::mtConfirmation, {ui::mbYes, ui::mbNo}) != ui::mrYes) return;
    DeleteRow(MTable);
}

// false: the save and new controls are simply enabled, where TF_DetailGrid5 gives them back their
// states.
void TF_DetailGrid2::ConsultaRegistro(db::TQuery& MTable) { ConsultRow(MTable, false); }

// ---- operations on MainTable

void TF_DetailGrid2::Novo() { MainTable->Insert(); }

void TF_DetailGrid2::Grava() {
    // The focused edit's exit handler runs first, so text still being typed reaches its field
    // before the save.
    ExecutaOnExit();
    SaveMainTable();
}

void TF_DetailGrid2::ExecutaOnExit() { RunFocusedExitHandler(false); }

// ---- handlers

void TF_DetailGrid2::B_NovoClick(rtl::TComponent* sender) {
    // Saves the current row, inserts a blank one, then fires the show handler again, which puts
    // the focus back on FirstTabField.
    Grava();
    Novo();
    if (OnShow) OnShow(sender);
}

void TF_DetailGrid2::B_GravaClick(rtl::TComponent*) {
    Grava();
    Close();
}

// A no-op default, so the save can always call OnCommit.
void TF_DetailGrid2::FormCreate(rtl::TComponent*) { OnCommit = [](bool) {}; }

void TF_DetailGrid2::FormShow(rtl::TComponent*) {
    try {
        // Errors while focusing are swallowed, so opening the window never fails on them.
        if (FirstTabField && FirstTabField->Enabled() && FirstTabField->CanFocus()) FirstTabField->SetFocus();
    } catch (...) {
    }
}

void TF_DetailGrid2::FormClose(rtl::TComponent*, ui::TCloseAction& action) {
    // No question without a table, or in a view-only window.
    if (!MainTable || NO_Update) return;
    AskToSaveChanges("Dados alterados. Deseja gravar o registro?", action, [this] { Grava(); });
}

}  // namespace forms

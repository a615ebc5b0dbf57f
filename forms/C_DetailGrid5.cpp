// The translated edit base window.
#include "forms/C_DetailGrid5.h"

#include "forms/SqlMarkers.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"

namespace forms {

TF_DetailGrid5::TF_DetailGrid5(rtl::TComponent* owner) : ui::TForm(owner), EditWindowCore(this) {
    SetName("F_DetailGrid5");
    SetBorderStyle(ui::TFormBorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetKeyPreview(true);
    SetPosition(ui::TPosition::ScreenCenter);
    SetClientSize(500, 300);

    // Plain Enter is the save shortcut here.
    CreateMenus(ui::ShortCut(ui::VK_RETURN));
    CreateToolBar({"Gravar e inserir um registro", "Gravar e fechar a tela", "Fechar a janela", ui::clWindowText, true});
    siLang_F_DetailGrid5 = new ui::TsiLang(this);
    siLang_F_DetailGrid5->SetName("siLang_F_DetailGrid5");
    siLang_F_DetailGrid5->AddCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
    siLang_F_DetailGrid5->AddCaption("Novo1", {"&Novo", "&Nuevo", "&New"});
    siLang_F_DetailGrid5->AddCaption("B_Sair", {"&Sair", "&Salir", "E&xit"});
    siLang_F_DetailGrid5->AddCaption("Sair1", {"&Sair", "&Salir", "E&xit"});
    siLang_F_DetailGrid5->AddCaption("Adiciona1", {"&Adiciona", "&Añade", "&Adds"});
    siLang_F_DetailGrid5->AddCaption("Exclui1", {"&Exclui", "&Borra", "&Delete"});
    // IDS_0 and IDS_1 are the two questions, read back through GetText in the current language.
    siLang_F_DetailGrid5->AddString("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?",
                                              "Do you delete record?"});
    siLang_F_DetailGrid5->AddString("IDS_1", {"Dados alterados. Deseja gravar o registro?",
                                              "Desea gravar el registro?", "Do you save record?"});

    BindEditWindowEvents(*this);
    FollowSharedLanguage(*siLang_F_DetailGrid5);
}

TF_DetailGrid5::~TF_DetailGrid5() { FireDestroy(); }

// ---- entry operations

void TF_DetailGrid5::NovoRegistro(db::TQuery& MTable) {
    // MainTable is set before the rights are read and before the modal show, whose callback calls
    // Novo on it.
    MainTable = &MTable;
    ReadRights();
    LeaveViewOnly();
    ShowModalOnRow([this] { Novo(); });
}

void TF_DetailGrid5::ExcluiRegistro(db::TQuery& MTable, bool Pergunta, int Retorno) {
    // With Pergunta false, Retorno stands in for the answer: 6 (ui::mrYes) deletes without asking,
    // and any other value returns.
    int answer = Pergunta ? ui::MessageDlg(siLang_F_DetailGrid5->GetText("IDS_0"), ui::mtConfirmation,
                                           {ui::mbYes, ui::mbNo})
                          : Retorno;
    if (answer != ui::mrYes) return;
    DeleteRow(MTable);
}

// true: the save and new controls get back the states they had.
void TF_DetailGrid5::ConsultaRegistro(db::TQuery& MTable) { ConsultRow(MTable, true); }

// ---- operations on MainTable

void TF_DetailGrid5::Novo() { MainTable->Insert(); }

void TF_DetailGrid5::Grava() { SaveMainTable(); }

// true: the control that had the focus gets it back.
void TF_DetailGrid5::ExecutaOnExit() { RunFocusedExitHandler(true); }

void TF_DetailGrid5::CliqueTitulo(ui::TColumn* Column) {
    // A grid whose data set is not a query is left untouched.
    auto* query = dynamic_cast<db::TQuery*>(Column->Grid()->DataSet());
    if (!query) return;
    ui::ScopedCursor hourglass;
    // The text is replaced with the query closed, then reopened, always ascending.
    query->Close();
    ReplaceOrderLine(query->SQL(), "ORDER BY " + QuotedName(Column->FieldName));
    query->Open();
}

// ---- handlers

void TF_DetailGrid5::B_NovoClick(rtl::TComponent* sender) {
    // Grava does not run the exit handler here, so each save button runs it first.
    ExecutaOnExit();
    Grava();
    Novo();
    if (OnShow) OnShow(sender);
}

void TF_DetailGrid5::B_GravaClick(rtl::TComponent*) {
    ExecutaOnExit();
    Grava();
    Close();
}

void TF_DetailGrid5::FormCreate(rtl::TComponent*) {
    OnCommit = [](bool) {};
    // FirstTabField is whatever control is active when the form is created; a derived window may
    // set another.
    FirstTabField = ActiveControl();
}

void TF_DetailGrid5::FormShow(rtl::TComponent*) {
    // No try here: a focusing error reaches the caller.
    if (FirstTabField && FirstTabField->CanFocus()) FirstTabField->SetFocus();
}

void TF_DetailGrid5::FormClose(rtl::TComponent*, ui::TCloseAction& action) {
    if (!MainTable || NO_Update) return;
    // Text still being typed is pushed into its field first, so the question sees it as a change.
    if (Editing(*MainTable)) ExecutaOnExit();
    AskToSaveChanges(siLang_F_DetailGrid5->GetText("IDS_1"), action, [this] { Grava(); });
}

}  // namespace forms

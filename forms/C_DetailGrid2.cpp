// The edit base window.
#include "forms/C_DetailGrid2.h"

#include <memory>

#include "forms/C_Global_Form.h"
#include "forms/EnterKey.h"
#include "host/TDataModule_Library.h"
#include "host/U_KELVO.h"
#include "platform/db/TDatabase.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"

namespace forms {

namespace {

ui::TSpeedButton* ToolButton(ui::TForm* form, ui::TToolBar* bar, const char* name, const char* caption,
                             const char* hint) {
    auto* button = MakeControl<ui::TSpeedButton>(form, name, bar);
    button->SetBounds(0, 0, 65, 26);
    button->SetCaption(caption);
    button->SetHint(hint);
    button->SetShowHint(true);
    button->SetFlat(true);
    button->SetLayout(ui::TButtonLayout::GlyphTop);
    button->Font() = ui::TFont{"MS Sans Serif", 8, ui::clNavy, true};
    return button;
}

bool Editing(const db::TDataSet& ds) {
    return ds.State() == db::TDataSetState::Edit || ds.State() == db::TDataSetState::Insert;
}

}  // namespace

TF_DetailGrid2::TF_DetailGrid2(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_DetailGrid2");
    SetKeyPreview(true);
    SetPosition(ui::TPosition::ScreenCenter);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetClientSize(500, 300);

    PopupMenu1 = new ui::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Novo1 = PopupMenu1->AddItem("Novo1", "&Novo", ui::ShortCut(ui::VK_INSERT));
    Grava1 = PopupMenu1->AddItem("Grava1", "&Grava", ui::ShortCut('S', ui::ssCtrl));
    N1 = PopupMenu1->AddItem("N1", "-");
    Sair1 = PopupMenu1->AddItem("Sair1", "&Sair", ui::ShortCut(ui::VK_ESCAPE));
    PopupMenu2 = new ui::TPopupMenu(this);
    PopupMenu2->SetName("PopupMenu2");
    Adiciona1 = PopupMenu2->AddItem("Adiciona1", "&Adiciona", ui::ShortCut(ui::VK_INSERT));
    Modifica1 = PopupMenu2->AddItem("Modifica1", "&Modifica", ui::ShortCut(ui::VK_RETURN, ui::ssAlt));
    Exclui1 = PopupMenu2->AddItem("Exclui1", "&Exclui", ui::ShortCut(ui::VK_DELETE, ui::ssCtrl));
    SetPopupMenu(PopupMenu1);

    siLang_F_DetailGrid2 = new ui::TsiLang(this);
    siLang_F_DetailGrid2->SetName("siLang_F_DetailGrid2");
    siLang_F_DetailGrid2->AddCaption("Adiciona1", {"&Adiciona", "&Añade", "&Adds"});
    siLang_F_DetailGrid2->AddCaption("Exclui1", {"&Exclui", "&Borra", "&Delete"});
    siLang_F_DetailGrid2->AddCaption("Novo1", {"&Novo", "&Nuevo", "&New"});
    siLang_F_DetailGrid2->AddCaption("Sair1", {"&Sair", "&Salir", "E&xit"});

    Panel_ToolBar = MakeControl<ui::TPanel>(this, "Panel_ToolBar", this);
    Panel_ToolBar->SetAlign(ui::TAlign::Top);
    Panel_ToolBar->SetBounds(0, 0, 500, 37);
    Panel_ToolBar->SetColor(ui::clWhite);
    Panel_ToolBar->SetBevelOuter(ui::TBevelCut::None);
    Bevel_Panel = MakeControl<ui::TBevel>(this, "Bevel_Panel", Panel_ToolBar);
    Bevel_Panel->SetAlign(ui::TAlign::Bottom);
    Bevel_Panel->SetBounds(0, 34, 500, 3);
    Bevel_Panel->SetShape(ui::TBevelShape::BottomLine);
    Panel_TopToolBar = MakeControl<ui::TPanel>(this, "Panel_TopToolBar", Panel_ToolBar);
    Panel_TopToolBar->SetBounds(0, 0, 500, 5);
    Panel_TopToolBar->SetColor(ui::clWhite);
    Panel_TopToolBar->SetBevelOuter(ui::TBevelCut::None);
    ToolBar1 = MakeControl<ui::TToolBar>(this, "ToolBar1", Panel_ToolBar);
    ToolBar1->SetBounds(0, 5, 500, 30);
    ToolBar1->SetColor(ui::clWhite);
    B_Novo = ToolButton(this, ToolBar1, "B_Novo", "&Novo", "Grava e insere um novo registro");
    B_Grava = ToolButton(this, ToolBar1, "B_Grava", "&Grava", "Grava e fecha a tela");
    B_Sair = ToolButton(this, ToolBar1, "B_Sair", "&Sair", "Fechar a tela");
    ToolBar1->Arrange();

    OnActivate = [this](rtl::TComponent* s) { FormActivate(s); };
    OnClose = [this](rtl::TComponent* s, ui::TCloseAction& a) { FormClose(s, a); };
    OnCreate = [this](rtl::TComponent* s) { FormCreate(s); };
    OnKeyPress = [this](rtl::TComponent* s, char32_t& k) { FormKeyPress(s, k); };
    OnShow = [this](rtl::TComponent* s) { FormShow(s); };
    B_Novo->OnClick = [this](rtl::TComponent* s) { B_NovoClick(s); };
    B_Grava->OnClick = [this](rtl::TComponent* s) { B_GravaClick(s); };
    B_Sair->OnClick = [this](rtl::TComponent* s) { B_SairClick(s); };
    Novo1->OnClick = [this](rtl::TComponent* s) { Novo1Click(s); };
    Grava1->OnClick = [this](rtl::TComponent* s) { Grava1Click(s); };
    Sair1->OnClick = [this](rtl::TComponent* s) { Sair1Click(s); };

    if (host::DataModule_Library && host::DataModule_Library->siLangDispatcher_Main)
        siLang_F_DetailGrid2->SetDispatcher(host::DataModule_Library->siLangDispatcher_Main);
}

TF_DetailGrid2::~TF_DetailGrid2() { FireDestroy(); }

// ---- rights and saved control states

void TF_DetailGrid2::ReadRights() {
    std::unique_ptr<db::TQuery> query(new db::TQuery(nullptr));
    query->SetDatabaseName("Data_Base");
    query->SQL().Add(
        "SELECT NVL(kelvo.pkg_kelvo.get_NO_INSERT,0) NO_INSERT, NVL(kelvo.pkg_kelvo.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(kelvo.pkg_kelvo.get_NO_DELETE,0) NO_DELETE from DUAL");
    query->Open();
    auto denied = [&](const char* column) { return query->FieldByName(column)->AsFloat() == 1; };
    NO_Insert = denied("NO_INSERT");
    NO_Update = denied("NO_UPDATE");
    NO_Delete = denied("NO_DELETE");
}

void TF_DetailGrid2::PutBackSavedObjects() {
    for (int i = 0; i < savedObjectsCount_; ++i) {
        const TSavedObject& saved = savedObjects_[static_cast<size_t>(i)];
        if (i == 0) {
            OnShow = saved.OnShow;
        } else if (saved.SavedClass == "TSpeedButton") {
            static_cast<ui::TSpeedButton*>(saved.SavedObject)->SetEnabled(saved.Enabled);
        } else if (saved.SavedClass == "TMenuItem") {
            static_cast<ui::TMenuItem*>(saved.SavedObject)->SetEnabled(saved.Enabled);
        } else if (saved.SavedClass == "TDBGrid") {
            static_cast<ui::TDBGrid*>(saved.SavedObject)->SetReadOnly(saved.ReadOnly);
        }
    }
    savedObjectsCount_ = 0;
    savedObjects_.clear();
}

void TF_DetailGrid2::SaveAndLockControls() {
    savedObjects_.clear();
    TSavedObject window;
    window.OnShow = std::move(OnShow);
    OnShow = nullptr;
    savedObjects_.push_back(std::move(window));
    for (int i = 0; i < ComponentCount(); ++i) {
        rtl::TComponent* component = Components(i);
        std::string className = ui::ClassNameOf(*component);
        TSavedObject saved;
        saved.SavedObject = component;
        saved.SavedClass = className;
        if (className == "TSpeedButton" && component != B_Sair) {
            auto* button = static_cast<ui::TSpeedButton*>(component);
            saved.Enabled = button->Enabled();
            button->SetEnabled(false);
        } else if (className == "TMenuItem" && component != Sair1) {
            auto* item = static_cast<ui::TMenuItem*>(component);
            saved.Enabled = item->Enabled();
            item->SetEnabled(false);
        } else if (className == "TDBGrid") {
            auto* grid = static_cast<ui::TDBGrid*>(component);
            saved.ReadOnly = grid->ReadOnly();
            grid->SetReadOnly(true);
        } else {
            continue;
        }
        savedObjects_.push_back(std::move(saved));
    }
    savedObjectsCount_ = static_cast<int>(savedObjects_.size());
    saveObjectsNow_ = false;
}

void TF_DetailGrid2::CancelIfEditing() {
    if (MainTable && Editing(*MainTable)) MainTable->Cancel();
}

db::TDatabase& TF_DetailGrid2::DatabaseOf(db::TQuery& query) const {
    db::TDatabase* database = query.Database();
    if (!database) database = db::Session().FindDatabase(query.DatabaseName());
    if (!database) throw rtl::EDatabaseError("Database '" + query.DatabaseName() + "' not found");
    return *database;
}

// ---- entry operations

void TF_DetailGrid2::NovoRegistro(db::TQuery& MTable) {
    ReadRights();
    PutBackSavedObjects();
    MainTable = &MTable;
    saveObjectsNow_ = false;
    Novo();
    ShowModal();
    CancelIfEditing();
}

void TF_DetailGrid2::AlteraRegistro(db::TQuery& MTable) {
    MainTable = &MTable;
    ReadRights();
    if (!OnShow && savedObjectsCount_ > 0) OnShow = savedObjects_[0].OnShow;
    saveObjectsNow_ = NO_Update;
    Altera();
    ShowModal();
    CancelIfEditing();
}

void TF_DetailGrid2::ExcluiRegistro(db::TQuery& MTable) {
    if (ui::MessageDlg("Deseja excluir registro?", ui::mtConfirmation, {ui::mbYes, ui::mbNo}) != ui::mrYes) return;
    MainTable = &MTable;
    db::TDatabase& database = DatabaseOf(*MainTable);
    if (!database.InTransaction()) database.StartTransaction();
    try {
        MainTable->Delete();
        MainTable->ApplyUpdates();
        if (OnCommit) OnCommit(true);
        if (database.InTransaction()) database.Commit();
    } catch (...) {
        if (database.InTransaction()) database.Rollback();
        Cancela();
        throw;
    }
    MainTable->CommitUpdates();
}

void TF_DetailGrid2::ConsultaRegistro(db::TQuery& MTable) {
    MainTable = &MTable;
    B_Grava->SetEnabled(false);
    B_Novo->SetEnabled(false);
    Grava1->SetEnabled(false);
    Novo1->SetEnabled(false);
    struct EnableAgain {
        TF_DetailGrid2* w;
        ~EnableAgain() {
            w->B_Grava->SetEnabled(true);
            w->B_Novo->SetEnabled(true);
            w->Grava1->SetEnabled(true);
            w->Novo1->SetEnabled(true);
        }
    } enableAgain{this};
    ShowModal();
}

// ---- operations on MainTable

void TF_DetailGrid2::Novo() { MainTable->Insert(); }

void TF_DetailGrid2::Altera() { MainTable->Edit(); }

void TF_DetailGrid2::Cancela() { MainTable->CancelUpdates(); }

void TF_DetailGrid2::Grava() {
    ExecutaOnExit();
    db::TDatabase& database = DatabaseOf(*MainTable);
    if (!database.InTransaction()) database.StartTransaction();
    try {
        MainTable->Post();
        MainTable->ApplyUpdates();
        if (OnCommit) OnCommit(false);
        if (database.InTransaction()) database.Commit();
    } catch (...) {
        if (database.InTransaction()) database.Rollback();
        Altera();  // the row stays editable; a posted row stays in the cache
        throw;
    }
    MainTable->CommitUpdates();
}

void TF_DetailGrid2::ExecutaOnExit() {
    auto* edit = dynamic_cast<ui::TDBEdit*>(ActiveControl());
    if (!edit) return;
    ui::TNotifyEvent handler = std::move(edit->OnExit);
    edit->OnExit = nullptr;
    struct PutBack {
        ui::TDBEdit* edit;
        ui::TNotifyEvent& handler;
        ~PutBack() {
            edit->OnExit = handler;
            if (edit->CanFocus()) {
                try {
                    edit->SetFocus();
                } catch (...) {
                }
            }
        }
    } putBack{edit, handler};
    SetActiveControl(nullptr);  // the edit writes its text into its field
    if (handler) handler(edit);
}

// ---- handlers

void TF_DetailGrid2::B_NovoClick(rtl::TComponent* sender) {
    Grava();
    Novo();
    if (OnShow) OnShow(sender);
}

void TF_DetailGrid2::B_GravaClick(rtl::TComponent*) {
    Grava();
    Close();
}

void TF_DetailGrid2::B_SairClick(rtl::TComponent*) { Close(); }
void TF_DetailGrid2::Novo1Click(rtl::TComponent*) { B_Novo->Click(); }
void TF_DetailGrid2::Grava1Click(rtl::TComponent*) { B_Grava->Click(); }
void TF_DetailGrid2::Sair1Click(rtl::TComponent*) { B_Sair->Click(); }

void TF_DetailGrid2::FormCreate(rtl::TComponent*) {
    OnCommit = [](bool) {};
    savedObjectsCount_ = 0;
}

void TF_DetailGrid2::FormShow(rtl::TComponent*) {
    try {
        if (FirstTabField && FirstTabField->Enabled() && FirstTabField->CanFocus()) FirstTabField->SetFocus();
    } catch (...) {
    }
}

void TF_DetailGrid2::FormKeyPress(rtl::TComponent*, char32_t& key) { MoveOnEnter(*this, key, true); }

void TF_DetailGrid2::FormClose(rtl::TComponent*, ui::TCloseAction& action) {
    if (!MainTable || NO_Update || !MainTable->CachedUpdates()) return;
    if (!MainTable->UpdatesPending() && !host::RegistroAlterado(MainTable)) return;
    switch (ui::MessageDlg("Dados alterados. Deseja gravar o registro?", ui::mtConfirmation,
                           {ui::mbYes, ui::mbNo, ui::mbCancel})) {
        case ui::mrYes: Grava(); break;
        case ui::mrNo: Cancela(); break;
        default: action = ui::TCloseAction::None; break;
    }
}

void TF_DetailGrid2::FormActivate(rtl::TComponent*) {
    if (saveObjectsNow_) SaveAndLockControls();
}

}  // namespace forms

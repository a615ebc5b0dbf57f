// The editing protocol shared by the two edit windows.
#include "forms/EditWindowCore.h"

#include <memory>

#include "forms/C_Global_Form.h"
#include "forms/UserRights.h"
#include "forms/EnterKey.h"
#include "host/TDataModule_Library.h"
#include "host/U_KELVO.h"
#include "platform/db/TDatabase.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"

namespace forms {

// ---- building the form

void EditWindowCore::CreateMenus(ui::TShortCut modificaShortCut) {
    // Both menus are created with the window as owner. Only PopupMenu1 is attached to the window
    // here; PopupMenu2 is left for the derived windows to attach to their detail grids. Novo1 and
    // Adiciona1 share the Insert shortcut, but they sit in different menus.
    PopupMenu1 = new ui::TPopupMenu(&window_);
    PopupMenu1->SetName("PopupMenu1");
    Novo1 = PopupMenu1->AddItem("Novo1", "&Novo", ui::ShortCut(ui::VK_INSERT));
    Grava1 = PopupMenu1->AddItem("Grava1", "&Grava", ui::ShortCut('S', ui::ssCtrl));
    N1 = PopupMenu1->AddItem("N1", "-");
    Sair1 = PopupMenu1->AddItem("Sair1", "&Sair", ui::ShortCut(ui::VK_ESCAPE));
    PopupMenu2 = new ui::TPopupMenu(&window_);
    PopupMenu2->SetName("PopupMenu2");
    Adiciona1 = PopupMenu2->AddItem("Adiciona1", "&Adiciona", ui::ShortCut(ui::VK_INSERT));
    Modifica1 = PopupMenu2->AddItem("Modifica1", "&Modifica", modificaShortCut);
    Exclui1 = PopupMenu2->AddItem("Exclui1", "&Exclui", ui::ShortCut(ui::VK_DELETE, ui::ssCtrl));
    window_.SetPopupMenu(PopupMenu1);
}

void EditWindowCore::CreateToolBar(const ToolBarLook& look) {
    ui::TForm* form = &window_;
    // The strip builds the panel, bevel, top panel and tool bar together. Its pointers are copied
    // into the public fields so that the handlers and the derived windows can reach them.
    TToolBarStrip strip = BuildToolBarStrip(form);
    Panel_ToolBar = strip.Panel_ToolBar;
    Bevel_Panel = strip.Bevel_Panel;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;

    const ui::ControlBuilder bar(form, ToolBar1);
    // Buttons and dividers are added in the order they appear on the bar. With dividers, the bar
    // reads: separator, Novo, Grava, divider, Sair.
    if (look.dividers) ToolBarDivider(form, ToolBar1, "ToolButton1", ui::TToolButtonStyle::Separator);
    B_Novo = bar.SpeedButton("B_Novo", "&Novo", kToolBarButton, ToolBarButtonLook(look.novoHint, look.captionColor));
    B_Grava =
        bar.SpeedButton("B_Grava", "&Grava", kToolBarButton, ToolBarButtonLook(look.gravaHint, look.captionColor));
    if (look.dividers) ToolBarDivider(form, ToolBar1, "ToolButton2");
    B_Sair = bar.SpeedButton("B_Sair", "&Sair", kToolBarButton, ToolBarButtonLook(look.sairHint, look.captionColor));
    ToolBar1->Arrange();
}

void EditWindowCore::FollowSharedLanguage(ui::TsiLang& language) {
    // Without the data module or its main dispatcher, the language component keeps whatever
    // dispatcher it already had.
    if (host::DataModule_Library && host::DataModule_Library->siLangDispatcher_Main)
        language.SetDispatcher(host::DataModule_Library->siLangDispatcher_Main);
}

// ---- the shared handlers

void EditWindowCore::B_SairClick(rtl::TComponent*) { window_.Close(); }
// The menu items click the buttons instead of repeating their work, so a shortcut runs the same
// handler as the button, including an override bound to it.
void EditWindowCore::Novo1Click(rtl::TComponent*) { B_Novo->Click(); }
void EditWindowCore::Grava1Click(rtl::TComponent*) { B_Grava->Click(); }
void EditWindowCore::Sair1Click(rtl::TComponent*) { B_Sair->Click(); }
void EditWindowCore::FormKeyPress(rtl::TComponent*, char32_t& key) { MoveOnEnter(window_, key, true); }
// Does nothing unless AlteraRegistro armed the lock with the update right denied; see LockIfArmed.
void EditWindowCore::FormActivate(rtl::TComponent*) { LockIfArmed(); }

// ---- rights and modes

void EditWindowCore::ReadRights() {
    // The rights are queried again on every AlteraRegistro, so a change in them takes effect at
    // the next edit.
    const TUserRights rights = ReadUserRights();
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;
}

void EditWindowCore::LeaveViewOnly() {
    PutBackSavedObjects();
    saveObjectsNow_ = false;
}

void EditWindowCore::AlteraRegistro(db::TQuery& MTable) {
    MainTable = &MTable;
    ReadRights();
    // A view-only use leaves OnShow empty, with the handler kept in slot 0. It is restored before
    // this showing so that FormShow runs again.
    if (!window_.OnShow && savedObjectsCount_ > 0) window_.OnShow = savedObjects_[0].OnShow;
    // Arms the lock only; the actual disabling happens at the window's next activation. When the
    // update right is granted, this clears any earlier arming.
    saveObjectsNow_ = NO_Update;
    ShowModalOnRow([this] { Altera(); });
}

void EditWindowCore::Altera() { MainTable->Edit(); }

// Discards every cached update of MainTable, not only those of the current row.
void EditWindowCore::Cancela() { MainTable->CancelUpdates(); }

void EditWindowCore::ShowModalOnRow(const std::function<void()>& prepareRow) {
    prepareRow();
    window_.ShowModal();
    // A row left in insert or edit state, for example when the window was closed without saving,
    // is cancelled so the caller's query is not left mid-edit.
    if (MainTable && Editing(*MainTable)) MainTable->Cancel();
}

// Slot 0 always holds the window's OnShow handler. The other slots are restored according to the
// class name recorded for them.
void EditWindowCore::PutBackSavedObjects() {
    for (int i = 0; i < savedObjectsCount_; ++i) {
        const TSavedObject& saved = savedObjects_[static_cast<size_t>(i)];
        if (i == 0) {
            window_.OnShow = saved.OnShow;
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

// Components other than speed buttons, menu items and data grids are never recorded. Neither are
// B_Sair and Sair1, because they fall through to continue. Example: speed buttons B_Novo, B_Grava
// and B_Sair, menu items Novo1, N1 and Sair1, and one grid give 1 + 2 + 2 + 1 = 6 entries.
void EditWindowCore::LockIfArmed() {
    if (!saveObjectsNow_) return;
    savedObjects_.clear();
    TSavedObject window;
    window.OnShow = std::move(window_.OnShow);
    window_.OnShow = nullptr;
    savedObjects_.push_back(std::move(window));
    for (int i = 0; i < window_.ComponentCount(); ++i) {
        rtl::TComponent* component = window_.Components(i);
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
    // Disarming makes each arming lock only once. Later activations leave the recorded states
    // alone until PutBackSavedObjects.
    saveObjectsNow_ = false;
}

// ConsultRow does not go through ShowModalOnRow, so a row left in edit state afterwards is not
// cancelled here.
void EditWindowCore::ConsultRow(db::TQuery& table, bool putBackAsFound) {
    MainTable = &table;
    // Saving and inserting, as buttons and as menu items.
    struct SaveAndNew {
        EditWindowCore& w;
        bool putBackAsFound;
        // found is declared after w, so it is initialized after w. It captures the states before
        // the Set(false, …) below disables them.
        bool found[4] = {w.B_Grava->Enabled(), w.B_Novo->Enabled(), w.Grava1->Enabled(), w.Novo1->Enabled()};
        void Set(bool grava, bool novo, bool grava1, bool novo1) {
            w.B_Grava->SetEnabled(grava);
            w.B_Novo->SetEnabled(novo);
            w.Grava1->SetEnabled(grava1);
            w.Novo1->SetEnabled(novo1);
        }
        ~SaveAndNew() {
            // The destructor also runs when ShowModal raises. Without putBackAsFound, a B_Novo
            // that was disabled before (for instance for NO_Insert) comes back enabled.
            if (putBackAsFound) Set(found[0], found[1], found[2], found[3]);
            else Set(true, true, true, true);
        }
    } saveAndNew{*this, putBackAsFound};
    saveAndNew.Set(false, false, false, false);
    window_.ShowModal();
}

// ---- save and delete

db::TDatabase& EditWindowCore::DatabaseOf(db::TQuery& query) const {
    // The query's own database comes first. Otherwise the session is searched by the query's
    // database name, and a missing database raises EDatabaseError.
    db::TDatabase* database = query.Database();
    if (!database) database = db::Session().FindDatabase(query.DatabaseName());
    if (!database) throw rtl::EDatabaseError("Database '" + query.DatabaseName() + "' not found");
    return *database;
}

void EditWindowCore::InTransaction(const std::function<void()>& change, bool deleting,
                                   const std::function<void()>& recover) {
    db::TDatabase& database = DatabaseOf(*MainTable);
    // When a transaction is already active, the change joins it instead of starting a new one.
    if (!database.InTransaction()) database.StartTransaction();
    try {
        change();
        MainTable->ApplyUpdates();
        // OnCommit runs inside the try block, so an exception it raises rolls back the change as
        // well.
        if (OnCommit) OnCommit(deleting);
        // Also commits a transaction that the caller had started.
        if (database.InTransaction()) database.Commit();
    } catch (...) {
        if (database.InTransaction()) database.Rollback();
        // recover runs only after the rollback, and the original exception is then re-raised to
        // the caller.
        recover();
        throw;
    }
    // Reached only after a successful commit, so a failed save or delete leaves its updates in the
    // cache.
    MainTable->CommitUpdates();
}

void EditWindowCore::SaveMainTable() {
    // After a failure the row stays editable; a posted row stays in the cache.
    InTransaction([this] { MainTable->Post(); }, false, [this] { Altera(); });
}

void EditWindowCore::DeleteRow(db::TQuery& table) {
    MainTable = &table;
    // On failure, Cancela discards the failed delete together with any other pending cached
    // update.
    InTransaction([this] { MainTable->Delete(); }, true, [this] { Cancela(); });
}

// ---- the focused edit and the close question

void EditWindowCore::RunFocusedExitHandler(bool anyFocusedControl) {
    ui::TWinControl* focused = window_.ActiveControl();
    // The result is null when no control is focused or when the focused control is not a data
    // edit.
    auto* edit = dynamic_cast<ui::TDBEdit*>(focused);
    if (!edit && !anyFocusedControl) return;
    ui::TNotifyEvent handler;
    if (edit) {
        // The handler is detached so that clearing the focus below does not fire it. It is then
        // called exactly once, explicitly.
        handler = std::move(edit->OnExit);
        edit->OnExit = nullptr;
    }
    struct PutBack {
        ui::TWinControl* focused;
        ui::TDBEdit* edit;
        ui::TNotifyEvent& handler;
        // Declared after handler, so the handler is attached again and the focus given back even
        // when the handler raises.
        ~PutBack() {
            if (edit) edit->OnExit = handler;
            if (focused && focused->CanFocus()) {
                try {
                    focused->SetFocus();
                } catch (...) {  // a destructor must not throw; the focus then stays cleared
                }
            }
        }
    } putBack{focused, edit, handler};
    window_.SetActiveControl(nullptr);  // a data control writes its text into its field
    if (handler) handler(focused);
}

void EditWindowCore::AskToSaveChanges(const std::string& question, ui::TCloseAction& action,
                                      const std::function<void()>& save) {
    // Without cached updates, the window asks nothing.
    if (!MainTable->CachedUpdates()) return;
    if (!MainTable->UpdatesPending() && !host::RegistroAlterado(MainTable)) return;
    switch (ui::MessageDlg(question, ui::mtConfirmation, {ui::mbYes, ui::mbNo, ui::mbCancel})) {
        case ui::mrYes: save(); break;
        case ui::mrNo: Cancela(); break;
        // Cancel, or any other dialog result, sets the action to None so the window stays open.
        default: action = ui::TCloseAction::None; break;
    }
}

bool EditWindowCore::Editing(const db::TDataSet& dataSet) {
    // Only the Edit and Insert states count; every other dataset state gives false.
    return dataSet.State() == db::TDataSetState::Edit || dataSet.State() == db::TDataSetState::Insert;
}

}  // namespace forms

// EditWindowCore: what the two modal edit windows, TF_DetailGrid2 and its
// translated twin TF_DetailGrid5, have in common.
//
// The twins are separate form classes (neither derives from the other), yet
// they carry the same components and public fields and follow one editing
// protocol: the rights query, the view-only lock and its putting back, the
// save and delete transactions, the focused edit's exit handler, the close
// question. That protocol lives here once; each window is a ui::TForm that
// also derives from this core and adds only where it differs (its captions,
// its questions, which operations a derived window may replace).
//
//   class TF_DetailGrid2 : public ui::TForm, public EditWindowCore { ... };
//   TF_DetailGrid2::TF_DetailGrid2(owner) : TForm(owner), EditWindowCore(this) {
//       CreateMenus(...); CreateToolBar(...); BindEditWindowEvents(*this);
//   }
#pragma once

#include <functional>
#include <string>

#include "forms/SavedObjects.h"
#include "platform/db/TQuery.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Language.h"
#include "platform/ui/Menus.h"

namespace forms {

class EditWindowCore {
public:
    // Components, in the window's component order.
    ui::TPopupMenu* PopupMenu1 = nullptr;  // the window's menu
    ui::TMenuItem* Novo1 = nullptr;
    ui::TMenuItem* Grava1 = nullptr;
    ui::TMenuItem* N1 = nullptr;
    ui::TMenuItem* Sair1 = nullptr;
    ui::TPopupMenu* PopupMenu2 = nullptr;  // for the derived windows' detail grids
    ui::TMenuItem* Adiciona1 = nullptr;
    ui::TMenuItem* Modifica1 = nullptr;
    ui::TMenuItem* Exclui1 = nullptr;
    ui::TPanel* Panel_ToolBar = nullptr;
    ui::TBevel* Bevel_Panel = nullptr;
    ui::TPanel* Panel_TopToolBar = nullptr;
    ui::TToolBar* ToolBar1 = nullptr;
    ui::TSpeedButton* B_Novo = nullptr;
    ui::TSpeedButton* B_Grava = nullptr;
    ui::TSpeedButton* B_Sair = nullptr;

    // Public fields.
    db::TQuery* MainTable = nullptr;           // the caller's query; not owned
    ui::TWinControl* FirstTabField = nullptr;  // focused on show
    bool NO_Insert = false;                    // the user's rights, true meaning denied
    bool NO_Update = false;
    bool NO_Delete = false;
    // Called inside the transaction after the cache was applied, before the
    // commit: true after a delete, false after a save.
    std::function<void(bool deleting)> OnCommit;

    // Edit the caller's current row: sets MainTable, reads the rights, puts
    // the window's OnShow handler back when a view-only use detached it, arms
    // the view-only lock when the update right is denied, calls Altera and
    // shows the window modally; a row still in insert or edit state is
    // cancelled afterwards.
    void AlteraRegistro(db::TQuery& MTable);
    // The current row of MainTable into edit state.
    void Altera();
    // Discards every cached update of MainTable.
    void Cancela();

    // The handlers both windows share; a derived window may override them
    // (calling the base one itself). Sair1, Novo1 and Grava1 click the
    // button of their caption; B_Sair closes; Enter moves to the next control
    // (the next column in a data grid, nothing in a memo); an activation
    // after an edit entry without the update right locks the window.
    virtual void B_SairClick(rtl::TComponent* sender);
    virtual void Novo1Click(rtl::TComponent* sender);
    virtual void Grava1Click(rtl::TComponent* sender);
    virtual void Sair1Click(rtl::TComponent* sender);
    virtual void FormKeyPress(rtl::TComponent* sender, char32_t& key);
    virtual void FormActivate(rtl::TComponent* sender);

    // The control states kept while view-only (for inspection).
    int SavedObjectsCount() const { return savedObjectsCount_; }
    const TSavedObjects& SavedObjects() const { return savedObjects_; }

protected:
    explicit EditWindowCore(ui::TForm* window) : window_(*window) {}
    virtual ~EditWindowCore() = default;
    EditWindowCore(const EditWindowCore&) = delete;
    EditWindowCore& operator=(const EditWindowCore&) = delete;

    // ---- building the form

    struct ToolBarLook {
        const char* novoHint;
        const char* gravaHint;
        const char* sairHint;
        ui::TColor captionColor;
        // A separator before B_Novo and a divider before B_Sair.
        bool dividers;
    };
    // PopupMenu1 (the window's menu) and PopupMenu2; Modifica1 takes the
    // given shortcut.
    void CreateMenus(ui::TShortCut modificaShortCut);
    // Panel_ToolBar with its bevel, strip, tool bar and three buttons.
    void CreateToolBar(const ToolBarLook& look);
    // Attaches a language component to the shared dispatcher, when the data
    // module exists.
    static void FollowSharedLanguage(ui::TsiLang& language);

    // ---- the protocol

    // Runs the rights query and sets NO_Insert, NO_Update and NO_Delete.
    void ReadRights();
    // Insert mode: puts back what a view-only use locked (and the window's
    // OnShow handler) and disarms the lock.
    void LeaveViewOnly();
    // Calls prepareRow, shows the window modally and then cancels a row that
    // is still being inserted or edited.
    void ShowModalOnRow(const std::function<void()>& prepareRow);
    // The view-only lock: on the activation after AlteraRegistro without the
    // update right, keeps and detaches the window's OnShow handler, records
    // and disables every speed button but B_Sair and menu item but Sair1,
    // and makes every data grid read-only.
    void LockIfArmed();
    // Shows the current row with saving and inserting disabled; afterwards
    // the two buttons and two menu items become enabled again, or take back
    // the states they had before when putBackAsFound.
    void ConsultRow(db::TQuery& table, bool putBackAsFound);

    // Save: a transaction unless one is active, post, apply the cache,
    // OnCommit(false), commit; on failure roll back, put the row into edit
    // state again (a posted row stays in the cache) and re-raise.
    void SaveMainTable();
    // Delete of the current row of table (made MainTable): the same
    // transaction with OnCommit(true); on failure roll back, discard every
    // cached update and re-raise.
    void DeleteRow(db::TQuery& table);

    // Runs the exit handler of the focused data edit once with its text
    // already in its field: the handler is detached while the focus is
    // cleared, called, attached again, and the focus goes back, whether or
    // not the handler raised. Without a focused data edit nothing happens,
    // unless anyFocusedControl: then the focus of whatever control has it is
    // cleared and given back all the same.
    void RunFocusedExitHandler(bool anyFocusedControl);

    // The close question, asked only when MainTable uses cached updates and
    // has pending updates or a changed row: Yes calls save, No discards the
    // cache, Cancel keeps the window open. The caller tests MainTable and
    // NO_Update first.
    void AskToSaveChanges(const std::string& question, ui::TCloseAction& action,
                          const std::function<void()>& save);

    static bool Editing(const db::TDataSet& dataSet);

private:
    void PutBackSavedObjects();
    db::TDatabase& DatabaseOf(db::TQuery& query) const;
    // Runs change inside the save or delete transaction; recover runs after
    // the rollback of a failure.
    void InTransaction(const std::function<void()>& change, bool deleting, const std::function<void()>& recover);

    ui::TForm& window_;
    TSavedObjects savedObjects_;
    int savedObjectsCount_ = 0;
    bool saveObjectsNow_ = false;
};

// Binds the window's events to its handlers of the same names, so that a
// derived window replaces a handler by overriding it.
template <class Window>
void BindEditWindowEvents(Window& w) {
    w.OnActivate = ui::Handler(&w, &Window::FormActivate);
    w.OnClose = ui::Handler(&w, &Window::FormClose);
    w.OnCreate = ui::Handler(&w, &Window::FormCreate);
    w.OnKeyPress = ui::Handler(&w, &Window::FormKeyPress);
    w.OnShow = ui::Handler(&w, &Window::FormShow);
    w.B_Novo->OnClick = ui::Handler(&w, &Window::B_NovoClick);
    w.B_Grava->OnClick = ui::Handler(&w, &Window::B_GravaClick);
    w.B_Sair->OnClick = ui::Handler(&w, &Window::B_SairClick);
    w.Novo1->OnClick = ui::Handler(&w, &Window::Novo1Click);
    w.Grava1->OnClick = ui::Handler(&w, &Window::Grava1Click);
    w.Sair1->OnClick = ui::Handler(&w, &Window::Sair1Click);
}

}  // namespace forms

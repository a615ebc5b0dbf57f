// TF_DetailGrid2: the modal edit window that the feature windows derive from.
//
// A list window (or a parent edit window) hands it a cached-update query
// positioned on a row and asks it to insert (NovoRegistro), alter
// (AlteraRegistro), delete (ExcluiRegistro) or consult (ConsultaRegistro)
// that row. The window edits the caller's query itself, saves inside a
// transaction (Grava: post, apply the cache, OnCommit(false), commit; on
// failure roll back and keep the cached change), asks before discarding
// changes when closed, and turns view-only when the server denies the update
// right.
//
// A derived window adds its data controls (bound to MainTable through its own
// data source), sets FirstTabField, may override Novo and Grava, and
// overrides the handlers below calling the base one itself.
#pragma once

#include <functional>

#include "forms/SavedObjects.h"
#include "platform/db/TQuery.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Language.h"
#include "platform/ui/Menus.h"

namespace forms {

class TF_DetailGrid2 : public ui::TForm {
public:
    explicit TF_DetailGrid2(rtl::TComponent* owner);
    ~TF_DetailGrid2() override;

    // Components.
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Novo1;
    ui::TMenuItem* Grava1;
    ui::TMenuItem* N1;
    ui::TMenuItem* Sair1;
    ui::TPopupMenu* PopupMenu2;
    ui::TMenuItem* Adiciona1;
    ui::TMenuItem* Modifica1;
    ui::TMenuItem* Exclui1;
    ui::TsiLang* siLang_F_DetailGrid2;
    ui::TPanel* Panel_ToolBar;
    ui::TBevel* Bevel_Panel;
    ui::TPanel* Panel_TopToolBar;
    ui::TToolBar* ToolBar1;
    ui::TSpeedButton* B_Novo;
    ui::TSpeedButton* B_Grava;
    ui::TSpeedButton* B_Sair;

    // Public fields.
    db::TQuery* MainTable = nullptr;           // the caller's query; not owned
    ui::TWinControl* FirstTabField = nullptr;  // focused on show
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Called inside the transaction after the cache was applied, before the
    // commit: true after a delete, false after a save.
    std::function<void(bool deleting)> OnCommit;

    // Entry operations on the caller's query.
    void NovoRegistro(db::TQuery& MTable);
    void AlteraRegistro(db::TQuery& MTable);
    void ExcluiRegistro(db::TQuery& MTable);
    void ConsultaRegistro(db::TQuery& MTable);

    // Operations on MainTable.
    virtual void Novo();
    void Altera();
    virtual void Grava();
    void Cancela();
    // Runs the focused data edit's exit handler once, with its text already in
    // its field; the focus goes back to it, whether or not the handler raised.
    void ExecutaOnExit();

    // Handlers.
    virtual void B_NovoClick(rtl::TComponent* sender);
    virtual void B_GravaClick(rtl::TComponent* sender);
    virtual void B_SairClick(rtl::TComponent* sender);
    virtual void Novo1Click(rtl::TComponent* sender);
    virtual void Grava1Click(rtl::TComponent* sender);
    virtual void Sair1Click(rtl::TComponent* sender);
    virtual void FormCreate(rtl::TComponent* sender);
    virtual void FormShow(rtl::TComponent* sender);
    virtual void FormKeyPress(rtl::TComponent* sender, char32_t& key);
    virtual void FormClose(rtl::TComponent* sender, ui::TCloseAction& action);
    virtual void FormActivate(rtl::TComponent* sender);

    // The saved control states (for inspection).
    int SavedObjectsCount() const { return savedObjectsCount_; }
    const TSavedObjects& SavedObjects() const { return savedObjects_; }

private:
    void ReadRights();
    void PutBackSavedObjects();
    void SaveAndLockControls();
    db::TDatabase& DatabaseOf(db::TQuery& query) const;
    void CancelIfEditing();

    TSavedObjects savedObjects_;
    int savedObjectsCount_ = 0;
    bool saveObjectsNow_ = false;
};

}  // namespace forms

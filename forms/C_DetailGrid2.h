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

#include "forms/EditWindowCore.h"
#include "platform/db/TQuery.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Language.h"

namespace forms {

// The components (PopupMenu1 ... B_Sair) and public fields (MainTable,
// FirstTabField, NO_Insert, NO_Update, NO_Delete, OnCommit) are those of
// EditWindowCore; the language component is the window's own.
class TF_DetailGrid2 : public ui::TForm, public EditWindowCore {
public:
    explicit TF_DetailGrid2(rtl::TComponent* owner);
    ~TF_DetailGrid2() override;

    ui::TsiLang* siLang_F_DetailGrid2;

    // Entry operations on the caller's query (AlteraRegistro is the core's).
    void NovoRegistro(db::TQuery& MTable);
    void ExcluiRegistro(db::TQuery& MTable);
    void ConsultaRegistro(db::TQuery& MTable);

    // Operations on MainTable (Altera and Cancela are the core's).
    virtual void Novo();
    virtual void Grava();
    // Runs the focused data edit's exit handler once, with its text already in
    // its field; the focus goes back to it, whether or not the handler raised.
    void ExecutaOnExit();

    // Handlers (B_SairClick, Novo1Click, Grava1Click, Sair1Click, FormKeyPress
    // and FormActivate are the core's).
    virtual void B_NovoClick(rtl::TComponent* sender);
    virtual void B_GravaClick(rtl::TComponent* sender);
    virtual void FormCreate(rtl::TComponent* sender);
    virtual void FormShow(rtl::TComponent* sender);
    virtual void FormClose(rtl::TComponent* sender, ui::TCloseAction& action);
};

}  // namespace forms

// TF_Grupo_Icms: the list of ICMS tax groups (KELVO_VEN.GRUPO_ICMS, read
// through the view KELVO_VEN.V_GRUPO_ICMS), the window that the export
// executa_grupo_icms opens.
//
// New, alter (or view) and delete hand the group query to the group detail
// window, which this window creates once and keeps for its own lifetime; the
// print button lists the grid. A new group whose code another group already
// has is refused before it is posted.
#pragma once

#include "forms/C_EntryGrid2.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/ui/DBGrids.h"

namespace icms {

class TF_Grupo_Icms_Detalhe;

class TF_Grupo_Icms : public forms::TF_EntryGrid2 {
public:
    explicit TF_Grupo_Icms(rtl::TComponent* owner);
    ~TF_Grupo_Icms() override;

    db::TQuery* Q_Grupo_Icms;
    db::TDataSource* DS_Grupo_Icms;  // the detail window's group edits are bound to it
    db::TUpdateSQL* Upd_Grupo_Icms;
    ui::TDBGrid* DBGrid1;

    void FormCreate(rtl::TComponent* sender) override;
    void FormDestroy(rtl::TComponent* sender) override;
    void B_NovoClick(rtl::TComponent* sender) override;
    void B_AlteraClick(rtl::TComponent* sender) override;
    void B_ExcluiClick(rtl::TComponent* sender) override;
    void B_PrintClick(rtl::TComponent* sender) override;
    virtual void DBGrid1DblClick(rtl::TComponent* sender);
    // Refuses a new group whose code exists: tells the user and aborts the
    // post silently. A changed code of an existing group is not checked.
    virtual void Q_Grupo_IcmsBeforePost(db::TDataSet* DataSet);
    // A failed post: the cached-update log is committed and the error, the
    // action left as it is, goes on to the caller.
    virtual void Q_Grupo_IcmsPostError(db::TDataSet* DataSet, const std::exception& E, db::TDataAction& Action);

private:
    // The detail window this window created; the global names the one of the
    // group window created last, which is another one while several are open.
    TF_Grupo_Icms_Detalhe* detalhe_ = nullptr;
};

// The group window created last by executa_grupo_icms; the detail window
// reads the current group through it. A window that is freed clears it
// when it still points at that window.
extern TF_Grupo_Icms* F_Grupo_Icms;

}  // namespace icms

// The ICMS group list window.
#include "icms/U_Grupo_Icms.h"

#include <memory>
#include <string>

#include "forms/C_Global_Form.h"
#include "icms/FieldAsInteger.h"
#include "icms/U_Grupo_Icms_Detalhe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Handler.h"

namespace icms {

// Set only from outside this file; the destructor clears it only while it still points at this
// window.
TF_Grupo_Icms* F_Grupo_Icms = nullptr;

TF_Grupo_Icms::TF_Grupo_Icms(rtl::TComponent* owner) : forms::TF_EntryGrid2(owner) {
    SetName("F_Grupo_Icms");
    SetCaption("Grupo Icms");
    SetClientSize(560, 380);

    // The view's rows are wrapped in an outer SELECT; with cached updates, changes stay in the
    // query until applied, through the statements of Upd_Grupo_Icms.
    Q_Grupo_Icms = new db::TQuery(this);
    Q_Grupo_Icms->SetName("Q_Grupo_Icms");
    Q_Grupo_Icms->SetDatabaseName("Data_Base");
    Q_Grupo_Icms->SQL().Add("SELECT * FROM (");
    Q_Grupo_Icms->SQL().Add("SELECT * FROM Kelvo_Ven.V_Grupo_Icms ORDER BY codigo_grupo_icms");
    Q_Grupo_Icms->SQL().Add(")");
    Q_Grupo_Icms->SetCachedUpdates(true);
    Upd_Grupo_Icms = new db::TUpdateSQL(this);
    Upd_Grupo_Icms->SetName("Upd_Grupo_Icms");
    Upd_Grupo_Icms->ModifySQL().Add("UPDATE Kelvo_Ven.Grupo_Icms");
    Upd_Grupo_Icms->ModifySQL().Add("   SET CODIGO_GRUPO_ICMS = :CODIGO_GRUPO_ICMS,");
    Upd_Grupo_Icms->ModifySQL().Add("       DESCRICAO = :DESCRICAO");
    // Updates and deletes find the row by the old sequential key, so changing CODIGO_GRUPO_ICMS
    // still reaches the original row.
    Upd_Grupo_Icms->ModifySQL().Add(" WHERE SEQUENCIAL_GRUPO_ICMS = :OLD_SEQUENCIAL_GRUPO_ICMS");
    // The server gives the key; the cached row shows none until reopened.
    Upd_Grupo_Icms->InsertSQL().Add("INSERT INTO Kelvo_Ven.Grupo_Icms (CODIGO_GRUPO_ICMS, DESCRICAO)");
    Upd_Grupo_Icms->InsertSQL().Add("VALUES (:CODIGO_GRUPO_ICMS, :DESCRICAO)");
    Upd_Grupo_Icms->DeleteSQL().Add("DELETE FROM Kelvo_Ven.Grupo_Icms");
    Upd_Grupo_Icms->DeleteSQL().Add(" WHERE SEQUENCIAL_GRUPO_ICMS = :OLD_SEQUENCIAL_GRUPO_ICMS");
    Q_Grupo_Icms->SetUpdateObject(Upd_Grupo_Icms);
    // BeforePost refuses a new group whose code is already used; OnPostError handles a failed
    // post.
    Q_Grupo_Icms->BeforePost = ui::Handler(this, &TF_Grupo_Icms::Q_Grupo_IcmsBeforePost);
    Q_Grupo_Icms->OnPostError = ui::Handler(this, &TF_Grupo_Icms::Q_Grupo_IcmsPostError);

    DS_Grupo_Icms = new db::TDataSource(this);
    DS_Grupo_Icms->SetName("DS_Grupo_Icms");
    DS_Grupo_Icms->SetDataSet(Q_Grupo_Icms);

    // The grid is read-only: groups are changed only through the detail window, opened by the
    // buttons or a double click.
    DBGrid1 = forms::MakeControl<ui::TDBGrid>(this, "DBGrid1", this);
    DBGrid1->SetAlign(ui::TAlign::Client);
    DBGrid1->SetBounds(0, 37, 560, 343);
    DBGrid1->SetDataSource(DS_Grupo_Icms);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetTabStop(true);
    auto column = [this](const char* field, const char* title, int width) {
        ui::TColumn& c = DBGrid1->AddColumn(field, title, width);
        c.Title.Alignment = ui::TAlignment::Center;
    };
    column("CODIGO_GRUPO_ICMS", "Grupo Icms", 105);
    column("DESCRICAO", "Descrição", 425);
    DBGrid1->OnDblClick = ui::Handler(this, &TF_Grupo_Icms::DBGrid1DblClick);
    DBGrid1->OnTitleClick = ui::Handler(this, &TF_Grupo_Icms::OnCliqueTitulo);

    B_Print->SetEnabled(true);
}

TF_Grupo_Icms::~TF_Grupo_Icms() {
    FireDestroy();
    if (F_Grupo_Icms == this) F_Grupo_Icms = nullptr;
}

// MainTable is set after the base FormCreate. Each group window makes its own detail window, but
// the global F_Grupo_Icms_Detalhe names only the one made last.
void TF_Grupo_Icms::FormCreate(rtl::TComponent* sender) {
    TF_EntryGrid2::FormCreate(sender);
    MainTable = Q_Grupo_Icms;
    detalhe_ = ui::CreateForm<TF_Grupo_Icms_Detalhe>(this);
    F_Grupo_Icms_Detalhe = detalhe_;
}

void TF_Grupo_Icms::FormDestroy(rtl::TComponent* sender) {
    TF_EntryGrid2::FormDestroy(sender);
    // detalhe_ is cleared before the detail window is freed, and the global is cleared only if it
    // names this window's detail, so another group window's detail stays registered.
    TF_Grupo_Icms_Detalhe* detalhe = detalhe_;
    detalhe_ = nullptr;
    if (F_Grupo_Icms_Detalhe == detalhe) F_Grupo_Icms_Detalhe = nullptr;
    if (detalhe) detalhe->Free();
}

// Each group window hands its rows to its own detail window, so that with
// several group windows open a group is never edited through another's.
void TF_Grupo_Icms::B_NovoClick(rtl::TComponent*) { detalhe_->NovoRegistro(*Q_Grupo_Icms); }

// The base class's handling runs first; then the current row goes to this window's own detail
// window.
void TF_Grupo_Icms::B_AlteraClick(rtl::TComponent* sender) {
    TF_EntryGrid2::B_AlteraClick(sender);
    detalhe_->AlteraRegistro(*Q_Grupo_Icms);
}

void TF_Grupo_Icms::B_ExcluiClick(rtl::TComponent* sender) {
    TF_EntryGrid2::B_ExcluiClick(sender);
    detalhe_->ExcluiRegistro(*Q_Grupo_Icms);
}

void TF_Grupo_Icms::DBGrid1DblClick(rtl::TComponent*) { B_Altera->Click(); }

void TF_Grupo_Icms::B_PrintClick(rtl::TComponent* sender) {
    // Grid is set just before the base print, so the printed list is this window's DBGrid1.
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick(sender);
}

void TF_Grupo_Icms::Q_Grupo_IcmsPostError(db::TDataSet*, const std::exception&, db::TDataAction&) {
    // The exception and the action are not read; the query's CommitUpdates is called for any post
    // error.
    Q_Grupo_Icms->CommitUpdates();
}

void TF_Grupo_Icms::Q_Grupo_IcmsBeforePost(db::TDataSet* DataSet) {
    // Only new rows are checked; editing an existing group skips the duplicate test, even when its
    // code changes.
    if (DataSet->State() != db::TDataSetState::Insert) return;
    // An empty code reads as 0, so a blank new row is checked against any group with code 0.
    const int64_t codigo = AsIntegerOrZero(*DataSet->FieldByName("codigo_grupo_icms"));
    // The query is held by a unique_ptr, so it is freed even when Abort below leaves by exception.
    auto existe = std::make_unique<db::TQuery>();
    existe->SetDatabaseName("data_base");
    existe->SQL().Add("select 1 existe from kelvo_ven.grupo_icms g where g.codigo_grupo_icms = :codigo_grupo_icms");
    existe->ParamByName("codigo_grupo_icms").SetAsInteger(codigo);
    existe->Open();
    if (existe->IsEmpty()) return;
    ui::MessageDlg("Atenção já existe Grupo de ICMS com o código " + std::to_string(codigo) + " ! Por favor verifique",
                   ui::mtInformation, {ui::mbOK});
    // Abort stops the post after the message, and the row stays in insert state, so the user can
    // change the code.
    rtl::Abort();
}

}  // namespace icms

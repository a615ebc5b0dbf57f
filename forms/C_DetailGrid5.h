// TF_DetailGrid5: the later, translated generation of the modal edit window.
//
// A twin of TF_DetailGrid2 (not derived from it) with the same components,
// fields and entry operations, on the editing protocol both share
// (EditWindowCore). Where it differs:
// - its two questions come from its language component (siLang_F_DetailGrid5,
//   following the shared dispatcher: Portuguese, Spanish or English, the
//   Portuguese text where a language has none);
// - ExcluiRegistro can skip the question and take a given answer instead;
// - CliqueTitulo sorts a grid's query by a clicked column title;
// - Novo, Grava and the other operations are not virtual; Grava does not run
//   the focused edit's exit handler: the save buttons and the close question
//   run it first (ExecutaOnExit);
// - ConsultaRegistro gives the save and new controls back the states they
//   had, not simply enabled; FormShow lets an error in focusing FirstTabField
//   through; FormCreate takes FirstTabField from the form's active control.
//
// A derived window adds its data controls bound to MainTable through its own
// data source and overrides the handlers below calling the base one itself.
#pragma once

#include "forms/EditWindowCore.h"
#include "platform/db/TQuery.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Language.h"

namespace forms {

class TF_DetailGrid5 : public ui::TForm, public EditWindowCore {
public:
    explicit TF_DetailGrid5(rtl::TComponent* owner);
    ~TF_DetailGrid5() override;

    ui::TsiLang* siLang_F_DetailGrid5;

    // Entry operations on the caller's query (AlteraRegistro is the core's).
    void NovoRegistro(db::TQuery& MTable);
    // Deletes the current row when the answer is Yes (ui::mrYes, 6): asked
    // with the translated question when Pergunta, else Retorno.
    void ExcluiRegistro(db::TQuery& MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(db::TQuery& MTable);

    // Operations on MainTable (Altera and Cancela are the core's).
    void Novo();
    void Grava();
    // Runs the focused data edit's exit handler once, with its text already
    // in its field; whatever control had the focus gets it back, whether or
    // not the handler raised.
    void ExecutaOnExit();

    // Sorts the data set of the column's grid ascending by the column's field
    // on the marker lines: the old order line goes, or, on a text without
    // markers, both markers are appended first. A data set that is not a
    // query is left alone; a statement the server refuses raises with the
    // query closed under its new text.
    void CliqueTitulo(ui::TColumn* Column);

    // Handlers (B_SairClick, Novo1Click, Grava1Click, Sair1Click, FormKeyPress
    // and FormActivate are the core's).
    virtual void B_NovoClick(rtl::TComponent* sender);
    virtual void B_GravaClick(rtl::TComponent* sender);
    virtual void FormCreate(rtl::TComponent* sender);
    virtual void FormShow(rtl::TComponent* sender);
    virtual void FormClose(rtl::TComponent* sender, ui::TCloseAction& action);
};

}  // namespace forms

// The list base window.
#include "forms/C_EntryGrid2.h"

#include <algorithm>
#include <memory>

#include "forms/C_FiltroGlobal.h"
#include "forms/C_Global_Form.h"
#include "forms/UserRights.h"
#include "forms/SqlMarkers.h"
#include "forms/U_Listagem.h"
#include "host/Application.h"
#include "platform/db/EDBEngineError.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/LibraryLifetime.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Screen.h"

namespace forms {

namespace {

// Created on first use and shared by every list window; while it holds no printer, B_PrintClick
// builds its own listing.
TImprimeListagem& ListingPrinter() {
    static rtl::LibraryLifetime<TImprimeListagem> printer;
    return *printer;
}

// The title sort of a list or detail grid: rewrites the data set's text below
// the ORDER BY marker and opens it again; the list window that filters this
// data set starts its next filter with that order.
void SortDataSetByColumn(ui::TColumn* column, bool toggleDirection) {
    // A null column or a column without a grid does nothing.
    if (!column || !column->Grid()) return;
    auto* query = dynamic_cast<db::TQuery*>(column->Grid()->DataSet());
    if (!query) return;
    ui::ScopedCursor hourglass;
    // The new text is computed from the current one before the query closes. toggleDirection is
    // false from OrdenaDataSetPorColuna and true from OnCliqueTitulo.
    std::string sorted = SortedByTitle(query->Text(), column->FieldName, toggleDirection);
    query->Close();
    query->SQL().SetText(sorted);
    query->Open();
    // The order is recorded only when the query is the filtered one of the list window that owns
    // it.
    auto* window = dynamic_cast<TF_EntryGrid2*>(query->Owner());
    if (window && window->MainTableFiltro == query) window->ULTIMO_ORDER_BY_Filtro = QuotedName(column->FieldName);
}

}  // namespace

// Returns the printer it replaces, so the caller can install that one again later.
TImprimeListagem SetImprimeListagem(TImprimeListagem printer) {
    TImprimeListagem old = std::move(ListingPrinter());
    ListingPrinter() = std::move(printer);
    return old;
}

void OrdenaDataSetPorColuna(ui::TDBGrid*, ui::TColumn* Column) { SortDataSetByColumn(Column, false); }

TF_EntryGrid2::TF_EntryGrid2(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_EntryGrid2");
    SetKeyPreview(true);
    SetPosition(ui::TPosition::ScreenCenter);
    SetClientSize(600, 400);

    // The strip's pieces are copied into the window's own fields.
    TToolBarStrip strip = BuildToolBarStrip(this);
    Panel_ToolBar = strip.Panel_ToolBar;
    Bevel_Panel = strip.Bevel_Panel;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    ToolBar1->SetFlat(true);
    const ui::ControlBuilder bar(this, ToolBar1);
    B_Novo = bar.SpeedButton("B_Novo", "&Novo", kToolBarButton, ToolBarButtonLook("Cria um novo registro"));
    B_Altera = bar.SpeedButton("B_Altera", "&Altera", kToolBarButton, ToolBarButtonLook("Altera o registro corrente"));
    B_Exclui = bar.SpeedButton("B_Exclui", "&Exclui", kToolBarButton, ToolBarButtonLook("Exclui o registro corrente"));
    ToolButton1 = ToolBarDivider(this, ToolBar1, "ToolButton1");
    B_Filtro = bar.SpeedButton("B_Filtro", "&Filtro", kToolBarButton, ToolBarButtonLook("Filtra os dados"));
    B_Print = bar.SpeedButton("B_Print", "&Imprime", kToolBarButton, ToolBarButtonLook("Imprime relatório de conferência"));
    B_Print->SetEnabled(false);  // a derived window that offers the listing enables it
    ToolButton2 = ToolBarDivider(this, ToolBar1, "ToolButton2");
    B_Sair = bar.SpeedButton("B_Sair", "&Sair", kToolBarButton, ToolBarButtonLook("Fechar a tela"));
    ToolBar1->Arrange();

    PopupMenu1 = new ui::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Novo1 = PopupMenu1->AddItem("Novo1", "&Novo", ui::ShortCut(ui::VK_INSERT));
    Altera1 = PopupMenu1->AddItem("Altera1", "&Altera", ui::ShortCut(ui::VK_RETURN, ui::ssAlt));
    Exclui1 = PopupMenu1->AddItem("Exclui1", "&Exclui", ui::ShortCut(ui::VK_DELETE, ui::ssCtrl));
    N1 = PopupMenu1->AddItem("N1", "-");
    Filtro1 = PopupMenu1->AddItem("Filtro1", "&Filtro", ui::ShortCut('F', ui::ssCtrl));
    Imprime1 = PopupMenu1->AddItem("Imprime1", "&Imprime", ui::ShortCut('P', ui::ssCtrl));
    N2 = PopupMenu1->AddItem("N2", "-");
    Sair1 = PopupMenu1->AddItem("Sair1", "&Sair", ui::ShortCut(ui::VK_F4, ui::ssAlt));
    SetPopupMenu(PopupMenu1);

    OnCreate = ui::Handler(this, &TF_EntryGrid2::FormCreate);
    OnDestroy = ui::Handler(this, &TF_EntryGrid2::FormDestroy);
    OnKeyPress = ui::Handler(this, &TF_EntryGrid2::FormKeyPress);
    OnShow = ui::Handler(this, &TF_EntryGrid2::FormShow);
    B_Novo->OnClick = ui::Handler(this, &TF_EntryGrid2::B_NovoClick);
    B_Altera->OnClick = ui::Handler(this, &TF_EntryGrid2::B_AlteraClick);
    B_Exclui->OnClick = ui::Handler(this, &TF_EntryGrid2::B_ExcluiClick);
    B_Filtro->OnClick = ui::Handler(this, &TF_EntryGrid2::B_FiltroClick);
    B_Print->OnClick = ui::Handler(this, &TF_EntryGrid2::B_PrintClick);
    B_Sair->OnClick = ui::Handler(this, &TF_EntryGrid2::B_SairClick);
    // The menu items forward to the buttons, so each action has one handler.
    Novo1->OnClick = [this](rtl::TComponent*) { B_Novo->Click(); };
    Altera1->OnClick = [this](rtl::TComponent*) { B_Altera->Click(); };
    Exclui1->OnClick = [this](rtl::TComponent*) { B_Exclui->Click(); };
    Filtro1->OnClick = [this](rtl::TComponent*) { B_Filtro->Click(); };
    Imprime1->OnClick = [this](rtl::TComponent*) { B_Print->Click(); };
    Sair1->OnClick = [this](rtl::TComponent*) { B_Sair->Click(); };
}

TF_EntryGrid2::~TF_EntryGrid2() { FireDestroy(); }

void TF_EntryGrid2::ReadRights() {
    const TUserRights rights = ReadUserRights();
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;
}

// ---- handlers

void TF_EntryGrid2::FormCreate(rtl::TComponent*) {}

void TF_EntryGrid2::FormDestroy(rtl::TComponent*) {
    // Closes the window's table when the form is destroyed.
    if (MainTable) MainTable->Close();
}

void TF_EntryGrid2::FormShow(rtl::TComponent*) {
    // With no separate filtered query, the filter works on MainTable.
    if (!MainTableFiltro) MainTableFiltro = MainTable;
    // The text at show time is the base every filter is built from, and the base
    // AtualizaValueFields wraps.
    if (MainTableFiltro) SQL_INICIAL_Filtro = MainTableFiltro->Text();
    // The rights are read again on every show. Without the update right the alter button stays
    // enabled but reads "Visualiza"; the menu items copy the buttons' states.
    ReadRights();
    B_Novo->SetEnabled(!NO_Insert);
    B_Altera->SetCaption(NO_Update ? "&Visualiza" : "&Altera");
    B_Exclui->SetEnabled(!NO_Delete);
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    // The table opens only after the rights and controls are set.
    if (MainTable) MainTable->Open();
}

void TF_EntryGrid2::FormKeyPress(rtl::TComponent*, char32_t& key) {
    // Enter is swallowed and moves the focus to the next control, wrapping at the end.
    if (key != ui::kEnter) return;
    key = 0;
    SelectNext(ActiveControl(), true, true);
}

// Empty: a derived window overrides these with its own edit window.
void TF_EntryGrid2::B_NovoClick(rtl::TComponent*) {}
void TF_EntryGrid2::B_AlteraClick(rtl::TComponent*) {}
void TF_EntryGrid2::B_ExcluiClick(rtl::TComponent*) {}
void TF_EntryGrid2::B_SairClick(rtl::TComponent*) { Close(); }

// Shows the filter window, reusing the last condition set by AplicaFiltro.
void TF_EntryGrid2::B_FiltroClick(rtl::TComponent*) { RunFilter(ULTIMA_CONDICAO_EXTRA, false); }

// Filters without showing the window; on success the condition is kept for the next B_FiltroClick.
void TF_EntryGrid2::AplicaFiltro(const std::string& Condicao) { RunFilter(Condicao, true); }

void TF_EntryGrid2::RunFilter(const std::string& extraCondition, bool hidden) {
    if (!MainTableFiltro) return;
    const std::string current = MainTableFiltro->Text();
    std::string statement, criterion, order;
    std::vector<TParametroFiltro> parameters;
    {
        // FreeFilter frees the filter window on every way out of this block, including an
        // exception from Filtro.
        auto* filter = ui::CreateForm<TF_FiltroGlobal>(host::Application());
        struct FreeFilter {
            TF_FiltroGlobal* f;
            ~FreeFilter() { f->Free(); }
        } freeFilter{filter};
        // The window is seeded with the base text and with the last criterion and order, so each
        // filter starts where the last one left off.
        filter->SQL_MAINTABLE = SQL_INICIAL_Filtro;
        filter->MemoWhere->SetText(ULTIMO_CRITERIO_Filtro);
        filter->CONDICAO_EXTRA = extraCondition;
        SetCommaText(filter->ListFieldOrderSelect->Items(), ULTIMO_ORDER_BY_Filtro);
        statement = filter->Filtro(*MainTableFiltro, hidden);
        parameters = filter->ParametersValues;
        criterion = filter->MemoWhere->Text();
        order = CommaText(filter->ListFieldOrderSelect->Items());
    }
    if (rtl::LowerCase(statement) == rtl::LowerCase(current)) return;  // cancelled, or refused by the server

    ui::ScopedCursor hourglass;
    db::TQuery& query = *MainTableFiltro;
    // The previous text and read-only flag are kept so a failing statement can be undone.
    const rtl::TStringList previous = query.SQL();
    const bool previousReadOnly = query.StatementReadOnly();
    // The parameters travel by name, as in the filter window's test: the
    // list's own, which every filter of it keeps.
    auto setParameters = [&] {
        for (const TParametroFiltro& p : parameters) {
            if (db::TParam* param = query.Params().FindParam(p.Nome)) {
                param->SetDataType(p.Tipo);
                param->SetValue(p.Valor);
            }
        }
    };
    query.Close();
    query.SQL().Clear();
    query.SQL().Add(statement);
    // Set after the new text is in place, so the names are looked up on the new statement's
    // parameters.
    setParameters();
    // The statement now holds the user's criterion: it may read, nothing else.
    query.SetStatementReadOnly(true);
    // The limits come from the base statement, not from the filtered one.
    query.SetStatementLimits(db::FilterLimits(SQL_INICIAL_Filtro));
    try {
        query.Open();
    } catch (...) {
        // A criterion that fails as the list runs it (a value that does not
        // convert, a bound it passes) leaves the list as it was: the previous
        // statement runs again, and the error is reported.
        query.Close();
        query.SQL() = previous;
        // The same values go to the previous statement's parameters, by name.
        setParameters();
        query.SetStatementReadOnly(previousReadOnly);
        try {
            query.Open();
        } catch (...) {
            // The list's own statement fails now too: the first error is the one reported.
        }
        // Rethrows the first error even when reopening the previous statement succeeded.
        throw;
    }
    // These are stored only after the open succeeds, so a failed filter leaves the last criterion,
    // order and condition as they were.
    ULTIMO_CRITERIO_Filtro = criterion;
    ULTIMO_ORDER_BY_Filtro = order;
    if (hidden) ULTIMA_CONDICAO_EXTRA = extraCondition;
}

void TF_EntryGrid2::B_PrintClick(rtl::TComponent*) {
    TListagemOrigem origin;
    // The first grid kind present is used; a window with none prints nothing.
    if (Grid) origin.Grid = Grid;
    else if (cxGridTV) origin.cxGridTV = cxGridTV;
    else if (cxGridBandTV) origin.cxGridBandTV = cxGridBandTV;
    else return;
    origin.Titulo = "Listagem " + Caption();
    // An installed printer takes the whole job.
    if (ListingPrinter()) {
        ListingPrinter()(origin);
        return;
    }
    // The listing lives for this one print, and goes also when it fails.
    std::unique_ptr<reports::TQuickRep> listing;
    reports::TQRLabel* title = nullptr;
    // A plain grid gets TF_Listagem, and either grid view gets TF_Listagem5; both are owned by
    // listing.
    if (origin.Grid) {
        auto* l = new TF_Listagem(nullptr);
        listing.reset(l);
        l->CriaRelatorio(origin.Grid);
        title = l->QRLabel1;
    } else {
        auto* l = new TF_Listagem5(nullptr);
        listing.reset(l);
        if (origin.cxGridTV) l->CriaRelatorio(origin.cxGridTV);
        else l->CriaRelatorio(origin.cxGridBandTV);
        title = l->QRLabel1;
    }
    title->SetCaption(origin.Titulo);
    listing->Preview();
}

void TF_EntryGrid2::OnCliqueTitulo(ui::TColumn* Column) { SortDataSetByColumn(Column, true); }

// Re-reads one row, found by its unique key, from the base statement and writes it into
// MainTable's current row. Nothing is written back to the server.
void TF_EntryGrid2::AtualizaValueFields(const std::string& pChaveUnica) {
    if (!MainTable) return;
    // The refresh applies the cache with a statement that changes nothing:
    // any other pending change would be applied (or lost) with it.
    if (MainTable->UpdatesPending())
        throw db::EDatabaseUsage("Cannot refresh a row of " + MainTable->Name() +
                                 " while it holds changes that were not saved");
    db::TUpdateSQL* update = MainTable->UpdateObject();
    const std::string keptModify = update ? update->ModifySQL().Text() : "";
    // Puts the modify text back on every way out, including the early return when no row is found
    // and any exception.
    struct PutBack {
        db::TUpdateSQL* update;
        const std::string& text;
        ~PutBack() {
            if (update) update->ModifySQL().SetText(text);
        }
    } putBack{update, keptModify};

    auto query = std::make_unique<db::TQuery>(nullptr);
    query->SetDatabaseName("Data_Base");
    // The base statement becomes a derived table filtered by the key column.
    query->SQL().Add("SELECT * FROM ( " + SQL_INICIAL_Filtro + " )");
    query->SQL().Add(" WHERE " + pChaveUnica + " = :pChaveUnica");
    // pChaveUnica takes the type and value of the current row's key field. Each other parameter is
    // copied from MainTable's parameter at the same index, when there is one.
    for (int i = 0; i < query->ParamCount(); ++i) {
        db::TParam& param = query->Params()[i];
        if (rtl::SameText(param.Name(), "pChaveUnica")) {
            db::TField* key = MainTable->FieldByName(pChaveUnica);
            param.SetDataType(key->DataType());
            param.SetValue(key->Value());
        } else if (i < MainTable->ParamCount()) {
            const db::TParam& source = MainTable->Params()[i];
            param.SetDataType(source.DataType());
            param.SetValue(source.Value());
        }
    }
    query->Open();
    // No matching row: MainTable is left untouched.
    if (query->IsEmpty()) return;

    // While the fields are set, the update statement changes nothing on the server, so applying
    // the cache only clears the row's pending state.
    if (update) update->ModifySQL().SetText("UPDATE DUAL SET DUMMY = DUMMY");
    try {
        MainTable->Edit();
        // Values are copied by position, up to the shorter field list.
        const int fields = std::min(MainTable->FieldCount(), query->FieldCount());
        for (int i = 0; i < fields; ++i) MainTable->Fields(i)->SetValue(query->Fields(i)->Value());
        MainTable->Post();
        if (MainTable->CachedUpdates()) {
            // The cache is applied and committed only for cached-update tables, so the refreshed
            // row is no longer pending.
            MainTable->ApplyUpdates();
            MainTable->CommitUpdates();
        }
    } catch (...) {
        // The row goes back to what it showed before the refresh.
        MainTable->Cancel();
        if (MainTable->CachedUpdates()) MainTable->CancelUpdates();
        throw;
    }
}

}  // namespace forms

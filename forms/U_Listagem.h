// TF_Listagem and TF_Listagem5: printed listings built at run time from a
// grid's columns (one title on the column header band and one data text on
// the detail band per column), so that any list window can print what it
// shows. The page turns to landscape once a column does not fit in portrait
// (moving the footer's date and page items 328 pixels right, to the
// landscape footer's end); a column that fits in neither is left out, and
// the next one is placed after the last one printed.
//
//   auto listing = std::make_unique<forms::TF_Listagem>(nullptr);
//   listing->CriaRelatorio(grid);  listing->QRLabel1->SetCaption("Listagem Grupos");
//   listing->Preview();
#pragma once

#include <string>

#include "forms/U_Relatorio_Default.h"
#include "forms/U_Relatorio_Default5.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/DBGrids.h"

namespace forms {

// How far the footer's date and page items move when the listing turns.
constexpr double kDeslocamentoPaisagem = 328;

class TF_Listagem : public TF_Relatorio_Default {
public:
    explicit TF_Listagem(rtl::TComponent* owner);

    reports::TQRBand* ColumnHeaderBand1;
    reports::TQRBand* DetailBand1;

    // The visible columns of the grid, with their title's and their own
    // alignment (a number column's values to the right unless the column
    // says otherwise); each value prints as the grid shows it. Without a
    // data set nothing is added.
    void CriaRelatorio(ui::TDBGrid* Grid);
    // Adds one column; false when it was left out for want of room.
    bool AdicionaColuna(const std::string& titulo, const std::string& campo, int largura,
                        ui::TAlignment alinhamentoTitulo, ui::TAlignment alinhamentoDados);

    // Before printing: the logo, and the listing's title (QRLabel1) as the
    // report's, which the preview's caption, the file name it offers and the
    // print job show (unless the report was given a title of its own).
    void QuickRepBeforePrint(reports::TQuickRep* sender, bool& printReport) override;

private:
    bool turned_ = false;
    std::string titleTaken_;  // the label's caption last taken as the title
};

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    explicit TF_Listagem5(rtl::TComponent* owner);

    reports::TQRBand* ColumnHeaderBand1;
    reports::TQRBand* DetailBand1;

    // Every column of the data grid; right-justified for whole and decimal
    // numbers.
    void CriaRelatorio(ui::TDBGrid* Grid);
    // Every item of the table view; right-justified for texts, numbers and
    // dates.
    void CriaRelatorio(ui::TcxGridDBTableView* cxGridTV);
    // The visible items of the banded view, as the table view.
    void CriaRelatorio(ui::TcxGridDBBandedTableView* cxGridBDTV);
    bool AdicionaColuna(const std::string& titulo, const std::string& campo, int largura, ui::TAlignment alinhamento);

private:
    void FromView(ui::TcxGridDBTableView* view, bool visibleOnly);
    bool turned_ = false;
};

}  // namespace forms

// The demo user looks at the lists of the fuel group's first rule: its added
// taxes, the products outside its reference price and its tax benefits, and
// opens its presumed-credit ("CP") benefit.
#include "host/demo/DemoIcmsLists.h"

#include <cstdio>
#include <filesystem>

#include "host/demo/DemoPictures.h"
#include "platform/db/TDataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"

namespace demo {

namespace {

template <class T>
T& Part(ui::TForm& window, const char* name) {
    // A missing component, or one of another type, raises with the window and component names
    // instead of giving null.
    auto* part = dynamic_cast<T*>(window.FindComponent(name));
    if (!part) throw rtl::Exception(window.Name() + " has no " + name + ".");
    return *part;
}

std::string Picture(ui::TForm& window, const std::string& out, const std::string& name) {
    // With out "/tmp/o" and name "X", the picture goes to /tmp/o/X.png.
    return SavePicture(window, (std::filesystem::path(out) / (name + ".png")).string());
}

}  // namespace

void ShowIcmsRuleLists(ui::TForm& item, const std::string& out, ui::ScriptedResponder& user) {
    auto& pages = Part<ui::TPageControl>(item, "PageControl1");
    const char* const tabs[] = {"TabImpostoAgregado", "TabProdutoPauta", "TabS_BeneficioFiscal"};
    for (const char* name : tabs) {
        auto& tab = Part<ui::TTabSheet>(item, name);
        // A hidden tab is reported and skipped, never clicked.
        if (!tab.TabVisible()) {
            std::printf("The rule's tab %s is not shown for this company.\n", name);
            continue;
        }
        pages.ClickTab(tab.PageIndex());
        std::printf("The rule's tab \"%s\"; picture in %s.\n", tab.Caption().c_str(),
                    Picture(item, out, std::string("F_Grupo_Icms_Item_") + name).c_str());
    }

    auto& view = Part<ui::TcxGridDBTableView>(item, "View_BeneficioFiscal");
    int cp = -1;
    // Clicking a row moves the grid's data set to it, so the field read next belongs to that row;
    // the loop stops at the first "CP".
    for (int row = 0; row < view.RowCount() && cp < 0; ++row) {
        view.ClickRow(row);
        if (view.DataSet()->FieldByName("BENEFICIO_FISCAL")->AsString() == "CP") cp = row;
    }
    if (cp < 0) throw rtl::Exception("The rule has no \"CP\" tax benefit to open.");
    view.ClickRow(cp);
    // Played before the click below that opens the benefit window, this takes its picture and then
    // presses Escape.
    user.Play([&out](ui::TForm& benefit) {
        std::printf("Its \"CP\" benefit opens in the tax-benefit window; picture in %s.\n",
                    Picture(benefit, out, benefit.Name()).c_str());
        ui::user::Press(benefit, ui::VK_ESCAPE);
    });
    ui::user::Click(Part<ui::TControl>(item, "Spb_AtualizaBeneficioFiscal"));
}

}  // namespace demo

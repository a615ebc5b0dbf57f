// The demo's printed reports, played through the plug-in's windows.
#include "host/demo/DemoReports.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "host/demo/DemoPictures.h"
#include "platform/reports/Preview.h"
#include "platform/reports/Printers.h"
#include "platform/reports/TppViewer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"

namespace demo {

namespace fs = std::filesystem;

namespace {

ui::TForm* FindWindow(const std::string& name) {
    // The first open form with exactly that name is returned.
    for (ui::TForm* form : ui::Forms())
        if (form->Name() == name) return form;
    return nullptr;
}

template <class T>
T& Part(ui::TForm& window, const char* name) {
    auto* part = dynamic_cast<T*>(window.FindComponent(name));
    if (!part) throw rtl::Exception(window.Name() + " has no " + name + ".");
    return *part;
}

// Keeps the viewer's pages as <base>.pdf and <base>-<n>.png; says where.
void Keep(const reports::TppViewer& viewer, const fs::path& base, const char* what) {
    const reports::TPreparedPages* pages = viewer.Pages();
    // A report with no pages raises before any file is written.
    if (!pages || pages->Count() == 0) throw rtl::Exception(std::string(what) + " has no pages.");
    pages->SaveToPdf(base.string() + ".pdf");
    std::vector<std::string> pictures = pages->SavePagePngs(base.string(), 96);
    std::printf("%s: %d page(s) in %s.pdf, pictures %s%s.\n", what, pages->Count(), base.string().c_str(),
                pictures.front().c_str(), pictures.size() > 1 ? " and on" : "");
}

}  // namespace

void WriteDemoReports(const std::string& out) {
    ui::TForm* list = FindWindow("F_Grupo_Icms");
    if (!list || !list->Showing()) throw rtl::Exception("The ICMS group window is not open.");
    const std::string printer = reports::DefaultPrinter();
    if (printer.empty()) std::printf("No printer is configured: the reports are only written as files.\n");
    else std::printf("The reports also print on the printer %s.\n", printer.c_str());

    ui::ScriptedResponder user;
    // Installs user as the responder for the rest of this function, so the windows opened below
    // are answered by the played responses.
    ui::ScopedResponder scope(user);
    // The listing of the group list, in the report component's own preview.
    user.Play([&](ui::TForm& form) {
        auto& preview = dynamic_cast<reports::TReportPreviewForm&>(form);
        Keep(*preview.Viewer, fs::path(out) / "listagem_grupos_icms", "The listing of the ICMS groups");
        // Print is clicked only when a default printer exists; the files are written either way.
        if (!printer.empty()) ui::user::Click(*preview.B_Imprime);
        ui::user::Click(*preview.B_Fechar);
    });
    ui::user::Click(Part<ui::TControl>(*list, "B_Print"));

    // The conference report of the last group, through the preview window.
    auto& groups = Part<ui::TDBGrid>(*list, "DBGrid1");
    user.Play([&](ui::TForm& detail) {
        // Played inside the detail response, before Ctrl+P, so it is ready for the preview window
        // that key opens.
        user.Play([&](ui::TForm& preview) {
            auto& viewer = Part<reports::TppViewer>(preview, "ppViewer1");
            Keep(viewer, fs::path(out) / "conferencia_grupo_icms", "The conference report of the group");
            const std::string picture = (fs::path(out) / "F_Preview.png").string();
            SavePicture(preview, picture);
            std::printf("The preview window's picture is in %s.\n", picture.c_str());
            if (!printer.empty()) ui::user::Click(Part<ui::TControl>(preview, "B_Imprime"));
            ui::user::Press(preview, ui::VK_ESCAPE);
        });
        ui::user::Press(detail, 'P', ui::ssCtrl);
        // Escape closes the detail window after the nested preview response has run.
        ui::user::Press(detail, ui::VK_ESCAPE);
    });
    // Selects the last group, so B_Altera opens that group's detail.
    groups.ClickRow(groups.RowCount() - 1);
    ui::user::Click(Part<ui::TControl>(*list, "B_Altera"));
    // Raises when a played response was never used.
    if (!user.Done()) throw rtl::Exception("The report windows did not open as played.");
}

}  // namespace demo

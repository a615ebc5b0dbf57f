// Start-up and shut-down of the plug-in: what LibInit sets up for the whole
// process and what LibExit frees, and leaves to the application object.
#include <gtest/gtest.h>

#include "forms/C_PesquisaGlobal.h"
#include "forms/C_PesquisaGlobal2.h"
#include "forms/C_PesquisaGlobal5.h"
#include "forms/C_PesquisaGlobal5Report.h"
#include "forms/U_Erro.h"
#include "host/Application.h"
#include "library/LibraryMain.h"
#include "host/TDataModule_Library.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

namespace {

TEST(LibInit, SetsTheShortDateFormatForTheProcess) {
    const std::string before = rtl::FormatSettings().shortDateFormat;
    rtl::FormatSettings().shortDateFormat = "mm/dd/yy";
    host::CreateApplication();
    library::LibInit();
    EXPECT_EQ(rtl::FormatSettings().shortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(rtl::DateToStr(rtl::EncodeDate(2025, 2, 22)), "22/02/2025");
    library::LibExit();
    host::FreeApplication();
    rtl::FormatSettings().shortDateFormat = before;
}

// The multi-select lookup outlives LibExit: the application object frees it
// when the library is unloaded.
TEST(LibExit, FreesTheSharedObjectsButTheMultiSelectLookup) {
    host::CreateApplication();
    library::LibInit();
    forms::TF_PesquisaGlobal5Report* report = forms::F_PesquisaGlobal5Report;
    ASSERT_NE(report, nullptr);
    int destroyed = 0;
    ui::TNotifyEvent own = report->OnDestroy;
    report->OnDestroy = [&destroyed, own](rtl::TComponent* sender) {
        ++destroyed;
        if (own) own(sender);
    };

    library::LibExit();
    EXPECT_EQ(forms::F_PesquisaGlobal, nullptr);
    EXPECT_EQ(forms::F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(forms::F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(forms::F_Erro, nullptr);
    EXPECT_EQ(host::DataModule_Library, nullptr);
    EXPECT_EQ(forms::F_PesquisaGlobal5Report, report);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(report->Owner(), host::Application());

    host::FreeApplication();  // the unload
    EXPECT_EQ(destroyed, 1);
    forms::F_PesquisaGlobal5Report = nullptr;
}

}  // namespace

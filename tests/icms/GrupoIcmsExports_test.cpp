// The group window's export through the real plug-in, as the host calls it:
// the modal run shows the window only while the server's and this
// computer's clocks are at most three hours apart; the non-modal run reads
// the server clock too, compares nothing and leaves the window open, and the
// plug-in still unloads cleanly afterwards.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Clock.h"
#include "platform/ui/Control.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"
#include "tests/support/TempServer.h"

namespace {

// The host's Boolean is one byte, any value but 0 true.
using ExecutaGrupoIcms = void (*)(void*, unsigned char);

ui::TForm* GroupWindow() {
    for (ui::TForm* form : ui::Forms())
        if (form->Name() == "F_Grupo_Icms") return form;
    return nullptr;
}

class GrupoIcmsExport : public ::testing::Test {
protected:
    void SetUp() override {
        connection_ = server_.Connect();
        connection_->SetServerClock([this] {
            ++serverClockReads_;
            return serverClock_;
        });
        library_ = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << ::dlerror();
        auto dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(::dlsym(library_, "DBSync"));
        executa_ = reinterpret_cast<ExecutaGrupoIcms>(::dlsym(library_, "executa_grupo_icms"));
        ASSERT_NE(dbSync, nullptr);
        ASSERT_NE(executa_, nullptr);
        dbSync(nullptr, connection_.get(), nullptr);
    }
    void TearDown() override {
        if (!library_) return;
        auto libExit = reinterpret_cast<void (*)()>(::dlsym(library_, "LibExit"));
        libExit();
        ::dlclose(library_);
        void* still = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
        if (still) ::dlclose(still);
        EXPECT_EQ(still, nullptr) << "the plug-in stayed loaded";
        EXPECT_EQ(GroupWindow(), nullptr);
    }

    testing_support::TempServer server_;
    std::unique_ptr<db::Connection> connection_;
    void* library_ = nullptr;
    ExecutaGrupoIcms executa_ = nullptr;
    double serverClock_ = 46000.5;  // 09/12/2025 12:00
    int serverClockReads_ = 0;
    ui::ScriptedResponder user_;
};

// Each row: this computer's clock against the server's, in days, and whether
// the modal window is shown (the limit of 0.125 day, three hours, passes).
TEST_F(GrupoIcmsExport, TheModalWindowOpensOnlyWhileTheClocksAgree) {
    const struct {
        double localMinusServer;
        bool shown;
    } cases[] = {{0, true}, {0.125, true}, {-0.125, true}, {0.13, false}, {-0.13, false}};
    ui::ScopedResponder scope(user_);
    for (const auto& c : cases) {
        SCOPED_TRACE("local minus server = " + std::to_string(c.localMinusServer));
        rtl::ScopedClock local(serverClock_ + c.localMinusServer);
        bool played = false;
        if (c.shown)
            user_.Play([&played](ui::TForm& form) {
                played = true;
                EXPECT_EQ(form.Caption(), "Grupo Icms");
                ui::user::Click(dynamic_cast<ui::TControl&>(*form.FindComponent("B_Sair")));
            });
        else
            user_.Answer(ui::mrOk);
        const int reads = serverClockReads_;
        executa_(nullptr, true);
        EXPECT_TRUE(user_.Done());
        EXPECT_EQ(played, c.shown);
        EXPECT_GT(serverClockReads_, reads);
        EXPECT_EQ(GroupWindow(), nullptr) << "a modal run frees its window";
    }
    ASSERT_EQ(user_.Log().size(), 5u);
    EXPECT_EQ(user_.Log()[3].request.text, "Data/hora do servidor é muito diferente do computador local.");
    EXPECT_EQ(user_.Log()[3].request.type, ui::mtWarning);
}

// The modal flag is the host's one-byte Boolean, true for any value but 0.
// Each row: the byte the host passes. The clocks agree, so a modal run shows
// the window and frees it afterwards.
TEST_F(GrupoIcmsExport, AnyByteButZeroAsksForAModalWindow) {
    rtl::ScopedClock local(serverClock_);
    for (const int modal : {1, 2, 127, 128, 255}) {
        SCOPED_TRACE("modal byte " + std::to_string(modal));
        ui::ScriptedResponder user;
        ui::ScopedResponder scope(user);
        bool played = false;
        user.Play([&played](ui::TForm& form) {
            played = true;
            ui::user::Click(dynamic_cast<ui::TControl&>(*form.FindComponent("B_Sair")));
        });
        executa_(nullptr, static_cast<unsigned char>(modal));
        EXPECT_TRUE(played) << "shown modally";
        EXPECT_EQ(GroupWindow(), nullptr) << "a modal run frees its window";
        delete GroupWindow();  // left open when it was not
    }
}

// Without a modal run the clocks are still read but not compared (a day
// apart here), the window stays open, and unloading frees it.
TEST_F(GrupoIcmsExport, TheNonModalWindowReadsTheServerClockAndStaysOpen) {
    rtl::ScopedClock local(serverClock_ + 1);
    executa_(nullptr, false);
    EXPECT_GT(serverClockReads_, 0);
    ui::TForm* window = GroupWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Showing());
    // A second window is a new one; both stay until the plug-in is unloaded.
    executa_(nullptr, false);
    int open = 0;
    for (ui::TForm* form : ui::Forms()) open += form->Name() == "F_Grupo_Icms";
    EXPECT_EQ(open, 2);
}

}  // namespace

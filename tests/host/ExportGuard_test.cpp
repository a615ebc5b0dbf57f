// The guard every export runs inside: nothing the body throws reaches the
// host. The error goes to the application's handler once one is set, else
// to a message box; an abort goes to neither.
#include "host/ExportGuard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Application.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

namespace {

TEST(ExportGuard, ShowsTheErrorInAMessageBoxBeforeTheApplicationExists) {
    ASSERT_EQ(host::Application(), nullptr);
    ui::ScriptedResponder user;
    ui::ScopedResponder scope(user);
    user.Answer(ui::mrOk);
    user.Answer(ui::mrOk);
    host::RunExport([] { throw rtl::Exception("Falhou a leitura."); });
    host::RunExport([] { rtl::Abort(); });
    host::RunExport([] { throw 42; });
    EXPECT_EQ(user.AskedTexts(), (std::vector<std::string>{"Falhou a leitura.", "Erro desconhecido no módulo."}));
    EXPECT_TRUE(user.Done());
}

TEST(ExportGuard, HandsTheErrorToTheApplicationsHandler) {
    host::CreateApplication();
    std::vector<std::string> handled;
    host::Application()->SetOnException(
        [&handled](rtl::TComponent*, const std::exception& error) { handled.push_back(error.what()); });
    ui::ScriptedResponder user;  // asked nothing
    ui::ScopedResponder scope(user);
    host::RunExport([] { throw rtl::Exception("Falhou a leitura."); });
    host::RunExport([] { rtl::Abort(); });
    host::FreeApplication();
    EXPECT_EQ(handled, std::vector<std::string>{"Falhou a leitura."});
    EXPECT_TRUE(user.Log().empty());
}

}  // namespace

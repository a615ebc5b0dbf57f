// The data module connecting by itself: only then it enables the role, runs
// the language set-up and chooses the company of "DEFAULT COMPANY".
#include <gtest/gtest.h>
#include <stdlib.h>

#include "host/U_KELVO.h"
#include "platform/db/EDBEngineError.h"
#include "platform/hostschema/ServerSession.h"
#include "tests/support/LibraryFixture.h"

namespace {

using AfterConnectTest = testing_support::LibraryFixture;

TEST_F(AfterConnectTest, SelfMadeConnectionGetsRoleNlsAndCompany) {
    EXPECT_EQ(host::EmpresaAtual(), rtl::Variant(1)) << "design-time DEFAULT COMPANY";
    db::Connection* made = Database1().Handle();
    ASSERT_NE(made, nullptr);
    // The handle was made by the data module itself, not handed in attached, which is the only
    // case the role, language set-up and company choice run for.
    EXPECT_FALSE(Database1().HandleAttached());
    EXPECT_TRUE(made->RoleEnabled("KELVO_USER"));
    EXPECT_TRUE(hostschema::Session(*made).nlsSet);
}

TEST_F(AfterConnectTest, DefaultCompanyIsOneWhenAbsentOrNotANumber) {
    struct Case {
        const char* line;
        int company;
    } cases[] = {{"DEFAULT COMPANY=3", 3}, {"DEFAULT COMPANY=2,0", 2}, {"DEFAULT COMPANY=abc", 1},
                 {"DEFAULT COMPANY=", 1}, {nullptr, 1}};
    for (const auto& c : cases) {
        // Each case closes the database and restores the design-time parameters, so the next
        // EmpresaAtual call connects again and reads DEFAULT COMPANY afresh.
        Database1().Close();
        Database1().Params() = host::TDataModule_Library::DesignTimeParams();
        // Blanking the design-time value first means only the case's appended line, when there is
        // one, sets the company; a null line checks the absent case.
        Database1().Params().SetValue("DEFAULT COMPANY", "");
        if (c.line) Database1().Params().Add(c.line);
        EXPECT_EQ(host::EmpresaAtual(), rtl::Variant(c.company)) << (c.line ? c.line : "absent");
    }
}

TEST_F(AfterConnectTest, WrongRolePasswordFailsTheConnection) {
    ::setenv("KELVO_ROLE_PASSWORD", "WRONGPASSWORD", 1);
    // The failure surfaces as the engine's error, and the database is left unconnected.
    EXPECT_THROW(host::EmpresaAtual(), db::EDBEngineError);
    EXPECT_FALSE(Database1().Connected());
}

TEST_F(AfterConnectTest, RolePasswordMustBeAPlainWord) {
    ::setenv("KELVO_ROLE_PASSWORD", "X; DROP", 1);
    // This is rtl::EDatabaseError, not the wrong password's engine error.
    EXPECT_THROW(host::EmpresaAtual(), rtl::EDatabaseError);
}

TEST_F(AfterConnectTest, SetEmpresaChangesTheSessionsCompany) {
    host::DataModule_Library->SetEmpresa(3);
    EXPECT_EQ(host::EmpresaAtual(), rtl::Variant(3));
}

}  // namespace

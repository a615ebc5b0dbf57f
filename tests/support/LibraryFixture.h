// The plug-in's start-up and shut-down around a test, on a fresh stand-in
// server: the application object, LibInit, and LibExit at the end.
#pragma once

#include <gtest/gtest.h>

#include "host/Application.h"
#include "library/LibraryMain.h"
#include "host/TDataModule_Library.h"
#include "platform/hostschema/EngineSql.h"
#include "tests/support/TempServer.h"

namespace testing_support {

class LibraryFixture : public ::testing::Test {
protected:
    LibraryFixture() {
        host::CreateApplication();
        library::LibInit();
    }
    ~LibraryFixture() override {
        library::LibExit();
        host::FreeApplication();
    }

    db::TDatabase& Database1() { return *host::DataModule_Library->Database1; }
    int ActiveLanguage() { return host::DataModule_Library->siLangDispatcher_Main->ActiveLanguage(); }

    // Plain engine statements on a connection, bypassing the library.
    static rtl::Variant Engine(db::Connection& c, const std::string& sql, const std::vector<rtl::Variant>& binds = {}) {
        return hostschema::QueryValue(c.Raw(), sql, binds);
    }
    static int SessionRows(db::Connection& c) {
        return static_cast<int>(
            Engine(c, "SELECT COUNT(*) FROM KELVO.KELVO_SESSION WHERE NAME LIKE '*BDE*%'").AsInteger());
    }

    TempServer server_;
};

}  // namespace testing_support

// The test server.
#include "tests/support/DbServerFixture.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

namespace dbtest {

// The connection opens as "scott" with whatever VFS Vfs() gives, so a subclass can choose the VFS.
// The three ICMS rows cover a NULL OBS, a fractional ALIQUOTA and DATA, and a NULL DATA. The
// TDatabase named "Data_Base" is attached to the connection's handle.
void ServerFixture::SetUp() {
    temp_ = std::make_unique<testsupport::TempFolder>("kelvo-db");
    folder_ = temp_->Path();
    connection_ = db::Connection::Open(folder_, "scott", Vfs());
    connection_->ExecuteScript(R"sql(
        CREATE TABLE KELVO_VEN.GRUPO_ICMS (
            CODIGO INTEGER PRIMARY KEY,
            DESCRICAO VARCHAR2(60) NOT NULL,
            ALIQUOTA NUMBER,
            DATA DATE,
            OBS VARCHAR2(100));
        INSERT INTO KELVO_VEN.GRUPO_ICMS VALUES (1, 'Normal', 18, 45710, NULL);
        INSERT INTO KELVO_VEN.GRUPO_ICMS VALUES (2, 'Reduzido', 12.5, 45711.5, 'x');
        INSERT INTO KELVO_VEN.GRUPO_ICMS VALUES (3, 'Isento', 0, NULL, NULL);
        CREATE TABLE KELVO.LOG (TEXTO VARCHAR2(4000));
    )sql");
    database_ = std::make_unique<db::TDatabase>();
    database_->SetDatabaseName("Data_Base");
    database_->AttachHandle(connection_.get());
}

// Releases in reverse order: the database before the connection it uses, and the connection before
// its folder is removed.
void ServerFixture::TearDown() {
    database_.reset();
    connection_.reset();
    temp_.reset();
}

std::unique_ptr<db::Connection> ServerFixture::OpenSecond() const { return db::Connection::Open(folder_, "other"); }

// Steps only the first row and returns its first column. It gives "no row" when there is none,
// "NULL" for a null value, and "error: " with the engine's message when preparing fails.
std::string ServerFixture::Stored(const std::string& engineSql) const {
    auto second = OpenSecond();
    sqlite3_stmt* stmt = nullptr;
    std::string out = "no row";
    if (sqlite3_prepare_v2(second->Raw(), engineSql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return std::string("error: ") + sqlite3_errmsg(second->Raw());
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out = text ? reinterpret_cast<const char*>(text) : "NULL";
    }
    sqlite3_finalize(stmt);
    return out;
}

}  // namespace dbtest

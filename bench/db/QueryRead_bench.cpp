// Opening and reading a 100,000-row query through the layer (TQuery: adapter,
// fields, records in memory) against the same reading with the plain SQLite
// API. Target: the layer costs at most 1.5 times the plain API.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 5;
constexpr const char* kSelect = "select id, nome, valor, data from kelvo.grande order by id";

struct Totals {
    long long ids = 0;
    size_t chars = 0;
    double values = 0;
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

Totals ReadPlain(sqlite3* db) {
    Totals t;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        t.ids += sqlite3_column_int64(stmt, 0);
        const unsigned char* nome = sqlite3_column_text(stmt, 1);
        t.chars += nome ? static_cast<size_t>(sqlite3_column_bytes(stmt, 1)) : 0;
        t.values += sqlite3_column_double(stmt, 2) + sqlite3_column_double(stmt, 3);
    }
    sqlite3_finalize(stmt);
    return t;
}

Totals ReadLayer() {
    Totals t;
    db::TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().SetText(kSelect);
    q.Open();
    db::TField* id = q.FieldByName("ID");
    db::TField* nome = q.FieldByName("NOME");
    db::TField* valor = q.FieldByName("VALOR");
    db::TField* data = q.FieldByName("DATA");
    for (q.First(); !q.Eof(); q.Next()) {
        t.ids += id->AsInteger();
        t.chars += nome->AsString().size();
        t.values += valor->AsFloat() + data->AsDateTime();
    }
    return t;
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "kelvo-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    {
        auto connection = db::Connection::Open(folder, "bench");
        connection->ExecuteScript(
            "CREATE TABLE KELVO.GRANDE (ID INTEGER PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER, DATA DATE);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "INSERT INTO KELVO.GRANDE SELECT i, 'Cliente numero ' || i, i * 1.25, 45000 + i % 1000 FROM n;");
        db::TDatabase database;
        database.SetDatabaseName("Data_Base");
        database.AttachHandle(connection.get());

        double plain = 1e9, layer = 1e9;
        Totals a, b;
        for (int round = 0; round < kRounds; ++round) {
            auto start = std::chrono::steady_clock::now();
            a = ReadPlain(connection->Raw());
            plain = std::min(plain, Seconds(start));
            start = std::chrono::steady_clock::now();
            b = ReadLayer();
            layer = std::min(layer, Seconds(start));
        }
        if (a.ids != b.ids || a.chars != b.chars) {
            std::printf("the layer read other values than the plain API\n");
            return 1;
        }
        std::printf("Reading %d rows: plain SQLite API %.1f ms, through the layer %.1f ms; ratio %.2f (target at most 1.5)\n",
                    kRows, plain * 1e3, layer * 1e3, layer / plain);
    }
    std::filesystem::remove_all(folder);
    return 0;
}

// A prefix LIKE ("nome like 'Cliente numero 4711%'", 111 rows) over
// 1,000,000 rows with an index on the column: a query of the layer outside a
// filter (the engine's own LIKE, which reads only the index range of the
// prefix), the same with the pattern as a parameter, and a filter's bounded
// statement (the stoppable LIKE, which reads every row), against the plain
// SQLite API on a connection of its own (case_sensitive_like, as the layer's).
// Target: outside a filter the layer reads through the index, as the plain
// API does: under a millisecond, where reading every row takes hundreds.
//
// The sides run in turn in every round, the order turning each round; the
// figures are the median and spread of the rounds after the first, and the
// plans the engine chose are printed first.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

namespace {

constexpr const char* kList = "select id, nome from kelvo.cliente";
constexpr const char* kPrefix = "Cliente numero 4711%";
constexpr int kRows = 1000000;
constexpr int kRounds = 21;
constexpr double kTargetMs = 1;

struct Read {
    long long ids = 0;
    int rows = 0;
    bool operator==(const Read&) const = default;
};

[[gnu::noinline]] Read ReadPlain(sqlite3_stmt* stmt) {
    Read r;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        r.ids += sqlite3_column_int64(stmt, 0);
        ++r.rows;
    }
    sqlite3_reset(stmt);
    return r;
}

[[gnu::noinline]] Read ReadLayer(db::TQuery& q) {
    Read r;
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        r.ids += q.Fields(0)->AsInteger();
        ++r.rows;
    }
    q.Close();
    return r;
}

std::string Plan(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    std::string plan;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (!plan.empty()) plan += "; ";
        plan += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
    }
    sqlite3_finalize(stmt);
    return plan;
}

struct Side {
    const char* name;
    std::function<Read()> read;
    std::vector<double> ms;
    Read last;
};

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "kelvo-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    int status = 0;
    {
        auto connection = db::Connection::Open(folder, "bench");
        connection->ExecuteScript(
            "CREATE TABLE KELVO.CLIENTE (ID INTEGER PRIMARY KEY, NOME VARCHAR2(40));"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
            "INSERT INTO KELVO.CLIENTE SELECT i, 'Cliente numero ' || i FROM n;"
            "CREATE INDEX KELVO.CLIENTE_NOME ON CLIENTE (NOME);");
        db::TDatabase database;
        database.SetDatabaseName("Data_Base");
        database.AttachHandle(connection.get());

        sqlite3* plain = nullptr;
        const std::string plainSql = std::string("SELECT ID, NOME FROM CLIENTE WHERE NOME LIKE '") + kPrefix + "'";
        sqlite3_stmt* plainStmt = nullptr;
        if (sqlite3_open_v2((folder + "/kelvo.db").c_str(), &plain, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_exec(plain, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(plain, plainSql.c_str(), -1, &plainStmt, nullptr) != SQLITE_OK) {
            std::printf("plain connection: %s\n", sqlite3_errmsg(plain));
            return 1;
        }

        const std::string condition = std::string("nome like '") + kPrefix + "'";
        const std::string layerSql = std::string(kList) + " where " + condition;
        db::TQuery query;
        query.SetDatabaseName("Data_Base");
        query.SQL().SetText(layerSql);
        db::TQuery withParameter;
        withParameter.SetDatabaseName("Data_Base");
        withParameter.SQL().SetText(std::string(kList) + " where nome like :prefixo");
        withParameter.ParamByName("prefixo").SetAsString(kPrefix);
        db::TQuery filter;
        filter.SetDatabaseName("Data_Base");
        filter.SetStatementReadOnly(true);
        filter.SetStatementLimits(db::FilterLimits(kList));
        filter.SQL().SetText(std::string("SELECT * FROM ( ") + kList + ") X where (" + condition + ")");

        const std::string engineSql = connection->Dialect().Translate(layerSql).statements.at(0).sql;
        std::printf("Prefix LIKE over %d indexed rows\n", kRows);
        std::printf("  plan outside a filter: %s\n", Plan(connection->Raw(), engineSql).c_str());
        {
            db::ReadOnlyScope bounded(*connection, db::FilterLimits(kList));
            std::printf("  plan inside a filter:  %s\n", Plan(connection->Raw(), engineSql).c_str());
        }
        std::printf("  plan of the plain API: %s\n", Plan(plain, plainSql).c_str());

        std::vector<Side> sides = {
            {"plain API", [&] { return ReadPlain(plainStmt); }, {}, {}},
            {"layer", [&] { return ReadLayer(query); }, {}, {}},
            {"layer, pattern as parameter", [&] { return ReadLayer(withParameter); }, {}, {}},
            {"filter (bounded)", [&] { return ReadLayer(filter); }, {}, {}},
        };
        for (int round = 0; round < kRounds; ++round) {
            for (size_t k = 0; k < sides.size(); ++k) {
                Side& side = sides[(k + static_cast<size_t>(round)) % sides.size()];
                const auto start = std::chrono::steady_clock::now();
                side.last = side.read();
                side.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
        }
        auto median = [](const Side& side) {
            std::vector<double> warm(side.ms.begin() + 1, side.ms.end());
            std::sort(warm.begin(), warm.end());
            return std::vector<double>{warm[warm.size() / 2], warm.front(), warm.back()};
        };
        const double plainMedian = median(sides[0])[0];
        for (const Side& side : sides) {
            if (!(side.last == sides[0].last)) {
                std::printf("%s read other rows than the plain API\n", side.name);
                status = 1;
            }
            const std::vector<double> m = median(side);
            std::printf("  %-28s first %8.3f ms | median %8.3f ms, spread %.3f-%.3f (%d rows), %.1f times the plain API\n",
                        side.name, side.ms.front(), m[0], m[1], m[2], side.last.rows, m[0] / plainMedian);
        }
        const double outside = std::max(median(sides[1])[0], median(sides[2])[0]);
        std::printf("  outside a filter: %.3f ms at most (%s)\n", outside,
                    outside <= kTargetMs ? "within target" : "over target");
        sqlite3_finalize(plainStmt);
        sqlite3_close(plain);
    }
    std::filesystem::remove_all(folder);
    return status;
}

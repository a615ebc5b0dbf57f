// What the two heaviest criteria of the filter's memory bound take: a DECODE
// of 126 values of 16 million characters each, built per row, and 127 copies
// of one such text joined by ||. Each runs as the list runs a filter (read
// only, FilterLimits: 256 MB, values up to 16 MB) over a list of five rows.
// Printed per criterion: the message it ended with, the engine's peak memory
// above what it held before, and the process's peak resident memory (VmHWM,
// reset before each). Target: the engine within 256 MB, the process within
// 512 MB.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

namespace {

constexpr const char* kList = "select codigo, descricao from kelvo.teste_lista";

long long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoll(line.substr(6));
    return 0;
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "kelvo-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    int status = 0;
    {
        auto connection = db::Connection::Open(folder, "bench");
        connection->ExecuteScript(
            "CREATE TABLE KELVO.TESTE_LISTA (CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(60));"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) "
            "INSERT INTO KELVO.TESTE_LISTA SELECT i, 'Item ' || i FROM n;");
        db::TDatabase database;
        database.SetDatabaseName("Data_Base");
        database.AttachHandle(connection.get());

        const std::string perRow = "replace(rpad(\"DESCRICAO\", 4000, 'a'), 'a', rpad('b', 4000, 'b'))";
        const std::string constant = "replace(rpad('a', 4000, 'a'), 'a', rpad('b', 4000, 'b'))";
        std::string decode = "decode(\"CODIGO\"", joined = constant;
        for (int i = 0; i < 126; ++i) decode += ", " + perRow;
        for (int i = 1; i < 127; ++i) joined += " || " + constant;
        const struct { const char* name; std::string criterion; } cases[] = {
            {"decode of 126 values of 16 MB", decode + ") IS NULL"},
            {"127 copies of 16 MB joined", joined + " IS NULL"},
        };
        std::printf("Filter criteria at the memory bound (256 MB of the engine; target: the process within 512 MB)\n");
        for (const auto& c : cases) {
            db::TQuery q;
            q.SetDatabaseName("Data_Base");
            q.SQL().SetText("SELECT * FROM ( " + std::string(kList) + ") X where (" + c.criterion + ")");
            q.SetStatementReadOnly(true);
            q.SetStatementLimits(db::FilterLimits(kList));
            std::ofstream("/proc/self/clear_refs") << "5";
            sqlite3_int64 current = 0, engineBefore = 0, enginePeak = 0;
            sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &engineBefore, &enginePeak, 1);
            const auto start = std::chrono::steady_clock::now();
            std::string ended = "ran";
            try {
                q.Open();
            } catch (const std::exception& e) {
                ended = e.what();
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &enginePeak, 0);
            const long long residentMb = PeakResidentKb() / 1024;
            std::printf("  %-32s %8.0f ms, engine peak +%lld MB, process peak %lld MB (%s): %s\n", c.name, ms,
                        static_cast<long long>((enginePeak - engineBefore) >> 20), residentMb,
                        residentMb < 512 ? "within target" : "over target", ended.c_str());
            if (residentMb >= 512) status = 1;
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}

// Opening and reading a query of 10 columns through the layer (TQuery:
// adapter, cached statement, fields, records kept in memory) against the same
// reading with the plain SQLite API, at 10,000, 100,000 and 1,000,000 rows.
// Target: the layer costs at most 1.3 times the plain API.
//
// Both sides run in turn in every round (which goes first alternates), and
// each side's first round at a size is printed apart from the median and
// spread of the later ones; the ratio is the median of the later rounds'
// own ratios, so that a slow spell of the machine weighs on both sides of
// the round it falls in; the first round at 10,000 rows is the first read
// in the process (nothing prepared, no row block pooled yet). Beside the times: the minor page faults per
// row, and the bytes per row that the open query holds (heap growth plus the
// row blocks it took from the shared pool).
//
// With the argument "--in-transaction" every read (both sides) runs inside a
// transaction of its own, where the layer reads its rows as the loop reaches
// them; outside one it reads them all at Open. A number as argument runs that
// many rows alone (for a profiler).
#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/RowStore.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

namespace {

constexpr const char* kSelect =
    "select id, nome, valor, data, cidade, quantidade, preco, codigo, observacao, situacao "
    "from kelvo.grande where id <= :ultimo order by id";
constexpr const char* kPlainSelect =
    "SELECT ID, NOME, VALOR, DATA, CIDADE, QUANTIDADE, PRECO, CODIGO, OBSERVACAO, SITUACAO "
    "FROM KELVO.GRANDE WHERE ID <= ?1 ORDER BY ID";
constexpr int kColumns = 10;

struct Totals {
    long long integers = 0;
    size_t chars = 0;
    double numbers = 0;
    bool operator==(const Totals&) const = default;
};

struct Sample {
    double ms = 0;
    double faults = 0;
    double bytes = 0;  // held while the result is open
};

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The heap and the row store's mapped blocks, less the blocks idle in its
// pool or released past it.
double HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd + db::rowstore::MappedBytes()) -
           static_cast<double>(db::rowstore::PooledBytes() + db::rowstore::ReleasedBytes());
}

template <typename Read>
Sample Measure(Read&& read, Totals& totals) {
    const long faults = MinorFaults();
    const auto start = std::chrono::steady_clock::now();
    double held = 0;
    totals = read(held);
    Sample s;
    s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    s.faults = static_cast<double>(MinorFaults() - faults);
    s.bytes = held;
    return s;
}

// Kept out of line, so that a profiler can tell the two sides apart.
[[gnu::noinline]] Totals ReadPlain(sqlite3* db, int rows, double& held) {
    const double before = HeapInUse();
    Totals t;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kPlainSelect, -1, &stmt, nullptr);
    sqlite3_bind_int(stmt, 1, rows);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c : {0, 5, 7}) t.integers += sqlite3_column_int64(stmt, c);
        for (int c : {1, 4, 8, 9}) {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            t.chars += text ? static_cast<size_t>(sqlite3_column_bytes(stmt, c)) : 0;
        }
        for (int c : {2, 3, 6}) t.numbers += sqlite3_column_double(stmt, c);
    }
    held = HeapInUse() - before;
    sqlite3_finalize(stmt);
    return t;
}

[[gnu::noinline]] Totals ReadLayer(int rows, double& held) {
    const double before = HeapInUse();
    Totals t;
    db::TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().SetText(kSelect);
    q.ParamByName("ultimo").SetAsInteger(rows);
    q.Open();
    db::TField* integers[] = {q.Fields(0), q.Fields(5), q.Fields(7)};
    db::TField* texts[] = {q.Fields(1), q.Fields(4), q.Fields(8), q.Fields(9)};
    db::TField* numbers[] = {q.Fields(2), q.Fields(6)};
    db::TField* date = q.Fields(3);
    for (q.First(); !q.Eof(); q.Next()) {
        for (db::TField* f : integers) t.integers += f->AsInteger();
        for (db::TField* f : texts) t.chars += f->AsString().size();
        for (db::TField* f : numbers) t.numbers += f->AsFloat();
        t.numbers += date->AsDateTime();
    }
    held = HeapInUse() - before;
    return t;
}

struct Summary {
    Sample first;
    double median = 0, low = 0, high = 0, faults = 0, bytes = 0;
};

constexpr double kTarget = 1.3;

// The median of the warm rounds' ratios, layer over plain.
double RatioOfRounds(const std::vector<Sample>& plain, const std::vector<Sample>& layer) {
    std::vector<double> ratios;
    for (size_t i = 1; i < plain.size(); ++i) ratios.push_back(layer[i].ms / plain[i].ms);
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

Summary Summarize(const std::vector<Sample>& samples) {
    Summary s;
    s.first = samples.front();
    std::vector<Sample> warm(samples.begin() + 1, samples.end());
    std::sort(warm.begin(), warm.end(), [](const Sample& a, const Sample& b) { return a.ms < b.ms; });
    s.median = warm[warm.size() / 2].ms;
    s.low = warm.front().ms;
    s.high = warm.back().ms;
    s.faults = warm[warm.size() / 2].faults;
    s.bytes = warm[warm.size() / 2].bytes;
    return s;
}

void Print(const char* side, const Summary& s, int rows) {
    const double perK = 1000.0 / rows;
    std::printf("  %-6s first round %8.2f ms (%6.1f faults/1000 rows) | warm median %8.2f ms, spread %.2f-%.2f, "
                "%.1f ns/row, %6.1f faults/1000 rows, %6.1f bytes/row\n",
                side, s.first.ms, s.first.faults * perK, s.median, s.low, s.high, s.median * 1e6 / rows,
                s.faults * perK, s.bytes / rows);
}

}  // namespace

int main(int argc, char** argv) {
    bool inTransaction = false;
    std::vector<int> sizes = {10000, 100000, 1000000};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--in-transaction") inTransaction = true;
        else if (int rows = std::atoi(arg.c_str()); rows > 0 && rows <= 1000000) sizes = {rows};
        else {
            std::fprintf(stderr, "usage: %s [--in-transaction] [rows, at most 1000000]\n", argv[0]);
            return 2;
        }
    }
    std::string folder = (std::filesystem::temp_directory_path() / "kelvo-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    int status = 0;
    {
        auto connection = db::Connection::Open(folder, "bench");
        connection->ExecuteScript(
            "CREATE TABLE KELVO.GRANDE (ID INTEGER PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER, DATA DATE, "
            "CIDADE VARCHAR2(30), QUANTIDADE INTEGER, PRECO NUMBER, CODIGO INTEGER, OBSERVACAO VARCHAR2(60), "
            "SITUACAO VARCHAR2(1));"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
            "INSERT INTO KELVO.GRANDE SELECT i, 'Cliente numero ' || i, i * 1.25, 45000 + i % 1000, "
            "CASE i % 3 WHEN 0 THEN 'Porto Alegre' WHEN 1 THEN 'Caxias do Sul' ELSE 'Pelotas' END, i % 97, "
            "i * 0.01, 1000 + i % 5000, CASE WHEN i % 4 = 0 THEN NULL ELSE 'Entrega combinada no periodo da manha' END, "
            "CASE WHEN i % 2 = 0 THEN 'A' ELSE 'I' END FROM n;");
        db::TDatabase database;
        database.SetDatabaseName("Data_Base");
        database.AttachHandle(connection.get());

        std::printf("Opening and reading %d columns%s: the layer against the plain SQLite API (target ratio at most %.1f)\n",
                    kColumns, inTransaction ? " inside a transaction" : "", kTarget);
        for (int rows : sizes) {
            const int rounds = rows >= 1000000 ? 5 : 9;
            std::vector<Sample> plain, layer;
            for (int round = 0; round < rounds; ++round) {
                Totals a, b;
                auto inside = [&](auto&& read) {
                    if (inTransaction) connection->Begin();
                    auto totals = read();
                    if (inTransaction) connection->Rollback();
                    return totals;
                };
                auto runPlain = [&] {
                    plain.push_back(Measure([&](double& h) { return inside([&] { return ReadPlain(connection->Raw(), rows, h); }); }, a));
                };
                auto runLayer = [&] {
                    layer.push_back(Measure([&](double& h) { return inside([&] { return ReadLayer(rows, h); }); }, b));
                };
                if (round % 2 == 0) {
                    runPlain();
                    runLayer();
                } else {
                    runLayer();
                    runPlain();
                }
                if (!(a == b)) {
                    std::printf("the layer read other values than the plain API\n");
                    status = 1;
                }
            }
            const Summary p = Summarize(plain), l = Summarize(layer);
            std::printf("%d rows (%d rounds, both sides in turn):\n", rows, rounds);
            Print("plain", p, rows);
            Print("layer", l, rows);
            const double ratio = RatioOfRounds(plain, layer);
            std::printf("  ratio: first round %.2f, warm rounds' median %.2f (%s)\n", l.first.ms / p.first.ms, ratio,
                        ratio <= kTarget ? "within target" : "over target");
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}

// Translating a typical statement that the adapter has already translated
// (the cache lookup by statement text). Target: under a microsecond.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/sql/OracleDialect.h"

int main() {
    sql::OracleDialect dialect;
    dialect.RegisterRoutine({"KELVO.PKG_KELVO.GET_NO_INSERT", 0, 0, false});
    dialect.RegisterRoutine({"KELVO.PKG_KELVO.GET_NO_UPDATE", 0, 0, false});
    dialect.RegisterRoutine({"KELVO.PKG_KELVO.GET_NO_DELETE", 0, 0, false});
    const std::string statements[] = {
        "select RAZAO_SOCIAL NOME from KELVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa\n",
        "SELECT NVL(kelvo.pkg_kelvo.get_NO_INSERT,0) NO_INSERT, NVL(kelvo.pkg_kelvo.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(kelvo.pkg_kelvo.get_NO_DELETE,0) NO_DELETE from DUAL\n",
        "select st.tributacao_monofasica \n  from kelvo_fis.situacao_tributaria st \n"
        " where nvl(st.tributacao_monofasica,0) = 1 \n   and st.codigo_situacao_tributaria   = :codigo_situacao_tributaria\n",
    };
    size_t sink = 0;
    for (const auto& s : statements) sink += dialect.Translate(s).statements.size();  // fill the cache

    constexpr int kLoops = 1000000;
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kLoops; ++i) sink += dialect.Translate(statements[i % 3]).statements[0].params.size();
        double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kLoops;
        best = std::min(best, ns);
    }
    std::printf("Translating a cached typical statement: %.0f ns (target under 1000 ns)%s\n", best, sink ? "" : " ");
    return 0;
}

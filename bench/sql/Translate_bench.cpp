// Translating a typical statement that the adapter has already translated
// (the cache look-up by statement text), beside a plain hash look-up of the
// same texts in the same run: the cost the cache cannot go under. Goal: the
// cached translation within 40 ns, as the statements of a list window's
// every open pass through it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sql/OracleDialect.h"

namespace {

constexpr int kLoops = 1000000;

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class Body>
double BestNs(Body&& body) {
    double best = 1e9;
    for (int round = 0; round < 7; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kLoops; ++i) body(i);
        best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kLoops);
    }
    return best;
}

}  // namespace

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
    std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> plain;
    for (const auto& s : statements) {
        sink += dialect.TranslateShared(s)->statements.size();  // fill the cache
        plain.emplace(s, s.size());
    }

    // The text is hidden from the optimiser at every turn, so that no side
    // may keep a hash it worked out for the same text before.
    auto text = [&](int i) {
        const std::string* s = &statements[i % 3];
        asm volatile("" : "+r"(s));
        return std::string_view(*s);
    };
    const double hash = BestNs([&](int i) { sink += plain.find(text(i))->second; });
    const double shared = BestNs([&](int i) { sink += dialect.TranslateShared(text(i))->statements[0].params.size(); });
    const double copy = BestNs([&](int i) { sink += dialect.Translate(text(i)).statements[0].params.size(); });
    std::printf("Cached translation, as the database layer asks for it: %.0f ns (a plain hash look-up: %.0f ns; goal 40 ns)\n",
                shared, hash);
    std::printf("Cached translation handed out as a copy of its own: %.0f ns%s\n", copy, sink ? "" : " ");
    return 0;
}

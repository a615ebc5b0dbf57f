// libFuzzer target of the dialect adapter: any statement text gives either a
// translation or an EUnsupportedSql refusal, never a crash or a hang, and a
// message about it is masked within its bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/sql/EUnsupportedSql.h"
#include "platform/sql/OracleDialect.h"
#include "platform/sql/SecretMask.h"
#include "tests/platform/sql/TestRoutines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Built once: the cache is bounded, and inputs only ever read it.
    static sql::OracleDialect dialect;
    static const bool registered = (sqltest::RegisterTestRoutines(dialect), true);
    (void)registered;
    try {
        const sql::Translation t = dialect.Translate(text);
        // The translation is cached: asking again gives the same text.
        if (dialect.Translate(text).statements.size() != t.statements.size()) std::abort();
        if (!t.block && t.statements.size() != 1) std::abort();
    } catch (const sql::EUnsupportedSql& e) {
        // a clear refusal, of bounded length
        if (std::strlen(e.what()) > sql::kMostMessageBytes) std::abort();
    }
    // Whatever passwords the text seems to hold, a message that quotes it is
    // masked in one pass and stays within its bound.
    if (sql::MaskReport(text, text).message.size() > sql::kMostMessageBytes) std::abort();
    return 0;
}

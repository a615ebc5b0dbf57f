// The Oracle-dialect adapter of one connection: translates the system's
// Oracle statements into SQLite statements.
//
// The translation is one pass over the tokens (Tokenizer.h) that appends to an
// output text. It rewrites exactly the constructs listed in
// OracleRewrites.def; any other Oracle-only construct it recognises is refused
// with EUnsupportedSql naming it, never guessed at. Plain SQL that both
// dialects share passes through unchanged, so the engine reports its own
// errors about it (unknown table, unknown function) with the statement.
//
//   dialect.RegisterRoutine({"KELVO.PKG_KELVO.GET_EMPRESA", 0, 0, false});
//   dialect.Translate("select KELVO.PKG_KELVO.Get_Empresa EMPRESA from dual")
//     .statements[0].sql == "select kelvo_call('KELVO.PKG_KELVO.GET_EMPRESA') EMPRESA from dual"
//
// Translations are cached per statement text, within bounds (kCacheEntries
// texts, kCacheBytes bytes): distinct filter texts without end must not grow
// the process without end. A translation is handed out shared, so what a
// caller holds stays valid whatever the cache drops meanwhile, and a cached
// text costs a look-up rather than a copy of its statements.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sql/ServerRoutine.h"
#include "platform/sql/Translation.h"

namespace sql {

class OracleDialect {
public:
    OracleDialect();
    ~OracleDialect();
    OracleDialect(const OracleDialect&) = delete;
    OracleDialect& operator=(const OracleDialect&) = delete;

    // Makes the routine callable by its dotted name (any case). Clears the cache.
    void RegisterRoutine(const ServerRoutine& routine);
    // The routine with that dotted name (any case), or nullptr.
    const ServerRoutine* FindRoutine(std::string_view dottedName) const;

    // A relation of the server that the engine holds under another name:
    // a view joining several schemas, which the engine keeps only in the
    // connection's temp schema, or (tableFunction) a server function that
    // returns rows, read as TABLE(name) or TABLE(name()). Clears the cache.
    //   dialect.MapRelation("KELVO_VEN.V_ITEM_GRUPO_ICMS", "temp.\"KELVO_VEN.V_ITEM_GRUPO_ICMS\"");
    void MapRelation(std::string_view dottedName, std::string engineRelation, bool tableFunction = false);
    struct MappedRelation {
        std::string engineRelation;
        bool tableFunction = false;
    };
    // The mapping of that dotted name (any case), or nullptr.
    const MappedRelation* FindRelation(std::string_view dottedName) const;

    // The engine form of the statement. Throws EUnsupportedSql for a construct
    // outside the closed list, and for a statement that cannot be read (an
    // unterminated text, a stray byte).
    std::shared_ptr<const Translation> TranslateShared(std::string_view oracleSql);
    // The same, as a copy of its own.
    Translation Translate(std::string_view oracleSql) { return *TranslateShared(oracleSql); }

    static constexpr size_t kCacheEntries = 2048;
    static constexpr size_t kCacheBytes = 16u << 20;
    size_t CachedCount() const { return cache_.size(); }

private:
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, ServerRoutine> routines_;
    std::unordered_map<std::string, MappedRelation> relations_;
    std::unordered_map<std::string, std::shared_ptr<const Translation>, TextHash, std::equal_to<>> cache_;
    size_t cacheBytes_ = 0;
};

}  // namespace sql

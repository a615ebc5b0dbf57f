// The filter window's conditions.
#include "forms/FilterCondition.h"

#include <memory>
#include <vector>

#include "forms/SqlMarkers.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/sql/EUnsupportedSql.h"
#include "platform/sql/OracleDialect.h"
#include "platform/sql/Tokenizer.h"

namespace forms {

namespace {

// Words that begin or join statements, or clauses of a statement: a
// condition that holds one could leave the parentheses it is put in, end the
// filter's statement, or read another table.
constexpr std::string_view kStatementWords[] = {
    "SELECT", "FROM",    "WHERE",   "UNION",    "INTERSECT", "EXCEPT",   "MINUS",  "ORDER",   "GROUP",
    "HAVING", "LIMIT",   "OFFSET",  "WINDOW",   "WITH",      "INSERT",   "UPDATE", "DELETE",  "MERGE",
    "INTO",   "VALUES",  "SET",     "CREATE",   "DROP",      "ALTER",    "TRUNCATE", "ATTACH", "DETACH",
    "PRAGMA", "VACUUM",  "REINDEX", "ANALYZE",  "BEGIN",     "COMMIT",   "ROLLBACK", "SAVEPOINT", "RELEASE",
    "GRANT",  "REVOKE",  "DECLARE", "EXECUTE",  "RETURNING", "CONNECT",  "JOIN",
};

// The operators that the adapter and the engine read as the same one token.
// Any other operator token is a byte the engine may read otherwise: "[" opens
// a name up to "]", "@", "?" and ":" begin variables (which may run on through
// parentheses and apostrophes), "{" "}" "^" are no SQL at all.
constexpr std::string_view kOperators[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "+", "-", "*", "/", "%"};

bool KnownOperator(std::string_view text) {
    for (std::string_view op : kOperators)
        if (text == op) return true;
    return false;
}

// The longest condition that is read at all: far more than a user composes,
// and little enough that the adapter's and the engine's reading of it take a
// moment. (A criterion of 10 MB kept them busy for many seconds, and took
// hundreds of MB, before the engine refused the depth of its expression.)
constexpr size_t kLongestCondition = 64 * 1024;

std::string InvalidCharacter(std::string_view text) { return "O critério tem um caractere inválido: " + std::string(text); }

// What the adapter makes of a criterion is read inside this statement.
constexpr std::string_view kCallPrefix = "SELECT * FROM DUAL WHERE (";

// Words after which a parenthesis opens an operand, not a call's arguments.
// None of them is ever a function's name to the engine.
constexpr std::string_view kBeforeOperand[] = {"AND",  "OR",   "NOT",  "IN",   "IS",     "BETWEEN",
                                               "CASE", "WHEN", "THEN", "ELSE", "EXISTS", "CAST"};

// Operators the engine runs as calls of functions of its own (glob(),
// regexp(), match()); LIKE calls like(), which is on the list.
constexpr std::string_view kCallingOperators[] = {"GLOB", "REGEXP", "MATCH"};


// The inside of a quoted name or text, its doubled quotes single again.
std::string Unquoted(std::string_view quoted) {
    std::string inside;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        inside += quoted[i];
        if (quoted[i] == quoted[0]) ++i;
    }
    return inside;
}

bool IsCriterionFunction(std::string_view name) {
    for (const std::string& function : CriterionFunctions())
        if (rtl::SameText(function, name)) return true;
    return false;
}

}  // namespace

const std::vector<std::string>& CriterionFunctions() {
    static const std::vector<std::string> functions = [] {
        std::vector<std::string> names;
#define KELVO_ORACLE_FUNCTION(name, minArgs, maxArgs, implementation) names.emplace_back(#name);
#include "platform/sql/OracleFunctions.def"
#define KELVO_PSEUDO_COLUMN(word, engine) names.emplace_back(std::string_view(engine).substr(0, std::string_view(engine).find('(')));
#include "platform/sql/OracleRewrites.def"
#define KELVO_CRITERION_ENGINE_FUNCTION(name) names.emplace_back(#name);
#include "forms/CriterionEngineFunctions.def"
        names.emplace_back("LIKE");
        return names;
    }();
    return functions;
}

std::string CallFault(sql::OracleDialect& dialect, std::string_view criterion) {
    std::shared_ptr<const sql::Translation> translation;
    try {
        translation = dialect.TranslateShared(std::string(kCallPrefix) + std::string(criterion) + ")");
    } catch (const sql::EUnsupportedSql&) {
        return "";  // the filter's own statement is refused alike, with the adapter's reason
    }
    constexpr const char* kUnread = "O critério não pôde ser lido como uma condição.";
    if (translation->block || translation->statements.size() != 1) return kUnread;
    const std::string_view engine = translation->statements[0].sql;
    if (!engine.starts_with(kCallPrefix)) return kUnread;

    std::vector<sql::Token> tokens;
    sql::Tokenizer tokenizer(engine.substr(kCallPrefix.size()));
    for (sql::Token t = tokenizer.NextSignificant(); t.kind != sql::TokenKind::End; t = tokenizer.NextSignificant())
        tokens.push_back(t);
    // f(...) OVER (...) or OVER w: whatever function it names, a window
    // function, which the engine runs over other rows than the one tested.
    for (size_t i = 1; i < tokens.size(); ++i)
        if (sql::IsKeyword(tokens[i], "OVER") && tokens[i - 1].kind == sql::TokenKind::RightParen)
            return "O critério não pode usar funções de janela (OVER).";
    for (size_t i = 0; i < tokens.size(); ++i) {
        const sql::Token& t = tokens[i];
        for (std::string_view word : kCallingOperators)
            if (sql::IsKeyword(t, word)) return "O critério não pode usar o operador " + std::string(word) + ".";
        const bool name = t.kind == sql::TokenKind::Identifier || t.kind == sql::TokenKind::QuotedIdentifier;
        if (!name || i + 1 >= tokens.size() || tokens[i + 1].kind != sql::TokenKind::LeftParen) continue;
        bool operand = false;
        for (std::string_view word : kBeforeOperand) operand = operand || sql::IsKeyword(t, word);
        // CAST(x AS NUMBER(10, 2)): a type's size, not a call.
        if (operand || (i > 0 && sql::IsKeyword(tokens[i - 1], "AS"))) continue;
        const std::string function =
            t.kind == sql::TokenKind::QuotedIdentifier ? Unquoted(t.text) : std::string(t.text);
        if (IsCriterionFunction(function)) continue;
        // What the adapter wrote for a server routine or a sequence names it
        // in a text after the parenthesis.
        const bool named = i + 2 < tokens.size() && tokens[i + 2].kind == sql::TokenKind::String;
        const std::string object = named ? Unquoted(tokens[i + 2].text) : std::string();
        if (named && rtl::SameText(function, "kelvo_call"))
            return "O critério não pode chamar a rotina do servidor " + object + ".";
        if (named && rtl::SameText(function, "kelvo_nextval")) return "O critério não pode usar a sequência " + object + ".";
        return "O critério não pode chamar a função " + function + ".";
    }
    return "";
}

std::string ConditionFault(std::string_view condition) {
    if (condition.size() > kLongestCondition) return "O critério é longo demais: passa de 64 KB.";
    sql::Tokenizer tokens(condition);
    int depth = 0;
    sql::Token previous;
    for (sql::Token t = tokens.Next(); t.kind != sql::TokenKind::End; previous = t, t = tokens.Next()) {
        switch (t.kind) {
            case sql::TokenKind::Space:
            case sql::TokenKind::QuotedIdentifier:
            case sql::TokenKind::String:
            case sql::TokenKind::Number:
            case sql::TokenKind::Concat:
            case sql::TokenKind::Dot:
            case sql::TokenKind::Comma: break;
            case sql::TokenKind::Illegal:
                if (t.text.starts_with("/*")) return "O critério não pode conter comentários.";
                if (t.text.starts_with("'") || t.text.starts_with("\"")) return "O critério tem um texto ou nome sem fim.";
                return InvalidCharacter(t.text);
            case sql::TokenKind::Parameter: return "O critério não pode conter o parâmetro " + std::string(t.text) + ".";
            case sql::TokenKind::Comment: return "O critério não pode conter comentários.";
            case sql::TokenKind::Semicolon: return "O critério não pode conter \";\".";
            case sql::TokenKind::LeftParen: ++depth; break;
            case sql::TokenKind::RightParen:
                if (--depth < 0) return "O critério fecha um parêntese que não abriu.";
                break;
            case sql::TokenKind::Identifier:
                for (std::string_view word : kStatementWords)
                    if (sql::IsKeyword(t, word)) return "O critério não pode conter a palavra " + std::string(word) + ".";
                // The engine ends a name at "#" and reads the rest as a
                // variable; the adapter quotes such a name in most places
                // but not in all.
                if (t.text.find('#') != std::string_view::npos) return InvalidCharacter("#");
                break;
            case sql::TokenKind::Operator:
                if (!KnownOperator(t.text)) return InvalidCharacter(t.text);
                // The engine reads "->" and "->>" as one operator, a call of
                // its JSON functions.
                if (t.text.starts_with(">") && previous.text == "-" && previous.offset + 1 == t.offset)
                    return "O critério não pode conter o operador ->.";
                break;
            case sql::TokenKind::End: break;
        }
    }
    if (depth > 0) return "O critério abre um parêntese que não fecha.";
    return "";
}

FilterStatements FilterStatementsFor(const std::string& listStatement, const std::string& criterion,
                                     const std::string& extra, const std::string& order) {
    const bool hasCriterion = !rtl::Trim(criterion).empty();
    const bool hasExtra = !rtl::Trim(extra).empty();
    std::string condition;
    if (hasCriterion && hasExtra) condition = "(" + criterion + ") AND (" + extra + ")";
    else if (hasCriterion) condition = "(" + criterion + ")";
    else if (hasExtra) condition = "(" + extra + ")";
    const std::string trimmed = rtl::Trim(condition);

    const std::string base = "SELECT * FROM ( " + listStatement + ") X";
    const std::string orderBy = order.empty() ? "" : std::string(kOrderByMarker) + " order by " + order;
    return {base + (trimmed.empty() ? "" : " where " + trimmed) + orderBy,
            base + (trimmed.empty() ? " where 1 = 0" : " where " + trimmed + " and 1 = 0") + orderBy};
}

}  // namespace forms

// The filter window's conditions.
#include "forms/FilterCondition.h"

#include "forms/SqlMarkers.h"
#include "platform/rtl/FormatSettings.h"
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

std::string InvalidCharacter(std::string_view text) { return "O critério tem um caractere inválido: " + std::string(text); }

}  // namespace

std::string ConditionFault(std::string_view condition) {
    sql::Tokenizer tokens(condition);
    int depth = 0;
    for (sql::Token t = tokens.Next(); t.kind != sql::TokenKind::End; t = tokens.Next()) {
        switch (t.kind) {
            case sql::TokenKind::Space:
            case sql::TokenKind::QuotedIdentifier:
            case sql::TokenKind::String:
            case sql::TokenKind::Number:
            case sql::TokenKind::Parameter:  // the adapter writes it as ?n
            case sql::TokenKind::Concat:
            case sql::TokenKind::Dot:
            case sql::TokenKind::Comma: break;
            case sql::TokenKind::Illegal:
                if (t.text.starts_with("/*")) return "O critério não pode conter comentários.";
                if (t.text.starts_with("'") || t.text.starts_with("\"")) return "O critério tem um texto ou nome sem fim.";
                return InvalidCharacter(t.text);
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

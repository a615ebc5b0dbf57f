// The filter window's conditions.
#include "forms/FilterCondition.h"

#include <memory>
#include <vector>

#include "forms/SqlMarkers.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/sql/EUnsupportedSql.h"
#include "platform/sql/OracleDialect.h"
#include "platform/rtl/LibraryLifetime.h"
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

// Whether `names` holds `name`, as the engine reads a function's name
// (without regard to case).
template <class Names>
bool Holds(const Names& names, std::string_view name) {
    for (std::string_view function : names)
        if (rtl::SameText(function, name)) return true;
    return false;
}

bool IsCriterionFunction(std::string_view name) { return Holds(CriterionFunctions(), name); }

// What one call of the engine's function `name` counts in a row's cost
// (CriterionEngineFunctions.def); 0 when the engine has no such function a
// criterion may call.
int EngineCallCost(std::string_view name) {
    struct Entry {
        std::string_view name;
        int cost;
    };
    static constexpr Entry kEngine[] = {
#define KELVO_CRITERION_ENGINE_FUNCTION(name, cost) {#name, cost},
#include "forms/CriterionEngineFunctions.def"
    };
    for (const Entry& entry : kEngine)
        if (rtl::SameText(entry.name, name)) return entry.cost;
    return 0;
}

bool IsEngineFunction(std::string_view name) { return EngineCallCost(name) > 0; }

// The name a call is made by: unquoted, its doubled quotes single again.
std::string CalledName(const sql::Token& t) {
    return t.kind == sql::TokenKind::QuotedIdentifier ? Unquoted(t.text) : std::string(t.text);
}

// Whether tokens[i] names a function whose arguments the next parenthesis
// opens, rather than a word before an operand or a type with its size
// (CAST(x AS NUMBER(10, 2))).
bool IsCall(const std::vector<sql::Token>& tokens, size_t i) {
    const sql::Token& t = tokens[i];
    const bool name = t.kind == sql::TokenKind::Identifier || t.kind == sql::TokenKind::QuotedIdentifier;
    if (!name || i + 1 >= tokens.size() || tokens[i + 1].kind != sql::TokenKind::LeftParen) return false;
    for (std::string_view word : kBeforeOperand)
        if (sql::IsKeyword(t, word)) return false;
    return !(i > 0 && sql::IsKeyword(tokens[i - 1], "AS"));
}

// The criterion as the engine reads it: the tokens of what the adapter makes
// of it, inside the statement that holds them. `fault` is set when the
// adapter's statement cannot be read as one condition; `refused` when the
// adapter refuses the criterion (its refusal is then the filter's error).
struct EngineReading {
    std::shared_ptr<const sql::Translation> translation;
    std::vector<sql::Token> tokens;
    std::string fault;
    bool refused = false;
};

EngineReading ReadAsTheEngine(sql::OracleDialect& dialect, std::string_view criterion) {
    EngineReading reading;
    try {
        reading.translation = dialect.TranslateShared(std::string(kCallPrefix) + std::string(criterion) + ")");
    } catch (const sql::EUnsupportedSql&) {
        reading.refused = true;
        return reading;
    }
    const sql::Translation& translation = *reading.translation;
    if (translation.block || translation.statements.size() != 1 ||
        !std::string_view(translation.statements[0].sql).starts_with(kCallPrefix)) {
        reading.fault = "O critério não pôde ser lido como uma condição.";
        return reading;
    }
    sql::Tokenizer tokenizer(std::string_view(translation.statements[0].sql).substr(kCallPrefix.size()));
    for (sql::Token t = tokenizer.NextSignificant(); t.kind != sql::TokenKind::End; t = tokenizer.NextSignificant())
        reading.tokens.push_back(t);
    return reading;
}

bool IsArithmetic(const sql::Token& t) {
    return t.kind == sql::TokenKind::Operator &&
           (t.text == "+" || t.text == "-" || t.text == "*" || t.text == "/" || t.text == "%");
}

// Whether tokens[i] is the sign of a number that begins an operand (-1 in
// "A" = -1 or IN (-1, -2)): part of a constant, not an operation of the row.
bool SignOfANumber(const std::vector<sql::Token>& tokens, size_t i) {
    if (tokens[i].text != "-" && tokens[i].text != "+") return false;
    if (i + 1 >= tokens.size() || tokens[i + 1].kind != sql::TokenKind::Number) return false;
    if (i == 0) return true;
    const sql::Token& before = tokens[i - 1];
    if (before.kind == sql::TokenKind::Operator || before.kind == sql::TokenKind::LeftParen ||
        before.kind == sql::TokenKind::Comma)
        return true;
    for (std::string_view word : kBeforeOperand)
        if (sql::IsKeyword(before, word)) return true;
    return false;
}

// What one row of the criterion costs past the time bound, in value operations,
// each at most about one pass over a value of the length bound (16 MB). The
// engine sees its interrupt only between rows and runs all of a row's
// expression in one go: each read of a column of the row (a copy of its value),
// each operator other than arithmetic (a comparison), each call of one of the
// engine's own functions counts its cost in CriterionEngineFunctions.def (one,
// or eight for one that passes over a whole value, as QUOTE of apostrophes and
// SUBSTRING of accented letters cost about that and build a value as long) and
// each of its arguments one; an arithmetic operator (+ - * / %, a sign too)
// counts eight, as it reads each operand as a number, and reading a text of 16
// million digits so is several times slower than copying it (a product of two
// took about 70 ms on a busy machine, what three comparisons of two texts of 16
// MB with their reads took); IN counts ten (over a list of one or two items the
// engine compares the value with each, copying it, which cost as much again).
// The dialect's functions and LIKE watch the bound themselves, and one that
// begins past it ends the statement, so their calls cost nothing here; their
// arguments count as any others. Every name counts, the words of the syntax
// (AND, IS, NULL) too, and an arithmetic operator counts eight over numbers
// too, which it reads at once: that overcounts a little and never misses a
// column. Texts and numbers (a signed one too) are constants, and an IN list of
// them is one lookup however long.
int ValueOperations(const std::vector<sql::Token>& tokens) {
    constexpr int kArithmetic = 8;
    constexpr int kIn = 10;
    int operations = 0;
    std::vector<bool> engineCalls;  // for each open parenthesis: the arguments of an engine function
    for (size_t i = 0; i < tokens.size(); ++i) {
        const sql::Token& t = tokens[i];
        switch (t.kind) {
            case sql::TokenKind::Identifier:
            case sql::TokenKind::QuotedIdentifier:
                if (!IsCall(tokens, i)) operations += sql::IsKeyword(t, "IN") ? kIn : 1;
                else operations += EngineCallCost(CalledName(t));
                break;
            case sql::TokenKind::Operator:
                if (!IsArithmetic(t)) ++operations;
                else if (!SignOfANumber(tokens, i)) operations += kArithmetic;
                break;
            case sql::TokenKind::Concat: ++operations; break;
            case sql::TokenKind::LeftParen:
                engineCalls.push_back(i > 0 && IsCall(tokens, i - 1) && IsEngineFunction(CalledName(tokens[i - 1])));
                break;
            case sql::TokenKind::RightParen:
                if (!engineCalls.empty()) engineCalls.pop_back();
                break;
            case sql::TokenKind::Comma:
                if (!engineCalls.empty() && engineCalls.back()) ++operations;
                break;
            default: break;
        }
    }
    return operations;
}

}  // namespace

const std::vector<std::string>& CriterionFunctions() {
    static const rtl::LibraryLifetime<std::vector<std::string>> functions([] {
        std::vector<std::string> names;
#define KELVO_ORACLE_FUNCTION(name, minArgs, maxArgs, implementation) names.emplace_back(#name);
#include "platform/sql/OracleFunctions.def"
#define KELVO_PSEUDO_COLUMN(word, engine) names.emplace_back(std::string_view(engine).substr(0, std::string_view(engine).find('(')));
#include "platform/sql/OracleRewrites.def"
#define KELVO_CRITERION_ENGINE_FUNCTION(name, cost) names.emplace_back(#name);
#include "forms/CriterionEngineFunctions.def"
        names.emplace_back("LIKE");
        return names;
    }());
    return *functions;
}

std::string CallFault(sql::OracleDialect& dialect, std::string_view criterion) {
    const EngineReading reading = ReadAsTheEngine(dialect, criterion);
    if (reading.refused) return "";  // the filter's own statement is refused alike, with the adapter's reason
    if (!reading.fault.empty()) return reading.fault;
    const std::vector<sql::Token>& tokens = reading.tokens;
    // f(...) OVER (...) or OVER w: whatever function it names, a window
    // function, which the engine runs over other rows than the one tested.
    for (size_t i = 1; i < tokens.size(); ++i)
        if (sql::IsKeyword(tokens[i], "OVER") && tokens[i - 1].kind == sql::TokenKind::RightParen)
            return "O critério não pode usar funções de janela (OVER).";
    for (size_t i = 0; i < tokens.size(); ++i) {
        const sql::Token& t = tokens[i];
        for (std::string_view word : kCallingOperators)
            if (sql::IsKeyword(t, word)) return "O critério não pode usar o operador " + std::string(word) + ".";
        if (!IsCall(tokens, i)) continue;
        const std::string function = CalledName(t);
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

int RowCost(sql::OracleDialect& dialect, std::string_view criterion) {
    const EngineReading reading = ReadAsTheEngine(dialect, criterion);
    return reading.refused || !reading.fault.empty() ? 0 : ValueOperations(reading.tokens);
}

std::string RowCostFault(sql::OracleDialect& dialect, std::string_view criterion) {
    const int operations = RowCost(dialect, criterion);
    if (operations <= kMaxRowCost) return "";
    return "O critério faz operações demais por linha: " + std::to_string(operations) + " (o máximo é " +
           std::to_string(kMaxRowCost) + ").";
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

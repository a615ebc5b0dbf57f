// The filter window's conditions: the check that a condition is one
// expression, the check of what a criterion calls, and the statements of its
// OK step.
//
// The criterion is the user's own SQL condition and the list's extra
// condition is the caller's; each is put in parentheses of its own and must
// stay inside them. The check reads a condition on the adapter's tokens, so it
// must read it exactly as the engine will once the adapter has passed it on:
// it takes only what both read alike (names, quoted names, texts, numbers,
// parentheses, commas, dots and the comparison and arithmetic operators) and
// refuses every other character, such as [ ] ` @ ? # $ : { }, which the
// engine reads as names or variables that can swallow an apostrophe or a
// parenthesis the check saw. A parameter is refused too: the filter passes
// on the list's own parameters only, and one of the criterion's would read
// as Null in the window's test and be missing from the list's next filter.
//
// A criterion may call only the functions whose one call costs a few passes
// over its arguments, so that the time bound of the filter (which the engine
// checks between calls) holds: the dialect's Oracle functions, LIKE, SYSDATE,
// USER and the engine's own bounded ones (LENGTH, ABS, COALESCE, NULLIF, CEIL,
// FLOOR, POWER and the others of CriterionEngineFunctions.def), but no window
// function; and one row of it may cost only so much (RowCost), since the
// engine runs a row's whole expression before it looks at the bound again.
// Both are read on the statement the adapter makes of the criterion, where a
// server routine or a sequence, written with or without parentheses, is the
// call it becomes.
//
//   ConditionFault("\"CODIGO\" = 1")        -> ""
//   ConditionFault("CAST(1 AS [a']) = 0")    -> "O critério tem um caractere inválido: ["
//   CallFault(dialect, "json_patch(a, b) IS NULL")
//                                            -> "O critério não pode chamar a função json_patch."
//   CallFault(dialect, "count(*) OVER () > 1")
//                                            -> "O critério não pode usar funções de janela (OVER)."
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sql {
class OracleDialect;
}

namespace forms {

// Why a condition cannot be put in parentheses as one expression (a
// Portuguese text for the user); empty when it can. A condition of more than
// 64 KB is refused for its length alone, before it is read.
std::string ConditionFault(std::string_view condition);

// The functions a criterion may call, by the names the engine calls them.
const std::vector<std::string>& CriterionFunctions();

// Why the criterion calls what it may not (a Portuguese text for the user);
// empty when it calls only CriterionFunctions, or when the adapter refuses
// it (its refusal is then the filter's error). Check ConditionFault first.
std::string CallFault(sql::OracleDialect& dialect, std::string_view criterion);

// How much one row of the criterion costs, in value operations (a column's
// value read, an operator, an argument of one of the engine's own functions;
// a call of one of them its cost in CriterionEngineFunctions.def, an
// arithmetic operator, which reads its operands as numbers, eight, IN ten);
// 0 when the adapter refuses the criterion or its statement cannot be read. The engine runs a row's whole
// expression before it looks at the time bound again, and each operation
// may pass over a value of 16 MB: the bound holds to within what one row
// costs.
int RowCost(sql::OracleDialect& dialect, std::string_view criterion);

// The most a row of a criterion may cost. One value operation over values of
// 16 MB took up to about 18 ms of processor time on a machine busy with
// other tests (9 on a quieter one), so a row at the limit runs at most about
// 0.9 s past the bound there. An ordinary criterion stays inside it: a term
// such as "CODIGO" = 1 OR costs 3 (an OR-chain of 16 codes fits), a list
// "CODIGO" IN (1, 2, ...) of any length 11.
inline constexpr int kMaxRowCost = 48;

// Why one row of the criterion costs too much for the time bound (a
// Portuguese text for the user); empty when its cost is within kMaxRowCost.
//   RowCostFault(dialect, "\"A\" + \"A\" + ... (100 times)")
//     -> "O critério faz operações demais por linha: 892 (o máximo é 48)."
std::string RowCostFault(sql::OracleDialect& dialect, std::string_view criterion);

// The OK step's statements: the one handed back and the one that tests it on
// the server without reading a row.
struct FilterStatements {
    std::string result;
    std::string test;
};

// Both statements over the list's statement, with the criterion and the extra
// condition each in parentheses and joined by AND, and the order text (the
// list after "order by"; empty: no order). The conditions are taken as given:
// check them with ConditionFault first.
//   FilterStatementsFor("select a from t", "a > 1", "", "")
//     -> {"SELECT * FROM ( select a from t) X where (a > 1)",
//         "SELECT * FROM ( select a from t) X where (a > 1) and 1 = 0"}
FilterStatements FilterStatementsFor(const std::string& listStatement, const std::string& criterion,
                                     const std::string& extra, const std::string& order);

}  // namespace forms

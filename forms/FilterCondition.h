// The filter window's conditions: the check that a condition is one
// expression, and the statements of its OK step.
//
// The criterion is the user's own SQL condition and the list's extra
// condition is the caller's; each is put in parentheses of its own and must
// stay inside them. The check reads a condition on the adapter's tokens, so it
// must read it exactly as the engine will once the adapter has passed it on:
// it takes only what both read alike (names, quoted names, texts, numbers,
// parameters, parentheses, commas, dots and the comparison and arithmetic
// operators) and refuses every other character, such as [ ] ` @ ? # $ : { },
// which the engine reads as names or variables that can swallow an
// apostrophe or a parenthesis the check saw.
//
//   ConditionFault("\"CODIGO\" = 1")        -> ""
//   ConditionFault("CAST(1 AS [a']) = 0")    -> "O critério tem um caractere inválido: ["
#pragma once

#include <string>
#include <string_view>

namespace forms {

// Why a condition cannot be put in parentheses as one expression (a
// Portuguese text for the user); empty when it can.
std::string ConditionFault(std::string_view condition);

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

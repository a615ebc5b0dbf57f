// The marker lines that searching, filtering and sorting rewrite a query's
// text around: "/* Clausula WHERE */" and, after it, "/* Clausula ORDER BY */".
//
// The search condition of the moment stands on the line (or lines) after the
// WHERE marker and before the ORDER BY marker; the order clause after the
// ORDER BY marker. A line holds a marker when the marker's text occurs
// anywhere in it. Being comments, the markers change nothing the statement
// does. The lookup windows, the list window and the translated edit window
// all go through these functions, so the convention lives in one place.
//
//   rtl::TStringList& sql = query.SQL();
//   WrapWithMarkers(sql, "select codigo, nome from t order by nome");
//   // SELECT * FROM (
//   // select codigo, nome from t order by nome
//   // )
//   // /* Clausula WHERE */
//   // /* Clausula ORDER BY */
//   ReplaceSearchLine(sql, "WHERE Upper(\"NOME\") LIKE :ValorPesquisa");
//   ReplaceOrderLine(sql, "ORDER BY " + QuotedName("CODIGO"));
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/StringList.h"

namespace forms {

inline constexpr std::string_view kWhereMarker = "/* Clausula WHERE */";
inline constexpr std::string_view kOrderByMarker = "/* Clausula ORDER BY */";

// A column name as the rewrites write it: in double quotes, an inner double
// quote doubled ("NOME" for NOME).
std::string QuotedName(std::string_view fieldName);

// Index of the last line holding the marker's text; -1 when none.
int LastLineWith(const rtl::TStringList& lines, std::string_view marker);

// Replaces the lines by the caller's text (one item, which may span several
// lines) between an opening and a closing line, followed by both markers:
// open, text, close, WHERE marker, ORDER BY marker. The lookup windows open
// with "SELECT * FROM (" and close with ")"; the multi-select window with
// "SELECT T.*  FROM (" and ") T ".
void WrapWithMarkers(rtl::TStringList& lines, const std::string& text, std::string_view open = "SELECT * FROM (",
                     std::string_view close = ")");

// Puts a new search line below the WHERE marker in place of the previous
// condition: the lines from the last WHERE marker up to the last ORDER BY
// marker are replaced by the WHERE marker and searchLine, so the statement
// never holds more than one condition. Without an ORDER BY marker after the
// WHERE marker, everything after the WHERE marker is the old condition; with
// no WHERE marker at all, the marker and the line go before the ORDER BY
// marker (or at the end when there is none either).
void ReplaceSearchLine(rtl::TStringList& lines, const std::string& searchLine);

// Puts a new order line after the ORDER BY marker: every line from the last
// ORDER BY marker to the end is dropped, then the marker and orderLine are
// appended. A text without the ORDER BY marker gets the WHERE marker first,
// so that a later search finds its place.
void ReplaceOrderLine(rtl::TStringList& lines, const std::string& orderLine);

// The sort by a column title of the list windows, on a statement text:
// keeps the text up to the first "/* Clausula ORDER BY */" or, when it has
// none, wraps the whole text as "SELECT * FROM (" text ") X"; then appends
// the ORDER BY marker line and "ORDER BY " + the quoted field name. With
// toggleDirection the order line ends in " ASC /* ORDER ASC */", or in
// " DESC /* ORDER DESC */" when the text is already sorted ascending by that
// field, so that a second click on a title sorts the other way.
//
//   SortedByTitle("select * from t\n", "NOME", true) ==
//     "SELECT * FROM (select * from t\n) X\n/* Clausula ORDER BY */\n"
//     "ORDER BY \"NOME\" ASC /* ORDER ASC */\n"
std::string SortedByTitle(std::string_view text, std::string_view fieldName, bool toggleDirection);

}  // namespace forms

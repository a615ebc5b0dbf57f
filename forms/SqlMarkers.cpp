// The marker-line rewrites of a query's text.
#include "forms/SqlMarkers.h"

namespace forms {

namespace {

// Appended to the order line by SortedByTitle. The same text, inside "ORDER BY" plus the quoted
// field, is also what SortedByTitle searches for to tell that a text is sorted ascending, so the
// two uses must stay in step.
constexpr std::string_view kAscending = " ASC /* ORDER ASC */";
constexpr std::string_view kDescending = " DESC /* ORDER DESC */";

}  // namespace

std::string QuotedName(std::string_view fieldName) {
    std::string quoted = "\"";
    // Doubles each inner double quote: the name a"b comes out as "a""b", between the outer quotes.
    for (char c : fieldName) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

int LastLineWith(const rtl::TStringList& lines, std::string_view marker) {
    // Scans from the end so that, when the text holds several lines with the marker, the last one
    // wins.
    for (int i = lines.Count() - 1; i >= 0; --i)
        if (lines[i].find(marker) != std::string::npos) return i;
    return -1;
}

void WrapWithMarkers(rtl::TStringList& lines, const std::string& text, std::string_view open, std::string_view close) {
    lines.Clear();
    lines.Add(std::string(open));
    lines.Add(text);
    lines.Add(std::string(close));
    lines.Add(std::string(kWhereMarker));
    lines.Add(std::string(kOrderByMarker));
}

void ReplaceSearchLine(rtl::TStringList& lines, const std::string& searchLine) {
    int where = LastLineWith(lines, kWhereMarker);
    int order = LastLineWith(lines, kOrderByMarker);
    // With no WHERE marker nothing is removed; the new pair goes just above the ORDER BY marker,
    // or at the end when that is missing too.
    if (where < 0) {
        where = order >= 0 ? order : lines.Count();
    } else {
        int end = order > where ? order : lines.Count();
        for (int i = where; i < end; ++i) lines.Delete(where);
    }
    lines.Insert(where, std::string(kWhereMarker));
    lines.Insert(where + 1, searchLine);
}

void ReplaceOrderLine(rtl::TStringList& lines, const std::string& orderLine) {
    int order = LastLineWith(lines, kOrderByMarker);
    // Without an ORDER BY marker nothing is dropped; the WHERE marker goes in first so that a
    // later ReplaceSearchLine finds its place before the order.
    if (order < 0) {
        lines.Add(std::string(kWhereMarker));
    } else {
        while (lines.Count() > order) lines.Delete(order);
    }
    lines.Add(std::string(kOrderByMarker));
    lines.Add(orderLine);
}

std::string SortedByTitle(std::string_view text, std::string_view fieldName, bool toggleDirection) {
    std::string quoted = QuotedName(fieldName);
    std::string direction;
    if (toggleDirection) {
        std::string sortedAscending = "ORDER BY " + quoted + std::string(kAscending);
        // Only the exact ascending text for this field counts. A descending or unmarked sort, or a
        // sort by another field, gives ascending.
        bool ascending = text.find(sortedAscending) != std::string_view::npos;
        direction = ascending ? kDescending : kAscending;
    }
    std::string sorted;
    // Uses the first ORDER BY marker: everything from it on is the previous sort and is dropped.
    size_t marker = text.find(kOrderByMarker);
    if (marker != std::string_view::npos) {
        sorted = text.substr(0, marker);
    } else {
        sorted = "SELECT * FROM (";
        sorted += text;
        // The closing parenthesis goes on a line of its own, out of reach of a
        // line comment that may end the caller's text.
        if (sorted.empty() || sorted.back() != '\n') sorted += '\n';
        sorted += ") X";
    }
    // Makes sure the marker starts a line of its own, whether or not the kept text ended in a
    // newline.
    if (!sorted.empty() && sorted.back() != '\n') sorted += '\n';
    sorted += kOrderByMarker;
    sorted += '\n';
    sorted += "ORDER BY " + quoted + direction + '\n';
    return sorted;
}

}  // namespace forms

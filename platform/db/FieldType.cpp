// Names of the field types.
#include "platform/db/FieldType.h"

#include <string>

namespace db {

const char* FieldTypeName(TFieldType type) {
    switch (type) {
        case TFieldType::Unknown: return "ftUnknown";
        case TFieldType::String: return "ftString";
        case TFieldType::Integer: return "ftInteger";
        case TFieldType::Float: return "ftFloat";
        case TFieldType::DateTime: return "ftDateTime";
        case TFieldType::Boolean: return "ftBoolean";
        case TFieldType::Blob: return "ftBlob";
        case TFieldType::Memo: return "ftMemo";
    }
    // Reached only by a value outside the eight enumerators.
    return "ftUnknown";
}

// The name before "(", uppercased with spaces dropped, must be one of five text types. Inside,
// leading spaces are skipped, digits are read, and the rest must be empty, CHAR or BYTE. For
// example, "varchar2(60 char)" gives VARCHAR2, 60 and CHAR, so 60.
int DeclaredTextWidth(std::string_view declaredType) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    const size_t open = declaredType.find('(');
    // Checking find first means an empty type returns 0 before back() is called.
    if (open == std::string_view::npos || declaredType.back() != ')') return 0;
    std::string name;
    for (char c : declaredType.substr(0, open))
        if (c != ' ') name += upper(c);
    if (name != "VARCHAR2" && name != "VARCHAR" && name != "CHAR" && name != "NVARCHAR2" && name != "NCHAR") return 0;
    std::string_view inside = declaredType.substr(open + 1, declaredType.size() - open - 2);
    int width = 0;
    size_t at = 0;
    while (at < inside.size() && inside[at] == ' ') ++at;
    const size_t digits = at;
    // The width < 100000 bound stops after six digits, so int cannot overflow. In
    // "VARCHAR2(1234567)" the leftover "7" becomes the unit and the result is 0.
    while (at < inside.size() && inside[at] >= '0' && inside[at] <= '9' && width < 100000)
        width = width * 10 + (inside[at++] - '0');
    // No digits, as in "CHAR()" or "CHAR(x)", gives 0.
    if (at == digits) return 0;
    std::string unit;
    for (char c : inside.substr(at))
        if (c != ' ') unit += upper(c);
    return unit.empty() || unit == "CHAR" || unit == "BYTE" ? width : 0;
}

}  // namespace db

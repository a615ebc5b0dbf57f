// Data types of fields and parameters, and the states of a data set.
#pragma once

#include <string_view>

namespace db {

enum class TFieldType { Unknown, String, Integer, Float, DateTime, Boolean, Blob, Memo };

// Name as the class library writes it: "ftString", "ftFloat", ...
const char* FieldTypeName(TFieldType type);

enum class TDataSetState { Inactive, Browse, Edit, Insert };

// The width, in characters, that a text column's declared type gives it:
// 60 for VARCHAR2(60), varchar2(60 char), CHAR(3) or NVARCHAR2(60); 0 when
// the type declares none (TEXT, NUMBER(10,2), RAW(16), the type of a
// computed column, which is empty). A width counted in bytes (60 BYTE) is
// read as characters too: the host's texts are of one byte a character.
int DeclaredTextWidth(std::string_view declaredType);

}  // namespace db

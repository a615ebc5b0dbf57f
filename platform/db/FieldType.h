// Data types of fields and parameters, and the states of a data set.
#pragma once

namespace db {

enum class TFieldType { Unknown, String, Integer, Float, DateTime, Boolean, Blob, Memo };

// Name as the class library writes it: "ftString", "ftFloat", ...
const char* FieldTypeName(TFieldType type);

enum class TDataSetState { Inactive, Browse, Edit, Insert };

}  // namespace db

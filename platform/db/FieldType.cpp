// Names of the field types.
#include "platform/db/FieldType.h"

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
    return "ftUnknown";
}

}  // namespace db

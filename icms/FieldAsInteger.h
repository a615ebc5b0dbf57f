// A field read as an integer the way the ICMS windows read keys and codes:
// an empty (null) field reads as 0, as the class library's AsInteger did.
#pragma once

#include <cstdint>

#include "platform/db/TField.h"

namespace icms {

inline int64_t AsIntegerOrZero(const db::TField& field) { return field.IsNull() ? 0 : field.AsInteger(); }

}  // namespace icms

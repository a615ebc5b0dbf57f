// TypeWords: the words a definition file names its value types with, in both
// declaration forms (README.md): Text, Int32, DateTime, ...
//
// The words are C++ types, so a field's word is its type; each form decides
// how a field of that type is stored (ContractSupport.h,
// tables/ClassStorage.h). A unit's namespace takes them in through a
// using-directive.
//
//   using namespace ::soap::wire;
//   Text name;  Int32 count;  DateTime* when;
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/Variant.h"
#include "platform/soap/TXSDateTime.h"
#include "platform/soap/TXSDecimal.h"
#include "platform/soap/XMLDocument.h"

namespace soap::wire {
using Text = std::string;
using Int32 = std::int32_t;
using Int64 = std::int64_t;
using Int16 = std::int16_t;
using UInt8 = std::uint8_t;
using Double = double;
using Boolean = bool;
using Variant = rtl::Variant;
using DateTime = soap::TXSDateTime;
using Decimal = soap::TXSDecimal;
using XmlDocument = soap::IXMLDocument;
}  // namespace soap::wire

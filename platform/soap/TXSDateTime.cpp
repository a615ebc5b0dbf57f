// TXSDateTime's type description.
#include "platform/soap/TXSDateTime.h"

namespace soap {

// The create function lets CreateObject build a TXSDateTime, which starts at value 0. ClassType
// returns this same static description.
const TypeInfo& SoapTypeOf(const TXSDateTime*) {
    static constexpr TypeInfo info{.name = "TXSDateTime",
                                   .kind = TypeKind::DateTime,
                                   .create = []() -> TRemotable* { return new TXSDateTime; }};
    return info;
}

const TypeInfo& TXSDateTime::ClassType() const { return SoapTypeOf(this); }

}  // namespace soap

// TXSDecimal's type description.
#include "platform/soap/TXSDecimal.h"

namespace soap {

const TypeInfo& SoapTypeOf(const TXSDecimal*) {
    // Built once as a constant, so every call returns the same address, which the registries take
    // as the type's identity.
    static constexpr TypeInfo info{.name = "TXSDecimal",
                                   .kind = TypeKind::Decimal,
                                   .create = []() -> TRemotable* { return new TXSDecimal; }};
    return info;
}

const TypeInfo& TXSDecimal::ClassType() const { return SoapTypeOf(this); }

}  // namespace soap

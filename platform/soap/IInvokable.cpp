// InterfaceInfo look-ups and type names.
#include "platform/soap/IInvokable.h"

#include "platform/rtl/FormatSettings.h"

namespace soap {

std::string_view DirectionName(ParamDirection direction) {
    switch (direction) {
    case In: return "const";
    case InOut: return "var";
    case Out: return "out";
    }
    return "?";
}

const OperationDecl* InterfaceInfo::FindOperation(std::string_view operation) const {
    for (const OperationDecl& op : operations)
        if (rtl::SameText(op.name, operation))
            return &op;
    return nullptr;
}

std::string TypeName(TypeKind kind, TypeRef type) {
    return std::string(type ? type().name : KindName(kind));
}

}  // namespace soap

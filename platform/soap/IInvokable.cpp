// InterfaceInfo look-ups and type names.
#include "platform/soap/IInvokable.h"

#include "platform/rtl/FormatSettings.h"

namespace soap {

// Out-of-range values, such as a cast number, give "?".
std::string_view DirectionName(ParamDirection direction) {
    switch (direction) {
    case In: return "const";
    case InOut: return "var";
    case Out: return "out";
    }
    return "?";
}

// The new operation starts with an empty parameter span; AddParam grows it.
void InterfaceInfo::AddOperation(std::string_view operation, TypeKind resultKind, TypeRef resultType) {
    operations.push_back({operation, {}, resultKind, resultType});
}

// Each operation's parameters follow one another in params_, in operation
// order; the spans are set again whenever the list moves.
void InterfaceInfo::Rebase() {
    // The spans are laid end to end, each keeping its old size. For example, A with 2 parameters
    // and B with 1 become A = [0,2) and B = [2,3).
    std::size_t at = 0;
    for (OperationDecl& op : operations) {
        op.params = std::span<const ParamDecl>(params_.data() + at, op.params.size());
        at += op.params.size();
    }
}

// A parameter added before any operation is dropped. If push_back reallocates, every span points
// into freed storage, so Rebase runs before the last span is touched.
void InterfaceInfo::AddParam(const ParamDecl& param) {
    if (operations.empty()) return;
    const ParamDecl* before = params_.data();
    params_.push_back(param);
    if (params_.data() != before) Rebase();
    OperationDecl& last = operations.back();
    // The last operation's parameters are always the tail of params_, since parameters join only
    // the last operation. With 4 parameters now stored and 1 before, the span becomes [2,4).
    const std::size_t count = last.params.size() + 1;
    last.params = std::span<const ParamDecl>(params_.data() + params_.size() - count, count);
}

// Reserving operations only moves the OperationDecl values, whose spans still point into params_.
// Only a params_ reallocation needs a rebase.
void InterfaceInfo::Reserve(std::size_t operationCount, std::size_t paramCount) {
    operations.reserve(operationCount);
    const ParamDecl* before = params_.data();
    params_.reserve(paramCount);
    if (params_.data() != before) Rebase();
}

// A linear search in declaration order. If two names differ only in case, the first one wins.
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

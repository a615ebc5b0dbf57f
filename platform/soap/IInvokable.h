// IInvokable and InterfaceInfo: a service interface and its description.
//
// Every service interface derives from IInvokable and describes itself through
// StaticInfo(): its name, identifier (GUID), unit and operations in
// declaration order, each with its parameters (name, type, passing) and its
// result. The invocation registry takes the interface by this description.
// Nothing in the system calls an operation: there is no proxy or transport,
// so the description is all an interface carries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/TypeInfo.h"

namespace soap {

class IInvokable {
public:
    virtual ~IInvokable() = default;
};

// How a parameter is passed: a constant input, in-out (var) or out.
enum ParamDirection : std::uint8_t { In, InOut, Out };

std::string_view DirectionName(ParamDirection direction);

struct ParamDecl {
    std::string name;
    TypeKind kind = TypeKind::None;
    TypeRef type = nullptr;  // contracts, arrays, enumerations, aliases
    ParamDirection direction = In;
};

struct OperationDecl {
    std::string name;
    std::vector<ParamDecl> params;
    TypeKind resultKind = TypeKind::None;  // None: no result
    TypeRef resultType = nullptr;
};

struct InterfaceInfo {
    std::string name;
    std::string guid;
    std::string unitName;
    std::vector<OperationDecl> operations;

    // The operation of that name, matched without regard to case; nullptr when none.
    const OperationDecl* FindOperation(std::string_view operation) const;
};

// The name of a parameter's or result's type: the TypeInfo's name where it
// has one, else the kind's word ("string", "int", "none", ...).
std::string TypeName(TypeKind kind, TypeRef type);

}  // namespace soap

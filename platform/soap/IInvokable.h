// IInvokable and InterfaceInfo: a service interface and its description.
//
// Every service interface derives from IInvokable and describes itself through
// StaticInfo(): its name, identifier (GUID), unit and operations in
// declaration order, each with its parameters (name, type, passing) and its
// result. The invocation registry takes the interface by this description.
// Nothing in the system calls an operation: there is no proxy or transport,
// so the description is all an interface carries.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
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

// The names are views of the unit's own declarations (its definition file's
// literals, its tables), which live as long as the program, so that the
// description of an interface of a hundred operations is three blocks: the
// operations, the parameters of all of them, and the whole.
struct ParamDecl {
    std::string_view name;
    TypeKind kind = TypeKind::None;
    TypeRef type = nullptr;  // contracts, arrays, enumerations, aliases
    ParamDirection direction = In;
};

struct OperationDecl {
    std::string_view name;
    std::span<const ParamDecl> params;  // within the interface's parameters
    TypeKind resultKind = TypeKind::None;  // None: no result
    TypeRef resultType = nullptr;
};

struct InterfaceInfo {
    std::string_view name;
    std::string_view guid;
    std::string_view unitName;
    std::vector<OperationDecl> operations;

    InterfaceInfo() = default;
    InterfaceInfo(std::string_view name, std::string_view guid, std::string_view unitName)
        : name(name), guid(guid), unitName(unitName) {}
    // The operations' parameters stand in this description's own list, so a
    // description is moved, never copied.
    InterfaceInfo(InterfaceInfo&&) = default;
    InterfaceInfo& operator=(InterfaceInfo&&) = default;
    InterfaceInfo(const InterfaceInfo&) = delete;
    InterfaceInfo& operator=(const InterfaceInfo&) = delete;

    // Appends an operation, then one of its parameters (of the operation
    // appended last): the description is built in declaration order.
    void AddOperation(std::string_view operation, TypeKind resultKind, TypeRef resultType);
    void AddParam(const ParamDecl& param);
    // Room for that many operations and parameters in all.
    void Reserve(std::size_t operationCount, std::size_t paramCount);

    // The operation of that name, matched without regard to case; nullptr when none.
    const OperationDecl* FindOperation(std::string_view operation) const;

private:
    void Rebase();
    std::vector<ParamDecl> params_;
};

// The name of a parameter's or result's type: the TypeInfo's name where it
// has one, else the kind's word ("string", "int", "none", ...).
std::string TypeName(TypeKind kind, TypeRef type);

}  // namespace soap

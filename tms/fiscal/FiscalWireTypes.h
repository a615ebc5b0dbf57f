// The data-contract classes of the fiscal endpoints' own wire types,
// generated from FiscalTypes.def with the conventions of the cargo unit's
// tms/cargo/WireTypes.h (see there: fields, setters, stored tests, element
// classes, ownership).
//
// They live in the cargo unit's wire namespace, the one wire namespace of the
// service, so that their fields name the cargo unit's classes (Averbacao,
// Canhoto, ...) and theirs alike, and the cargo unit's definition macros
// (WireTypesDefine.h) define them as they define the cargo unit's.
//
//   wire::Dominio_ObjetosDeValor_MDFe_ValePedagio vale;
//   vale.SetValorValePedagio(new wire::Decimal("12.5"));  // owned by vale
//   wire::StreamBody upload{0x3c, 0x3f};                   // the bytes of a file
#pragma once

#include <cstdint>

#include "tms/cargo/WireTypes.h"

namespace tms::cargo::wire {

using Byte = std::uint8_t;

#define TMS_CONTRACT(Id, Namespace, XmlName) \
    class Id;                                \
    template <>                              \
    struct FieldStorage<Id> {                \
        using type = Id*;                    \
    };
#define TMS_ENUM(Id, Namespace, XmlName, Values) \
    enum class Id : std::uint8_t {};             \
    const soap::TypeInfo& SoapTypeOf(const Id*);
#include "tms/fiscal/defs/FiscalTypes.def"

#define TMS_ARRAY(Id, Namespace, XmlName, ItemType, ItemName) \
    class Id : public ArrayBase<ItemType>::type {             \
    public:                                                   \
        using ArrayBase<ItemType>::type::type;                \
    };                                                        \
    const soap::TypeInfo& SoapTypeOf(const Id*);
#include "tms/fiscal/defs/FiscalTypes.def"

#define TMS_WIRE_OPTIONAL_FIELD(Name, S)                                                 \
private:                                                                                 \
    S F##Name{};                                                                         \
    bool F##Name##_Specified = false;                                                    \
                                                                                         \
public:                                                                                  \
    const S& Name() const { return F##Name; }                                            \
    void Set##Name(S value) { F##Name = std::move(value), F##Name##_Specified = true; } \
    bool Name##_Specified() const { return F##Name##_Specified; }
#define TMS_WIRE_REQUIRED_FIELD(Name, S)      \
private:                                      \
    S F##Name{};                              \
                                              \
public:                                       \
    const S& Name() const { return F##Name; } \
    void Set##Name(S value) { F##Name = std::move(value); }
#define TMS_WIRE_FIELD_Opt TMS_WIRE_OPTIONAL_FIELD
#define TMS_WIRE_FIELD_OptNil TMS_WIRE_OPTIONAL_FIELD
#define TMS_WIRE_FIELD_Nil TMS_WIRE_REQUIRED_FIELD
#define TMS_WIRE_FIELD_Req TMS_WIRE_REQUIRED_FIELD

#define TMS_CONTRACT(Id, Namespace, XmlName)           \
    class Id : public soap::TRemotable {               \
    public:                                            \
        Id() = default;                                \
        ~Id() override;                                \
        static const soap::TypeInfo& StaticTypeInfo(); \
        const soap::TypeInfo& ClassType() const override;
#define TMS_FIELD(Name, Type, Options, ItemName) \
    TMS_WIRE_FIELD_##Options(Name, ::tms::cargo::wire::FieldStorage_t<::tms::cargo::wire::Type>)
#define TMS_END_CONTRACT(Id)                              \
    }                                                     \
    ;                                                     \
    const soap::TypeInfo& SoapTypeOf(const Id*);          \
    class Id##Element : public Id {                       \
    public:                                               \
        static const soap::TypeInfo& StaticTypeInfo();    \
        const soap::TypeInfo& ClassType() const override; \
    };                                                    \
    const soap::TypeInfo& SoapTypeOf(const Id##Element*);
#include "tms/fiscal/defs/FiscalTypes.def"

#undef TMS_WIRE_OPTIONAL_FIELD
#undef TMS_WIRE_REQUIRED_FIELD
#undef TMS_WIRE_FIELD_Opt
#undef TMS_WIRE_FIELD_OptNil
#undef TMS_WIRE_FIELD_Nil
#undef TMS_WIRE_FIELD_Req

}  // namespace tms::cargo::wire

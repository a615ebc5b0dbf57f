// The data-contract classes of the cargo endpoint, generated from WireTypes.def.
//
// Each contract is a type class derived from TRemotable that declares the
// fields in message order, and an empty element class (the contract's
// identifier followed by "Element") that stands for the global element of the
// same XML name. For a field N the value lives in FN; an optional field also
// has FN_Specified, a setter SetN that stores the value and sets the flag, and
// the stored test N_Specified(). A required field (only the booking tree has
// them) is read with N() and written with SetN() and is always in a message.
//
// Ownership: a contract owns the contracts, date-time and decimal objects in
// its fields and every element of its arrays of contracts. A setter stores an
// object by reference and frees nothing; the destructor frees, in field
// order, the elements of every array of contracts first, then every single
// object (soap::ReleaseFields).
//
//   wire::ModeloVeicular model;
//   model.SetDescricao("Truck");                  // Descricao_Specified() is now true
//   model.SetQuantidadeExtraExcedenteTolerado(new wire::Decimal("2.5"));  // owned
//
// Arrays of contracts are soap::TArray classes, arrays of values
// soap::TValueArray classes, one class per array type. Enumerations are one
// byte; soap::EnumText gives a value's name.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/rtl/Variant.h"
#include "platform/soap/TArray.h"
#include "platform/soap/TRemotable.h"
#include "platform/soap/TXSDateTime.h"
#include "platform/soap/TXSDecimal.h"

namespace tms::cargo::wire {

using Text = std::string;
using Int32 = std::int32_t;
using Int64 = std::int64_t;
using Double = double;
using Boolean = bool;
using DateTime = soap::TXSDateTime;
using Decimal = soap::TXSDecimal;
using Any = rtl::Variant;

// How a field of type T is held: objects by pointer, everything else by value.
template <class T>
struct FieldStorage {
    using type = T;
};
template <>
struct FieldStorage<DateTime> {
    using type = DateTime*;
};
template <>
struct FieldStorage<Decimal> {
    using type = Decimal*;
};
template <class T>
using FieldStorage_t = typename FieldStorage<T>::type;

#define TMS_CONTRACT(Id, Namespace, XmlName) \
    class Id;                                \
    template <>                              \
    struct FieldStorage<Id> {                \
        using type = Id*;                    \
    };
#define TMS_ENUM(Id, Namespace, XmlName, Values) \
    enum class Id : std::uint8_t {};             \
    const soap::TypeInfo& SoapTypeOf(const Id*);
#include "tms/cargo/defs/WireTypes.def"

// An array of contracts holds its items by pointer, an array of values by value.
template <class Item, bool IsContract = std::is_class_v<Item> && !std::is_same_v<Item, Text> &&
                                         !std::is_same_v<Item, Any>>
struct ArrayBase {
    using type = soap::TValueArray<Item>;
};
template <class Item>
struct ArrayBase<Item, true> {
    using type = soap::TArray<Item>;
};

#define TMS_ARRAY(Id, Namespace, XmlName, ItemType, ItemName)  \
    class Id : public ArrayBase<ItemType>::type {              \
    public:                                                    \
        using ArrayBase<ItemType>::type::type;                 \
    };                                                         \
    const soap::TypeInfo& SoapTypeOf(const Id*);
#include "tms/cargo/defs/WireTypes.def"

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

// The field's type is always qualified, so a field named like its type (the
// field UnidadeDeMedida of type UnidadeDeMedida) still compiles.
#define TMS_CONTRACT(Id, Namespace, XmlName)                 \
    class Id : public soap::TRemotable {                     \
    public:                                                  \
        Id() = default;                                      \
        ~Id() override;                                      \
        static const soap::TypeInfo& StaticTypeInfo();       \
        const soap::TypeInfo& ClassType() const override;
#define TMS_FIELD(Name, Type, Options, ItemName) \
    TMS_WIRE_FIELD_##Options(Name, ::tms::cargo::wire::FieldStorage_t<::tms::cargo::wire::Type>)
#define TMS_END_CONTRACT(Id)                                  \
    }                                                         \
    ;                                                         \
    const soap::TypeInfo& SoapTypeOf(const Id*);              \
    class Id##Element : public Id {                           \
    public:                                                   \
        static const soap::TypeInfo& StaticTypeInfo();        \
        const soap::TypeInfo& ClassType() const override;     \
    };                                                        \
    const soap::TypeInfo& SoapTypeOf(const Id##Element*);
#include "tms/cargo/defs/WireTypes.def"

#undef TMS_WIRE_OPTIONAL_FIELD
#undef TMS_WIRE_REQUIRED_FIELD
#undef TMS_WIRE_FIELD_Opt
#undef TMS_WIRE_FIELD_OptNil
#undef TMS_WIRE_FIELD_Nil
#undef TMS_WIRE_FIELD_Req

}  // namespace tms::cargo::wire

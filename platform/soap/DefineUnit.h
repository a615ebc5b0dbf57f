// DefineUnit: expands a unit definition file into the unit's definitions:
// field tables, type descriptions, destructors, interface descriptions and
// the registration function.
//
// Include it inside the unit's namespace, in the unit's source, with the
// same defines as for DeclareUnit.h plus the unit's name (no include guard):
//
//   namespace services::ws_cep {
//   #define SOAP_UNIT_FILE "services/WS_CEP.def"
//   #define SOAP_UNIT_NAMESPACE ::services::ws_cep
//   #define SOAP_UNIT_NAME "WS_CEP"
//   #include "platform/soap/DefineUnit.h"
//   }
//
// The registration function makes the interface registrations first (each
// interface's RegisterInterface, RegisterDefaultSOAPAction and, for a
// document-style one, RegisterInvokeOptions, then the method and parameter
// infos), then the type registrations, each group in file order.
#ifndef SOAP_UNIT_FILE
#error "define SOAP_UNIT_FILE before including DefineUnit.h"
#endif
#ifndef SOAP_UNIT_NAMESPACE
#error "define SOAP_UNIT_NAMESPACE before including DefineUnit.h"
#endif
#ifndef SOAP_UNIT_NAME
// An empty name when none is given; it becomes each interface's unitName through BuildInterface.
#define SOAP_UNIT_NAME ""
#endif
#ifndef SOAP_UNIT_REGISTER
// Must match the name DeclareUnit.h declared, or the declared registration function is left
// without a definition.
#define SOAP_UNIT_REGISTER RegisterUnit
#endif

// Pass 1: descriptions.
#define SOAP_CONTRACT(Ident, XmlName, Namespace) \
    struct Ident##_Meta {                        \
        using Self = Ident;                      \
        static constexpr ::soap::FieldInfo fields[] = {
// The pointer to the private member is allowed through the friend declaration in the contract. The
// nullptr means no stored test, so the field is always treated as present.
#define SOAP_FIELD(Name, Type, Flags) \
    ::soap::detail::MakeField<SOAP_UNIT_NAMESPACE::Type, &Self::F##Name>(#Name, Flags, nullptr),
// The stored test reads the field's _Specified flag, so the description can tell a set optional
// field from an unset one.
#define SOAP_OPTIONAL(Name, Type, Flags)                                            \
    ::soap::detail::MakeField<SOAP_UNIT_NAMESPACE::Type, &Self::F##Name>(           \
        #Name, Flags, &::soap::detail::ReadFlag<&Self::F##Name##_Specified>),
// Closes the field table with an empty FieldInfo. This keeps the array non-empty for a contract
// without fields, and the span leaves the terminator out: two fields give an array of 3 and a span
// of 2. Then it defines the contract's type info, ClassType and a destructor that releases every
// described field through ReleaseFields.
#define SOAP_END_CONTRACT(Ident)                                                                       \
    ::soap::FieldInfo{}                                                                                \
    }                                                                                                  \
    ;                                                                                                  \
    }                                                                                                  \
    ;                                                                                                  \
    const ::soap::TypeInfo& SoapTypeOf(const Ident*) {                                                 \
        static constexpr ::soap::TypeInfo info{                                                        \
            .name = #Ident,                                                                            \
            .kind = ::soap::TypeKind::Contract,                                                        \
            .fields = std::span<const ::soap::FieldInfo>(Ident##_Meta::fields,                         \
                                                         std::size(Ident##_Meta::fields) - 1),         \
            .create = []() -> ::soap::TRemotable* { return new Ident; }};                              \
        return info;                                                                                   \
    }                                                                                                  \
    const ::soap::TypeInfo& Ident::ClassType() const { return SoapTypeOf(this); }                      \
    Ident::~Ident() { ::soap::ReleaseFields(*this, SoapTypeOf(this).fields); }
// An element has no field table of its own. Its parent is the address of TypeOf for the contract
// it derives from, so the contract's description is reached through that function rather than
// copied.
#define SOAP_ELEMENT(Ident, XmlName, Namespace, TypeClass)                           \
    const ::soap::TypeInfo& SoapTypeOf(const Ident*) {                               \
        static constexpr ::soap::TypeInfo info{                                      \
            .name = #Ident,                                                          \
            .kind = ::soap::TypeKind::Contract,                                      \
            .parent = &::soap::TypeOf<TypeClass>,                                    \
            .create = []() -> ::soap::TRemotable* { return new Ident; }};            \
        return info;                                                                 \
    }                                                                                \
    const ::soap::TypeInfo& Ident::ClassType() const { return SoapTypeOf(this); }
// The item description is referenced through TypeOf<Item>, and the item kind is fixed to Contract,
// since this entry takes a contract as item.
#define SOAP_ARRAY(Ident, XmlName, Namespace, Item)                                  \
    const ::soap::TypeInfo& SoapTypeOf(const Ident*) {                               \
        static constexpr ::soap::TypeInfo info{.name = #Ident,                       \
                                               .kind = ::soap::TypeKind::ContractArray, \
                                               .item = &::soap::TypeOf<Item>,        \
                                               .itemKind = ::soap::TypeKind::Contract}; \
        return info;                                                                 \
    }
// Unlike SOAP_ARRAY, the item's type and kind come from FieldTraits<Item>, so an item may be a
// plain value type.
#define SOAP_VALUE_ARRAY(Ident, XmlName, Namespace, Item)                                       \
    const ::soap::TypeInfo& SoapTypeOf(const Ident*) {                                          \
        static constexpr ::soap::TypeInfo info{.name = #Ident,                                  \
                                               .kind = ::soap::TypeKind::ValueArray,            \
                                               .item = ::soap::detail::FieldTraits<Item>::type, \
                                               .itemKind = ::soap::detail::FieldTraits<Item>::kind}; \
        return info;                                                                            \
    }
// Only the base's kind is recorded; no item type is set.
#define SOAP_ALIAS(Ident, XmlName, Namespace, Base)                                             \
    const ::soap::TypeInfo& SoapTypeOf(const Ident*) {                                          \
        static constexpr ::soap::TypeInfo info{.name = #Ident,                                  \
                                               .kind = ::soap::TypeKind::Alias,                 \
                                               .itemKind = ::soap::detail::FieldTraits<Base>::kind}; \
        return info;                                                                            \
    }
// The value table lives in an unnamed namespace, so its name stays local to this source file.
#define SOAP_ENUM(Ident, XmlName, Namespace) \
    namespace {                              \
    constexpr std::string_view Ident##_values[] = {
// The enumerator's own name, stringised.
#define SOAP_ENUM_VALUE(Name) #Name,
// The text is used as written and must be a string literal.
#define SOAP_ENUM_VALUE_AS(Ident, Text) Text,
// Closes the value table and the unnamed namespace, then describes the enumeration with that
// table. Entry i is the wire text of enumerator i.
#define SOAP_END_ENUM(Ident)                                                               \
    }                                                                                      \
    ;                                                                                      \
    }                                                                                      \
    const ::soap::TypeInfo& SoapTypeOf(const Ident*) {                                     \
        static constexpr ::soap::TypeInfo info{.name = #Ident,                             \
                                               .kind = ::soap::TypeKind::Enumeration,      \
                                               .values = Ident##_values};                  \
        return info;                                                                       \
    }
// Opens a flat list of items: each SOAP_OPERATION is followed by its SOAP_PARAM entries.
// BuildInterface turns that list into the interface's operations and parameters.
#define SOAP_INTERFACE(Ident, Guid, Namespace, Encoding, Action, Option) \
    namespace {                                                           \
    constexpr std::string_view Ident##_guid = Guid;                       \
    constexpr ::soap::detail::InterfaceItem Ident##_items[] = {
// Result may be void for an operation without a result.
#define SOAP_OPERATION(Name, Result) ::soap::detail::Operation<Result>(#Name),
#define SOAP_PARAM(Name, Type, Direction) ::soap::detail::Param<Type>(#Name, Direction),
// Ends the item list with an empty InterfaceItem. The description is built on the first call of
// StaticInfo, from a function-local static, and is then kept in a LibraryLifetime holder. Every
// later call, including those made by the registration below, returns the same object.
#define SOAP_END_INTERFACE(Ident)                                                            \
    ::soap::detail::InterfaceItem{}                                                          \
    }                                                                                        \
    ;                                                                                        \
    }                                                                                        \
    const ::soap::InterfaceInfo& Ident::StaticInfo() {                                       \
        static const ::rtl::LibraryLifetime<::soap::InterfaceInfo> info(                    \
            ::soap::detail::BuildInterface(#Ident, Ident##_guid, SOAP_UNIT_NAME, Ident##_items)); \
        return *info;                                                                        \
    }
#include SOAP_UNIT_FILE

// Each of the next two passes re-includes the definition file. Only that pass's entries are
// defined here; the rest stay empty through DefDefaults.h. All interface registrations are
// therefore made before any type registration.
void SOAP_UNIT_REGISTER(::soap::Registries& registries) {
    // Marked maybe_unused because a unit with no interfaces, or with no types, expands no code
    // that uses one of the two references.
    [[maybe_unused]] ::soap::TInvokableClassRegistry& invocation = registries.Invocation();
    [[maybe_unused]] ::soap::TRemotableTypeRegistry& types = registries.Types();

    // Pass 2: interfaces, method and parameter infos.
#define SOAP_INTERFACE(Ident, Guid, Namespace, Encoding, Action, Option) \
    ::soap::detail::RegisterInterfaceSteps(invocation, Ident::StaticInfo(), Namespace, Encoding, Action, Option);
// Operation is the operation's name as a string literal (for example "op"); the interface is
// passed through its description.
#define SOAP_METHOD_INFO(Interface, Operation, ExternalName, ReturnName, XMLOptions) \
    invocation.RegisterMethodInfo(Interface::StaticInfo(), Operation, ExternalName, ReturnName, XMLOptions);
#define SOAP_PARAM_INFO(Interface, Operation, Param, ExternalName, NamespaceText, XMLOptions) \
    invocation.RegisterParamInfo(Interface::StaticInfo(), Operation, Param, ExternalName, NamespaceText, XMLOptions);
#include SOAP_UNIT_FILE

    // Pass 3: types.
#define SOAP_CONTRACT(Ident, XmlName, Namespace) \
    ::soap::detail::RegisterClass(types, ::soap::TypeOf<Ident>(), Namespace, #Ident, XmlName);
// Elements are registered as classes, like contracts, under their own identifier and XML name.
#define SOAP_ELEMENT(Ident, XmlName, Namespace, TypeClass) \
    ::soap::detail::RegisterClass(types, ::soap::TypeOf<Ident>(), Namespace, #Ident, XmlName);
// Arrays, value arrays, enumerations and aliases are registered as type infos rather than classes.
#define SOAP_ARRAY(Ident, XmlName, Namespace, Item) \
    ::soap::detail::RegisterInfo(types, ::soap::TypeOf<Ident>(), Namespace, #Ident, XmlName);
#define SOAP_VALUE_ARRAY(Ident, XmlName, Namespace, Item) \
    ::soap::detail::RegisterInfo(types, ::soap::TypeOf<Ident>(), Namespace, #Ident, XmlName);
#define SOAP_ENUM(Ident, XmlName, Namespace) \
    ::soap::detail::RegisterInfo(types, ::soap::TypeOf<Ident>(), Namespace, #Ident, XmlName);
#define SOAP_ALIAS(Ident, XmlName, Namespace, Base) \
    ::soap::detail::RegisterInfo(types, ::soap::TypeOf<Ident>(), Namespace, #Ident, XmlName);
// Item must be a string literal so that the three literals join into one. For example,
// SOAP_ITEM_NAME(C, Items, "item") registers the text [ArrayItemName="item"] for the field Items.
#define SOAP_ITEM_NAME(Contract, Field, Item) \
    types.RegisterExternalPropName(::soap::TypeOf<Contract>(), #Field, "[ArrayItemName=\"" Item "\"]");
#define SOAP_EXTERNAL_PROP_NAME(Contract, Field, Text) \
    types.RegisterExternalPropName(::soap::TypeOf<Contract>(), #Field, Text);
// Registers a class declared outside this unit, with the last two arguments fixed to false and
// ocDefault.
#define SOAP_REGISTER_XSCLASS(Ident, Namespace, Name, ExtName) \
    types.RegisterXSClass(::soap::TypeOf<Ident>(), Namespace, Name, ExtName, false, ::soap::ocDefault);
#define SOAP_REGISTER_XSINFO(Ident, Namespace, Name, ExtName) \
    types.RegisterXSInfo(::soap::TypeOf<Ident>(), Namespace, Name, ExtName);
#include SOAP_UNIT_FILE
}

#undef SOAP_UNIT_FILE
#undef SOAP_UNIT_NAMESPACE
#undef SOAP_UNIT_NAME
#undef SOAP_UNIT_REGISTER

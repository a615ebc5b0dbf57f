// DeclareUnit: expands a unit definition file into the unit's declarations.
//
// Include it inside the unit's namespace, in the unit's header, after
// defining the file and the namespace (no include guard):
//
//   namespace services::ws_cep {
//   #define SOAP_UNIT_FILE "services/WS_CEP.def"
//   #define SOAP_UNIT_NAMESPACE ::services::ws_cep
//   #include "platform/soap/DeclareUnit.h"
//   }
//
// Optional: SOAP_UNIT_REGISTER names the registration function (default
// RegisterUnit), so that several files can share one namespace.
//
// Three passes: (1) every class forward, every enumeration whole, and the
// SoapTypeOf/SoapKindOf declarations; (2) array and alias types; (3) the
// contract, element and interface classes. Field types inside a class are
// written with SOAP_UNIT_NAMESPACE, so a field may carry its type's name.
#ifndef SOAP_UNIT_FILE
#error "define SOAP_UNIT_FILE before including DeclareUnit.h"
#endif
#ifndef SOAP_UNIT_NAMESPACE
#error "define SOAP_UNIT_NAMESPACE before including DeclareUnit.h"
#endif
#ifndef SOAP_UNIT_REGISTER
// The registration function is declared once per unit under this name, so two units sharing one
// namespace need different names; otherwise both would declare and define the same
// RegisterUnit(::soap::Registries&).
#define SOAP_UNIT_REGISTER RegisterUnit
#endif

using namespace ::soap::wire;

// Forward-declares the type with the same class-key (class or struct) its later definition uses.
// It also declares the SoapKindOf overload, whose return type is a tag chosen by the type's kind
// and which is only declared, and the SoapTypeOf overload. Both are picked by the static type of
// the pointer argument.
#define SOAP_DECLARE_TYPE_(Ident, Kind, Tag)                  \
    Kind Ident;                                               \
    ::soap::detail::Tag SoapKindOf(const Ident*);             \
    const ::soap::TypeInfo& SoapTypeOf(const Ident*);

// Pass 1: names, enumerations.
#define SOAP_INTERFACE(Ident, Guid, Namespace, Encoding, Action, Option) class Ident;
// Contracts are forward-declared as classes to match the class that pass 3 opens with
// SOAP_CONTRACT.
#define SOAP_CONTRACT(Ident, XmlName, Namespace) SOAP_DECLARE_TYPE_(Ident, class, ContractTag)
// An element carries the same ContractTag as a contract, because pass 3 makes it a class derived
// from its contract.
#define SOAP_ELEMENT(Ident, XmlName, Namespace, TypeClass) SOAP_DECLARE_TYPE_(Ident, class, ContractTag)
// Struct here, because pass 2 defines the array as a struct.
#define SOAP_ARRAY(Ident, XmlName, Namespace, Item) SOAP_DECLARE_TYPE_(Ident, struct, ContractArrayTag)
#define SOAP_VALUE_ARRAY(Ident, XmlName, Namespace, Item) SOAP_DECLARE_TYPE_(Ident, struct, ValueArrayTag)
#define SOAP_ALIAS(Ident, XmlName, Namespace, Base) SOAP_DECLARE_TYPE_(Ident, struct, AliasTag)
// The underlying std::uint8_t gives the enumeration room for at most 256 enumerators. The
// enumeration is complete after pass 1, so arrays, aliases and fields in later passes can use it
// by value.
#define SOAP_ENUM(Ident, XmlName, Namespace) enum class Ident : std::uint8_t {
#define SOAP_ENUM_VALUE(Name) Name,
// Only the identifier becomes an enumerator; the text is used by DefineUnit.h's value table. Both
// passes expand the entries in the same order, so enumerator i and table entry i match.
#define SOAP_ENUM_VALUE_AS(Ident, Text) Ident,
// Closes the enum body opened by SOAP_ENUM, then declares its kind and type functions just as
// SOAP_DECLARE_TYPE_ does for the other types.
#define SOAP_END_ENUM(Ident)                      \
    }                                             \
    ;                                             \
    ::soap::detail::EnumTag SoapKindOf(const Ident*); \
    const ::soap::TypeInfo& SoapTypeOf(const Ident*);
#include SOAP_UNIT_FILE

// Pass 2: array and alias types.
#define SOAP_ARRAY(Ident, XmlName, Namespace, Item)           \
    struct Ident : ::soap::TArray<Item> {                     \
        using ::soap::TArray<Item>::TArray;                   \
    };
// Like SOAP_ARRAY, the using-declaration inherits the base's constructors, so the named array is
// built exactly like ::soap::TValueArray<Item>.
#define SOAP_VALUE_ARRAY(Ident, XmlName, Namespace, Item)     \
    struct Ident : ::soap::TValueArray<Item> {                \
        using ::soap::TValueArray<Item>::TValueArray;         \
    };
// No constructors are inherited here, so an alias is only default-constructed and then used
// through its TAlias<Base> base.
#define SOAP_ALIAS(Ident, XmlName, Namespace, Base) \
    struct Ident : ::soap::TAlias<Base> {};
#include SOAP_UNIT_FILE

// Pass 3: classes.
#define SOAP_INTERFACE(Ident, Guid, Namespace, Encoding, Action, Option) \
    class Ident : public ::soap::IInvokable {                             \
    public:                                                               \
        static const ::soap::InterfaceInfo& StaticInfo();                 \
    };
// Opens the class body and leaves it open: the SOAP_FIELD and SOAP_OPTIONAL entries that follow
// add members, and SOAP_END_CONTRACT closes it. The friend gives DefineUnit.h's Ident_Meta access
// to the private F-prefixed storage for its field table. The destructor is only declared here;
// DefineUnit.h defines it.
#define SOAP_CONTRACT(Ident, XmlName, Namespace)                \
    class Ident : public ::soap::TRemotable {                   \
        friend struct Ident##_Meta;                             \
                                                                \
    public:                                                     \
        Ident() = default;                                      \
        ~Ident() override;                                      \
        const ::soap::TypeInfo& ClassType() const override;
// Storage is private and value-initialised. Access goes through Name() and SetName(), which route
// through ::soap::detail::Read and Write. The type is qualified with SOAP_UNIT_NAMESPACE because
// the getter hides an unqualified type name inside the class. For example, SOAP_FIELD(Address,
// Address, 0) declares Address() returning the ::ns::Address field. Each expansion ends in
// public:, so later members stay public.
#define SOAP_FIELD(Name, Type, Flags)                                                                  \
    static_assert(((Flags) & ::soap::IS_OPTN) == 0, #Name ": a field with IS_OPTN is SOAP_OPTIONAL"); \
                                                                                                       \
private:                                                                                               \
    ::soap::detail::FieldStorage<SOAP_UNIT_NAMESPACE::Type> F##Name{};                                 \
                                                                                                       \
public:                                                                                                \
    ::soap::detail::FieldGet<SOAP_UNIT_NAMESPACE::Type> Name() const {                                 \
        return ::soap::detail::Read(F##Name);                                                          \
    }                                                                                                  \
    void Set##Name(::soap::detail::FieldSet<SOAP_UNIT_NAMESPACE::Type> newValue) {                     \
        ::soap::detail::Write(F##Name, std::move(newValue));                                           \
    }
// Like SOAP_FIELD, plus a _Specified flag that starts false. The only writer is the setter, which
// sets it to true after storing the value, so a default-constructed contract reports every
// optional field as not specified. The flag is what DefineUnit.h's stored test reads.
#define SOAP_OPTIONAL(Name, Type, Flags)                                                               \
    static_assert(((Flags) & ::soap::IS_OPTN) != 0, #Name ": a SOAP_OPTIONAL field carries IS_OPTN"); \
                                                                                                       \
private:                                                                                               \
    ::soap::detail::FieldStorage<SOAP_UNIT_NAMESPACE::Type> F##Name{};                                 \
    bool F##Name##_Specified = false;                                                                  \
                                                                                                       \
public:                                                                                                \
    ::soap::detail::FieldGet<SOAP_UNIT_NAMESPACE::Type> Name() const {                                 \
        return ::soap::detail::Read(F##Name);                                                          \
    }                                                                                                  \
    void Set##Name(::soap::detail::FieldSet<SOAP_UNIT_NAMESPACE::Type> newValue) {                     \
        ::soap::detail::Write(F##Name, std::move(newValue));                                           \
        F##Name##_Specified = true;                                                                    \
    }                                                                                                  \
    bool Name##_Specified() const { return F##Name##_Specified; }
// Closes the class opened by SOAP_CONTRACT.
#define SOAP_END_CONTRACT(Ident) \
    }                            \
    ;
// TypeClass must be complete here, since a base class cannot be incomplete. In the definition
// file, its SOAP_END_CONTRACT must therefore come before this entry. The element adds no fields
// and only overrides ClassType.
#define SOAP_ELEMENT(Ident, XmlName, Namespace, TypeClass)     \
    class Ident : public SOAP_UNIT_NAMESPACE::TypeClass {      \
    public:                                                    \
        const ::soap::TypeInfo& ClassType() const override;    \
    };
#include SOAP_UNIT_FILE

#undef SOAP_DECLARE_TYPE_

// The unit's registration: every call in the order of its definition file.
void SOAP_UNIT_REGISTER(::soap::Registries& registries);

#undef SOAP_UNIT_FILE
#undef SOAP_UNIT_NAMESPACE
#undef SOAP_UNIT_REGISTER

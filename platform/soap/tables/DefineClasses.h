// DefineClasses: the definitions behind the classes that DeclareClasses.inc
// declares (their runtime descriptions and destructors), as expansion
// macros over a table-form type definition file; DefineClassesEnd.h closes
// the expansion.
//
// The includer has included the classes' declarations and
// ClassDefinition.h, opened the classes' namespace and named it in
// SOAP_TABLES_NAMESPACE, includes this, then the definition files (or some
// of their group files: a large file's groups may compile in separate
// sources, each group in exactly one), then DefineClassesEnd.h. No include
// guard: it defines the expansion macros.
//
//   namespace sample::wire {
//   #define SOAP_TABLES_NAMESPACE ::sample::wire
//   #include "platform/soap/tables/DefineClasses.h"
//   #include "sample/defs/Orders.def"
//   #include "platform/soap/tables/DefineClassesEnd.h"
//   }
#ifndef SOAP_TABLES_NAMESPACE
#error "define SOAP_TABLES_NAMESPACE before including DefineClasses.h"
#endif

#define TMS_SPECIFIED_Opt(Id, Name) &::soap::tables::define::SpecifiedMember<&Id::F##Name##_Specified>
#define TMS_SPECIFIED_OptNil TMS_SPECIFIED_Opt
#define TMS_SPECIFIED_Nil(Id, Name) nullptr
#define TMS_SPECIFIED_Req(Id, Name) nullptr
#define TMS_OPTIONS_Opt soap::IS_OPTN
#define TMS_OPTIONS_OptNil (soap::IS_OPTN | soap::IS_NLBL)
#define TMS_OPTIONS_Nil soap::IS_NLBL
#define TMS_OPTIONS_Req 0u

// Inside the class a field may hide the type it is named after, so the
// field's type is named in full.
#define TMS_CONTRACT(Id, Namespace, XmlName)              \
    const soap::TypeInfo& Id::StaticTypeInfo() {          \
        using Self = Id;                                  \
        static constexpr soap::FieldInfo fields[] = {
#define TMS_FIELD(Name, Type, Options, ItemName)                                                      \
    {#Name, ::soap::tables::define::KindOf<SOAP_TABLES_NAMESPACE::Type>(),                            \
     ::soap::tables::define::RefOf<SOAP_TABLES_NAMESPACE::Type>(), TMS_OPTIONS_##Options,              \
     TMS_SPECIFIED_##Options(Self, Name), ::soap::tables::define::ReleaseOf<&Self::F##Name>()},
#define TMS_END_CONTRACT(Id)                                                                  \
    }                                                                                         \
    ;                                                                                         \
    static constexpr soap::TypeInfo info{.name = #Id,                                         \
                                         .kind = soap::TypeKind::Contract,                    \
                                         .fields = fields,                                    \
                                         .create = &::soap::tables::define::Create<Id>, \
                                         .values = {}};                                       \
    return info;                                                                              \
    }                                                                                         \
    const soap::TypeInfo& Id::ClassType() const { return StaticTypeInfo(); }                  \
    Id::~Id() { soap::ReleaseFields(*this, StaticTypeInfo().fields); }                        \
    const soap::TypeInfo& SoapTypeOf(const Id*) { return Id::StaticTypeInfo(); }              \
    const soap::TypeInfo& Id##Element::StaticTypeInfo() {                                     \
        static constexpr soap::TypeInfo info{                                                 \
            .name = #Id "Element",                                                            \
            .kind = soap::TypeKind::Contract,                                                 \
            .parent = &Id::StaticTypeInfo,                                                    \
            .fields = {},                                                                     \
            .create = &::soap::tables::define::Create<Id##Element>,                  \
            .values = {}};                                                                    \
        return info;                                                                          \
    }                                                                                         \
    const soap::TypeInfo& Id##Element::ClassType() const { return StaticTypeInfo(); }         \
    const soap::TypeInfo& SoapTypeOf(const Id##Element*) { return Id##Element::StaticTypeInfo(); }
#define TMS_ARRAY(Id, Namespace, XmlName, ItemType, ItemName)                            \
    const soap::TypeInfo& SoapTypeOf(const Id*) {                                        \
        static constexpr soap::TypeInfo info{.name = #Id,                                \
                                             .kind = ::soap::tables::define::KindOf<Id>(),                       \
                                             .fields = {},                               \
                                             .item = ::soap::tables::define::RefOf<ItemType>(),                  \
                                             .itemKind = ::soap::tables::define::KindOf<ItemType>(),             \
                                             .values = {}};                              \
        return info;                                                                     \
    }
#define TMS_UNPAREN(...) __VA_ARGS__
#define TMS_ENUM(Id, Namespace, XmlName, Values)                                                 \
    const soap::TypeInfo& SoapTypeOf(const Id*) {                                                \
        static constexpr std::string_view values[] = {TMS_UNPAREN Values};                     \
        static_assert(std::size(values) <= 256, "an enumeration's ordinal fits one byte");      \
        static constexpr soap::TypeInfo info{                                                    \
            .name = #Id, .kind = soap::TypeKind::Enumeration, .fields = {}, .values = values};     \
        return info;                                                                             \
    }

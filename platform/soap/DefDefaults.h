// Default-empty entries of a unit definition file. A .def file includes this
// first and DefUndef.h last; each expansion pass defines only the entries it
// needs. (No include guard: it is included once per pass.)
//
// The entries, in the order they stand in a .def file (see README.md):
//   SOAP_INTERFACE(Ident, Guid, Namespace, Encoding, DefaultSOAPAction, ioDocument|ioDefault)
//     SOAP_OPERATION(Name, ResultType or void)
//       SOAP_PARAM(Name, Type, In|InOut|Out)
//   SOAP_END_INTERFACE(Ident)
//   SOAP_METHOD_INFO(Interface, "op", ExternalName, ReturnName, XMLOptions)
//   SOAP_PARAM_INFO(Interface, "op", "param", ExternalName, NamespaceText, XMLOptions)
//   SOAP_CONTRACT(Ident, XmlName, Namespace)
//     SOAP_FIELD(Name, Type, Flags)        a field without IS_OPTN
//     SOAP_OPTIONAL(Name, Type, Flags)     a field with IS_OPTN: _Specified flag and stored test
//   SOAP_END_CONTRACT(Ident)
//   SOAP_ELEMENT(Ident, XmlName, Namespace, TypeClass)
//   SOAP_ARRAY(Ident, XmlName, Namespace, ItemContract)
//   SOAP_VALUE_ARRAY(Ident, XmlName, Namespace, ItemType)
//   SOAP_ENUM(Ident, XmlName, Namespace)
//     SOAP_ENUM_VALUE(Name)  /  SOAP_ENUM_VALUE_AS(Ident, "text")
//   SOAP_END_ENUM(Ident)
//   SOAP_ALIAS(Ident, XmlName, Namespace, BaseType)
//   SOAP_ITEM_NAME(Contract, Field, "item")          RegisterExternalPropName with [ArrayItemName="item"]
//   SOAP_EXTERNAL_PROP_NAME(Contract, Field, Text)   RegisterExternalPropName with any text
//   SOAP_REGISTER_XSCLASS(Ident, Namespace, Name, ExtName)   registration only, of a class declared elsewhere
//   SOAP_REGISTER_XSINFO(Ident, Namespace, Name, ExtName)    registration only, of a type declared elsewhere
#ifndef SOAP_INTERFACE
#define SOAP_INTERFACE(Ident, Guid, Namespace, Encoding, Action, Option)
#endif
#ifndef SOAP_OPERATION
#define SOAP_OPERATION(Name, Result)
#endif
#ifndef SOAP_PARAM
#define SOAP_PARAM(Name, Type, Direction)
#endif
#ifndef SOAP_END_INTERFACE
#define SOAP_END_INTERFACE(Ident)
#endif
#ifndef SOAP_METHOD_INFO
#define SOAP_METHOD_INFO(Interface, Operation, ExternalName, ReturnName, XMLOptions)
#endif
#ifndef SOAP_PARAM_INFO
#define SOAP_PARAM_INFO(Interface, Operation, Param, ExternalName, NamespaceText, XMLOptions)
#endif
#ifndef SOAP_CONTRACT
#define SOAP_CONTRACT(Ident, XmlName, Namespace)
#endif
#ifndef SOAP_FIELD
#define SOAP_FIELD(Name, Type, Flags)
#endif
#ifndef SOAP_OPTIONAL
#define SOAP_OPTIONAL(Name, Type, Flags)
#endif
#ifndef SOAP_END_CONTRACT
#define SOAP_END_CONTRACT(Ident)
#endif
#ifndef SOAP_ELEMENT
#define SOAP_ELEMENT(Ident, XmlName, Namespace, TypeClass)
#endif
#ifndef SOAP_ARRAY
#define SOAP_ARRAY(Ident, XmlName, Namespace, Item)
#endif
#ifndef SOAP_VALUE_ARRAY
#define SOAP_VALUE_ARRAY(Ident, XmlName, Namespace, Item)
#endif
#ifndef SOAP_ENUM
#define SOAP_ENUM(Ident, XmlName, Namespace)
#endif
#ifndef SOAP_ENUM_VALUE
#define SOAP_ENUM_VALUE(Name)
#endif
#ifndef SOAP_ENUM_VALUE_AS
#define SOAP_ENUM_VALUE_AS(Ident, Text)
#endif
#ifndef SOAP_END_ENUM
#define SOAP_END_ENUM(Ident)
#endif
#ifndef SOAP_ALIAS
#define SOAP_ALIAS(Ident, XmlName, Namespace, Base)
#endif
#ifndef SOAP_ITEM_NAME
#define SOAP_ITEM_NAME(Contract, Field, Item)
#endif
#ifndef SOAP_EXTERNAL_PROP_NAME
#define SOAP_EXTERNAL_PROP_NAME(Contract, Field, Text)
#endif
#ifndef SOAP_REGISTER_XSCLASS
#define SOAP_REGISTER_XSCLASS(Ident, Namespace, Name, ExtName)
#endif
#ifndef SOAP_REGISTER_XSINFO
#define SOAP_REGISTER_XSINFO(Ident, Namespace, Name, ExtName)
#endif

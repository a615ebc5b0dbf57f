// Ends a unit definition file: forgets every entry macro for the next pass.
// (No include guard: it is included once per pass.)
#undef SOAP_INTERFACE
#undef SOAP_OPERATION
#undef SOAP_PARAM
#undef SOAP_END_INTERFACE
#undef SOAP_METHOD_INFO
#undef SOAP_PARAM_INFO
#undef SOAP_CONTRACT
#undef SOAP_FIELD
#undef SOAP_OPTIONAL
#undef SOAP_END_CONTRACT
#undef SOAP_ELEMENT
#undef SOAP_ARRAY
#undef SOAP_VALUE_ARRAY
#undef SOAP_ENUM
#undef SOAP_ENUM_VALUE
#undef SOAP_ENUM_VALUE_AS
#undef SOAP_END_ENUM
#undef SOAP_ALIAS
#undef SOAP_ITEM_NAME
#undef SOAP_EXTERNAL_PROP_NAME
#undef SOAP_REGISTER_XSCLASS
#undef SOAP_REGISTER_XSINFO

// DefineClassesEnd: closes the expansion that DefineClasses.h opened; the
// includer then closes its namespace. (No include guard.)
#undef TMS_SPECIFIED_Opt
#undef TMS_SPECIFIED_OptNil
#undef TMS_SPECIFIED_Nil
#undef TMS_SPECIFIED_Req
#undef TMS_OPTIONS_Opt
#undef TMS_OPTIONS_OptNil
#undef TMS_OPTIONS_Nil
#undef TMS_OPTIONS_Req
#undef TMS_CONTRACT
#undef TMS_FIELD
#undef TMS_END_CONTRACT
#undef TMS_ARRAY
#undef TMS_ENUM
#undef TMS_UNPAREN
#undef SOAP_TABLES_NAMESPACE

// Opens the definitions of the service's wire classes (WireTypes.h) in their
// namespace, for the table form's definition macros
// (platform/soap/tables/DefineClasses.h). Each WireTypes_*.cpp includes this,
// then the definition files of its groups of types, so that the groups
// compile in parallel, then WireTypesDefineEnd.h; tms/fiscal's classes are
// defined the same way. Every group file of WireTypes.def belongs to exactly
// one of those sources: a group left out fails to link, a group taken twice
// too. (No include guard: it opens a namespace.)
#include "platform/soap/tables/ClassDefinition.h"
#include "tms/service/WireTypes.h"

namespace tms::service::wire {
#define SOAP_TABLES_NAMESPACE ::tms::service::wire
#include "platform/soap/tables/DefineClasses.h"

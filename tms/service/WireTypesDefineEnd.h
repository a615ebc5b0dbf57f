// Closes what WireTypesDefine.h opened. (No include guard.)
#include "platform/soap/tables/DefineClassesEnd.h"
}  // namespace tms::service::wire

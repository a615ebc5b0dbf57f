// Exception helpers of the run-time basics.
#include "platform/rtl/Exceptions.h"

namespace rtl {

void Abort() { throw EAbort(); }

}  // namespace rtl

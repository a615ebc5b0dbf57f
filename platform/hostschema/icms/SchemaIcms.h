// The ICMS share of the host's schema (SchemaIcms.cpp), for code that installs
// it on a server by itself.
#pragma once

#include "platform/hostschema/SchemaPart.h"

namespace hostschema {

extern const SchemaPart kSchemaIcms;

}  // namespace hostschema

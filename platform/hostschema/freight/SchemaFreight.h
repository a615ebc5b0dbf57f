// The freight-bill share of the host's schema (SchemaFreight.cpp), for code
// that installs it on a server by itself.
#pragma once

#include "platform/hostschema/SchemaPart.h"

namespace hostschema {

extern const SchemaPart kSchemaFreight;

}  // namespace hostschema

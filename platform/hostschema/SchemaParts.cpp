// The list of schema shares, built from SchemaParts.def.
#include "platform/hostschema/SchemaPart.h"
#include "platform/rtl/LibraryLifetime.h"

namespace hostschema {

// Each HOSTSCHEMA_PART(Name) line in the .def file declares kSchemaName, which is defined in that
// share's own file.
#define HOSTSCHEMA_PART(Name) extern const SchemaPart kSchema##Name;
#include "platform/hostschema/SchemaParts.def"

const std::vector<const SchemaPart*>& SchemaParts() {
    // Here the same .def file is expanded again, this time to take each share's address, in file
    // order.
    static const rtl::LibraryLifetime<std::vector<const SchemaPart*>> parts(std::vector<const SchemaPart*>{
#define HOSTSCHEMA_PART(Name) &kSchema##Name,
#include "platform/hostschema/SchemaParts.def"
    });
    return *parts;
}

}  // namespace hostschema

// The library's global registries.
#include "platform/soap/Registries.h"

#include "platform/rtl/LibraryLifetime.h"

namespace soap {

void Registries::Clear() {
    invocation_.Clear();
    types_.Clear();
    log_.Clear();
    texts_.Clear();
}

Registries& GlobalRegistries() {
    static rtl::LibraryLifetime<Registries> registries;
    return *registries;
}

TInvokableClassRegistry& InvRegistry() { return GlobalRegistries().Invocation(); }
TRemotableTypeRegistry& RemClassRegistry() { return GlobalRegistries().Types(); }
void ClearRegistries() { GlobalRegistries().Clear(); }

}  // namespace soap

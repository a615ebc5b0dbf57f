// The library's global registries.
#include "platform/soap/Registries.h"

#include "platform/rtl/LibraryLifetime.h"
#include "platform/soap/ReadOnlySegments.h"

namespace soap {

void Registries::Clear() {
    invocation_.Clear();
    types_.Clear();
    log_.Clear();
    texts_.Clear();
}

void Registries::ForgetSubjectsIn(std::span<const char> object) {
    TextStore kept;
    std::vector<std::span<const char>> places = texts_.LastingPlaces();
    std::erase_if(places, [&](std::span<const char> place) { return Holds(object, place.data()); });
    kept.KeepInPlace(places);
    // The log first: the registries took their texts from it, and the store
    // keeps a text given again from where it was given before once.
    log_.ForgetSubjectsIn(object, kept);
    invocation_.ForgetSubjectsIn(object, kept);
    types_.ForgetSubjectsIn(object, kept);
    texts_ = std::move(kept);
}

Registries& GlobalRegistries() {
    static rtl::LibraryLifetime<Registries> registries;
    return *registries;
}

TInvokableClassRegistry& InvRegistry() { return GlobalRegistries().Invocation(); }
TRemotableTypeRegistry& RemClassRegistry() { return GlobalRegistries().Types(); }
void ClearRegistries() { GlobalRegistries().Clear(); }
void ForgetRegistrationsOf(const void* address) { GlobalRegistries().ForgetSubjectsIn(LoadedObjectOf(address)); }

}  // namespace soap

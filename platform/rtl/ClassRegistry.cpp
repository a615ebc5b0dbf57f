// The registry of classes created by name: a table from the upper-cased class
// name to its factory, built on first use.
#include "platform/rtl/ClassRegistry.h"

#include <map>
#include <string>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/LibraryLifetime.h"

namespace rtl {

namespace {

// Keeps a name-to-factory map, held by LibraryLifetime, whose keys are upper-cased so that every
// lookup ignores case. Registering and removing change a counter that callers read to learn
// whether a name they looked up earlier could now resolve differently.
std::map<std::string, ClassFactory, std::less<>>& Registry() {
    static LibraryLifetime<std::map<std::string, ClassFactory, std::less<>>> registry;
    return *registry;
}

// It is bumped only when the map actually changes, so a duplicate registration or the removal of
// an unknown name leaves it as it is.
unsigned long generation = 0;

}  // namespace

bool RegisterClass(std::string_view className, ClassFactory factory) {
    // emplace leaves an existing entry untouched, so the first factory for a name stays
    // registered.
    bool added = Registry().emplace(UpperCase(className), factory).second;
    if (added) ++generation;
    return added;
}

void UnRegisterClass(std::string_view className) {
    auto& registry = Registry();
    auto found = registry.find(UpperCase(className));
    if (found == registry.end()) return;
    registry.erase(found);
    ++generation;
}

unsigned long ClassRegistryGeneration() { return generation; }

bool IsClassRegistered(std::string_view className) {
    const auto& registry = Registry();
    return registry.find(UpperCase(className)) != registry.end();
}

ClassFactory FindClassFactory(std::string_view className) {
    const auto& registry = Registry();
    auto found = registry.find(UpperCase(className));
    return found == registry.end() ? nullptr : found->second;
}

std::unique_ptr<TPersistent> CreateRegisteredObject(std::string_view className) {
    ClassFactory factory = FindClassFactory(className);
    return factory ? factory() : nullptr;
}

}  // namespace rtl

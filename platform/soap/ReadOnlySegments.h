// The read-only segments (code and constant data) of the loaded library or
// program that holds an address.
//
// A unit's string literals lie there, unchanged for as long as its library
// stays loaded, so registries that are cleared before it unloads can keep
// those texts where they are (TextStore::KeepInPlace) instead of copying them.
//
//   registries.KeepTextsInPlace(ReadOnlySegmentsOf(&SomeFunctionOfTheUnit));
#pragma once

#include <span>
#include <vector>

namespace soap {

// Empty when no loaded object holds `address` (a heap or stack address).
std::vector<std::span<const char>> ReadOnlySegmentsOf(const void* address);

}  // namespace soap

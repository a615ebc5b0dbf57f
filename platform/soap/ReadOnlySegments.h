// The read-only segments (code and constant data) of the loaded library or
// program that holds an address, and the whole place it is loaded at.
//
// A unit's string literals lie there, unchanged for as long as its library
// stays loaded, so registries that are cleared before it unloads can keep
// those texts where they are (TextStore::KeepInPlace) instead of copying them.
// The descriptions its units register lie in its place too, so registries
// shared with other code can forget that library's registrations alone when
// it unloads.
//
//   registries.KeepTextsInPlace(ReadOnlySegmentsOf(&SomeFunctionOfTheUnit));
//   registries.ForgetSubjectsIn(LoadedObjectOf(&SomeFunctionOfTheUnit));
#pragma once

#include <span>
#include <vector>

namespace soap {

// Empty when no loaded object holds `address` (a heap or stack address).
std::vector<std::span<const char>> ReadOnlySegmentsOf(const void* address);

// From the start of the first loadable segment of the object holding
// `address` to the end of its last one: its code, constants and data alike.
// Empty when no loaded object holds it.
std::span<const char> LoadedObjectOf(const void* address);

// Whether `address` lies inside `object`.
bool Holds(std::span<const char> object, const void* address);

}  // namespace soap

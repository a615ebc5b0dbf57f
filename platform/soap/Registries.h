// Registries: an invocation registry and a remotable-type registry that share
// one call log and one store of the texts they keep (a text that the log and
// a registry both keep is kept once).
//
// The library has one global pair, reached through InvRegistry() and
// RemClassRegistry(); tests make fresh instances. The global pair lives in the
// platform library, which outlives the plug-in whose descriptions it points
// at and is shared with the host program, so the plug-in forgets its own
// registrations when it unloads (ForgetRegistrationsOf) and leaves the
// host's as they are.
//
//   soap::Registries fresh;
//   services::ws_cep::RegisterUnit(fresh);
//   fresh.Log().Lines()   // the calls in order
#pragma once

#include "platform/soap/CallLog.h"
#include "platform/soap/TextStore.h"
#include "platform/soap/TInvokableClassRegistry.h"
#include "platform/soap/TRemotableTypeRegistry.h"

namespace soap {

class Registries {
public:
    Registries() = default;
    Registries(const Registries&) = delete;
    Registries& operator=(const Registries&) = delete;

    TInvokableClassRegistry& Invocation() { return invocation_; }
    const TInvokableClassRegistry& Invocation() const { return invocation_; }
    TRemotableTypeRegistry& Types() { return types_; }
    const TRemotableTypeRegistry& Types() const { return types_; }
    CallLog& Log() { return log_; }
    const CallLog& Log() const { return log_; }

    // Texts given to the registries that lie inside `lasting` are kept
    // where they are rather than copied, until Clear (TextStore::KeepInPlace):
    // the read-only segments of the library whose units register, which must
    // stay loaded until the registries are cleared, as its descriptions
    // must.
    void KeepTextsInPlace(std::span<const std::span<const char>> lasting) { texts_.KeepInPlace(lasting); }
    // Forgets every registration and the log.
    void Clear();
    // Forgets the registrations of the interfaces, classes and types whose
    // descriptions lie in `object` (a loaded library's place,
    // LoadedObjectOf), and the calls logged about them; the rest stays as
    // it was, its texts kept again in a store of their own, which keeps
    // nothing of that library and nothing no registration holds any more.
    void ForgetSubjectsIn(std::span<const char> object);

private:
    TextStore texts_;
    CallLog log_{&texts_};
    TInvokableClassRegistry invocation_{&log_, &texts_};
    TRemotableTypeRegistry types_{&log_, &texts_};
};

// The library's registries.
Registries& GlobalRegistries();
TInvokableClassRegistry& InvRegistry();
TRemotableTypeRegistry& RemClassRegistry();
// Empties the library's registries.
void ClearRegistries();
// Forgets from the library's registries what the units of the loaded
// library or program holding `address` registered (Registries::
// ForgetSubjectsIn); the plug-in calls it when it unloads.
void ForgetRegistrationsOf(const void* address);

// A client unit's initialization counter: the first Enter() says to register,
// every later one not, until as many Leave() calls have balanced them.
//
//   constinit soap::UnitInitCounter counter;
//   void Initialization() { if (counter.Enter()) RegisterUnit(soap::GlobalRegistries()); }
//   void Finalization() { counter.Leave(); }
class UnitInitCounter {
public:
    constexpr UnitInitCounter() = default;
    bool Enter() { return count_-- == 0; }
    void Leave() { ++count_; }
    int Value() const { return count_; }

private:
    int count_ = 0;
};

}  // namespace soap

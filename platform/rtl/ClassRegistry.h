// The registry of classes that are created by name.
//
// Some parts of the system never name the classes they use: they build a class
// name from data (a bank code becomes "TblBanco341") and create an instance of
// whatever class is registered under it. Plug-in code registers its classes
// here from an explicit initialization call (never from static initializers,
// whose order across objects is not fixed) and unregisters them before it is
// unloaded, since the registry lives in the platform library, which outlives
// the plug-in.
//
//   rtl::RegisterClass("TblBanco341", [] { return std::unique_ptr<rtl::TPersistent>(new TblBanco341); });
//   auto bank = rtl::CreateRegisteredObject("tblbanco341");   // names compare without case
#pragma once

#include <memory>
#include <string_view>

namespace rtl {

// The root of every class that can be created by name (the persistent-object
// base). It carries nothing but a virtual destructor, so that the creator can
// ask an instance what it offers with dynamic_cast.
class TPersistent {
public:
    TPersistent() = default;
    virtual ~TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;
};

using ClassFactory = std::unique_ptr<TPersistent> (*)();

// Registers a factory under a class name. Returns false, and keeps the first
// registration, when the name is already registered.
bool RegisterClass(std::string_view className, ClassFactory factory);
// Removes a name; unknown names are ignored.
void UnRegisterClass(std::string_view className);
bool IsClassRegistered(std::string_view className);
// The factory registered under the name; nullptr when none.
ClassFactory FindClassFactory(std::string_view className);
// A new instance of the class registered under the name; nullptr when none.
std::unique_ptr<TPersistent> CreateRegisteredObject(std::string_view className);
// A count that changes whenever a name is registered or removed, so that a
// caller that keeps an instance it created can tell whether a lookup by the
// same name would still give that class.
unsigned long ClassRegistryGeneration();

}  // namespace rtl

// TRemotableTypeRegistry: the remotable-type registry of contracts and types.
//
// Each data contract class is registered with RegisterXSClass, each array,
// enumeration or alias type with RegisterXSInfo, under a namespace, its
// internal name and, where the XML name differs, an external name. The
// registry answers three look-ups:
//   - by namespace and XML name: the first entry registered, classes and
//     types alike, whose namespace is equal and whose XML name (the external
//     name, else the internal one) is equal;
//   - by class or type: its namespace and XML name, from its first entry;
//   - by class and field: the external text registered for the field on that
//     class, else on its parent classes, else the field's own name.
//
//   types.RegisterXSClass(TypeOf<Retorno2>(), ns, "Retorno2", "Retorno");
//   types.RegisterXSClass(TypeOf<Retorno>(), ns, "Retorno");
//   types.FindType(ns, "Retorno") == &TypeOf<Retorno2>()
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/soap/CallLog.h"
#include "platform/soap/TextStore.h"
#include "platform/soap/TypeInfo.h"

namespace soap {

enum TObjectMultiRefOption : std::uint8_t { ocDefault, ocMultiRef, ocNoMultiRef };
std::string_view MultiRefOptionName(TObjectMultiRefOption option);

// The entry's texts are views into the registry's own store (TextStore.h),
// valid until the registry is cleared or freed.
struct RemotableTypeEntry {
    const TypeInfo* type = nullptr;
    bool isClass = false;  // registered with RegisterXSClass
    std::string_view uri;
    std::string_view name;
    std::string_view externalName;
    bool isScalar = false;
    TObjectMultiRefOption multiRefOption = ocDefault;
    // (field name, external text) pairs in registration order.
    std::vector<std::pair<std::string_view, std::string_view>> propNames;

    std::string_view XmlName() const { return externalName.empty() ? name : externalName; }
};

struct XmlTypeName {
    std::string uri;
    std::string name;
    bool operator==(const XmlTypeName&) const = default;
};

class TRemotableTypeRegistry {
public:
    // Every call is recorded in `log` when one is given.
    explicit TRemotableTypeRegistry(CallLog* log = nullptr) : log_(log) {}

    // A second registration of the same class or type under the same internal
    // name has no effect.
    void RegisterXSClass(const TypeInfo& cls, std::string_view uri, std::string_view name,
                         std::string_view extName = {}, bool isScalar = false,
                         TObjectMultiRefOption multiRefOption = ocDefault);
    void RegisterXSInfo(const TypeInfo& info, std::string_view uri, std::string_view name,
                        std::string_view extName = {});
    // Appends (field, text) to the type's entry; records nothing when the type
    // has no entry yet.
    void RegisterExternalPropName(const TypeInfo& info, std::string_view internalName,
                                  std::string_view externalName);

    // The first registered type with that namespace and XML name; nullptr when none.
    const TypeInfo* FindType(std::string_view uri, std::string_view xmlName) const;
    // The namespace and XML name of a class or type; nothing when unregistered.
    std::optional<XmlTypeName> TypeToURI(const TypeInfo& type) const;
    // The first entry of a class or type; nullptr when unregistered.
    const RemotableTypeEntry* Find(const TypeInfo& type) const;
    // The external text of a field, looked up on the class and then its parents;
    // the field's own name when none is registered.
    std::string GetExternalPropName(const TypeInfo& cls, std::string_view field) const;

    const std::vector<RemotableTypeEntry>& Entries() const { return entries_; }
    // Room for that many more registrations, so that a unit whose plan is
    // known grows no storage on the way.
    void Reserve(std::size_t registrations);
    void Clear();

private:
    // A namespace and XML name, as views of the entry's texts.
    struct Key {
        std::string_view uri, xmlName;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            const std::size_t a = std::hash<std::string_view>{}(key.uri);
            return a ^ (std::hash<std::string_view>{}(key.xmlName) + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
        }
    };
    // The registered names of one class or type, and its first entry.
    struct TypeNames {
        std::size_t first = 0;
        std::vector<std::string_view> names;
    };
    void Add(RemotableTypeEntry entry);

    CallLog* log_;
    std::vector<RemotableTypeEntry> entries_;
    std::unordered_map<Key, std::size_t, KeyHash> firstByXmlName_;
    std::unordered_map<const TypeInfo*, TypeNames> byType_;
    TextStore texts_;
};

}  // namespace soap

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

#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/soap/CallLog.h"
#include "platform/soap/ChunkedList.h"
#include "platform/soap/TextStore.h"
#include "platform/soap/TypeInfo.h"

namespace soap {

enum TObjectMultiRefOption : std::uint8_t { ocDefault, ocMultiRef, ocNoMultiRef };
std::string_view MultiRefOptionName(TObjectMultiRefOption option);

// The entry's texts are views into the registry's store (TextStore.h), its
// own or the one it shares with its log, valid until that store is cleared
// or freed.
// Its field texts are the registry's to read (PropNames), and so are its
// links: a registration enters hundreds of entries, so an entry is one
// record of 72 bytes with no allocation of its own.
struct RemotableTypeEntry {
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    const TypeInfo* type = nullptr;
    std::string_view uri;
    std::string_view name;
    std::string_view externalName;
    std::uint32_t nextOfType = kNone;  // the next entry of its class or type
    std::uint32_t firstProp = kNone, lastProp = kNone;  // its field texts
    bool isClass = false;  // registered with RegisterXSClass
    bool isScalar = false;
    TObjectMultiRefOption multiRefOption = ocDefault;

    std::string_view XmlName() const { return externalName.empty() ? name : externalName; }
};

// A field's external text (RegisterExternalPropName), chained to the next
// one of its type.
struct RemotablePropName {
    std::string_view field;
    std::string_view text;
    std::uint32_t next = RemotableTypeEntry::kNone;
};

// The (field name, external text) pairs of an entry in registration order.
class PropNameRange {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<std::string_view, std::string_view>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        iterator() = default;
        iterator(const ChunkedList<RemotablePropName>* props, std::uint32_t at) : props_(props), at_(at) {}
        value_type operator*() const { return {(*props_)[at_].field, (*props_)[at_].text}; }
        iterator& operator++() {
            at_ = (*props_)[at_].next;
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        const ChunkedList<RemotablePropName>* props_ = nullptr;
        std::uint32_t at_ = RemotableTypeEntry::kNone;
    };

    PropNameRange(const ChunkedList<RemotablePropName>* props, std::uint32_t first) : props_(props), first_(first) {}
    iterator begin() const { return {props_, first_}; }
    iterator end() const { return {props_, RemotableTypeEntry::kNone}; }
    bool empty() const { return first_ == RemotableTypeEntry::kNone; }
    std::size_t size() const { return static_cast<std::size_t>(std::distance(begin(), end())); }

private:
    const ChunkedList<RemotablePropName>* props_;
    std::uint32_t first_;
};

struct XmlTypeName {
    std::string uri;
    std::string name;
    bool operator==(const XmlTypeName&) const = default;
};

class TRemotableTypeRegistry {
public:
    // Every call is recorded in `log` when one is given; texts go into
    // `texts` when one is given (a store shared with the log, which its
    // owner clears), else into the registry's own store.
    explicit TRemotableTypeRegistry(CallLog* log = nullptr, TextStore* texts = nullptr)
        : log_(log), texts_(texts ? texts : &ownTexts_) {}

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

    const ChunkedList<RemotableTypeEntry>& Entries() const { return entries_; }
    // The field texts registered on an entry of this registry (on the first
    // entry of its class or type; the others have none).
    PropNameRange PropNames(const RemotableTypeEntry& entry) const { return {&props_, entry.firstProp}; }
    // Room in the look-ups for that many more registrations, so that a unit
    // whose plan is known does not rebuild them on the way.
    void Reserve(std::size_t registrations);
    // Forgets every entry (a shared store keeps its texts until its owner
    // clears it).
    void Clear();
    // Forgets the entries of the classes and types whose descriptions lie
    // in `object` (a loaded library's place, LoadedObjectOf) with their
    // field texts; the others keep their order, look-ups and texts, kept
    // again in `into`, which then takes the place of the registry's store
    // (as CallLog::ForgetSubjectsIn).
    void ForgetSubjectsIn(std::span<const char> object, TextStore& into);

private:
    static constexpr std::uint32_t kNone = RemotableTypeEntry::kNone;
    // The look-ups are open-addressing tables of entry indexes (a power of
    // two of slots, at most half of them used, kNone where empty), so that a
    // registration of hundreds of classes allocates a few tables rather
    // than a node per class: the first entry of each namespace and XML name,
    // and the first entry of each class or type, whose further entries
    // follow from it through nextOfType.
    static std::size_t HashOf(const TypeInfo* type);
    static std::size_t HashOf(std::string_view xmlName);
    std::uint32_t FirstOfType(const TypeInfo* type) const;
    // Room in both tables for `count` entries in all.
    void Fit(std::size_t count);
    // The call logged, its arguments as kept when the log keeps them in this
    // registry's store (else none).
    std::span<const CallArgument> Log(std::string_view operation, const TypeInfo& type,
                                      std::initializer_list<CallArgument> args);
    // `textsKept`: the entry's texts are in the store already.
    void Add(RemotableTypeEntry entry, bool textsKept);

    CallLog* log_;
    ChunkedList<RemotableTypeEntry> entries_;
    ChunkedList<RemotablePropName> props_;
    std::vector<std::uint32_t> byXmlName_, byType_;
    std::size_t xmlNames_ = 0, types_ = 0;  // slots used
    TextStore ownTexts_;
    TextStore* texts_;
};

}  // namespace soap

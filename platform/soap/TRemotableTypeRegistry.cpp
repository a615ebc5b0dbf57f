// TRemotableTypeRegistry: registration and look-ups of remotable types.
#include "platform/soap/TRemotableTypeRegistry.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/soap/ReadOnlySegments.h"

namespace soap {

// Checked only where pointers are 8 bytes; other targets skip the size check.
static_assert(sizeof(void*) != 8 || sizeof(RemotableTypeEntry) == 72, "an entry is one record of 72 bytes");

std::string_view MultiRefOptionName(TObjectMultiRefOption option) {
    switch (option) {
    case ocDefault: return "ocDefault";
    case ocMultiRef: return "ocMultiRef";
    case ocNoMultiRef: return "ocNoMultiRef";
    }
    return "?";
}

// Callers keep only the low bits (mask of the table size). Shifting the product right by 16 moves
// its better-mixed high bits down into those low bits.
std::size_t TRemotableTypeRegistry::HashOf(const TypeInfo* type) {
    // Descriptions are at least 8 bytes apart; the multiplier spreads the rest.
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9e3779b97f4a7c15ull >> 16);
}

// The XML name alone: it tells nearly every entry apart, and namespaces are
// long texts that a unit's classes share. Of the name, its length and its
// first, middle and last eight bytes (what there is of a short one): the
// names of a registration differ there, and a long name is not read whole.
// Names alike in all of those only share a chain, where the comparison tells
// them apart.
std::size_t TRemotableTypeRegistry::HashOf(std::string_view xmlName) {
    // Reads up to eight bytes starting at `at`; a shorter tail leaves the upper bytes zero. Each
    // call site guarantees at < size.
    const auto word = [&](std::size_t at) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, xmlName.data() + at, std::min<std::size_t>(8, xmlName.size() - at));
        return bytes;
    };
    // Which words are read depends on the length. Size 7 reads word(0) only. Size 12 reads word(0)
    // and word(4), which overlap. Size 20 reads word(0), word(12) and word(6).
    const std::size_t size = xmlName.size();
    std::uint64_t hash = size * 0x9e3779b97f4a7c15ull;
    if (size > 0) {
        hash = (hash ^ word(0)) * 0xff51afd7ed558ccdull;
        if (size > 8) hash = (hash ^ word(size - 8)) * 0xc4ceb9fe1a85ec53ull;
        if (size > 16) hash = (hash ^ word(size / 2 - 4)) * 0xff51afd7ed558ccdull;
    }
    // Folds the high half into the low half, since only low bits survive the mask.
    return static_cast<std::size_t>(hash ^ hash >> 32);
}

// Linear probing stops at the type's slot or at an empty one. It always ends because the tables
// are kept at most half full. An empty slot means the type is unregistered and yields kNone.
std::uint32_t TRemotableTypeRegistry::FirstOfType(const TypeInfo* type) const {
    if (byType_.empty()) return kNone;
    const std::size_t mask = byType_.size() - 1;
    for (std::size_t at = HashOf(type) & mask;; at = (at + 1) & mask) {
        const std::uint32_t index = byType_[at];
        if (index == kNone || entries_[index].type == type) return index;
    }
}

// slots is the smallest power of two, at least 64, holding twice count. For count 40: 64 < 80, so
// 128. The tables never shrink; a request that fits returns untouched.
void TRemotableTypeRegistry::Fit(std::size_t count) {
    std::size_t slots = 64;
    while (slots < 2 * count) slots *= 2;
    if (slots <= byType_.size()) return;
    // Rebuilt from the entries in order: the first of each key is found first.
    byType_.assign(slots, kNone);
    byXmlName_.assign(slots, kNone);
    // The used-slot counts are recomputed, because repeated keys take no slot of their own.
    types_ = xmlNames_ = 0;
    const std::size_t mask = slots - 1;
    for (std::uint32_t index = 0; index < entries_.size(); ++index) {
        const RemotableTypeEntry& entry = entries_[index];
        std::size_t at = HashOf(entry.type) & mask;
        // A later entry of an already indexed type stops at that type's slot and is not entered.
        // Its nextOfType link still holds, because entry indexes do not change in a rebuild.
        for (; byType_[at] != kNone; at = (at + 1) & mask)
            if (entries_[byType_[at]].type == entry.type) break;
        if (byType_[at] == kNone) {
            byType_[at] = index;
            ++types_;
        }
        at = HashOf(entry.XmlName()) & mask;
        // Likewise only the first entry of each namespace and XML name pair takes a slot.
        for (; byXmlName_[at] != kNone; at = (at + 1) & mask) {
            const RemotableTypeEntry& first = entries_[byXmlName_[at]];
            if (SameBytes(first.XmlName(), entry.XmlName()) && SameBytes(first.uri, entry.uri)) break;
        }
        if (byXmlName_[at] == kNone) {
            byXmlName_[at] = index;
            ++xmlNames_;
        }
    }
}

// Returns an empty span when there is no log, or when the log keeps its texts in another store.
// Callers then copy the texts themselves.
std::span<const CallArgument> TRemotableTypeRegistry::Log(std::string_view operation, const TypeInfo& type,
                                                          std::initializer_list<CallArgument> args) {
    if (!log_) return {};
    const std::span<const CallArgument> kept = log_->Add(operation, type.name, args);
    return log_->KeepsTextsIn(texts_) ? kept : std::span<const CallArgument>();
}

void TRemotableTypeRegistry::Add(RemotableTypeEntry entry, bool textsKept) {
    // The same class under the same name has no effect. Units that share
    // types repeat most of their registrations, so the check looks only at
    // the names this class already has.
    const std::uint32_t first = FirstOfType(entry.type);
    // Only the internal name is compared, so a repeat with another namespace or external name is
    // also dropped. `last` ends on the chain's tail, where a new entry is linked.
    std::uint32_t last = first;
    for (std::uint32_t at = first; at != kNone; at = entries_[at].nextOfType) {
        if (SameBytes(entries_[at].name, entry.name)) return;
        last = at;
    }
    // kNone marks empty slots and chain ends, so it can never be an entry index.
    if (entries_.size() >= kNone - 1) throw std::length_error("Too many remotable type registrations");
    // Texts are copied into the store so the entry outlives the caller's strings.
    if (!textsKept) {
        entry.uri = texts_->Keep(entry.uri);
        entry.name = texts_->Keep(entry.name);
        entry.externalName = texts_->Keep(entry.externalName);
    }
    // Growth happens when one more used slot could pass half the table. On the first Add the
    // tables are empty, so 2 > 0 calls Fit(1), which makes 64 slots. `first` and `last` are entry
    // indexes, so they stay valid across the rebuild.
    if (2 * (std::max(types_, xmlNames_) + 1) > byType_.size())
        Fit(std::max<std::size_t>(entries_.size() + 1, 2 * entries_.size()));
    const auto index = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(std::move(entry));
    const RemotableTypeEntry& added = entries_.back();
    const std::size_t mask = byType_.size() - 1;
    // Only a class's first entry takes a byType_ slot; later ones are reached through the chain.
    if (first == kNone) {
        std::size_t at = HashOf(added.type) & mask;
        while (byType_[at] != kNone) at = (at + 1) & mask;
        byType_[at] = index;
        ++types_;
    } else {
        entries_[last].nextOfType = index;
    }
    std::size_t at = HashOf(added.XmlName()) & mask;
    // If the pair is already indexed, the new entry stays in entries_ and its type chain but not
    // in this table. FindType keeps returning the earlier entry.
    for (; byXmlName_[at] != kNone; at = (at + 1) & mask) {
        const RemotableTypeEntry& known = entries_[byXmlName_[at]];
        if (SameBytes(known.XmlName(), added.XmlName()) && SameBytes(known.uri, added.uri)) return;
    }
    byXmlName_[at] = index;
    ++xmlNames_;
}

void TRemotableTypeRegistry::RegisterXSClass(const TypeInfo& cls, std::string_view uri, std::string_view name,
                                             std::string_view extName, bool isScalar,
                                             TObjectMultiRefOption multiRefOption) {
    // Logging happens before Add, so even a registration that Add drops is recorded.
    const auto kept = Log("RegisterXSClass", cls,
                          {CallArgument::Quoted(uri), CallArgument::Quoted(name), CallArgument::Quoted(extName),
                           CallArgument::Plain(isScalar ? "true" : "false"),
                           CallArgument::Plain(MultiRefOptionName(multiRefOption))});
    // kept[0], kept[1] and kept[2] are the uri, name and extName, in argument order.
    if (!kept.empty())
        Add({.type = &cls, .uri = kept[0].text(), .name = kept[1].text(), .externalName = kept[2].text(),
             .isClass = true, .isScalar = isScalar, .multiRefOption = multiRefOption},
            true);
    else
        Add({.type = &cls, .uri = uri, .name = name, .externalName = extName, .isClass = true, .isScalar = isScalar,
             .multiRefOption = multiRefOption},
            false);
}

void TRemotableTypeRegistry::RegisterXSInfo(const TypeInfo& info, std::string_view uri, std::string_view name,
                                            std::string_view extName) {
    const auto kept = Log("RegisterXSInfo", info,
                          {CallArgument::Quoted(uri), CallArgument::Quoted(name), CallArgument::Quoted(extName)});
    if (!kept.empty())
        Add({.type = &info, .uri = kept[0].text(), .name = kept[1].text(), .externalName = kept[2].text()}, true);
    else
        Add({.type = &info, .uri = uri, .name = name, .externalName = extName}, false);
}

void TRemotableTypeRegistry::RegisterExternalPropName(const TypeInfo& info, std::string_view internalName,
                                                      std::string_view externalName) {
    const auto kept = Log("RegisterExternalPropName", info,
                          {CallArgument::Quoted(internalName), CallArgument::Quoted(externalName)});
    // The text attaches to the type's first entry. For an unregistered type the call is still
    // logged but nothing is stored.
    if (const std::uint32_t first = FirstOfType(&info); first != kNone) {
        if (props_.size() >= kNone - 1) throw std::length_error("Too many external property names");
        const auto index = static_cast<std::uint32_t>(props_.size());
        if (!kept.empty()) props_.push_back({kept[0].text(), kept[1].text()});
        else props_.push_back({texts_->Keep(internalName), texts_->Keep(externalName)});
        RemotableTypeEntry& entry = entries_[first];
        // Appending at the tail keeps registration order for PropNames; firstProp is set only
        // while the list is empty.
        if (entry.lastProp == kNone) entry.firstProp = index;
        else props_[entry.lastProp].next = index;
        entry.lastProp = index;
    }
}

// Probing starts at the XML name's slot and stops at an empty slot. A match needs both the name
// and the namespace to be equal.
const TypeInfo* TRemotableTypeRegistry::FindType(std::string_view uri, std::string_view xmlName) const {
    if (byXmlName_.empty()) return nullptr;
    const std::size_t mask = byXmlName_.size() - 1;
    for (std::size_t at = HashOf(xmlName) & mask; byXmlName_[at] != kNone; at = (at + 1) & mask) {
        const RemotableTypeEntry& entry = entries_[byXmlName_[at]];
        if (entry.XmlName() == xmlName && entry.uri == uri) return entry.type;
    }
    return nullptr;
}

const RemotableTypeEntry* TRemotableTypeRegistry::Find(const TypeInfo& type) const {
    const std::uint32_t first = FirstOfType(&type);
    return first == kNone ? nullptr : &entries_[first];
}

std::optional<XmlTypeName> TRemotableTypeRegistry::TypeToURI(const TypeInfo& type) const {
    if (const RemotableTypeEntry* entry = Find(type))
        return XmlTypeName{std::string(entry->uri), std::string(entry->XmlName())};
    return std::nullopt;
}

// The class is searched before its parents, and the first match wins. A text registered on a
// subclass therefore hides its parent's text for the same field.
std::string TRemotableTypeRegistry::GetExternalPropName(const TypeInfo& cls, std::string_view field) const {
    for (const TypeInfo* type = &cls; type; type = type->parent ? &type->parent() : nullptr)
        if (const RemotableTypeEntry* entry = Find(*type))
            for (const auto& [name, text] : PropNames(*entry))
                if (name == field)
                    return std::string(text);
    return std::string(field);
}

// The target is the total entry count. When the tables are already large enough, nothing changes.
void TRemotableTypeRegistry::Reserve(std::size_t registrations) { Fit(entries_.size() + registrations); }

// A shared store is left untouched; only the registry's own store is cleared.
void TRemotableTypeRegistry::Clear() {
    entries_.clear();
    props_.clear();
    byXmlName_.clear();
    byType_.clear();
    types_ = xmlNames_ = 0;
    if (texts_ == &ownTexts_) ownTexts_.Clear();
}

void TRemotableTypeRegistry::ForgetSubjectsIn(std::span<const char> object, TextStore& into) {
    // The entries kept are entered again in their order, so that each
    // look-up finds the same first entry as before; the field texts stay
    // on the first entry of their class or type.
    struct KeptProp {
        // An index into the new `entries`, used to find the class once the tables are rebuilt.
        std::size_t entry;  // in `entries`
        std::string_view field, text;
    };
    std::vector<RemotableTypeEntry> entries;
    std::vector<KeptProp> props;
    for (const RemotableTypeEntry& entry : entries_) {
        // Entries whose description Holds places inside `object` are dropped together with their
        // field texts.
        if (Holds(object, entry.type)) continue;
        for (const auto& [field, text] : PropNames(entry)) props.push_back({entries.size(), field, text});
        RemotableTypeEntry copy = entry;
        // Links are reset because Add and the loop below rebuild them against the new indexes.
        copy.nextOfType = copy.firstProp = copy.lastProp = kNone;
        copy.uri = into.Keep(copy.uri);
        copy.name = into.Keep(copy.name);
        copy.externalName = into.Keep(copy.externalName);
        entries.push_back(copy);
    }
    entries_.clear();
    props_.clear();
    byXmlName_.clear();
    byType_.clear();
    types_ = xmlNames_ = 0;
    // Sizing the tables first spares Add any rebuilds along the way.
    if (!entries.empty()) Fit(entries.size());
    for (const RemotableTypeEntry& entry : entries) Add(entry, true);
    for (const KeptProp& prop : props) {
        // Each field text goes back onto the first entry of its class in the new registry. Field
        // texts keep their old relative order.
        RemotableTypeEntry& entry = entries_[FirstOfType(entries[prop.entry].type)];
        const auto index = static_cast<std::uint32_t>(props_.size());
        props_.push_back({into.Keep(prop.field), into.Keep(prop.text)});
        if (entry.lastProp == kNone) entry.firstProp = index;
        else props_[entry.lastProp].next = index;
        entry.lastProp = index;
    }
    // With a shared store, the carried-over entries point into `into`, while new registrations
    // still go into the shared store.
    if (texts_ == &ownTexts_) ownTexts_ = std::move(into);
}

}  // namespace soap

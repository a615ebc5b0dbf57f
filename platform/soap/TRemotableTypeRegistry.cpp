// TRemotableTypeRegistry: registration and look-ups of remotable types.
#include "platform/soap/TRemotableTypeRegistry.h"

namespace soap {

std::string_view MultiRefOptionName(TObjectMultiRefOption option) {
    switch (option) {
    case ocDefault: return "ocDefault";
    case ocMultiRef: return "ocMultiRef";
    case ocNoMultiRef: return "ocNoMultiRef";
    }
    return "?";
}

void TRemotableTypeRegistry::Add(RemotableTypeEntry entry) {
    // The same class under the same name has no effect. Units that share
    // types repeat most of their registrations, so the check looks only at
    // the names this class already has.
    auto [found, isNew] = byType_.try_emplace(entry.type);
    TypeNames& known = found->second;
    for (std::string_view name : known.names)
        if (name == entry.name) return;
    entry.uri = texts_.Keep(entry.uri);
    entry.name = texts_.Keep(entry.name);
    entry.externalName = texts_.Keep(entry.externalName);
    known.names.push_back(entry.name);
    const std::size_t index = entries_.size();
    if (isNew) known.first = index;
    firstByXmlName_.try_emplace(Key{entry.uri, entry.XmlName()}, index);
    entries_.push_back(std::move(entry));
}

void TRemotableTypeRegistry::RegisterXSClass(const TypeInfo& cls, std::string_view uri, std::string_view name,
                                             std::string_view extName, bool isScalar,
                                             TObjectMultiRefOption multiRefOption) {
    if (log_)
        log_->Add("RegisterXSClass", cls.name,
                  {CallArgument::Quoted(uri), CallArgument::Quoted(name), CallArgument::Quoted(extName),
                   CallArgument::Plain(isScalar ? "true" : "false"),
                   CallArgument::Plain(MultiRefOptionName(multiRefOption))});
    Add({&cls, true, uri, name, extName, isScalar, multiRefOption, {}});
}

void TRemotableTypeRegistry::RegisterXSInfo(const TypeInfo& info, std::string_view uri, std::string_view name,
                                            std::string_view extName) {
    if (log_)
        log_->Add("RegisterXSInfo", info.name,
                  {CallArgument::Quoted(uri), CallArgument::Quoted(name), CallArgument::Quoted(extName)});
    Add({&info, false, uri, name, extName, false, ocDefault, {}});
}

void TRemotableTypeRegistry::RegisterExternalPropName(const TypeInfo& info, std::string_view internalName,
                                                      std::string_view externalName) {
    if (log_)
        log_->Add("RegisterExternalPropName", info.name,
                  {CallArgument::Quoted(internalName), CallArgument::Quoted(externalName)});
    auto found = byType_.find(&info);
    if (found != byType_.end())
        entries_[found->second.first].propNames.emplace_back(texts_.Keep(internalName), texts_.Keep(externalName));
}

const TypeInfo* TRemotableTypeRegistry::FindType(std::string_view uri, std::string_view xmlName) const {
    auto found = firstByXmlName_.find(Key{uri, xmlName});
    return found == firstByXmlName_.end() ? nullptr : entries_[found->second].type;
}

const RemotableTypeEntry* TRemotableTypeRegistry::Find(const TypeInfo& type) const {
    auto found = byType_.find(&type);
    return found == byType_.end() ? nullptr : &entries_[found->second.first];
}

std::optional<XmlTypeName> TRemotableTypeRegistry::TypeToURI(const TypeInfo& type) const {
    if (const RemotableTypeEntry* entry = Find(type))
        return XmlTypeName{std::string(entry->uri), std::string(entry->XmlName())};
    return std::nullopt;
}

std::string TRemotableTypeRegistry::GetExternalPropName(const TypeInfo& cls, std::string_view field) const {
    for (const TypeInfo* type = &cls; type; type = type->parent ? &type->parent() : nullptr)
        if (const RemotableTypeEntry* entry = Find(*type))
            for (const auto& [name, text] : entry->propNames)
                if (name == field)
                    return std::string(text);
    return std::string(field);
}

void TRemotableTypeRegistry::Reserve(std::size_t registrations) {
    entries_.reserve(entries_.size() + registrations);
    firstByXmlName_.reserve(firstByXmlName_.size() + registrations);
    byType_.reserve(byType_.size() + registrations);
}

void TRemotableTypeRegistry::Clear() {
    entries_.clear();
    firstByXmlName_.clear();
    byType_.clear();
    texts_.Clear();
}

}  // namespace soap

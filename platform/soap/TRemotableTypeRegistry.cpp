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

std::string TRemotableTypeRegistry::Key(std::string_view uri, std::string_view xmlName) {
    std::string key;
    key.reserve(uri.size() + xmlName.size() + 1);
    key.append(uri).append(1, '\n').append(xmlName);
    return key;
}

void TRemotableTypeRegistry::Add(RemotableTypeEntry entry) {
    // The same class under the same name has no effect. Units that share
    // types repeat most of their registrations, so the check looks only at
    // the names this class already has.
    std::vector<std::string>& names = namesByType_[entry.type];
    for (const std::string& name : names)
        if (name == entry.name) return;
    names.push_back(entry.name);
    std::size_t index = entries_.size();
    firstByXmlName_.try_emplace(Key(entry.uri, entry.XmlName()), index);
    firstByType_.try_emplace(entry.type, index);
    entries_.push_back(std::move(entry));
}

void TRemotableTypeRegistry::RegisterXSClass(const TypeInfo& cls, std::string_view uri, std::string_view name,
                                             std::string_view extName, bool isScalar,
                                             TObjectMultiRefOption multiRefOption) {
    if (log_)
        log_->Add({"RegisterXSClass", std::string(cls.name),
                   {QuoteText(uri), QuoteText(name), QuoteText(extName), isScalar ? "true" : "false",
                    std::string(MultiRefOptionName(multiRefOption))}});
    Add({&cls, true, std::string(uri), std::string(name), std::string(extName), isScalar, multiRefOption, {}});
}

void TRemotableTypeRegistry::RegisterXSInfo(const TypeInfo& info, std::string_view uri, std::string_view name,
                                            std::string_view extName) {
    if (log_)
        log_->Add({"RegisterXSInfo", std::string(info.name), {QuoteText(uri), QuoteText(name), QuoteText(extName)}});
    Add({&info, false, std::string(uri), std::string(name), std::string(extName), false, ocDefault, {}});
}

void TRemotableTypeRegistry::RegisterExternalPropName(const TypeInfo& info, std::string_view internalName,
                                                      std::string_view externalName) {
    if (log_)
        log_->Add({"RegisterExternalPropName", std::string(info.name),
                   {QuoteText(internalName), QuoteText(externalName)}});
    auto found = firstByType_.find(&info);
    if (found != firstByType_.end())
        entries_[found->second].propNames.emplace_back(internalName, externalName);
}

const TypeInfo* TRemotableTypeRegistry::FindType(std::string_view uri, std::string_view xmlName) const {
    auto found = firstByXmlName_.find(Key(uri, xmlName));
    return found == firstByXmlName_.end() ? nullptr : entries_[found->second].type;
}

const RemotableTypeEntry* TRemotableTypeRegistry::Find(const TypeInfo& type) const {
    auto found = firstByType_.find(&type);
    return found == firstByType_.end() ? nullptr : &entries_[found->second];
}

std::optional<XmlTypeName> TRemotableTypeRegistry::TypeToURI(const TypeInfo& type) const {
    if (const RemotableTypeEntry* entry = Find(type))
        return XmlTypeName{entry->uri, entry->XmlName()};
    return std::nullopt;
}

std::string TRemotableTypeRegistry::GetExternalPropName(const TypeInfo& cls, std::string_view field) const {
    for (const TypeInfo* type = &cls; type; type = type->parent ? &type->parent() : nullptr)
        if (const RemotableTypeEntry* entry = Find(*type))
            for (const auto& [name, text] : entry->propNames)
                if (name == field)
                    return text;
    return std::string(field);
}

void TRemotableTypeRegistry::Clear() {
    entries_.clear();
    firstByXmlName_.clear();
    firstByType_.clear();
    namesByType_.clear();
}

}  // namespace soap

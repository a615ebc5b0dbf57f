// TInvokableClassRegistry: registration and look-ups of service interfaces.
#include "platform/soap/TInvokableClassRegistry.h"

#include "platform/rtl/FormatSettings.h"

namespace soap {

std::string_view InvokeOptionName(TIntfInvokeOption option) {
    switch (option) {
    case ioDefault: return "ioDefault";
    case ioDocument: return "ioDocument";
    case ioLiteral: return "ioLiteral";
    case ioHasDefaultSOAPAction: return "ioHasDefaultSOAPAction";
    case ioHasReturnParamNames: return "ioHasReturnParamNames";
    case ioHasNamespace: return "ioHasNamespace";
    case ioIsAppServerSOAP: return "ioIsAppServerSOAP";
    case ioHasAllSOAPActions: return "ioHasAllSOAPActions";
    case ioHasUDDIInfo: return "ioHasUDDIInfo";
    case ioSOAP12: return "ioSOAP12";
    }
    return "?";
}

void TInvokableClassRegistry::Log(std::string_view operation, const InterfaceInfo& info,
                                  std::initializer_list<CallArgument> args) {
    if (log_)
        log_->Add(operation, info.name, args);
}

InterfaceEntry* TInvokableClassRegistry::FindEntry(const InterfaceInfo& info) {
    for (InterfaceEntry& entry : entries_)
        if (entry.info == &info)
            return &entry;
    return nullptr;
}

const InterfaceEntry* TInvokableClassRegistry::Find(const InterfaceInfo& info) const {
    return const_cast<TInvokableClassRegistry*>(this)->FindEntry(info);
}

const InterfaceEntry* TInvokableClassRegistry::FindByName(std::string_view name) const {
    for (const InterfaceEntry& entry : entries_)
        if (rtl::SameText(entry.info->name, name))
            return &entry;
    return nullptr;
}

const InterfaceEntry* TInvokableClassRegistry::FindByGUID(std::string_view guid) const {
    for (const InterfaceEntry& entry : entries_)
        if (rtl::SameText(entry.info->guid, guid))
            return &entry;
    return nullptr;
}

void TInvokableClassRegistry::RegisterInterface(const InterfaceInfo& info, std::string_view namespaceURI,
                                                std::string_view wsdlEncoding, std::string_view doc,
                                                std::string_view extName) {
    Log("RegisterInterface", info,
        {CallArgument::Quoted(namespaceURI), CallArgument::Quoted(wsdlEncoding), CallArgument::Quoted(doc),
         CallArgument::Quoted(extName)});
    if (FindEntry(info))
        return;
    InterfaceEntry entry;
    entry.info = &info;
    entry.namespaceURI = texts_->Keep(namespaceURI);
    entry.wsdlEncoding = texts_->Keep(wsdlEncoding);
    entry.documentation = texts_->Keep(doc);
    entry.externalName = texts_->Keep(extName);
    if (!namespaceURI.empty())
        entry.options |= OptionBit(ioHasNamespace);
    entries_.push_back(std::move(entry));
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const InterfaceInfo& info,
                                                        std::string_view defSOAPAction) {
    Log("RegisterDefaultSOAPAction", info, {CallArgument::Quoted(defSOAPAction)});
    if (InterfaceEntry* entry = FindEntry(info)) {
        entry->defaultSOAPAction = texts_->Keep(defSOAPAction);
        if (!defSOAPAction.empty())
            entry->options |= OptionBit(ioHasDefaultSOAPAction);
    }
}

void TInvokableClassRegistry::RegisterInvokeOptions(const InterfaceInfo& info, TIntfInvokeOption option) {
    Log("RegisterInvokeOptions", info, {CallArgument::Plain(InvokeOptionName(option))});
    if (InterfaceEntry* entry = FindEntry(info))
        entry->options |= OptionBit(option);
}

void TInvokableClassRegistry::RegisterMethodInfo(const InterfaceInfo& info, std::string_view internalName,
                                                 std::string_view externalName, std::string_view returnName,
                                                 unsigned xmlOptions) {
    Log("RegisterMethodInfo", info,
        {CallArgument::Quoted(internalName), CallArgument::Quoted(externalName), CallArgument::Quoted(returnName),
         CallArgument::Count(xmlOptions)});
    InterfaceEntry* entry = FindEntry(info);
    if (!entry)
        return;
    for (MethodInfoEntry& method : entry->methods)
        if (method.internalName.size() == internalName.size() && rtl::SameText(method.internalName, internalName)) {
            method.externalName = texts_->Keep(externalName);
            method.returnName = texts_->Keep(returnName);
            method.xmlOptions = xmlOptions;
            return;
        }
    entry->methods.push_back({texts_->Keep(internalName), texts_->Keep(externalName), texts_->Keep(returnName),
                              xmlOptions});
}

void TInvokableClassRegistry::RegisterParamInfo(const InterfaceInfo& info, std::string_view methodName,
                                                std::string_view internalParamName,
                                                std::string_view externalParamName,
                                                std::string_view namespaceText, unsigned xmlOptions) {
    Log("RegisterParamInfo", info,
        {CallArgument::Quoted(methodName), CallArgument::Quoted(internalParamName),
         CallArgument::Quoted(externalParamName), CallArgument::Quoted(namespaceText), CallArgument::Count(xmlOptions)});
    InterfaceEntry* entry = FindEntry(info);
    if (!entry)
        return;
    // Lengths first: a unit registers hundreds of parameters, each checked
    // against those before it.
    for (ParamInfoEntry& param : entry->params)
        if (param.internalName.size() == internalParamName.size() && param.methodName.size() == methodName.size() &&
            rtl::SameText(param.internalName, internalParamName) && rtl::SameText(param.methodName, methodName)) {
            param.externalName = texts_->Keep(externalParamName);
            param.namespaceText = texts_->Keep(namespaceText);
            param.xmlOptions |= xmlOptions;
            return;
        }
    entry->params.push_back({texts_->Keep(methodName), texts_->Keep(internalParamName),
                             texts_->Keep(externalParamName), texts_->Keep(namespaceText), xmlOptions});
}

std::string TInvokableClassRegistry::SOAPAction(const InterfaceInfo& info, std::string_view operation) const {
    const InterfaceEntry* entry = Find(info);
    if (!entry)
        throw ESOAPRegistryError("Interface " + std::string(info.name) + " is not registered");
    const OperationDecl* op = info.FindOperation(operation);
    if (!op)
        throw ESOAPRegistryError("Interface " + std::string(info.name) + " has no operation " + std::string(operation));
    static constexpr std::string_view placeholder = "%operationName%";
    std::string action(entry->defaultSOAPAction);
    if (std::size_t at = action.find(placeholder); at != std::string::npos)
        action.replace(at, placeholder.size(), op->name);
    return action;
}

const MethodInfoEntry* TInvokableClassRegistry::MethodInfo(const InterfaceInfo& info,
                                                           std::string_view operation) const {
    if (const InterfaceEntry* entry = Find(info))
        for (const MethodInfoEntry& method : entry->methods)
            if (rtl::SameText(method.internalName, operation))
                return &method;
    return nullptr;
}

const ParamInfoEntry* TInvokableClassRegistry::ParamInfo(const InterfaceInfo& info, std::string_view operation,
                                                         std::string_view param) const {
    if (const InterfaceEntry* entry = Find(info))
        for (const ParamInfoEntry& p : entry->params)
            if (rtl::SameText(p.methodName, operation) && rtl::SameText(p.internalName, param))
                return &p;
    return nullptr;
}

}  // namespace soap

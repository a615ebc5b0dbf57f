// ContractSupport: building interface descriptions and the registration steps
// that the unit definition files expand to.
#include "platform/soap/ContractSupport.h"

namespace soap::detail {

// Makes two passes over the items up to the first one with an empty name. The first counts
// operations and parameters so that Reserve is called once, and the second adds them in order.
// Items after the empty one are never read.
InterfaceInfo BuildInterface(std::string_view name, std::string_view guid, std::string_view unitName,
                             std::span<const InterfaceItem> items) {
    InterfaceInfo info(name, guid, unitName);
    std::size_t operations = 0, params = 0;
    for (const InterfaceItem& item : items) {
        if (item.name.empty())
            break;
        ++(item.isOperation ? operations : params);
    }
    info.Reserve(operations, params);
    for (const InterfaceItem& item : items) {
        if (item.name.empty())
            break;
        if (item.isOperation)
            info.AddOperation(item.name, item.kind, item.type);
        else
            info.AddParam({item.name, item.kind, item.type, item.direction});
    }
    return info;
}

void RegisterInterfaceSteps(TInvokableClassRegistry& registry, const InterfaceInfo& info,
                            std::string_view namespaceURI, std::string_view wsdlEncoding,
                            std::string_view defaultSOAPAction, TIntfInvokeOption option) {
    // The last two arguments are always empty texts. Invoke options are registered only for an
    // option other than ioDefault, after the other two steps.
    registry.RegisterInterface(info, namespaceURI, wsdlEncoding, "", "");
    registry.RegisterDefaultSOAPAction(info, defaultSOAPAction);
    if (option != ioDefault)
        registry.RegisterInvokeOptions(info, option);
}

void RegisterClass(TRemotableTypeRegistry& registry, const TypeInfo& cls, std::string_view uri,
                   std::string_view identifier, std::string_view xmlName) {
    // The external name is passed empty when it equals the identifier. Identifier Retorno2 with
    // XML name Retorno passes Retorno, and Retorno with Retorno passes empty text.
    registry.RegisterXSClass(cls, uri, identifier, xmlName == identifier ? std::string_view() : xmlName, false,
                             ocDefault);
}

void RegisterInfo(TRemotableTypeRegistry& registry, const TypeInfo& info, std::string_view uri,
                  std::string_view identifier, std::string_view xmlName) {
    // The external name follows the same rule as in RegisterClass.
    registry.RegisterXSInfo(info, uri, identifier, xmlName == identifier ? std::string_view() : xmlName);
}

}  // namespace soap::detail

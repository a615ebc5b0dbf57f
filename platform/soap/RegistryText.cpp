// RegistryText: the text form of the registries.
#include "platform/soap/RegistryText.h"

namespace soap {

namespace {

// Writes one interface in a fixed order: a header line with name, GUID and unit; a line with
// namespace, encoding and options; the action line; then one line per declared operation, per
// method info and per parameter info.
void FormatInterface(const InterfaceEntry& entry, std::string& out) {
    const InterfaceInfo& info = *entry.info;
    out.append("interface ").append(info.name).append(" ").append(info.guid).append(" unit ").append(info.unitName);
    out += "\n";
    out += "  namespace " + QuoteText(entry.namespaceURI) + " encoding " + QuoteText(entry.wsdlEncoding) +
           " options";
    // Walks every option value from ioDefault to ioSOAP12 in enumeration order, so the names come
    // out in declaration order whatever order they were registered in; with bits 3 and 5 set it
    // writes " ioHasDefaultSOAPAction ioHasNamespace".
    for (unsigned option = ioDefault; option <= ioSOAP12; ++option)
        if (entry.HasOption(static_cast<TIntfInvokeOption>(option)))
            out.append(" ").append(InvokeOptionName(static_cast<TIntfInvokeOption>(option)));
    out += "\n  action " + QuoteText(entry.defaultSOAPAction) + "\n";
    for (const OperationDecl& op : info.operations) {
        out.append("  operation ").append(op.name).append("(");
        for (std::size_t i = 0; i < op.params.size(); ++i) {
            const ParamDecl& param = op.params[i];
            // The first parameter gets no separator and each later one gets ", ", giving "(const
            // a: string, b: int)".
            out.append(i ? ", " : "").append(DirectionName(param.direction)).append(" ").append(param.name);
            out += ": " + TypeName(param.kind, param.type);
        }
        out += ")";
        // An operation whose result kind is TypeKind::None is written without a ": type" suffix.
        if (op.resultKind != TypeKind::None)
            out += ": " + TypeName(op.resultKind, op.resultType);
        out += "\n";
    }
    // Method and parameter infos appear in registration order, with their option words as decimal
    // numbers.
    for (const MethodInfoEntry& method : entry.methods)
        out.append("  method ").append(method.internalName).append(" external ")
            .append(QuoteText(method.externalName)).append(" return ").append(QuoteText(method.returnName))
            .append(" options ").append(std::to_string(method.xmlOptions)).append("\n");
    for (const ParamInfoEntry& param : entry.params)
        out.append("  param ").append(param.methodName).append(".").append(param.internalName)
            .append(" external ").append(QuoteText(param.externalName)).append(" namespace ")
            .append(QuoteText(param.namespaceText)).append(" options ").append(std::to_string(param.xmlOptions))
            .append("\n");
}

// Writes one type entry: "class" or "type" by isClass, its name, URI, wire name and any external
// name, then its parent, fields, items, alias kind, values and external field names; the registry
// is passed only for PropNames.
void FormatType(const TRemotableTypeRegistry& types, const RemotableTypeEntry& entry, std::string& out) {
    const TypeInfo& type = *entry.type;
    out += std::string(entry.isClass ? "class " : "type ") + std::string(type.name) + " " + QuoteText(entry.uri) +
           " " + QuoteText(entry.name);
    if (!entry.externalName.empty())
        out += " external " + QuoteText(entry.externalName);
    out += "\n";
    if (type.parent)
        out += "  parent " + std::string(type.parent().name) + "\n";
    for (const FieldInfo& field : type.fields)
        out += "  field " + std::string(field.name) + ": " + TypeName(field.kind, field.type) + " flags " +
               std::to_string(field.flags) + "\n";
    // Only the two array kinds get an items line, and an alias gets only the kind of what it
    // aliases.
    if (type.kind == TypeKind::ContractArray || type.kind == TypeKind::ValueArray)
        out += "  items " + TypeName(type.itemKind, type.item) + "\n";
    if (type.kind == TypeKind::Alias)
        out += "  alias of " + std::string(KindName(type.itemKind)) + "\n";
    if (!type.values.empty()) {
        out += "  values";
        for (std::string_view value : type.values)
            out.append(" ").append(QuoteText(value));
        out += "\n";
    }
    // External field names come from the registry rather than from the entry.
    for (const auto& [field, text] : types.PropNames(entry))
        out.append("  prop ").append(field).append(" ").append(QuoteText(text)).append("\n");
}

}  // namespace

// All interfaces come before all types, and each group follows the registry's own order, so equal
// registrations give equal text.
std::string FormatRegistries(const Registries& registries) {
    std::string out;
    for (const InterfaceEntry& entry : registries.Invocation().Interfaces())
        FormatInterface(entry, out);
    for (const RemotableTypeEntry& entry : registries.Types().Entries())
        FormatType(registries.Types(), entry, out);
    return out;
}

}  // namespace soap

// TInvokableClassRegistry: registration and look-ups of service interfaces.
#include "platform/soap/TInvokableClassRegistry.h"

#include <algorithm>
#include <stdexcept>

#include "platform/rtl/FormatSettings.h"
#include "platform/soap/ReadOnlySegments.h"

namespace soap {

// Returns the enumerator's own spelling, which is used both in the log and in RegistryText; a
// value outside the enumeration gives "?".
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

// Without a log, nothing is recorded and the span is empty. When the log keeps its texts in this
// registry's store, the kept arguments are returned so that the entry can view the same bytes
// instead of keeping them twice. Otherwise, an empty span makes Kept copy each text into the
// store.
std::span<const CallArgument> TInvokableClassRegistry::Log(std::string_view operation, const InterfaceInfo& info,
                                                           std::initializer_list<CallArgument> args) {
    if (!log_) return {};
    const std::span<const CallArgument> kept = log_->Add(operation, info.name, args);
    return log_->KeepsTextsIn(texts_) ? kept : std::span<const CallArgument>();
}

// Matches on the InterfaceInfo's address, not its name, so two infos with one name are two
// interfaces; the search is linear.
InterfaceEntry* TInvokableClassRegistry::FindEntry(const InterfaceInfo& info) {
    for (InterfaceEntry& entry : entries_)
        if (entry.info == &info)
            return &entry;
    return nullptr;
}

// Reuses FindEntry's search and hands the result back as const.
const InterfaceEntry* TInvokableClassRegistry::Find(const InterfaceInfo& info) const {
    return const_cast<TInvokableClassRegistry*>(this)->FindEntry(info);
}

// The first registered interface whose name matches without regard to case wins; the GUID search
// below works the same way.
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

// The call is logged before the duplicate check, so a repeated registration shows in the log but
// leaves the first entry as it was. The Kept indexes 0–3 follow the order of the logged arguments.
void TInvokableClassRegistry::RegisterInterface(const InterfaceInfo& info, std::string_view namespaceURI,
                                                std::string_view wsdlEncoding, std::string_view doc,
                                                std::string_view extName) {
    const auto kept = Log("RegisterInterface", info,
                          {CallArgument::Quoted(namespaceURI), CallArgument::Quoted(wsdlEncoding),
                           CallArgument::Quoted(doc), CallArgument::Quoted(extName)});
    if (FindEntry(info))
        return;
    InterfaceEntry entry;
    entry.info = &info;
    entry.namespaceURI = Kept(kept, 0, namespaceURI);
    entry.wsdlEncoding = Kept(kept, 1, wsdlEncoding);
    entry.documentation = Kept(kept, 2, doc);
    entry.externalName = Kept(kept, 3, extName);
    // Only a non-empty namespace sets ioHasNamespace.
    if (!namespaceURI.empty())
        entry.options |= OptionBit(ioHasNamespace);
    // A client registers infos of its operations and of their parameters and
    // results, so room for one of each is made at once rather than grown
    // into (room that no info reaches is never touched).
    std::size_t params = 0;
    // An operation with two parameters and a result counts 3; one with no parameters and
    // TypeKind::None as its result counts 0.
    for (const OperationDecl& operation : info.operations)
        params += operation.params.size() + (operation.resultKind == TypeKind::None ? 0 : 1);
    entry.methods.reserve(info.operations.size());
    entry.params.reserve(params);
    ParamIndex index;
    // Forty expected infos need 160 slots, so the table starts at 256 empty slots.
    index.slots.assign(ParamSlotsFor(params), kNoParam);
    // Both vectors grow together, so an entry's position is also the position of its parameter
    // table.
    entries_.push_back(std::move(entry));
    paramIndexes_.push_back(std::move(index));
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const InterfaceInfo& info,
                                                        std::string_view defSOAPAction) {
    // An unregistered interface is logged and nothing is stored. An empty pattern replaces the
    // stored one but leaves an earlier ioHasDefaultSOAPAction bit set.
    const auto kept = Log("RegisterDefaultSOAPAction", info, {CallArgument::Quoted(defSOAPAction)});
    if (InterfaceEntry* entry = FindEntry(info)) {
        entry->defaultSOAPAction = Kept(kept, 0, defSOAPAction);
        if (!defSOAPAction.empty())
            entry->options |= OptionBit(ioHasDefaultSOAPAction);
    }
}

void TInvokableClassRegistry::RegisterInvokeOptions(const InterfaceInfo& info, TIntfInvokeOption option) {
    // The option name is logged unquoted; bits only accumulate here and are never removed.
    Log("RegisterInvokeOptions", info, {CallArgument::Plain(InvokeOptionName(option))});
    if (InterfaceEntry* entry = FindEntry(info))
        entry->options |= OptionBit(option);
}

void TInvokableClassRegistry::RegisterMethodInfo(const InterfaceInfo& info, std::string_view internalName,
                                                 std::string_view externalName, std::string_view returnName,
                                                 unsigned xmlOptions) {
    const auto kept = Log("RegisterMethodInfo", info,
                          {CallArgument::Quoted(internalName), CallArgument::Quoted(externalName),
                           CallArgument::Quoted(returnName), CallArgument::Count(xmlOptions)});
    InterfaceEntry* entry = FindEntry(info);
    if (!entry)
        return;
    // Comparing lengths first rejects most names before SameText. A repeat replaces the external
    // name, return text and options, but keeps the first spelling of the internal name.
    for (MethodInfoEntry& method : entry->methods)
        if (method.internalName.size() == internalName.size() && rtl::SameText(method.internalName, internalName)) {
            method.externalName = Kept(kept, 1, externalName);
            method.returnName = Kept(kept, 2, returnName);
            method.xmlOptions = xmlOptions;
            return;
        }
    entry->methods.push_back(
        {Kept(kept, 0, internalName), Kept(kept, 1, externalName), Kept(kept, 2, returnName), xmlOptions});
}

void TInvokableClassRegistry::RegisterParamInfo(const InterfaceInfo& info, std::string_view methodName,
                                                std::string_view internalParamName,
                                                std::string_view externalParamName,
                                                std::string_view namespaceText, unsigned xmlOptions) {
    const auto kept = Log("RegisterParamInfo", info,
                          {CallArgument::Quoted(methodName), CallArgument::Quoted(internalParamName),
                           CallArgument::Quoted(externalParamName), CallArgument::Quoted(namespaceText),
                           CallArgument::Count(xmlOptions)});
    InterfaceEntry* entry = FindEntry(info);
    if (!entry)
        return;
    // The pointer difference gives the entry's position, which indexes its table in paramIndexes_.
    ParamIndex& index = paramIndexes_[static_cast<std::size_t>(entry - entries_.data())];
    // This is either the slot that holds the matching parameter or the first empty slot that
    // probing reached.
    std::size_t slot = ParamSlot(*entry, index, methodName, internalParamName);
    // The bound check covers the 0 that ParamSlot returns for an empty table.
    if (slot < index.slots.size() && index.slots[slot] != kNoParam) {
        ParamInfoEntry& param = entry->params[index.slots[slot]];
        param.externalName = Kept(kept, 2, externalParamName);
        param.namespaceText = Kept(kept, 3, namespaceText);
        // Bits are ORed, so registering options 1 and then 4 leaves 5.
        param.xmlOptions |= xmlOptions;
        return;
    }
    // kNoParam marks empty slots, so every stored index must stay below it.
    if (entry->params.size() >= kNoParam - 1) throw std::length_error("Too many parameter infos on one interface");
    entry->params.push_back({Kept(kept, 0, methodName), Kept(kept, 1, internalParamName),
                             Kept(kept, 2, externalParamName), Kept(kept, 3, namespaceText), xmlOptions});
    // Keeps the table at most half full. With 64 slots, the 33rd parameter makes 66 > 64, so the
    // table becomes 256 slots. Every parameter, the new one included, is then placed again by
    // linear probing, and the slot found earlier is dropped.
    if (2 * entry->params.size() > index.slots.size()) {
        // Room for twice as many, every parameter placed again.
        index.slots.assign(ParamSlotsFor(entry->params.size()), kNoParam);
        const std::size_t mask = index.slots.size() - 1;
        for (std::uint32_t i = 0; i < entry->params.size(); ++i) {
            const ParamInfoEntry& param = entry->params[i];
            std::size_t at = ParamHash(param.methodName, param.internalName) & mask;
            while (index.slots[at] != kNoParam) at = (at + 1) & mask;
            index.slots[at] = i;
        }
        return;
    }
    // No rebuild was needed, so the new index goes into the empty slot that ParamSlot found.
    index.slots[slot] = static_cast<std::uint32_t>(entry->params.size() - 1);
}

// Returns the smallest power of two from 64 up that is at least four times `params`: 0–16 give 64,
// 17 gives 128 and 40 gives 256. The size must be a power of two, because callers reduce hashes
// with a mask.
std::size_t TInvokableClassRegistry::ParamSlotsFor(std::size_t params) {
    std::size_t slots = 64;
    while (slots < 4 * params) slots *= 2;
    return slots;
}

std::size_t TInvokableClassRegistry::ParamHash(std::string_view methodName, std::string_view paramName) {
    // The lengths and the first, middle and last letters of both names,
    // folded as SameText folds them: names of one interface differ there,
    // and a text is not read whole for it. Names alike in all of those only
    // share a chain of the table, where SameText tells them apart.
    const auto fold = [](std::string_view text, std::size_t at) -> std::size_t {
        // An empty name gives 0 for all three letters, since it has no index to read.
        if (text.empty()) return 0;
        char c = text[at];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return static_cast<unsigned char>(c);
    };
    std::size_t hash = methodName.size() * 0x9e3779b97f4a7c15ull ^ paramName.size();
    for (std::string_view name : {methodName, paramName}) {
        // For a one-letter name, the first, middle and last letter are all index 0.
        const std::size_t last = name.empty() ? 0 : name.size() - 1;
        hash = (hash ^ fold(name, 0) ^ fold(name, last) << 8 ^ fold(name, last / 2) << 16) * 0x100000001b3ull;
    }
    // Folds the high bits down, so that the low bits kept by the mask depend on the whole product.
    return hash ^ hash >> 29;
}

// Uses linear probing from the hash's slot and stops at the matching parameter or at the first
// empty slot. Because RegisterParamInfo keeps the table at most half full, an empty slot is always
// reached.
std::size_t TInvokableClassRegistry::ParamSlot(const InterfaceEntry& entry, const ParamIndex& index,
                                               std::string_view methodName, std::string_view paramName) {
    if (index.slots.empty()) return 0;
    const std::size_t mask = index.slots.size() - 1;
    std::size_t at = ParamHash(methodName, paramName) & mask;
    for (; index.slots[at] != kNoParam; at = (at + 1) & mask) {
        const ParamInfoEntry& param = entry.params[index.slots[at]];
        if (rtl::SameText(param.internalName, paramName) && rtl::SameText(param.methodName, methodName)) break;
    }
    return at;
}

// Only the first placeholder is replaced, and it is replaced with the name that FindOperation
// returns, not with the caller's text. A pattern without a placeholder gives the same action for
// every operation.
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

// This is a linear search by internal name without regard to case; it does not use the parameter
// table.
const MethodInfoEntry* TInvokableClassRegistry::MethodInfo(const InterfaceInfo& info,
                                                           std::string_view operation) const {
    if (const InterfaceEntry* entry = Find(info))
        for (const MethodInfoEntry& method : entry->methods)
            if (rtl::SameText(method.internalName, operation))
                return &method;
    return nullptr;
}

// This is a linear scan of the entry's params; the hash table is used only while registering.
const ParamInfoEntry* TInvokableClassRegistry::ParamInfo(const InterfaceInfo& info, std::string_view operation,
                                                         std::string_view param) const {
    if (const InterfaceEntry* entry = Find(info))
        for (const ParamInfoEntry& p : entry->params)
            if (rtl::SameText(p.methodName, operation) && rtl::SameText(p.internalName, param))
                return &p;
    return nullptr;
}

// Compacts entries_ and paramIndexes_ in place with the same moves, so they stay parallel and the
// survivors keep their order. An interface goes when its InterfaceInfo's address lies in `object`.
// Every text of each survivor is then kept again in `into`, so that its views point there rather
// than at the old store.
void TInvokableClassRegistry::ForgetSubjectsIn(std::span<const char> object, TextStore& into) {
    std::size_t kept = 0;
    for (std::size_t at = 0; at < entries_.size(); ++at) {
        if (Holds(object, entries_[at].info)) continue;
        if (kept != at) {
            entries_[kept] = std::move(entries_[at]);
            paramIndexes_[kept] = std::move(paramIndexes_[at]);
        }
        ++kept;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    paramIndexes_.erase(paramIndexes_.begin() + static_cast<std::ptrdiff_t>(kept), paramIndexes_.end());
    for (InterfaceEntry& entry : entries_) {
        for (std::string_view* text : {&entry.namespaceURI, &entry.wsdlEncoding, &entry.documentation,
                                       &entry.externalName, &entry.defaultSOAPAction})
            *text = into.Keep(*text);
        for (MethodInfoEntry& method : entry.methods)
            for (std::string_view* text : {&method.internalName, &method.externalName, &method.returnName})
                *text = into.Keep(*text);
        for (ParamInfoEntry& param : entry.params)
            for (std::string_view* text :
                 {&param.methodName, &param.internalName, &param.externalName, &param.namespaceText})
                *text = into.Keep(*text);
    }
    // This runs only after every surviving text is in `into`. With a shared store, `into` is left
    // for its owner to install, as Registries does.
    if (texts_ == &ownTexts_) ownTexts_ = std::move(into);
}

}  // namespace soap

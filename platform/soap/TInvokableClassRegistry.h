// TInvokableClassRegistry: the invocation registry of service interfaces.
//
// A client unit registers each of its interfaces with its target namespace
// and encoding, its default SOAP-action pattern, its invoke options and,
// where it has them, operation and parameter infos. The registry answers what
// a caller binding the interface needs: the interface's entry, the SOAP
// action of an operation, the infos of an operation and its parameters.
// Operations and parameters are matched without regard to letter case.
//
//   inv.RegisterInterface(ISDMCep::StaticInfo(), "urn:U_SDM-ISDMCep", "utf-8");
//   inv.RegisterDefaultSOAPAction(ISDMCep::StaticInfo(), "urn:U_SDM-ISDMCep#%operationName%");
//   inv.SOAPAction(ISDMCep::StaticInfo(), "ConsultaCep") == "urn:U_SDM-ISDMCep#ConsultaCep"
#pragma once

#include <span>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/soap/CallLog.h"
#include "platform/soap/IInvokable.h"
#include "platform/soap/TextStore.h"

namespace soap {

// A look-up asked for an interface or operation that the registry lacks.
class ESOAPRegistryError : public rtl::Exception {
    using Exception::Exception;
};

enum TIntfInvokeOption : std::uint8_t {
    ioDefault,  // rpc style with SOAP encoding
    ioDocument,
    ioLiteral,
    ioHasDefaultSOAPAction,
    ioHasReturnParamNames,
    ioHasNamespace,
    ioIsAppServerSOAP,
    ioHasAllSOAPActions,
    ioHasUDDIInfo,
    ioSOAP12,
};
std::string_view InvokeOptionName(TIntfInvokeOption option);

using TIntfInvokeOptions = unsigned;  // bit (1 << option) per option
constexpr TIntfInvokeOptions OptionBit(TIntfInvokeOption option) { return 1u << option; }

// The entries' texts are views into the registry's store (TextStore.h), its
// own or the one it shares with its log, valid until that store is cleared
// or freed.
struct MethodInfoEntry {
    std::string_view internalName;
    std::string_view externalName;
    std::string_view returnName;  // "[ReturnName=\"return\"]"
    unsigned xmlOptions = 0;
};

struct ParamInfoEntry {
    std::string_view methodName;
    std::string_view internalName;
    std::string_view externalName;
    std::string_view namespaceText;  // "[Namespace=\"...\", ArrayItemName=\"...\"]" or empty
    unsigned xmlOptions = 0;
};

struct InterfaceEntry {
    const InterfaceInfo* info = nullptr;
    std::string_view namespaceURI;
    std::string_view wsdlEncoding;
    std::string_view documentation;
    std::string_view externalName;
    std::string_view defaultSOAPAction;
    TIntfInvokeOptions options = 0;
    std::vector<MethodInfoEntry> methods;  // in registration order
    std::vector<ParamInfoEntry> params;    // in registration order

    bool HasOption(TIntfInvokeOption option) const { return (options & OptionBit(option)) != 0; }
};

class TInvokableClassRegistry {
public:
    // Every call is recorded in `log` when one is given.
    // Every call is recorded in `log` when one is given; texts go into
    // `texts` when one is given (a store shared with the log, which its
    // owner clears), else into the registry's own store.
    explicit TInvokableClassRegistry(CallLog* log = nullptr, TextStore* texts = nullptr)
        : log_(log), texts_(texts ? texts : &ownTexts_) {}

    // Registering an interface again changes nothing. A namespace given sets ioHasNamespace.
    void RegisterInterface(const InterfaceInfo& info, std::string_view namespaceURI,
                           std::string_view wsdlEncoding = {}, std::string_view doc = {},
                           std::string_view extName = {});
    // "%operationName%" in the pattern stands for the operation's name; an
    // empty pattern gives every operation an empty action. A pattern given
    // sets ioHasDefaultSOAPAction.
    void RegisterDefaultSOAPAction(const InterfaceInfo& info, std::string_view defSOAPAction);
    // Adds the option to the interface's set.
    void RegisterInvokeOptions(const InterfaceInfo& info, TIntfInvokeOption option);
    // The operation's external name, return text and option word; a repeated
    // registration replaces the option word.
    void RegisterMethodInfo(const InterfaceInfo& info, std::string_view internalName,
                            std::string_view externalName, std::string_view returnName,
                            unsigned xmlOptions = 0);
    // The parameter's external name, namespace text and option bits; a repeated
    // registration adds its bits to the earlier ones.
    void RegisterParamInfo(const InterfaceInfo& info, std::string_view methodName,
                           std::string_view internalParamName, std::string_view externalParamName,
                           std::string_view namespaceText, unsigned xmlOptions = 0);
    // The calls above on an interface that is not registered record nothing
    // (they are still logged).

    const std::vector<InterfaceEntry>& Interfaces() const { return entries_; }
    // nullptr when the interface is not registered.
    const InterfaceEntry* Find(const InterfaceInfo& info) const;
    const InterfaceEntry* FindByName(std::string_view name) const;  // no case
    const InterfaceEntry* FindByGUID(std::string_view guid) const;  // no case

    // The SOAP action of an operation: the pattern with its first
    // "%operationName%" replaced by the operation's declared name. Raises
    // ESOAPRegistryError naming the interface or operation it lacks.
    std::string SOAPAction(const InterfaceInfo& info, std::string_view operation) const;
    // The infos of an operation and of one of its parameters; nullptr when none.
    const MethodInfoEntry* MethodInfo(const InterfaceInfo& info, std::string_view operation) const;
    const ParamInfoEntry* ParamInfo(const InterfaceInfo& info, std::string_view operation,
                                    std::string_view param) const;

    // Forgets every interface (a shared store keeps its texts until its
    // owner clears it).
    void Clear() {
        entries_.clear();
        paramIndexes_.clear();
        if (texts_ == &ownTexts_) ownTexts_.Clear();
    }
    // Forgets the interfaces whose descriptions lie in `object` (a loaded
    // library's place, LoadedObjectOf) with their infos; the others keep
    // their order and their texts, kept again in `into`, which then takes
    // the place of the registry's store (as CallLog::ForgetSubjectsIn).
    void ForgetSubjectsIn(std::span<const char> object, TextStore& into);

private:
    InterfaceEntry* FindEntry(const InterfaceInfo& info);
    // The call logged, its arguments as kept when the log keeps them in this
    // registry's store (else none).
    std::span<const CallArgument> Log(std::string_view operation, const InterfaceInfo& info,
                                      std::initializer_list<CallArgument> args);
    // Argument `i` as kept by the log, else `text` kept here.
    std::string_view Kept(std::span<const CallArgument> kept, std::size_t i, std::string_view text) {
        return i < kept.size() ? kept[i].text() : texts_->Keep(text);
    }

    CallLog* log_;
    std::vector<InterfaceEntry> entries_;
    // Per interface, its parameter infos by operation and parameter name
    // without regard to case: an open-addressing table of indexes into its
    // params (a power of two of slots, at most half used, kNoParam where
    // empty), so that each of hundreds of registrations finds its earlier
    // one, or that there is none, at once.
    static constexpr std::uint32_t kNoParam = 0xFFFFFFFFu;
    struct ParamIndex {
        std::vector<std::uint32_t> slots;
    };
    std::vector<ParamIndex> paramIndexes_;  // parallel to entries_
    // The slots of a table with room for twice `params` parameters.
    static std::size_t ParamSlotsFor(std::size_t params);
    static std::size_t ParamHash(std::string_view methodName, std::string_view paramName);
    // The slot of that parameter in the interface's table: its own, or the
    // empty one where it would go.
    static std::size_t ParamSlot(const InterfaceEntry& entry, const ParamIndex& index, std::string_view methodName,
                                 std::string_view paramName);
    TextStore ownTexts_;
    TextStore* texts_;
};

}  // namespace soap

// URIs of the namespaces, built once from their roles.
#include "tms/cargo/Namespaces.h"

#include <array>
#include <iterator>

#include "platform/soap/WellKnownNamespaces.h"

namespace tms::cargo {
namespace {

constexpr std::string_view kClrNames[] = {
    "",
#define TMS_NAMESPACE(Id, ClrName) ClrName,
#include "tms/cargo/defs/Namespaces.def"
};

const auto& Uris() {
    static const auto uris = [] {
        std::array<std::string, std::size(kClrNames)> all;
        all[0] = soap::WcfArraysNamespace;
        for (std::size_t i = 1; i < all.size(); ++i) all[i] = soap::DataContractNamespace(kClrNames[i]);
        return all;
    }();
    return uris;
}

}  // namespace

std::string_view ClrNamespace(Namespace ns) { return kClrNames[static_cast<std::size_t>(ns)]; }

const std::string& NamespaceUri(Namespace ns) { return Uris()[static_cast<std::size_t>(ns)]; }

}  // namespace tms::cargo

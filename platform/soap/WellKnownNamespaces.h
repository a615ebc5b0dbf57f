// The namespaces of the .NET and WCF platform, named by their role.
//
// These URIs are fixed by the platform that the outside services run on, not
// by any one service, so every client takes them from here.
//
//   soap::DataContractNamespace("VIZ.WebService")
//     == "http://schemas.datacontract.org/2004/07/VIZ.WebService"
#pragma once

#include <string>
#include <string_view>

namespace soap {

// The namespace .NET gives a service that names none; it ends in a slash.
inline constexpr std::string_view DotNetDefaultServiceNamespace = "http://tempuri.org/";
// The WCF data-contract namespace root; a CLR namespace follows
// WcfDataContractPath.
inline constexpr std::string_view WcfDataContractRoot = "http://schemas.datacontract.org";
inline constexpr std::string_view WcfDataContractPath = "/2004/07/";
// The WCF serialization namespace of the arrays of primitive types.
inline constexpr std::string_view WcfArraysNamespace = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
// The WCF message namespace (stream bodies).
inline constexpr std::string_view WcfMessageNamespace = "http://schemas.microsoft.com/Message";

// The data-contract namespace of a CLR namespace.
inline std::string DataContractNamespace(std::string_view clrNamespace) {
    return std::string(WcfDataContractRoot).append(WcfDataContractPath).append(clrNamespace);
}

}  // namespace soap

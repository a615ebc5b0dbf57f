// The namespaces of the outside services whose URI carries a host, named by
// their role and given their values here, once.
//
// The .NET default service namespace of the route-planning and NF-e data
// services is the platform's (soap::DotNetDefaultServiceNamespace). The URNs
// without a host ("urn:U_SDM-ISDMCep", "urn:ATMWebSvr", ...) stand in their
// units as they are.
#pragma once

#include <string_view>

namespace services {

// The trip-monitoring service's own namespace: its service address, path
// "/sivirafull/Service.asmx".
inline constexpr std::string_view RavexNamespace = "http://sivirafull.ravex.example/sivirafull/Service.asmx";
// The meat-traceability service's own namespace: its host's address, ending
// in "/", with no path.
inline constexpr std::string_view SafeTraceNamespace = "http://ws.safetrace.example/";
// The freight-payment-card service's own namespace: its host's address, with
// no path and no trailing "/".
inline constexpr std::string_view PamCardNamespace = "http://webservice.pamcard.example";

}  // namespace services

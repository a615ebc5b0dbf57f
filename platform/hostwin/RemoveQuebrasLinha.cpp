// Line-break removal of the freight-bill window.
#include "platform/hostwin/RemoveQuebrasLinha.h"

#include "platform/rtl/FormatSettings.h"

namespace hostwin {

std::string RemoveQuebrasLinha(std::string_view text) {
    std::string out(text);
    const size_t n = rtl::Trim(text).size();
    for (size_t i = 0; i < n && i < out.size(); ++i)
        if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
    return out;
}

}  // namespace hostwin

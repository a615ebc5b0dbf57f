// The body of the return-file fuzz targets: the input is a return file's
// bytes; reading it may fail with the readers' errors, never otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "boleto/CNABText.h"
#include "boleto/Initialization.h"
#include "boleto/TblCobranca.h"
#include "platform/rtl/Exceptions.h"

namespace boleto::fuzz {

template <class Reader>
int ReadReturn(const uint8_t* data, size_t size, Reader read) {
    static const bool registered = (InitializeUnits(), true);
    (void)registered;
    rtl::TStringList lines;
    lines.SetText(DecodeReturnText(std::string_view(reinterpret_cast<const char*>(data), size)));
    TblCobranca cobranca;
    try {
        read(cobranca, lines);
    } catch (const rtl::Exception&) {
        // The readers' refusals are the expected outcome of most inputs.
    }
    return 0;
}

}  // namespace boleto::fuzz

// The body of the return-file fuzz targets: the input is a return file's
// bytes; reading it may fail with the readers' errors, never otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "boleto/files/CNABFile.h"
#include "boleto/files/CNABText.h"
#include "boleto/Initialization.h"
#include "boleto/collection/TblCobranca.h"
#include "platform/rtl/Exceptions.h"

namespace boleto::fuzz {

template <class Reader>
int ReadReturn(const uint8_t* data, size_t size, Reader read) {
    static const bool registered = (InitializeUnits(), true);
    (void)registered;
    TblCobranca cobranca;
    try {
        // Through the loader's splitting and width rule, as a file is read.
        ReturnLines lines =
            SplitReturnText(DecodeReturnText(std::string_view(reinterpret_cast<const char*>(data), size)));
        read(cobranca, lines);
    } catch (const rtl::Exception&) {
        // The readers' refusals are the expected outcome of most inputs.
    }
    return 0;
}

}  // namespace boleto::fuzz

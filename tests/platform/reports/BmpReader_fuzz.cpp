// The bitmap reader of the pictures (slip logos, report images) on arbitrary bytes: it either decodes
// a picture whose pixels fill its size or refuses with rtl::Exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/reports/BmpReader.h"
#include "platform/rtl/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        reports::BmpImage image = reports::ReadBmp(std::string_view(reinterpret_cast<const char*>(data), size));
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
            std::abort();
    } catch (const rtl::Exception&) {
    }
    return 0;
}

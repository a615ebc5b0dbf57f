// The logo table: the stored bytes by file name and the decoded pictures.
#include "boleto/layouts/SlipLogos.h"

#include <array>
#include <cstring>

namespace boleto {

struct SlipLogoFile {
    const char* name;
    std::string_view bytes;
};
extern const SlipLogoFile kSlipLogoFiles[];  // SlipLogoData.cpp, generated

namespace {

struct LogoEntry {
    const char* file;
    SlipPictureFormat format;
};

// The leading null row takes index 0 for SlipLogoId::None. Each Logos.def line then expands here
// in the same order as in the enum, so an id indexes its own row.
constexpr LogoEntry kLogos[] = {
    {nullptr, SlipPictureFormat::Bmp},
#define LOGO(id, file, format, width, height, caption) {file, SlipPictureFormat::format},
#include "boleto/layouts/Logos.def"
};
constexpr size_t kLogoCount = sizeof kLogos / sizeof kLogos[0];

}  // namespace

// Both None and a file name absent from the generated table yield empty bytes. The table's end is
// the row with a null name.
std::string_view SlipLogoBytes(SlipLogoId id) {
    const char* file = kLogos[static_cast<size_t>(id)].file;
    if (file == nullptr) return {};
    for (const SlipLogoFile* f = kSlipLogoFiles; f->name != nullptr; ++f)
        if (std::strcmp(f->name, file) == 0) return f->bytes;
    return {};
}

SlipPictureFormat SlipLogoFormat(SlipLogoId id) { return kLogos[static_cast<size_t>(id)].format; }

namespace {
// Holds one slot per id, filled lazily. It is a function-local static, so it is built on first
// use.
std::array<std::shared_ptr<const SlipPicture>, kLogoCount>& Decoded() {
    static std::array<std::shared_ptr<const SlipPicture>, kLogoCount> decoded;
    return decoded;
}
}  // namespace

// Clears only this cache's references. Pictures shared into live layouts stay alive until those
// layouts go.
void ReleaseSlipLogos() {
    for (auto& held : Decoded()) held.reset();
}

std::shared_ptr<const SlipPicture> SlipLogo(SlipLogoId id) {
    auto& decoded = Decoded();
    if (id == SlipLogoId::None) return nullptr;
    auto& held = decoded[static_cast<size_t>(id)];
    // A slot is decoded only while it is empty. If the decoder throws, the slot stays empty. The
    // file name is passed along for the decoder's error.
    if (!held) held = DecodeSlipPicture(SlipLogoBytes(id), SlipLogoFormat(id), kLogos[static_cast<size_t>(id)].file);
    return held;
}

}  // namespace boleto

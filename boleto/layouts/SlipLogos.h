// The bank logos stored in the slip layouts (Logos.def), decoded on first use
// and shared by every layout made afterwards.
//
//   std::shared_ptr<const SlipPicture> itau = SlipLogo(SlipLogoId::L341);
#pragma once

#include <memory>
#include <string_view>

#include "boleto/layouts/SlipPicture.h"

namespace boleto {

enum class SlipLogoId {
    None,
#define LOGO(id, file, format, width, height, caption) id,
#include "boleto/layouts/Logos.def"
};

// The stored file bytes of a logo (empty for None).
std::string_view SlipLogoBytes(SlipLogoId id);
SlipPictureFormat SlipLogoFormat(SlipLogoId id);

// The decoded logo; null for None. rtl::Exception from the decoder when the
// stored picture does not decode (then nothing is kept, and the next call
// tries again).
std::shared_ptr<const SlipPicture> SlipLogo(SlipLogoId id);

// Lets go of the decoded logos (layouts still alive keep theirs), so a
// program can hand cairo's caches back before it ends.
void ReleaseSlipLogos();

}  // namespace boleto

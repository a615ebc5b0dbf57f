// SlipLayout: the four layouts built from their definition files, and the
// lookup of their components by name.
#include "boleto/layouts/SlipLayout.h"

#include "boleto/Formata.h"
#include "boleto/layouts/SlipLogos.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {

namespace {

// Band rows open a new band, and every other kind becomes a component of the band most recently
// opened. Label, and any kind not listed in ComponentKind, maps to a label component.
enum class EntryKind { Band, Label, Memo, Picture, BarCode, Rule, Cut };

// One line of a definition file.
struct Entry {
    // One field set serves every kind: the constructor reads band only for Band rows, logo only
    // for Picture rows, and text as a memo's lines or as any other component's caption. The
    // enabled field becomes the component's visible flag.
    EntryKind kind;
    const char* name;
    int x, y, w, h;
    int size;
    bool bold;
    SlipAlign align;
    SlipTextKind textKind;
    const char* text;
    bool stretch;
    SlipLogoId logo;
    bool enabled;
    SlipBandKind band;
};

// These aliases let the definition rows name fonts, alignments, text kinds and bands with bare
// words such as Bold, Center, Value or Summary.
constexpr bool Plain = false;
constexpr bool Bold = true;
constexpr SlipAlign Left = SlipAlign::Left;
constexpr SlipAlign Center = SlipAlign::Center;
constexpr SlipAlign Right = SlipAlign::Right;
constexpr SlipTextKind Caption = SlipTextKind::Caption;
constexpr SlipTextKind Text = SlipTextKind::Text;
constexpr SlipTextKind Value = SlipTextKind::Value;
constexpr SlipBandKind Title = SlipBandKind::Title;
constexpr SlipBandKind SubDetail = SlipBandKind::SubDetail;
constexpr SlipBandKind Summary = SlipBandKind::Summary;
using enum SlipLogoId;

// The rows are read in order, so each table's first row must be a Band. Component rows join the
// last band opened, so their order in the file is their z-order.
const Entry kTBoleto[] = {
#include "boleto/layouts/SlipLayoutEntry.inc"
#include "boleto/layouts/TBoleto.def"
};

const Entry kTBoleto104[] = {
#include "boleto/layouts/SlipLayoutEntry.inc"
#include "boleto/layouts/TBoleto104.def"
};

const Entry kTBoleto021[] = {
#include "boleto/layouts/SlipLayoutEntry.inc"
#include "boleto/layouts/TBoleto021.def"
};

const Entry kTBoletoSemRegistro[] = {
#include "boleto/layouts/SlipLayoutEntry.inc"
#include "boleto/layouts/TBoletoSemRegistro.def"
};

// A table's first row and its row count, so the constructor can walk any of the four tables the
// same way.
struct Definition {
    const Entry* entries;
    size_t count;
};

Definition DefinitionOf(SlipLayoutKind kind) {
    switch (kind) {
    case SlipLayoutKind::TBoleto: return {kTBoleto, std::size(kTBoleto)};
    case SlipLayoutKind::TBoleto104: return {kTBoleto104, std::size(kTBoleto104)};
    case SlipLayoutKind::TBoleto021: return {kTBoleto021, std::size(kTBoleto021)};
    case SlipLayoutKind::TBoletoSemRegistro: return {kTBoletoSemRegistro, std::size(kTBoletoSemRegistro)};
    }
    // Reached only for a value outside the enum; it falls back to the default layout, as
    // SlipLayoutName does.
    return {kTBoleto, std::size(kTBoleto)};
}

// Band rows never reach this, because the constructor handles them first.
SlipComponentKind ComponentKind(EntryKind kind) {
    switch (kind) {
    case EntryKind::Memo: return SlipComponentKind::Memo;
    case EntryKind::Picture: return SlipComponentKind::Picture;
    case EntryKind::BarCode: return SlipComponentKind::BarCode;
    case EntryKind::Rule: return SlipComponentKind::Rule;
    case EntryKind::Cut: return SlipComponentKind::Cut;
    default: return SlipComponentKind::Label;
    }
}

}  // namespace

const char* SlipLayoutName(SlipLayoutKind kind) {
    switch (kind) {
    case SlipLayoutKind::TBoleto: return "TBoleto";
    case SlipLayoutKind::TBoleto104: return "TBoleto104";
    case SlipLayoutKind::TBoleto021: return "TBoleto021";
    case SlipLayoutKind::TBoletoSemRegistro: return "TBoletoSemRegistro";
    }
    return "TBoleto";
}

// Band rows append a band, which keeps the file's band order as print order. If a stored logo
// fails to decode, the exception leaves the constructor and no layout is made.
SlipLayout::SlipLayout(SlipLayoutKind kind) : kind_(kind) {
    const Definition def = DefinitionOf(kind);
    for (size_t i = 0; i < def.count; ++i) {
        const Entry& e = def.entries[i];
        if (e.kind == EntryKind::Band) {
            SlipBand band;
            band.name = e.name;
            band.kind = e.band;
            band.height = e.h;
            bands_.push_back(std::move(band));
            continue;
        }
        SlipComponent c;
        c.kind = ComponentKind(e.kind);
        c.name = e.name;
        c.x = e.x;
        c.y = e.y;
        c.w = e.w;
        c.h = e.h;
        c.fontSize = e.size;
        c.bold = e.bold;
        c.align = e.align;
        c.textKind = e.textKind;
        // A memo's text goes through the string list's SetText into its lines. Every other kind
        // keeps the text as its caption.
        if (c.kind == SlipComponentKind::Memo) c.lines.SetText(e.text);
        else c.text = e.text;
        c.stretch = e.stretch;
        // A disabled picture never prints; it is kept so the fillers find it.
        c.visible = e.enabled;
        if (c.kind == SlipComponentKind::Picture) {
            c.logo = e.logo;
            // Both pointers start as the same shared, cached logo, so a filler can replace picture
            // and later restore it from design. For SlipLogoId::None both stay null and nothing
            // prints.
            c.design = SlipLogo(e.logo);
            c.picture = c.design;
        }
        bands_.back().components.push_back(std::move(c));
    }
}

// Searches band by band in print order, then in z-order within the band, and stops at the first
// match. With duplicate names, the earliest one wins. An empty name finds the first unnamed rule.
// Band names are not searched.
bool SlipLayout::Find(std::string_view name, Place& place) const {
    for (size_t b = 0; b < bands_.size(); ++b) {
        const auto& components = bands_[b].components;
        for (size_t i = 0; i < components.size(); ++i)
            if (components[i].name == name) {
                place = {b, i};
                return true;
            }
    }
    return false;
}

// Components are checked first, then band names, so a name true here may still make Component
// throw when it belongs only to a band.
bool SlipLayout::Has(std::string_view name) const {
    Place place;
    if (Find(name, place)) return true;
    for (const auto& band : bands_)
        if (band.name == name) return true;
    return false;
}

SlipBand& SlipLayout::Band(std::string_view name) {
    for (auto& band : bands_)
        if (band.name == name) return band;
    throw rtl::Exception(Formata("O componente %s não existe no layout %s", {name, ClassName()}));
}

SlipComponent& SlipLayout::Component(std::string_view name) {
    Place place;
    if (!Find(name, place))
        throw rtl::Exception(Formata("O componente %s não existe no layout %s", {name, ClassName()}));
    return bands_[place.band].components[place.index];
}

// The const_cast only reuses the non-const lookup, which changes nothing.
const SlipComponent& SlipLayout::Component(std::string_view name) const {
    return const_cast<SlipLayout*>(this)->Component(name);
}

// Moving the component to the vector's end puts it on top, since later components cover earlier
// ones. Every component after it shifts down one index.
void SlipLayout::BringToFront(std::string_view name) {
    Place place;
    if (!Find(name, place))
        throw rtl::Exception(Formata("O componente %s não existe no layout %s", {name, ClassName()}));
    auto& components = bands_[place.band].components;
    // The component is moved out before erase, which would otherwise destroy it.
    SlipComponent moved = std::move(components[place.index]);
    components.erase(components.begin() + static_cast<std::ptrdiff_t>(place.index));
    components.push_back(std::move(moved));
}

void SlipLayout::SendToBack(std::string_view name) {
    Place place;
    if (!Find(name, place))
        throw rtl::Exception(Formata("O componente %s não existe no layout %s", {name, ClassName()}));
    auto& components = bands_[place.band].components;
    SlipComponent moved = std::move(components[place.index]);
    components.erase(components.begin() + static_cast<std::ptrdiff_t>(place.index));
    // Inserting it at the front makes it draw first, so every other component in the band covers
    // it.
    components.insert(components.begin(), std::move(moved));
}

}  // namespace boleto

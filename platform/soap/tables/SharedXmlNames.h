// SharedXmlNames: the XML names that contracts of more than one namespace
// carry anywhere in a service, as a constant set.
//
// A table-form unit registers an element class under its contract's XML name
// unless that name is in this set (UnitPlans.h). The set is the whole
// service's, whichever units declare the contracts, since a class that
// several units share must be registered alike by each. A service lists it
// once and checks the list, where every declaration is in sight, against
// the set that the declarations give (SharedXmlNamesOf).
//
//   constexpr DeclaredContract contracts[] = {{"Pedido", "Pessoas"}, {"Pedido", "Carga"}};
//   SharedXmlNamesOf(contracts).Holds("Pedido")
//   names.Holds("Pedido")
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace soap::tables {

// A few names, so a look-up reads them all, unless no name of its length is
// among them (most look-ups), which the compiler then tells at once.
struct XmlNames {
    static constexpr std::size_t kCapacity = 64;
    std::array<std::string_view, kCapacity> names{};
    std::size_t count = 0;
    std::uint64_t lengths = 0;  // bit n: a name of n characters, or of 63 and more for bit 63

    static constexpr std::uint64_t LengthBit(std::string_view name) {
        return std::uint64_t{1} << (name.size() < 63 ? name.size() : 63);
    }
    // Adds a name; past the capacity the set cannot be a constant.
    constexpr void Add(std::string_view name) {
        if (count == kCapacity) throw "more shared XML names than XmlNames holds";
        names[count++] = name;
        lengths |= LengthBit(name);
    }
    constexpr bool Holds(std::string_view name) const {
        if ((lengths & LengthBit(name)) == 0) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (names[i] == name) return true;
        return false;
    }
    // The same names, whatever their order.
    constexpr bool SameNames(const XmlNames& other) const {
        if (count != other.count) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (!other.Holds(names[i])) return false;
        return true;
    }
};

// A contract by XML name and namespace name.
struct DeclaredContract {
    std::string_view xmlName, ns;
};

// The XML names that contracts of more than one namespace carry among the
// given contracts.
template <std::size_t N>
constexpr XmlNames SharedXmlNamesOf(const DeclaredContract (&contracts)[N]) {
    // Sorted by XML name, a name that more than one namespace carries has
    // neighbours of other namespaces. Names are sorted by length first: most
    // then compare without a look at their characters, which keeps the
    // compiler's work small.
    std::array<DeclaredContract, N> sorted{};
    std::copy(std::begin(contracts), std::end(contracts), sorted.begin());
    std::sort(sorted.begin(), sorted.end(), [](const DeclaredContract& a, const DeclaredContract& b) {
        if (a.xmlName.size() != b.xmlName.size()) return a.xmlName.size() < b.xmlName.size();
        return a.xmlName != b.xmlName ? a.xmlName < b.xmlName : a.ns < b.ns;
    });
    XmlNames shared;
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i].xmlName == sorted[i - 1].xmlName && sorted[i].ns != sorted[i - 1].ns &&
            !shared.Holds(sorted[i].xmlName))
            shared.Add(sorted[i].xmlName);
    return shared;
}

}  // namespace soap::tables

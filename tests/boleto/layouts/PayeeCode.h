// Shared by the slip tests and the demo's: what makes the agency and payee
// code a slip prints ("Agência/Código Beneficiário") unlike a real slip's.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "boleto/layouts/SlipLayout.h"

namespace boleto::testing {

// Empty when the field looks like a bank's; otherwise what is wrong with it:
// a separator ("-", "/", ".", a blank) with nothing on one side of it, as a
// check digit or an agency left out leaves, or a number of zeros only, as a
// code left out and zero-filled leaves ("0057/00000-" has both).
inline std::string PayeeCodeFault(std::string_view field) {
    if (field.empty()) return "nothing";
    const auto separator = [](char c) { return c == '-' || c == '/' || c == '.' || c == ' '; };
    for (size_t i = 0; i < field.size(); ++i) {
        if (!separator(field[i])) continue;
        const bool before = i > 0 && !separator(field[i - 1]);
        const bool after = i + 1 < field.size() && !separator(field[i + 1]);
        if (!before || !after) return "a bare \"" + std::string(1, field[i]) + "\"";
    }
    for (size_t i = 0; i < field.size();) {
        size_t end = i;
        while (end < field.size() && !separator(field[end])) ++end;
        const std::string_view number = field.substr(i, end - i);
        if (number.size() > 1 && number.find_first_not_of('0') == std::string_view::npos)
            return "the number " + std::string(number) + " of zeros only";
        i = end + 1;
    }
    return {};
}

// Checks the field of every band of a filled layout that prints.
inline void ExpectRealPayeeCodes(const SlipLayout& layout) {
    static constexpr struct {
        const char* band;
        const char* field;
    } kFields[] = {
        {"QRBandComprovanteEntrega", "txtAgenciaCodigoCedenteEntrega"},
        {"QRSubDetail1", "txtAgenciaCodigoCedente"},
        {"QRFichaRegistro", "txtAgenciaCodigoCedente2"},
        {"bandDetalhe", "txtAgenciaCodigoCedente3"},
    };
    for (const auto& f : kFields) {
        bool printed = false;
        for (const SlipBand& band : layout.Bands()) printed = printed || (band.name == f.band && band.enabled);
        if (!printed) continue;
        const std::string& text = layout.Component(f.field).text;
        EXPECT_EQ(PayeeCodeFault(text), "") << layout.ClassName() << " " << f.field << " \"" << text << "\"";
    }
}

}  // namespace boleto::testing

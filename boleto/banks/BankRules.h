// Shorthands the bank rules share: the usual field fittings of a title's
// properties, so that each rule reads like the bank's layout.
#pragma once

#include <string>
#include <string_view>

#include "boleto/FieldText.h"
#include "boleto/TblTitulo.h"
#include "platform/rtl/FormatSettings.h"

namespace boleto::rules {

// Right-aligned, zero-filled to `width`: "the property (width)".
inline std::string Z(std::string_view text, int width) { return AjustaCampo(text, width, false, '0'); }
// Left-aligned, blank-filled to `width`.
inline std::string Left(std::string_view text, int width) { return AjustaCampo(text, width, true, ' '); }
// Right-aligned, blank-filled to `width`.
inline std::string RightBlank(std::string_view text, int width) { return AjustaCampo(text, width, false, ' '); }
inline std::string Trimmed(std::string_view text) { return rtl::Trim(text); }

inline const TblCedente& Cedente(const TblTitulo& t) { return t.Cedente(); }
inline const TblContaBancaria& Conta(const TblTitulo& t) { return t.Cedente().ContaBancaria(); }

// UsoBanco (7) when the trimmed UsoBanco is not empty; otherwise the caller's
// text stays.
inline void UsoBanco7SeHouver(const TblTitulo& t, std::string& AUsoBanco) {
    if (!rtl::Trim(Conta(t).UsoBanco).empty()) AUsoBanco = Z(Conta(t).UsoBanco, 7);
}

}  // namespace boleto::rules

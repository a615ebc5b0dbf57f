// The slip fillers: each writes a title into a freshly made layout of its kind.
//
//   PreencherBoleto            TBoleto, the default layout (every bank)
//   PreencherBoleto104         TBoleto104, Caixa
//   PreencherBoleto021         TBoleto021, Banestes
//   PreencherBoletoSemRegistro TBoletoSemRegistro, HSBC unregistered
//
// A filler reads the title (its bar code read sets ChaveASBACE, as every read
// does) and changes only the layout. Before it writes anything into the
// layout it fails with "Nosso Número em branco ou Inválido (%s)!" when the own
// number is empty or zero, with the bank messages when no bank class serves
// the code, and with the bar code's errors (a due date that is no date among
// them); the caller frees the layout.
#pragma once

#include "boleto/TblTitulo.h"
#include "boleto/layouts/SlipLayout.h"

namespace boleto {

void PreencherBoleto(TblTitulo& titulo, SlipLayout& layout);
void PreencherBoleto104(TblTitulo& titulo, SlipLayout& layout);
void PreencherBoleto021(TblTitulo& titulo, SlipLayout& layout);
void PreencherBoletoSemRegistro(TblTitulo& titulo, SlipLayout& layout);

// The layout a title prints on: TBoletoSemRegistro for bank 399 with
// CobrancaRegistrada 0, TBoleto104 for 104, TBoleto021 for 021, TBoleto for
// every other code.
SlipLayoutKind EscolherLayout(const TblTitulo& titulo);

// Fills `layout` with the filler of its kind.
void PreencherLayout(TblTitulo& titulo, SlipLayout& layout);

}  // namespace boleto

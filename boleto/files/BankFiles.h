// Remittance and return files of the three banks that offer them: Caixa (104,
// CNAB 240 and CNAB 400), Itaú (341, CNAB 400) and Voiter (653, CNAB 400).
//
// The bank classes call these functions from their GerarRemessa and
// LerRetorno operations; they are defined in BankFiles.cpp over the file
// layouts of the collection code. The contracts:
//   GerarRemessaNNN: the collection holds at least one title; add the file's
//     lines to the empty list in order, without line breaks, and return true
//     (the collection then saves them); false means nothing is saved.
//   LerRetornoNNN: the collection's titles are empty and its layout and
//     direction set; the lines are the file's (at least three), as views of
//     the file's one buffer. Set the file's
//     date and number and add one title per detail line.
#pragma once

#include "boleto/files/ReturnLines.h"
#include "platform/rtl/StringList.h"

namespace boleto {

class TblCobranca;

bool GerarRemessa104(TblCobranca& ACobranca, rtl::TStringList& Remessa);
bool LerRetorno104(TblCobranca& ACobranca, const ReturnLines& Retorno);
bool GerarRemessa341(TblCobranca& ACobranca, rtl::TStringList& Remessa);
bool LerRetorno341(TblCobranca& ACobranca, const ReturnLines& Retorno);
bool GerarRemessa653(TblCobranca& ACobranca, rtl::TStringList& Remessa);
bool LerRetorno653(TblCobranca& ACobranca, const ReturnLines& Retorno);

}  // namespace boleto

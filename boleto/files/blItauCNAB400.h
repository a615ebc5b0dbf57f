// The CNAB 400 remittance and return files of Itaú (341) and Voiter (653).
//
// Both banks use one and the same layout; they differ only in the bank code
// the files carry and the bank name their messages give, which their lines
// in boleto/banks/Bancos.def give as the BancoDoArquivo.
//
//   GerarRemessaItau400({"341", "Banco Itaú S.A."}, cobranca, linhas);   // header, details, trailer
//   LerRetornoItau400({"653", "Banco Indusval S. A. - Voiter"}, cobranca, linhas);
#pragma once

#include "boleto/files/ArquivoCobranca.h"
#include "boleto/files/BankFiles.h"
#include "boleto/files/ReturnLines.h"
#include "platform/rtl/StringList.h"

namespace boleto {

// Empties Remessa and fills it with the header, one detail per title and the
// trailer; true. Fails with "Titulo não pertence ao banco %s - %s" for a title
// of another bank and with "Ocorrência inválida em remessa - Nosso número: %s
// / Seu número: %s" for a command the layout has no code for; the lines
// written so far stay.
bool GerarRemessaItau400(const BancoDoArquivo& banco, const ArquivoCobranca& ACobranca, rtl::TStringList& Remessa);

// Empties Titulos, checks the header, sets DataArquivo and NumeroArquivo and
// adds one title per detail line; true. Fails with "O retorno está vazio. Não
// há dados para processar", with NomeArquivo followed by " não é um arquivo de
// retorno de cobrança", with "Este não é um retorno de cobrança do banco %s -
// %s", with "Arquivo de retorno incompleto..." when the last line is no
// trailer, and with an error naming the line for a field that is not the
// number or date it should be or a record not 400 long; Titulos is then
// left empty.
bool LerRetornoItau400(const BancoDoArquivo& banco, ArquivoCobranca& ACobranca, const ReturnLines& Retorno);

}  // namespace boleto

// The routines that serve a bank class's two file operations, as each line of
// boleto/banks/Bancos.def names them: the writers and readers of the banks
// that exchange files (blCaixa.h, blItauCNAB400.h) and, here, the routines of
// a bank without files, which refuse by the bank's code and name or do
// nothing.
//
// Every routine is called with the bank of its line (its code and name):
//   bool Remessa(const BancoDoArquivo& banco, ArquivoCobranca& ACobranca, rtl::TStringList& Remessa);
//   bool Retorno(const BancoDoArquivo& banco, ArquivoCobranca& ACobranca, const ReturnLines& Retorno);
// The contracts:
//   remittance: the collection holds at least one title; add the file's
//     lines to the empty list in order, without line breaks, and return true
//     (the collection then saves them); false means nothing is saved.
//   return: the collection's titles are empty and its layout and direction
//     set; the lines are the file's (at least three), as views of the file's
//     one buffer. Set the file's date and number and add one title per
//     detail line.
#pragma once

#include "boleto/files/ArquivoCobranca.h"
#include "boleto/files/ReturnLines.h"
#include "platform/rtl/StringList.h"

namespace boleto {

// The bank a routine serves, as its line in Bancos.def gives it.
struct BancoDoArquivo {
    const char* codigo;
    const char* nome;
};

// Fail with "Geração de arquivo remessa não está disponível para o banco %s -
// %s" and "Processamento de arquivo retorno não está disponível para o banco
// %s - %s" (code, name); RetornoIndisponivelRemessa with "Processamento de
// arquivo remessa não está disponível para o banco %s - %s".
bool RemessaIndisponivel(const BancoDoArquivo& banco, ArquivoCobranca& ACobranca, rtl::TStringList& Remessa);
bool RetornoIndisponivel(const BancoDoArquivo& banco, ArquivoCobranca& ACobranca, const ReturnLines& Retorno);
bool RetornoIndisponivelRemessa(const BancoDoArquivo& banco, ArquivoCobranca& ACobranca, const ReturnLines& Retorno);

// Return false and touch nothing: the bank writes and reads no file.
bool SemRemessa(const BancoDoArquivo& banco, ArquivoCobranca& ACobranca, rtl::TStringList& Remessa);
bool SemRetorno(const BancoDoArquivo& banco, ArquivoCobranca& ACobranca, const ReturnLines& Retorno);

}  // namespace boleto

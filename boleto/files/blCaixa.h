// The remittance and return files of Caixa Econômica Federal (bank 104), in
// the CNAB 240 layout (file version "030", batch "020") and in CNAB 400.
//
// GerarRemessaCaixa and LerRetornoCaixa serve the bank's two file operations
// (its line in boleto/banks/Bancos.def names them); they choose the layout (by LayoutArquivo when
// writing, by the first line's width when reading) and run one of the four
// layout routines below.
//
//   cobranca.LayoutArquivo = laCNAB240;
//   GerarRemessaCaixa(caixa, cobranca, linhas);   // header, batch header, P and Q per title, trailers
#pragma once

#include "boleto/files/ArquivoCobranca.h"
#include "boleto/files/BankFiles.h"
#include "boleto/files/ReturnLines.h"
#include "platform/rtl/StringList.h"

namespace boleto {

// The bank's code and its name as the file messages give them: the layouts
// are Caixa's own, so they carry its code whatever bank they are called for.
inline constexpr const char* kCodigoCaixa = "104";
inline constexpr const char* kNomeCaixa = "Caixa Econ. Federal";

// By LayoutArquivo: CNAB 240 or 400, true; laOutro writes nothing, false.
bool GerarRemessaCaixa(const BancoDoArquivo& banco, ArquivoCobranca& ACobranca, rtl::TStringList& Remessa);
// Empties Titulos; by the first line's width runs the CNAB 240 or 400 reader
// (setting LayoutArquivo), true. Fails with "O retorno está vazio. Não há
// dados para processar" or "Tamanho de registro inválido: %d".
bool LerRetornoCaixa(const BancoDoArquivo& banco, ArquivoCobranca& ACobranca, const ReturnLines& Retorno);

// The layouts. The writers fail on a title of another bank or a command the
// layout has no code for, leaving the lines written so far in Remessa; the
// readers fail on a file that is not a Caixa return of their layout, on a
// field that is not the number or date it should be, and (CNAB 240) on a
// segment T or U without its partner ("Linha %d: segmento T sem o segmento
// U", "Linha %d: segmento U sem o segmento T"), naming the line and leaving
// Titulos empty.
void GerarRemessaCaixa240(const ArquivoCobranca& ACobranca, rtl::TStringList& Remessa);
void GerarRemessaCaixa400(const ArquivoCobranca& ACobranca, rtl::TStringList& Remessa);
void LerRetornoCaixa240(ArquivoCobranca& ACobranca, const ReturnLines& Retorno);
void LerRetornoCaixa400(ArquivoCobranca& ACobranca, const ReturnLines& Retorno);

}  // namespace boleto

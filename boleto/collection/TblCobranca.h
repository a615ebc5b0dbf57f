// TblCobranca: a collection of titles together with the file that goes to the
// bank (remittance) or comes from it (return).
//
// The layouts are the bank classes' business: the collection picks the bank
// class (by the first title's bank for a remittance, by the code in the
// file's first line for a return), hands it the titles or the lines, and
// saves or loads the file.
//
//   TblCobranca cobranca;
//   cobranca.NomeArquivo = "/tmp/remessa.rem";
//   cobranca.LayoutArquivo = laCNAB240;
//   cobranca.Titulos().Add(titulo);
//   cobranca.GerarRemessa();             // written beside, renamed when complete
//
//   cobranca.NomeArquivo = "/tmp/retorno.ret";
//   cobranca.LerRetorno();               // Titulos now holds the file's titles
//   auto relatorio = cobranca.GerarRelatorio();
#pragma once

#include <memory>
#include <string>

#include "boleto/TblTitulo.h"
#include "boleto/TblTituloList.h"
#include "boleto/files/ArquivoCobranca.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/StringList.h"

namespace boleto {

// The file's properties and the titles are ArquivoCobranca's
// (boleto/files/ArquivoCobranca.h), which is what the banks' file routines
// are handed.
class TblCobranca : public ArquivoCobranca {
public:
    explicit TblCobranca(rtl::TComponent* owner = nullptr);
    ~TblCobranca() override;

    // Writes the remittance file NomeArquivo through the bank class of the
    // first title; true when the bank wrote it. No file is touched when the
    // bank returns false or fails, and an earlier file of that name survives
    // a write that fails part-way. Fails with "Não há títulos para gerar
    // arquivo remessa. A coleção de títulos está vazia", "Processamento de
    // arquivos remessa / retorno para o banco %s não está disponível", "A
    // geração de arquivo remessa para o banco %s não está disponível", the
    // bank's own errors, or an error naming the file when it cannot be saved.
    bool GerarRemessa();

    // Replaces Titulos by the titles of the return file NomeArquivo; false
    // when the file has fewer than three lines. Fails with "O arquivo %s não
    // foi localizado", with NomeArquivo followed by " não é um arquivo de
    // retorno de cobrança com layout CNAB240" (or CNAB400, or "CNAB240 ou
    // CNAB400"), with the two bank-dispatch texts, or with the bank's errors,
    // among them "Linha %d: tamanho de registro diferente de %d bytes.
    // Tamanho = %d bytes" at the first line that is not empty and not the
    // first line's width (see LoadReturnLines). LayoutArquivo is set by the
    // first line's width before its content is checked, and TipoMovimento
    // before the bank reads the file; a refused file leaves Titulos empty.
    bool LerRetorno();

    // The plain-text report of the file and its titles; the caller owns it.
    std::unique_ptr<rtl::TStringList> GerarRelatorio() const;
    std::unique_ptr<rtl::TStringList> Relatorio() const { return GerarRelatorio(); }
};

}  // namespace boleto

// Pieces that the Caixa, Itaú and Voiter layouts share: registration kinds,
// the payer's address fields, and the checks every return reader makes on
// the shape of the file before it trusts a line.
#pragma once

#include <string>
#include <string_view>

#include "boleto/CNABRecord.h"
#include "boleto/SlipTypes.h"
#include "boleto/TblEndereco.h"
#include "platform/rtl/StringList.h"

namespace boleto {

// "01" CPF, "02" CNPJ, "03" other (the CNAB 400 codes).
std::string InscricaoCNAB400(TTipoInscricao tipo);
// "01" / "1" CPF, "02" / "2" CNPJ, anything else other.
TTipoInscricao InscricaoLida(std::string_view codigo);

// alpha(Rua + blank + Numero + blank + Complemento, width).
std::string EnderecoSacado(const TblEndereco& endereco, int width);
// The CEP left-aligned in 8 with zeros after it: "1234567" gives "12345670".
std::string CEPArquivo(const TblEndereco& endereco);
// The state right-aligned in 2 with blanks in front.
std::string EstadoArquivo(const TblEndereco& endereco);

// The number of lines without the empty lines at the end of the file, which
// editors and transfers leave behind.
int LinhasDoRetorno(const rtl::TStringList& retorno);

// Fails with "Linha %d: tamanho de registro diferente de %d bytes. Tamanho =
// %d bytes" when a record the reader takes is not of the layout's width (a
// file cut in the middle of a line).
void ExigeLargura(const CNABRecordReader& registro, int largura);

// Fails with "Arquivo de retorno incompleto: a linha %d não é o registro
// trailer do arquivo" unless the last line is a whole record whose type
// (at `posicao`) is `tipo`: a file cut short must not pass for a shorter one.
void ExigeTrailer(const rtl::TStringList& retorno, int linhas, int largura, int posicao, std::string_view tipo);

}  // namespace boleto

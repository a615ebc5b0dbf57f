// Pieces shared by the bank file layouts.
#include "boleto/CNABComum.h"

#include "boleto/FieldText.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {

// Any kind other than these two, tiOutro included, gives "03".
std::string InscricaoCNAB400(TTipoInscricao tipo) {
    switch (tipo) {
        case tiPessoaFisica: return "01";
        case tiPessoaJuridica: return "02";
        default: return "03";
    }
}

TTipoInscricao InscricaoLida(std::string_view codigo) {
    // Both the zero-padded and the unpadded forms of each code are accepted.
    if (codigo == "01" || codigo == "1") return tiPessoaFisica;
    if (codigo == "02" || codigo == "2") return tiPessoaJuridica;
    return tiOutro;
}

// Both blanks are added even when Numero or Complemento is empty, and Alpha then fits the result
// to width.
std::string EnderecoSacado(const TblEndereco& endereco, int width) {
    return Alpha(endereco.Rua + " " + endereco.Numero + " " + endereco.Complemento, width);
}

std::string CEPArquivo(const TblEndereco& endereco) { return AjustaCampo(endereco.CEP(), 8, true, '0'); }

std::string EstadoArquivo(const TblEndereco& endereco) { return AjustaCampo(endereco.Estado(), 2, false, ' '); }

// With three lines "A", "", "", the loop stops at 1. A list of only empty lines gives 0.
int LinhasDoRetorno(const rtl::TStringList& retorno) {
    int linhas = retorno.Count();
    while (linhas > 0 && retorno[linhas - 1].empty()) --linhas;
    return linhas;
}

void ExigeLargura(const CNABRecordReader& registro, int largura) {
    // The line number comes from the reader, so the message points at the record in the file.
    if (registro.Length() != largura)
        throw rtl::Exception("Linha " + std::to_string(registro.LineNumber()) +
                             ": tamanho de registro diferente de " + std::to_string(largura) +
                             " bytes. Tamanho = " + std::to_string(registro.Length()) + " bytes");
}

void ExigeTrailer(const rtl::TStringList& retorno, int linhas, int largura, int posicao, std::string_view tipo) {
    CNABRecordReader ultima(linhas > 0 ? std::string_view(retorno[linhas - 1]) : std::string_view(), linhas);
    if (ultima.Length() != largura || !ultima.Is(posicao, posicao, tipo))
        throw rtl::Exception("Arquivo de retorno incompleto: a linha " + std::to_string(linhas) +
                             " não é o registro trailer do arquivo");
}

}  // namespace boleto

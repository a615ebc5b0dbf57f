// Pieces that the Caixa, Itaú and Voiter layouts share: registration kinds,
// the payer's address fields, and the checks every return reader makes on
// the shape of the file before it trusts a line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "boleto/FieldText.h"
#include "boleto/files/ArquivoCobranca.h"
#include "boleto/files/CNABRecord.h"
#include "boleto/files/ReturnLines.h"
#include "boleto/SlipTypes.h"
#include "boleto/TblEndereco.h"

namespace boleto {

// "01" CPF, "02" CNPJ, "03" other (the CNAB 400 codes).
std::string InscricaoCNAB400(TTipoInscricao tipo);
// "01" / "1" CPF, "02" / "2" CNPJ, anything else other.
TTipoInscricao InscricaoLida(std::string_view codigo);

// Rua + blank + Numero + blank + Complemento, for a writer to fit with
// Alpha; held on the stack, as nearly every address fits in it.
TextoFixo EnderecoSacado(const TblEndereco& endereco);
// The CEP left-aligned in 8 with zeros after it: "1234567" gives "12345670".
std::string CEPArquivo(const TblEndereco& endereco);
// The state right-aligned in 2 with blanks in front.
std::string EstadoArquivo(const TblEndereco& endereco);

// Whether the title's payee account is of the bank `codigo` (a fitted code),
// as CodigoBancoAjustado of the account's bank code reads it.
bool TituloDoBanco(const TblTitulo& titulo, std::string_view codigo);

// The number of lines without the empty lines (IsEmptyLine) after the
// header at the end of the file, which editors and transfers leave behind;
// 0 for a file of nothing but breaks.
int LinhasDoRetorno(const ReturnLines& retorno);

// Fails with "Linha %d: tamanho de registro diferente de %d bytes. Tamanho =
// %d bytes" when a record the reader takes is not of the layout's width (a
// file cut in the middle of a line).
void ExigeLargura(const CNABRecordReader& registro, int largura);

// What a return reader checks on a file before it trusts a line.
struct AberturaRetorno {
    int largura;                  // of every record
    TLayoutArquivo layout;        // set once the first line has the width
    // A header of another width sets laOutro and fails with "Tamanho de
    // registro diferente de %d bytes. Tamanho = %d bytes"; without the check
    // (false) the layout is left as it is.
    bool exigeLarguraCabecalho;
    int tipoDe, tipoAte;          // positions of the header's identity...
    const char* tipo;             // ...which must read this,
    const char* sufixoTipo;       // else NomeArquivo + this is the error
    int bancoDe;                  // the bank code's first position (three of them)
    const char* banco;            // must read this, else "Este não é um retorno de
    const char* nomeBanco;        //   cobrança do banco %s - %s" (code, name)
    int posicaoTipoTrailer;       // where the last record holds "9"
};

// Empties Titulos and makes the checks of `abertura` in this order: a file
// without lines ("O retorno está vazio. Não há dados para processar"), the
// header's width, identity and bank, a line the loader found of another
// width ("Linha %d: tamanho de registro diferente de %d bytes. Tamanho = %d
// bytes"), and a last line that is the file's trailer ("Arquivo de retorno
// incompleto: a linha %d não é o registro trailer do arquivo", so a file cut
// short does not pass for a shorter one). Returns the number of lines
// without the empty ones at the end.
int AbreRetorno(ArquivoCobranca& cobranca, const ReturnLines& retorno, const AberturaRetorno& abertura);

// The titles a reader adds, emptied again unless the reading completes: a
// file refused part-way leaves no titles that pass for what it holds.
//
//   LeituraDeTitulos leitura(cobranca.Titulos());
//   ... titulos.Add(...) for each detail, any of which may fail ...
//   leitura.Concluida();
class LeituraDeTitulos {
public:
    explicit LeituraDeTitulos(TblTituloList& titulos) : titulos_(titulos) {}
    LeituraDeTitulos(const LeituraDeTitulos&) = delete;
    LeituraDeTitulos& operator=(const LeituraDeTitulos&) = delete;
    ~LeituraDeTitulos() {
        if (!concluida_) titulos_.Clear();
    }
    void Concluida() { concluida_ = true; }

private:
    TblTituloList& titulos_;
    bool concluida_ = false;
};

// The code tables of the layouts, one entry a line in their .def files.
template <class Valor>
struct CodigoDe {
    Valor valor;
    const char* codigo;
};

// The code of `valor` in `tabela`; `outro` when the table has none.
template <class Valor, size_t N>
const char* CodigoDaTabela(const CodigoDe<Valor> (&tabela)[N], Valor valor, const char* outro) {
    for (const auto& entrada : tabela)
        if (entrada.valor == valor) return entrada.codigo;
    return outro;
}

// Return occurrence codes first..last.
struct FaixaOcorrencia {
    int primeiro, ultimo;
    TTipoOcorrencia ocorrencia;
};

// The occurrence of a return code; toRetornoOutrasOcorrencias outside the table.
template <size_t N>
TTipoOcorrencia OcorrenciaDaFaixa(const FaixaOcorrencia (&tabela)[N], int codigo) {
    for (const auto& faixa : tabela)
        if (codigo >= faixa.primeiro && codigo <= faixa.ultimo) return faixa.ocorrencia;
    return toRetornoOutrasOcorrencias;
}

}  // namespace boleto

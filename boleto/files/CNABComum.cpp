// Pieces shared by the bank file layouts.
#include "boleto/files/CNABComum.h"

#include "boleto/BankDispatch.h"
#include "boleto/FieldText.h"
#include "boleto/Formata.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {

std::string InscricaoCNAB400(TTipoInscricao tipo) {
    switch (tipo) {
        case tiPessoaFisica: return "01";
        case tiPessoaJuridica: return "02";
        default: return "03";
    }
}

TTipoInscricao InscricaoLida(std::string_view codigo) {
    if (codigo == "01" || codigo == "1") return tiPessoaFisica;
    if (codigo == "02" || codigo == "2") return tiPessoaJuridica;
    return tiOutro;
}

TextoFixo EnderecoSacado(const TblEndereco& endereco) {
    TextoFixo texto;
    texto += endereco.Rua;
    texto += ' ';
    texto += endereco.Numero;
    texto += ' ';
    texto += endereco.Complemento;
    return texto;
}

std::string CEPArquivo(const TblEndereco& endereco) { return AjustaCampo(endereco.CEP(), 8, true, '0'); }

std::string EstadoArquivo(const TblEndereco& endereco) { return AjustaCampo(endereco.Estado(), 2, false, ' '); }

bool TituloDoBanco(const TblTitulo& titulo, std::string_view codigo) {
    // A bank keeps its code fitted, so the code is nearly always as it stands.
    const std::string& proprio = titulo.Cedente().ContaBancaria().Banco().Codigo();
    return proprio == codigo || CodigoBancoAjustado(proprio) == codigo;
}

int LinhasDoRetorno(const ReturnLines& retorno) {
    int linhas = retorno.Count();
    while (linhas > 1 && IsEmptyLine(retorno[linhas - 1])) --linhas;
    // The first line is the header whatever it holds, and the header checks
    // judge one of blanks; only a file of nothing but breaks has no lines.
    if (linhas == 1 && retorno[0].empty()) linhas = 0;
    return linhas;
}

void ExigeLargura(const CNABRecordReader& registro, int largura) {
    if (registro.Length() != largura) FalhaLargura(registro.LineNumber(), largura, registro.Length());
}

int AbreRetorno(ArquivoCobranca& cobranca, const ReturnLines& retorno, const AberturaRetorno& a) {
    cobranca.Titulos().Clear();
    int linhas = LinhasDoRetorno(retorno);
    if (linhas == 0) throw rtl::Exception("O retorno está vazio. Não há dados para processar");
    CNABRecordReader cabecalho(retorno[0], 1);
    if (a.exigeLarguraCabecalho) {
        if (cabecalho.Length() != a.largura) {
            cobranca.LayoutArquivo = laOutro;
            throw rtl::Exception("Tamanho de registro diferente de " + std::to_string(a.largura) +
                                 " bytes. Tamanho = " + std::to_string(cabecalho.Length()) + " bytes");
        }
        cobranca.LayoutArquivo = a.layout;
    }
    if (!cabecalho.Is(a.tipoDe, a.tipoAte, a.tipo))
        throw rtl::Exception(ControlBytesShown(cobranca.NomeArquivo) + a.sufixoTipo);
    if (!cabecalho.Is(a.bancoDe, a.bancoDe + 2, a.banco))
        throw rtl::Exception(Formata("Este não é um retorno de cobrança do banco %s - %s", {a.banco, a.nomeBanco}));
    // The loader stopped at a line of another width; the lines after it,
    // the trailer among them, were never held.
    const ReturnLines::BadWidth& larguraErrada = retorno.FirstBadWidth();
    if (larguraErrada.line > 0) FalhaLargura(larguraErrada.line, larguraErrada.width, larguraErrada.length);
    CNABRecordReader ultima(retorno[linhas - 1], linhas);
    if (ultima.Length() != a.largura || !ultima.Is(a.posicaoTipoTrailer, a.posicaoTipoTrailer, "9"))
        throw rtl::Exception("Arquivo de retorno incompleto: a linha " + std::to_string(linhas) +
                             " não é o registro trailer do arquivo");
    return linhas;
}

}  // namespace boleto

// TblCobranca::GerarRelatorio: the plain-text report of a collection's file
// and titles, as the user reads it after a return.
#include "boleto/DueDateFactor.h"
#include "boleto/FieldText.h"
#include "boleto/collection/TblCobranca.h"
#include "platform/rtl/FormatSettings.h"

namespace boleto {
namespace {

// Each OCORRENCIA(valor, texto) line of the included .def file expands to one case that returns
// its text, so a value missing from that file falls through to the generic text below.
std::string TextoOcorrencia(TTipoOcorrencia tipo) {
    switch (tipo) {
#define OCORRENCIA(valor, texto) \
    case valor:                  \
        return texto;
#include "boleto/collection/TblCobrancaOcorrencias.def"
        default:
            return "Outra ocorrência não identificada";
    }
}

std::string Dinheiro(Currency valor) { return valor.Format("#,##0.00"); }

// Whitespace-only text counts as empty, so a field that holds only blanks prints no line.
bool Vazio(const std::string& texto) { return rtl::Trim(texto).empty(); }

class Escritor {
public:
    explicit Escritor(rtl::TStringList& linhas) : linhas_(linhas) {}

    void Linha(std::string texto) { linhas_.Add(std::move(texto)); }
    // A text line only when its value, trimmed, is not empty; the value is
    // printed as it stands.
    void Texto(const char* rotulo, const std::string& valor) {
        if (!Vazio(valor)) Linha(rotulo + valor);
    }
    // A zero date means unset and prints nothing. The label loses its trailing blanks and colons
    // to name the date for ExigeDataValida: "Data vencimento  : " becomes "Data vencimento".
    void Data(const char* rotulo, rtl::TDateTime data) {
        if (data == 0) return;
        std::string nome = rotulo;
        while (!nome.empty() && (nome.back() == ' ' || nome.back() == ':')) nome.pop_back();
        ExigeDataValida(data, "A data \"" + nome + "\" do título");
        Linha(rotulo + rtl::DateToStr(data));
    }
    // Only positive amounts print; zero or negative ones are left out, unlike the document value
    // that Titulo always prints.
    void Valor(const char* rotulo, Currency valor) {
        if (valor > 0) Linha(rotulo + Dinheiro(valor));
    }

    // The CPF or CNPJ mask is chosen by TipoInscricao, and any other kind prints the number as it
    // stands. Only the payee is passed as cedente, so only the payee gets the payee-code line.
    void Pessoa(const TblPessoa& pessoa, const TblCedente* cedente) {
        switch (pessoa.TipoInscricao) {
            case tiPessoaFisica:
                Linha(" Nome / CPF      : " + pessoa.Nome + " / " +
                      FormataMascara("!000\\.000\\.000\\-00;0; ", pessoa.NumeroCPFCGC));
                break;
            case tiPessoaJuridica:
                Linha(" Nome / CNPJ     : " + pessoa.Nome + " / " +
                      FormataMascara("!##\\.###\\.###\\/####\\-##;0; ", pessoa.NumeroCPFCGC));
                break;
            default:
                Linha(" Nome / Inscrição: " + pessoa.Nome + " / " + pessoa.NumeroCPFCGC);
                break;
        }
        const TblEndereco& e = pessoa.Endereco();
        // The address line is printed only when the concatenated fields are not all blank; each
        // field is printed untrimmed.
        if (!Vazio(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + e.Estado() + e.CEP()))
            Linha(" Endereço        : " + e.Rua + " " + e.Numero + " " + e.Complemento + " - " + e.Bairro + " - " +
                  e.Cidade + " - " + e.Estado() + " - " + FormataMascara("00000-000;0; ", e.CEP()));
        const TblContaBancaria& conta = pessoa.ContaBancaria();
        // The bank line depends on the bank code alone; agency and account are trimmed but may be
        // empty.
        if (!Vazio(conta.Banco().Codigo()))
            Linha(" Banco/Ag./Conta : " + conta.Banco().Codigo() + "-" + conta.Banco().Digito() + " - " +
                  conta.Banco().Nome() + " / " + rtl::Trim(conta.CodigoAgencia) + " / " + rtl::Trim(conta.NumeroConta) +
                  "-" + rtl::Trim(conta.DigitoConta));
        if (cedente && !Vazio(cedente->CodigoCedente + cedente->DigitoCodigoCedente))
            Linha(" Código cedente  : " + rtl::Trim(cedente->CodigoCedente) + "-" +
                  rtl::Trim(cedente->DigitoCodigoCedente));
    }

    // Each title opens with a blank line and ends with an 80-dash rule, so titles read as separate
    // blocks.
    void Titulo(const TblTitulo& t) {
        Linha("");
        Linha("Tipo ocorrência  : " + TextoOcorrencia(t.TipoOcorrencia));
        Texto("Motivo rejeição  : ", t.MotivoRejeicaoComando);
        Texto("Seu número       : ", t.SeuNumero);
        if (!Vazio(t.NossoNumero)) {
            std::string nosso = t.NossoNumero;
            // The check digit is appended only when the account's ImprimirDigitoBoleto is exactly
            // 1.
            if (t.Cedente().ContaBancaria().ImprimirDigitoBoleto == 1) {
                nosso += '-';
                nosso += t.CalcularDigitoNossoNumero();
            }
            Linha("Nosso número     : " + nosso);
        }
        Texto("Carteira         : ", t.Carteira);
        Texto("Número documento : ", t.NumeroDocumento);

        Data("Data documento   : ", t.DataDocumento);
        Data("Data vencimento  : ", t.DataVencimento);
        Data("Data ocorrência  : ", t.DataOcorrencia);
        Data("Data crédito     : ", t.DataCredito);

        Linha("Valor documento  : " + Dinheiro(t.ValorDocumento));
        Valor("Despesa cobrança : ", t.ValorDespesaCobranca);
        Data("Abatimento até   : ", t.DataAbatimento);
        Valor("Valor abatimento : ", t.ValorAbatimento);
        if (t.ValorDesconto > 0) {
            if (t.DataDesconto != 0) {
                Data("Desconto até     : ", t.DataDesconto);
                Valor("Vr. desconto/dia : ", t.ValorDesconto);
            } else {
                Valor("Valor desconto   : ", t.ValorDesconto);
            }
        }
        if (t.ValorMoraJuros > 0) {
            if (t.DataMoraJuros != 0) {
                Data("Juros a partir de: ", t.DataMoraJuros);
                Valor("Valor juros/dia  : ", t.ValorMoraJuros);
            } else {
                Valor("Valor mora/juros : ", t.ValorMoraJuros);
            }
        }
        Valor("Outros acréscimos: ", t.ValorOutrosCreditos);
        Valor("Valor IOF        : ", t.ValorIOF);
        // The IOF takes no part in the credit.
        if (t.DataCredito != 0)
            Linha("Valor do crédito : " + Dinheiro(t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento -
                                                   t.ValorDesconto + t.ValorMoraJuros + t.ValorOutrosCreditos -
                                                   t.ValorOutrasDespesas));
        Data("Protestar em     : ", t.DataProtesto);
        Data("Baixar em        : ", t.DataBaixa);

        Linha("CEDENTE");
        Pessoa(t.Cedente(), &t.Cedente());
        Linha("SACADO");
        Pessoa(t.Sacado(), nullptr);

        // Join is used only to test whether every instruction is blank; the block itself is
        // printed with Text().
        if (!Vazio(t.Instrucoes.Join("\n"))) {
            Linha("<INSTRUÇÕES>     :");
            Linha(t.Instrucoes.Text());
        }
        Linha("");
        Linha(std::string(80, '-'));
    }

private:
    rtl::TStringList& linhas_;
};

// Any layout beyond the two CNAB ones is reported as "Outro".
const char* TextoLayout(TLayoutArquivo layout) {
    switch (layout) {
        case laCNAB240: return "CNAB240";
        case laCNAB400: return "CNAB400";
        default: return "Outro";
    }
}

const char* TextoMovimento(TTipoMovimento movimento) {
    switch (movimento) {
        case tmRemessa: return "Remessa";
        case tmRetorno: return "Retorno";
        case tmRemessaTeste: return "Remessa - Teste";
        case tmRetornoTeste: return "Retorno - Teste";
        default: return "Outro";
    }
}

}  // namespace

// Unlike the title dates, DataArquivo goes to ExigeDataValida even when it is zero.
std::unique_ptr<rtl::TStringList> TblCobranca::GerarRelatorio() const {
    auto linhas = std::make_unique<rtl::TStringList>();
    Escritor r(*linhas);
    r.Linha(std::string(80, '='));
    r.Linha("");
    r.Linha("Nome do arquivo  : " + NomeArquivo);
    r.Linha("Número do arquivo: " + std::to_string(NumeroArquivo));
    ExigeDataValida(DataArquivo, "A data do arquivo");
    r.Linha("Data do arquivo  : " + rtl::DateTimeToStr(DataArquivo));
    r.Linha(std::string("Layout do arquivo: ") + TextoLayout(LayoutArquivo));
    r.Linha(std::string("Tipo de movimento: ") + TextoMovimento(TipoMovimento));
    r.Linha("");
    r.Linha(std::string(80, '='));
    // Titles are written in the collection's order, each through Escritor::Titulo.
    for (int i = 0; i < Titulos().Count(); ++i) r.Titulo(Titulos().GetItem(i));
    return linhas;
}

}  // namespace boleto

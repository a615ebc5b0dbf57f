// Caixa's CNAB 240 files: the remittance (file header, batch header, segments
// P and Q per title, batch and file trailers) and the return (segments T and U).
#include <cmath>
#include <string>

#include "boleto/files/CNABComum.h"
#include "boleto/CheckDigits.h"
#include "boleto/FieldText.h"
#include "boleto/Formata.h"
#include "boleto/files/ReturnRecord.h"
#include "boleto/files/blCaixa.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {
namespace {

constexpr int kLargura = 240;

// Registration kinds: the headers' codes and the segments' codes.
const char* InscricaoCabecalho(TTipoInscricao tipo) {
    return tipo == tiPessoaFisica ? "1" : tipo == tiPessoaJuridica ? "2" : "3";
}

const char* InscricaoSegmento(TTipoInscricao tipo) {
    return tipo == tiPessoaFisica ? "1" : tipo == tiPessoaJuridica ? "2" : "9";
}

// The account's own check digit: modulo 11 over agency and account.
std::string DVConta(const TblContaBancaria& conta) {
    TextoFixo digitos;
    digitos.Z(conta.CodigoAgencia, 5).Z(conta.NumeroConta, 12);
    return DigitoModulo11(digitos, 9, false);
}

// The titles of one file nearly always share the payee's account, so its
// check digit is worked out again only when the agency or account changes.
class DigitoDaConta {
public:
    const std::string& De(const TblContaBancaria& conta) {
        if (!feito_ || conta.CodigoAgencia != agencia_ || conta.NumeroConta != numero_) {
            agencia_ = conta.CodigoAgencia;
            numero_ = conta.NumeroConta;
            digito_ = DVConta(conta);
            feito_ = true;
        }
        return digito_;
    }

private:
    bool feito_ = false;
    std::string agencia_, numero_, digito_;
};

constexpr CodigoDe<TTipoOcorrencia> kMovimentos[] = {
#define MOVIMENTO_240(ocorrencia, codigo) {ocorrencia, codigo},
#include "boleto/files/blCaixaCodigos.def"
};

constexpr CodigoDe<TEspecieDocumento> kEspecies[] = {
#define ESPECIE_240(especie, codigo) {especie, codigo},
#include "boleto/files/blCaixaCodigos.def"
};

constexpr FaixaOcorrencia kOcorrenciasRetorno[] = {
#define RETORNO_240(primeiro, ultimo, ocorrencia) {primeiro, ultimo, ocorrencia},
#include "boleto/files/blCaixaCodigos.def"
};

const char* CodigoEmissao(TEmissaoBoleto emissao) {
    switch (emissao) {
        case ebBancoEmite: return "11";
        case ebClienteEmite: return "22";
        case ebBancoReemite: return "41";
        default: return "52";
    }
}

// Whole days from the due date to a later date, for the protest and
// write-off terms.
long long Dias(rtl::TDateTime vencimento, rtl::TDateTime data) {
    return static_cast<long long>(std::trunc(std::fmin(data - vencimento, 1e9)));
}

void ExigeBancoCaixa(const TblTitulo& titulo) {
    if (!TituloDoBanco(titulo, kCodigoCaixa))
        throw rtl::Exception(Formata("O título (Nosso Número: %s) não pertence ao banco %s (%s)",
                                     {titulo.NossoNumero, kCodigoCaixa, kNomeCaixa}));
}

std::string CabecalhoArquivo(const ArquivoCobranca& cobranca, const TblTitulo& titulo) {
    const TblCedente& cedente = titulo.Cedente();
    const TblContaBancaria& conta = cedente.ContaBancaria();
    CNABRecordWriter r(kLargura);
    r.Field(1, 3, kCodigoCaixa)
        .Field(4, 7, "0000")
        .Field(8, 8, "0")
        .Blanks(9, 17)
        .Field(18, 18, InscricaoCabecalho(cedente.TipoInscricao))
        .Num(19, 32, cedente.NumeroCPFCGC)
        .Num(33, 48, cedente.CodigoCedente)
        .Blanks(49, 52)
        .Num(53, 57, conta.CodigoAgencia)
        .Num(58, 58, conta.DigitoAgencia)
        .Num(59, 70, conta.NumeroConta)
        .Num(71, 71, conta.DigitoConta)
        .Field(72, 72, DVConta(conta))
        .Alpha(73, 102, cedente.Nome)
        .Alpha(103, 132, "CAIXA ECONOMICA FEDERAL")
        .Blanks(133, 142)
        .Field(143, 143, "1")
        .Date8(144, 151, cobranca.DataArquivo)
        .Field(152, 157, Time6(cobranca.DataArquivo))
        .Number(158, 163, cobranca.NumeroArquivo)
        .Field(164, 166, "030")
        .Zeros(167, 171)
        .Blanks(172, 191)
        .Field(192, 211, cobranca.TipoMovimento == tmRemessaTeste ? Alpha("REMESSA-TESTE", 20) : Blanks(20))
        .Blanks(212, 240);
    return r.Finish();
}

std::string CabecalhoLote(const ArquivoCobranca& cobranca, const TblTitulo& titulo) {
    const TblCedente& cedente = titulo.Cedente();
    const TblContaBancaria& conta = cedente.ContaBancaria();
    CNABRecordWriter r(kLargura);
    r.Field(1, 3, kCodigoCaixa)
        .Field(4, 7, "0001")
        .Field(8, 8, "1")
        .Field(9, 9, "R")
        .Field(10, 11, "01")
        .Field(12, 13, "00")
        .Field(14, 16, "020")
        .Field(17, 17, " ")
        .Field(18, 18, InscricaoCabecalho(cedente.TipoInscricao))
        .Num(19, 33, cedente.NumeroCPFCGC)
        .Num(34, 49, cedente.CodigoCedente)
        .Blanks(50, 53)
        .Num(54, 58, conta.CodigoAgencia)
        .Num(59, 59, conta.DigitoAgencia)
        .Num(60, 71, conta.NumeroConta)
        .Num(72, 72, conta.DigitoConta)
        .Field(73, 73, DVConta(conta))
        .Alpha(74, 103, cedente.Nome)
        .Blanks(104, 143)
        .Blanks(144, 183)
        .Number(184, 191, cobranca.NumeroArquivo)
        .Date8(192, 199, cobranca.DataArquivo)
        .Blanks(200, 207)
        .Blanks(208, 240);
    return r.Finish();
}

std::string SegmentoP(const TblTitulo& t, int indice, const char* movimento, const std::string& dvConta) {
    const TblContaBancaria& conta = t.Cedente().ContaBancaria();
    bool juros = t.ValorMoraJuros > 0;
    bool desconto = t.ValorDesconto > 0;
    bool protesto = t.DataProtesto > t.DataVencimento;
    bool baixa = t.DataBaixa > t.DataVencimento;
    CNABRecordWriter r(kLargura);
    r.Field(1, 3, kCodigoCaixa)
        .Field(4, 7, "0001")
        .Field(8, 8, "3")
        .Number(9, 13, 2 * indice + 1)
        .Field(14, 14, "P")
        .Field(15, 15, " ")
        .Field(16, 17, movimento)
        .Num(18, 22, conta.CodigoAgencia)
        .Num(23, 23, conta.DigitoAgencia)
        .Num(24, 35, conta.NumeroConta)
        .Num(36, 36, conta.DigitoConta)
        .Field(37, 37, dvConta)
        .Blanks(38, 46)
        .Num(47, 57, t.NossoNumero)
        .Field(58, 60, "111")
        .Field(61, 62, CodigoEmissao(t.EmissaoBoleto))
        .Num(63, 73, t.SeuNumero)
        .Blanks(74, 77)
        .Date8(78, 85, t.DataVencimento)
        .Value(86, 100, t.ValorDocumento)
        .Zeros(101, 105)
        .Field(106, 106, " ")
        .Field(107, 108, CodigoDaTabela(kEspecies, t.EspecieDocumento, "99"))
        .Field(109, 109, t.AceiteDocumento == adSim ? "A" : "N")
        .Date8(110, 117, t.DataDocumento)
        .Field(118, 118, juros ? "1" : "4")
        .OptionalDate8(119, 126, juros ? t.DataMoraJuros : 0)
        .Value(127, 141, juros ? t.ValorMoraJuros : Currency())
        .Field(142, 142, desconto ? "1" : "0")
        .OptionalDate8(143, 150, desconto ? t.DataDesconto : 0)
        .Value(151, 165, desconto ? t.ValorDesconto : Currency())
        .Value(166, 180, t.ValorIOF)
        .Value(181, 195, t.ValorAbatimento)
        .Alpha(196, 220, t.SeuNumero)
        .Field(221, 221, protesto ? "1" : "3")
        .Number(222, 223, protesto ? Dias(t.DataVencimento, t.DataProtesto) : 0)
        .Field(224, 224, baixa ? "1" : "2")
        .Number(225, 227, baixa ? Dias(t.DataVencimento, t.DataBaixa) : 0)
        .Field(228, 229, "09")
        .Blanks(230, 239)
        .Field(240, 240, " ");
    return r.Finish();
}

std::string SegmentoQ(const TblTitulo& t, int indice, const char* movimento) {
    const TblPessoa& sacado = t.Sacado();
    const TblEndereco& endereco = sacado.Endereco();
    CNABRecordWriter r(kLargura);
    r.Field(1, 3, kCodigoCaixa)
        .Field(4, 7, "0001")
        .Field(8, 8, "3")
        .Number(9, 13, 2 * indice + 2)
        .Field(14, 14, "Q")
        .Field(15, 15, " ")
        .Field(16, 17, movimento)
        .Field(18, 18, InscricaoSegmento(sacado.TipoInscricao))
        .Num(19, 33, sacado.NumeroCPFCGC)
        .Alpha(34, 73, sacado.Nome)
        .Alpha(74, 113, EnderecoSacado(endereco))
        .Alpha(114, 128, endereco.Bairro)
        .Field(129, 136, CEPArquivo(endereco))
        .Alpha(137, 151, endereco.Cidade)
        .Field(152, 153, EstadoArquivo(endereco))
        .Field(154, 154, "0")
        .Zeros(155, 169)
        .Blanks(170, 209)
        .Blanks(210, 212)
        .Blanks(213, 232)
        .Blanks(233, 240);
    return r.Finish();
}

std::string TrailerLote(int titulos) {
    CNABRecordWriter r(kLargura);
    r.Field(1, 3, kCodigoCaixa)
        .Field(4, 7, "0001")
        .Field(8, 8, "5")
        .Blanks(9, 17)
        .Number(18, 23, 2 + 2 * titulos)
        .Zeros(24, 29)
        .Zeros(30, 46)
        .Blanks(47, 69)
        .Zeros(70, 75)
        .Zeros(76, 92)
        .Blanks(93, 123)
        .Blanks(124, 240);
    return r.Finish();
}

std::string TrailerArquivo(int titulos) {
    CNABRecordWriter r(kLargura);
    r.Field(1, 3, kCodigoCaixa)
        .Field(4, 7, "9999")
        .Field(8, 8, "9")
        .Blanks(9, 17)
        .Field(18, 23, "000001")
        .Number(24, 29, 4 + 2 * titulos)
        .Blanks(30, 35)
        .Blanks(36, 240);
    return r.Finish();
}

// The beneficiary and account of the file header, given to every title.
void LeCedente(const CNABRecordReader& h, CompactTitles& lidos, CompactTitle& titulo) {
    lidos.SetText(titulo, CampoTexto::Banco, h.Text(1, 3));
    titulo.CedenteTipoInscricao = static_cast<uint8_t>(InscricaoLida(h.Text(18, 18)));
    lidos.SetText(titulo, CampoTexto::CedenteNumeroCPFCGC, h.Text(19, 32));
    lidos.SetText(titulo, CampoTexto::CodigoCedente, h.Text(33, 48));
    lidos.SetText(titulo, CampoTexto::CodigoAgencia, h.Text(53, 57));
    lidos.SetText(titulo, CampoTexto::DigitoAgencia, h.Text(58, 58));
    lidos.SetText(titulo, CampoTexto::NumeroConta, h.Text(59, 70));
    lidos.SetText(titulo, CampoTexto::DigitoConta, h.Text(71, 71));
    lidos.SetText(titulo, CampoTexto::CedenteNome, h.Trimmed(73, 102));
}

void LeSegmentoT(const ReturnRecord& s, CompactTitles& lidos, CompactTitle& titulo) {
    s.RequireWidth(kLargura);
    titulo.TipoOcorrencia = static_cast<uint8_t>(OcorrenciaDaFaixa(kOcorrenciasRetorno, s.Integer(16, 17)));
    lidos.SetText(titulo, CampoTexto::NossoNumero, s.Text(47, 56));
    lidos.SetText(titulo, CampoTexto::SeuNumero, s.Text(59, 69));
    titulo.DataVencimento = s.Date8(74);
    titulo.valores[ValorDocumento] = s.Cents(82, 96);
    titulo.SacadoTipoInscricao = static_cast<uint8_t>(InscricaoLida(s.Text(133, 133)));
    lidos.SetText(titulo, CampoTexto::SacadoNumeroCPFCGC, s.Text(134, 148));
    lidos.SetText(titulo, CampoTexto::SacadoNome, s.Trimmed(149, 188));
    titulo.valores[ValorDespesaCobranca] = s.Cents(199, 213);
    lidos.SetText(titulo, CampoTexto::MotivoRejeicaoComando, s.Text(214, 223));
}

void LeSegmentoU(const ReturnRecord& s, CompactTitle& titulo) {
    s.RequireWidth(kLargura);
    titulo.valores[ValorMoraJuros] = s.Cents(18, 32);
    titulo.valores[ValorDesconto] = s.Cents(33, 47);
    titulo.valores[ValorAbatimento] = s.Cents(48, 62);
    titulo.valores[ValorIOF] = s.Cents(63, 77);
    titulo.valores[ValorOutrasDespesas] = s.Cents(108, 122);
    titulo.valores[ValorOutrosCreditos] = s.Cents(123, 137);
    // Titles not yet paid carry a credit date of zeros.
    titulo.DataCredito = s.OptionalDate8(146);
}

// A title's segments T and U come in pairs, T first: a file where one of
// them stands alone is refused by the line of that segment, so that no title
// is made up of another one's values.
[[noreturn]] void FalhaPar(int linha, const char* segmento, const char* par) {
    throw rtl::Exception("Linha " + std::to_string(linha) + ": segmento " + segmento + " sem o segmento " + par);
}

}  // namespace

void GerarRemessaCaixa240(const ArquivoCobranca& ACobranca, rtl::TStringList& Remessa) {
    Remessa.Clear();
    const TblTituloList& titulos = ACobranca.Titulos();
    if (titulos.Count() == 0) throw rtl::Exception("Não há títulos para gerar remessa");
    ExigeBancoCaixa(titulos.GetItem(0));
    Remessa.Add(CabecalhoArquivo(ACobranca, titulos.GetItem(0)));
    Remessa.Add(CabecalhoLote(ACobranca, titulos.GetItem(0)));
    DigitoDaConta dvConta;
    for (int i = 0; i < titulos.Count(); ++i) {
        const TblTitulo& titulo = titulos.GetItem(i);
        ExigeBancoCaixa(titulo);
        const char* movimento = CodigoDaTabela(kMovimentos, titulo.TipoOcorrencia, "");
        if (*movimento == '\0')
            throw rtl::Exception(Formata("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s",
                                         {titulo.NossoNumero, titulo.SeuNumero}));
        Remessa.Add(SegmentoP(titulo, i, movimento, dvConta.De(titulo.Cedente().ContaBancaria())));
        Remessa.Add(SegmentoQ(titulo, i, movimento));
    }
    Remessa.Add(TrailerLote(titulos.Count()));
    Remessa.Add(TrailerArquivo(titulos.Count()));
}

void LerRetornoCaixa240(ArquivoCobranca& ACobranca, const ReturnLines& Retorno) {
    TblTituloList& titulos = ACobranca.Titulos();
    int linhas = AbreRetorno(ACobranca, Retorno,
                             {kLargura, laCNAB240, true, 143, 143, "2",
                              " não é um arquivo de retorno de cobrança com layout CNAB240", 1, kCodigoCaixa,
                              kNomeCaixa, 8});
    CNABRecordReader cabecalho(Retorno[0], 1);
    if (!cabecalho.Is(8, 8, "0"))
        throw rtl::Exception(
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240");

    CNABRecordReader lote(linhas > 1 ? Retorno[1] : std::string_view(), 2);
    if (!lote.Is(9, 11, "T01")) throw rtl::Exception("Este não é um lote de retorno de cobrança");
    ACobranca.DataArquivo = lote.Date8(192);
    ACobranca.NumeroArquivo = lote.Integer(184, 191);
    // Texts of a title: own number, document number, payer's registration,
    // name and the rejection reasons.
    titulos.Reserve(linhas / 2, static_cast<size_t>(linhas / 2) * 86);

    // One working title for the whole reading. Each title is read whole from
    // its two segments, so no title keeps a value of the one before it.
    LeituraDeTitulos leitura(titulos);
    CompactTitles& lidos = titulos.Lidos();
    CompactTitle trabalho;
    LeCedente(cabecalho, lidos, trabalho);
    // The file trailer (the last line, AbreRetorno saw to it) is not read;
    // the batch trailer before it is no segment and is passed over as any
    // other line. So a file without the batch trailer reads the U in its
    // place as its T's, and a segment in that place that pairs with none is
    // refused by its line rather than lost.
    const int fim = linhas - 1;
    for (int i = 2; i < fim; ++i) {
        ReturnRecord linha(Retorno[i], i + 1, Retorno.Ascii());
        if (linha.Is(14, 14, "U")) FalhaPar(i + 1, "U", "T");
        if (!linha.Is(14, 14, "T")) continue;  // no segment of a title: move past it
        LeSegmentoT(linha, lidos, trabalho);
        // Empty lines (a break doubled on the way, a line of blanks) are
        // passed over here as everywhere else: the U after them is still
        // this title's. Anything else in its place leaves the T without it.
        int u = i + 1;
        while (u < fim && IsEmptyLine(Retorno[u])) ++u;
        if (u == fim) FalhaPar(i + 1, "T", "U");
        ReturnRecord seguinte(Retorno[u], u + 1, Retorno.Ascii());
        if (!seguinte.Is(14, 14, "U")) FalhaPar(i + 1, "T", "U");
        LeSegmentoU(seguinte, trabalho);
        titulos.Add(trabalho);
        i = u;
    }
    leitura.Concluida();
}

}  // namespace boleto

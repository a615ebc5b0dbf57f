// The CNAB 400 files of Itaú and Voiter.
#include "boleto/files/blItauCNAB400.h"

#include "boleto/files/CNABComum.h"
#include "boleto/FieldText.h"
#include "boleto/Formata.h"
#include "boleto/files/ReturnRecord.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {
namespace {

// Each record written and each detail read is this many characters wide.
constexpr int kLargura = 400;

// Maps each remittance occurrence to its two-character code. An occurrence with no entry makes
// GerarRemessaItau400 fail.
constexpr CodigoDe<TTipoOcorrencia> kOcorrenciasRemessa[] = {
#define OCORRENCIA_REMESSA(ocorrencia, codigo) {ocorrencia, codigo},
#include "boleto/files/blItauCodigos.def"
};

// Document species codes for position 148 of a detail. A species missing from the table is written
// as "99".
constexpr CodigoDe<TEspecieDocumento> kEspeciesRemessa[] = {
#define ESPECIE_REMESSA(especie, codigo) {especie, codigo},
#include "boleto/files/blItauCodigos.def"
};

// The return's numeric species codes, searched in order by EspecieLida. The first entry with a
// matching code wins.
constexpr struct {
    int codigo;
    TEspecieDocumento especie;
} kEspeciesRetorno[] = {
#define ESPECIE_RETORNO(codigo, especie) {codigo, especie},
#include "boleto/files/blItauCodigos.def"
};

// Ranges of return occurrence codes, each mapped to one occurrence by OcorrenciaDaFaixa.
constexpr FaixaOcorrencia kOcorrenciasRetorno[] = {
#define OCORRENCIA_RETORNO(primeiro, ultimo, ocorrencia) {primeiro, ultimo, ocorrencia},
#include "boleto/files/blItauCodigos.def"
};

// A blank code, one that is no number (digits alone, as every number field
// of the file), or a number not in the table: other.
TEspecieDocumento EspecieLida(std::string_view codigo) {
    // ReadFieldNumber turns a code such as "07" into 7 before the table is searched.
    int64_t numero = 0;
    if (!ReadFieldNumber(codigo, numero)) return edOutros;
    for (const auto& entrada : kEspeciesRetorno)
        if (entrada.codigo == numero) return entrada.especie;
    return edOutros;
}

// Here the account takes 5 digits at positions 33 to 37, after a fixed "00" at 31 to 32. The
// bank's code and name both come from the first title's account, so the same header serves Itaú
// and Voiter. No file number is written: positions 101 to 394 are blanks.
std::string Cabecalho(const ArquivoCobranca& cobranca, const TblTitulo& titulo) {
    const TblContaBancaria& conta = titulo.Cedente().ContaBancaria();
    CNABRecordWriter r(kLargura);
    r.Field(1, 11, "01REMESSA01")
        .Alpha(12, 26, "COBRANCA")
        .Num(27, 30, conta.CodigoAgencia)
        .Field(31, 32, "00")
        .Num(33, 37, conta.NumeroConta)
        .Alpha(38, 38, conta.DigitoConta)
        .Blanks(39, 46)
        .Alpha(47, 76, titulo.Cedente().Nome)
        .Num(77, 79, conta.Banco().Codigo())
        .Alpha(80, 94, conta.Banco().Nome())
        .Date6(95, 100, cobranca.DataArquivo)
        .Blanks(101, 394)
        .Field(395, 400, "000001");
    return r.Finish();
}

std::string Detalhe(const TblTitulo& t, int indice, const char* ocorrencia) {
    const TblCedente& cedente = t.Cedente();
    const TblContaBancaria& conta = cedente.ContaBancaria();
    const TblPessoa& sacado = t.Sacado();
    const TblEndereco& endereco = sacado.Endereco();
    CNABRecordWriter r(kLargura);
    r.Field(1, 1, "1")
        .Field(2, 3, InscricaoCNAB400(cedente.TipoInscricao))
        .Num(4, 17, cedente.NumeroCPFCGC)
        .Num(18, 21, conta.CodigoAgencia)
        .Field(22, 23, "00")
        .Num(24, 28, conta.NumeroConta)
        .Alpha(29, 29, conta.DigitoConta)
        .Blanks(30, 37)
        .Alpha(38, 62, t.SeuNumero)
        .Num(63, 70, t.NossoNumero)
        .Field(71, 83, "0000000000000")
        .Num(84, 86, t.Carteira)
        .Blanks(87, 107)
        .Field(108, 108, "I")
        .Field(109, 110, ocorrencia)
        .Alpha(111, 120, t.NumeroDocumento)
        .Date6(121, 126, t.DataVencimento)
        .Value(127, 139, t.ValorDocumento)
        .Num(140, 142, conta.Banco().Codigo())
        .Field(143, 147, "00000")
        .Field(148, 149, CodigoDaTabela(kEspeciesRemessa, t.EspecieDocumento, "99"))
        .Field(150, 150, t.AceiteDocumento == adSim ? "A" : "N")
        .Date6(151, 156, t.DataDocumento)
        .Blanks(157, 160)
        .Value(161, 173, t.ValorMoraJuros)
        .OptionalDate6(174, 179, t.DataDesconto)
        .Value(180, 192, t.ValorDesconto)
        .Value(193, 205, t.ValorIOF)
        .Value(206, 218, t.ValorAbatimento)
        .Field(219, 220, InscricaoCNAB400(sacado.TipoInscricao))
        .Num(221, 234, sacado.NumeroCPFCGC)
        .Alpha(235, 264, sacado.Nome)
        .Blanks(265, 274)
        .Alpha(275, 314, EnderecoSacado(endereco))
        .Alpha(315, 326, endereco.Bairro)
        .Field(327, 334, CEPArquivo(endereco))
        .Alpha(335, 349, endereco.Cidade)
        .Field(350, 351, EstadoArquivo(endereco))
        .Blanks(352, 394)
        .Number(395, 400, indice + 2);
    return r.Finish();
}

// For example, 4 titles give 6: one header, four details and this trailer.
std::string Trailer(int titulos) {
    CNABRecordWriter r(kLargura);
    r.Field(1, 1, "9").Blanks(2, 394).Number(395, 400, titulos + 2);
    return r.Finish();
}

// The 5 account digits at 24 to 28 are stored as both the account number and the payee code. The
// digit at 29 is stored as both check digits. The file has no payer registration kind, so the
// payer's kind is always set to tiOutro.
void LeDetalhe(const ReturnRecord& d, CompactTitles& lidos, CompactTitle& titulo) {
    d.RequireWidth(kLargura);
    titulo.CedenteTipoInscricao = static_cast<uint8_t>(InscricaoLida(d.Text(2, 3)));
    lidos.SetText(titulo, CampoTexto::CedenteNumeroCPFCGC, d.Text(4, 17));
    lidos.SetText(titulo, CampoTexto::CodigoAgencia, d.Text(18, 21));
    lidos.SetText(titulo, CampoTexto::NumeroConta, d.Text(24, 28));
    lidos.SetText(titulo, CampoTexto::CodigoCedente, d.Text(24, 28));
    lidos.SetText(titulo, CampoTexto::DigitoConta, d.Text(29, 29));
    lidos.SetText(titulo, CampoTexto::DigitoCodigoCedente, d.Text(29, 29));
    lidos.SetText(titulo, CampoTexto::SeuNumero, d.Text(38, 62));
    lidos.SetText(titulo, CampoTexto::NossoNumero, d.Text(63, 70));
    lidos.SetText(titulo, CampoTexto::Carteira, d.Text(83, 85));
    titulo.TipoOcorrencia = static_cast<uint8_t>(OcorrenciaDaFaixa(kOcorrenciasRetorno, d.Integer(109, 110)));
    LeValoresCNAB400(d, titulo);
    // Positions 174 to 175 hold the species code. A blank or unknown code becomes edOutros.
    titulo.EspecieDocumento = static_cast<uint8_t>(EspecieLida(d.Text(174, 175)));
    // Titles not yet paid carry a credit date of zeros.
    titulo.DataCredito = d.OptionalDate6(296);
    lidos.SetText(titulo, CampoTexto::SacadoNome, d.Text(325, 354));
    titulo.SacadoTipoInscricao = tiOutro;
}

}  // namespace

// The bank code and name come from `banco`, so one routine writes the file for whichever bank it
// is called for. It returns true whenever it does not throw.
bool GerarRemessaItau400(const BancoDoArquivo& banco, const ArquivoCobranca& ACobranca, rtl::TStringList& Remessa) {
    Remessa.Clear();
    const TblTituloList& titulos = ACobranca.Titulos();
    if (titulos.Count() == 0) throw rtl::Exception("Não há títulos para gerar remessa");
    Remessa.Add(Cabecalho(ACobranca, titulos.GetItem(0)));
    for (int i = 0; i < titulos.Count(); ++i) {
        const TblTitulo& titulo = titulos.GetItem(i);
        // Each title must belong to the bank given in `banco`. A failure leaves the header and the
        // earlier details in Remessa.
        if (!TituloDoBanco(titulo, banco.codigo))
            throw rtl::Exception(Formata("Titulo não pertence ao banco %s - %s", {banco.codigo, banco.nome}));
        // An empty default marks an occurrence the table has no code for, which is caught on the
        // next line.
        const char* ocorrencia = CodigoDaTabela(kOcorrenciasRemessa, titulo.TipoOcorrencia, "");
        if (*ocorrencia == '\0')
            throw rtl::Exception(Formata("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s",
                                         {titulo.NossoNumero, titulo.SeuNumero}));
        Remessa.Add(Detalhe(titulo, i, ocorrencia));
    }
    Remessa.Add(Trailer(titulos.Count()));
    return true;
}

// The header must carry "02RETORNO01COBRANCA" at positions 1 to 19 and the given bank's code at
// 77. The file number is read from positions 109 to 113, where GerarRemessaItau400 writes blanks.
bool LerRetornoItau400(const BancoDoArquivo& banco, ArquivoCobranca& ACobranca, const ReturnLines& Retorno) {
    TblTituloList& titulos = ACobranca.Titulos();
    int linhas = AbreRetorno(ACobranca, Retorno,
                             {kLargura, laCNAB400, false, 1, 19, "02RETORNO01COBRANCA",
                              " não é um arquivo de retorno de cobrança", 77, banco.codigo, banco.nome, 1});
    CNABRecordReader cabecalho(Retorno[0], 1);
    std::string nomeCedente = cabecalho.Trimmed(47, 76);
    ACobranca.DataArquivo = cabecalho.Date6(95);
    ACobranca.NumeroArquivo = cabecalho.Integer(109, 113);
    // Texts of a title: payee's registration, agency and account, document
    // and own numbers, portfolio and the payer's name.
    titulos.Reserve(linhas - 2, static_cast<size_t>(linhas - 2) * 100);

    LeituraDeTitulos leitura(titulos);
    CompactTitles& lidos = titulos.Lidos();
    CompactTitle trabalho;
    lidos.SetText(trabalho, CampoTexto::CedenteNome, nomeCedente);
    // The bank code is copied from the header, so titles carry the code the file gives rather than
    // `banco.codigo`.
    lidos.SetText(trabalho, CampoTexto::Banco, cabecalho.Text(77, 79));
    for (int i = 1; i < linhas - 1; ++i) {
        ReturnRecord d(Retorno[i], i + 1, Retorno.Ascii());
        if (!d.Is(1, 1, "1")) continue;
        LeDetalhe(d, lidos, trabalho);
        titulos.Add(trabalho);
    }
    leitura.Concluida();
    // Reached only when every detail was read; any failing line throws before this point.
    return true;
}

}  // namespace boleto

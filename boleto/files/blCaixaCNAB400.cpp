// Caixa's CNAB 400 files: the remittance (header, one detail per title,
// trailer) and the return.
#include "boleto/files/CNABComum.h"
#include "boleto/FieldText.h"
#include "boleto/Formata.h"
#include "boleto/files/ReturnRecord.h"
#include "boleto/files/blCaixa.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {
namespace {

// Every record is this many characters: each writer below is built at this width, and the reader
// checks each detail line against it before reading any field.
constexpr int kLargura = 400;

// The return's occurrence codes come from the RETORNO_400 entries of blCaixaCodigos.def.
// OcorrenciaDaFaixa maps the numeric code at positions 80 to 82 of a detail to one of these
// occurrences.
constexpr FaixaOcorrencia kOcorrenciasRetorno[] = {
#define RETORNO_400(primeiro, ultimo, ocorrencia) {primeiro, ultimo, ocorrencia},
#include "boleto/files/blCaixaCodigos.def"
};

// The header takes the agency, account and payee name from the first title only. The account fills
// 11 digits here (31 to 41), against 5 in the Itaú header. The bank code comes from the account's
// bank, not from kCodigoCaixa. The file number is written at 390 to 394, the same place
// LerRetornoCaixa400 reads it back from.
std::string Cabecalho(const ArquivoCobranca& cobranca, const TblTitulo& titulo) {
    const TblContaBancaria& conta = titulo.Cedente().ContaBancaria();
    CNABRecordWriter r(kLargura);
    r.Field(1, 11, "01REMESSA01")
        .Alpha(12, 26, "COBRANCA")
        .Num(27, 30, conta.CodigoAgencia)
        .Num(31, 41, conta.NumeroConta)
        .Alpha(42, 42, conta.DigitoConta)
        .Blanks(43, 46)
        .Alpha(47, 76, titulo.Cedente().Nome)
        .Num(77, 79, conta.Banco().Codigo())
        .Alpha(80, 94, "C ECON FEDERAL")
        .Date6(95, 100, cobranca.DataArquivo)
        .Blanks(101, 389)
        .Number(390, 394, cobranca.NumeroArquivo)
        .Field(395, 400, "000001");
    return r.Finish();
}

std::string Detalhe(const TblTitulo& t, int indice) {
    const TblCedente& cedente = t.Cedente();
    const TblContaBancaria& conta = cedente.ContaBancaria();
    const TblPessoa& sacado = t.Sacado();
    const TblEndereco& endereco = sacado.Endereco();
    CNABRecordWriter r(kLargura);
    r.Field(1, 1, "1")
        .Field(2, 3, InscricaoCNAB400(cedente.TipoInscricao))
        .Num(4, 17, cedente.NumeroCPFCGC)
        .Num(18, 21, conta.CodigoAgencia)
        .Num(22, 32, conta.NumeroConta)
        .Alpha(33, 33, conta.DigitoConta)
        .Blanks(34, 35)
        .Field(36, 37, "00")
        .Alpha(38, 62, t.SeuNumero)
        .Num(63, 72, t.NossoNumero)
        .Num(73, 73, t.CalcularDigitoNossoNumero())
        .Blanks(74, 76)
        .Alpha(77, 106, t.Instrucoes.Join("\r\n"))
        .Num(107, 108, t.Carteira)
        .Field(109, 110, "01")
        .Alpha(111, 120, t.SeuNumero)
        .Date6(121, 126, t.DataVencimento)
        .Value(127, 139, t.ValorDocumento)
        .Num(140, 142, conta.Banco().Codigo())
        .Zeros(143, 147)
        .Field(148, 149, "09")
        .Field(150, 150, "N")
        .Date6(151, 156, t.DataDocumento)
        .Blanks(157, 160)
        .Zeros(161, 173)
        .Zeros(174, 179)
        .Zeros(180, 192)
        .Zeros(193, 205)
        .Zeros(206, 218)
        .Field(219, 220, InscricaoCNAB400(sacado.TipoInscricao))
        .Num(221, 234, sacado.NumeroCPFCGC)
        .Alpha(235, 274, sacado.Nome)
        .Alpha(275, 314, EnderecoSacado(endereco))
        .Alpha(315, 326, endereco.Bairro)
        .Field(327, 334, CEPArquivo(endereco))
        .Alpha(335, 349, endereco.Cidade)
        .Field(350, 351, EstadoArquivo(endereco))
        .Zeros(352, 357)
        .Zeros(358, 367)
        .Blanks(368, 389)
        .Field(390, 391, "00")
        .Field(392, 393, "00")
        .Field(394, 394, "1")
        .Number(395, 400, indice + 2);
    return r.Finish();
}

// The count covers the header, every detail and the trailer itself. With 3 titles it writes 5,
// which is also the trailer's own position as the fifth line.
std::string Trailer(int titulos) {
    CNABRecordWriter r(kLargura);
    r.Field(1, 1, "9").Blanks(2, 394).Number(395, 400, titulos + 2);
    return r.Finish();
}

}  // namespace

// Remessa is cleared first, so nothing from an earlier call survives. The header is added from the
// first title before any title is checked against the bank.
void GerarRemessaCaixa400(const ArquivoCobranca& ACobranca, rtl::TStringList& Remessa) {
    Remessa.Clear();
    const TblTituloList& titulos = ACobranca.Titulos();
    if (titulos.Count() == 0) throw rtl::Exception("Não há títulos para gerar remessa");
    Remessa.Add(Cabecalho(ACobranca, titulos.GetItem(0)));
    for (int i = 0; i < titulos.Count(); ++i) {
        const TblTitulo& titulo = titulos.GetItem(i);
        // Each title is checked in list order. When one fails, the header and the details of the
        // titles before it stay in Remessa.
        if (!TituloDoBanco(titulo, kCodigoCaixa))
            throw rtl::Exception(Formata("Titulo não pertence ao banco %s - %s", {kCodigoCaixa, kNomeCaixa}));
        // The layout's command is always "01" (register the title): any other
        // command would reach the bank as a registration.
        if (titulo.TipoOcorrencia != toRemessaRegistrar)
            throw rtl::Exception(Formata("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s",
                                         {titulo.NossoNumero, titulo.SeuNumero}));
        // The loop index passed here gives the details consecutive sequence numbers 2, 3, ….
        Remessa.Add(Detalhe(titulo, i));
    }
    // The file's last line is added after the loop, so its count matches Titulos.
    Remessa.Add(Trailer(titulos.Count()));
}

// AbreRetorno checks the file against this layout's width, the text "02RETORNO01COBRANCA" at
// positions 1 to 19 of the header and Caixa's code at position 77. It returns the number of lines.
void LerRetornoCaixa400(ArquivoCobranca& ACobranca, const ReturnLines& Retorno) {
    TblTituloList& titulos = ACobranca.Titulos();
    int linhas = AbreRetorno(ACobranca, Retorno,
                             {kLargura, laCNAB400, true, 1, 19, "02RETORNO01COBRANCA",
                              " não é um arquivo de retorno de cobrança com layout CNAB400", 77, kCodigoCaixa,
                              kNomeCaixa, 1});
    CNABRecordReader cabecalho(Retorno[0], 1);
    // The header's date and file number come from the same positions the remittance header writes
    // them to.
    ACobranca.DataArquivo = cabecalho.Date6(95);
    ACobranca.NumeroArquivo = cabecalho.Integer(390, 394);
    // Texts of a title: payee's registration, agency and account, document
    // and own numbers, rejection code, portfolio and the payer's name.
    titulos.Reserve(linhas - 2, static_cast<size_t>(linhas - 2) * 100);

    LeituraDeTitulos leitura(titulos);
    CompactTitles& lidos = titulos.Lidos();
    CompactTitle trabalho;
    // The bank code and the header's payee name are set once on the working title. Every detail
    // keeps them, and the loop overwrites the rest of its fields for each detail.
    lidos.SetText(trabalho, CampoTexto::Banco, kCodigoCaixa);
    lidos.SetText(trabalho, CampoTexto::CedenteNome, cabecalho.Trimmed(47, 76));
    for (int i = 1; i < linhas - 1; ++i) {
        ReturnRecord d(Retorno[i], i + 1, Retorno.Ascii());
        if (!d.Is(1, 1, "1")) continue;
        d.RequireWidth(kLargura);
        trabalho.CedenteTipoInscricao = static_cast<uint8_t>(InscricaoLida(d.Text(2, 3)));
        lidos.SetText(trabalho, CampoTexto::CedenteNumeroCPFCGC, d.Text(4, 17));
        lidos.SetText(trabalho, CampoTexto::CodigoAgencia, d.Text(18, 21));
        lidos.SetText(trabalho, CampoTexto::NumeroConta, d.Text(22, 32));
        lidos.SetText(trabalho, CampoTexto::DigitoConta, d.Text(33, 33));
        lidos.SetText(trabalho, CampoTexto::SeuNumero, d.Text(38, 62));
        lidos.SetText(trabalho, CampoTexto::NossoNumero, d.Text(63, 72));
        // The same three positions are read twice: as a number they choose the occurrence, and
        // their text is kept as the rejection reason.
        trabalho.TipoOcorrencia = static_cast<uint8_t>(OcorrenciaDaFaixa(kOcorrenciasRetorno, d.Integer(80, 82)));
        lidos.SetText(trabalho, CampoTexto::MotivoRejeicaoComando, d.Text(80, 82));
        lidos.SetText(trabalho, CampoTexto::Carteira, d.Text(107, 108));
        LeValoresCNAB400(d, trabalho);
        // Titles not yet paid carry a credit date of zeros.
        trabalho.DataCredito = d.OptionalDate6(294);
        // Unlike the payee name, the payer's name is stored untrimmed.
        lidos.SetText(trabalho, CampoTexto::SacadoNome, d.Text(325, 354));
        titulos.Add(trabalho);
    }
    // This is reached only when every detail line was read without throwing.
    leitura.Concluida();
}

}  // namespace boleto

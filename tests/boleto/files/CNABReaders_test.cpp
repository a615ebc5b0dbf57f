// The return readers of Caixa (CNAB 240 and 400), Itaú and Voiter: what they
// read, the faults mended, and every refusal or bad input.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <typeinfo>
#include <vector>

#include "boleto/banks/BankClasses.h"
#include "boleto/files/CNABFile.h"
#include "boleto/files/blCaixa.h"
#include "boleto/files/blItauCNAB400.h"
#include "platform/rtl/Exceptions.h"
#include "tests/boleto/files/CNABReturnFiles.h"

namespace boleto {
namespace {

using namespace boleto::testing;

using Reader = std::function<bool(TblCobranca&, const rtl::TStringList&)>;

// The message of the error the reading raises; empty when it raises none.
std::string ErrorOf(const Reader& read, TblCobranca& cobranca, const rtl::TStringList& lines) {
    try {
        read(cobranca, lines);
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return {};
}

// The same for a reader of lines as the loader splits them.
using LinesReader = std::function<bool(TblCobranca&, const ReturnLines&)>;
std::string ErrorOf(const LinesReader& read, TblCobranca& cobranca, const ReturnLines& lines) {
    try {
        read(cobranca, lines);
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return {};
}
const LinesReader kCaixaLines = [](TblCobranca& c, const ReturnLines& l) { return TblBanco104().LerRetorno(c, l); };

TEST(Caixa240Return, ReadsSegmentsTAndUWithTheFileHeader) {
    TblCobranca c;
    ASSERT_TRUE(TblBanco104().LerRetorno(c, Caixa240({Caixa240T(), Caixa240U()})));
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.NumeroArquivo, 42);
    EXPECT_EQ(c.DataArquivo, rtl::EncodeDate(2025, 3, 1));
    ASSERT_EQ(c.Titulos().Count(), 1);
    const TblTitulo& t = c.Titulos().GetItem(0);
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, "0012345678");
    EXPECT_EQ(t.SeuNumero, "DOC-001    ");
    EXPECT_EQ(t.DataVencimento, rtl::EncodeDate(2025, 2, 22));
    EXPECT_EQ(t.ValorDocumento, Currency(1234.56));
    EXPECT_EQ(t.ValorDespesaCobranca, Currency(2.50));
    EXPECT_EQ(t.MotivoRejeicaoComando, "MOTIVO0001");
    EXPECT_EQ(t.Sacado().TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t.Sacado().NumeroCPFCGC, "000012345678901");
    EXPECT_EQ(t.Sacado().Nome, "JOSE DA SILVA");
    EXPECT_EQ(t.ValorMoraJuros, Currency(1.50));
    EXPECT_EQ(t.ValorDesconto, Currency(5));
    EXPECT_EQ(t.ValorAbatimento, Currency(10));
    EXPECT_EQ(t.ValorIOF, Currency(0.12));
    EXPECT_EQ(t.ValorOutrasDespesas, Currency(0.33));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.44));
    EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 2, 25));
    const TblCedente& cedente = t.Cedente();
    EXPECT_EQ(cedente.ContaBancaria().Banco().Codigo(), "104");
    EXPECT_EQ(cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(cedente.NumeroCPFCGC, "12345678000195");
    EXPECT_EQ(cedente.CodigoCedente, "0000000000123456");
    EXPECT_EQ(cedente.ContaBancaria().CodigoAgencia, "01234");
    EXPECT_EQ(cedente.ContaBancaria().DigitoAgencia, "5");
    EXPECT_EQ(cedente.ContaBancaria().NumeroConta, "000000098765");
    EXPECT_EQ(cedente.ContaBancaria().DigitoConta, "3");
    EXPECT_EQ(cedente.Nome, "TRANSPORTES ACAO LTDA");
}

TEST(Caixa240Return, OccurrenceCodes) {
    // From the layout's table of return occurrences.
    struct Case { const char* code; TTipoOcorrencia expected; } cases[] = {
        {"02", toRetornoRegistroConfirmado}, {"03", toRetornoRegistroRecusado}, {"30", toRetornoRegistroRecusado},
        {"17", toRetornoLiquidado}, {"28", toRetornoDebitoTarifas}, {"45", toRetornoDadosAlterados},
        {"99", toRetornoOutrasOcorrencias},
    };
    for (const auto& c : cases) {
        TblCobranca cob;
        TblBanco104().LerRetorno(cob, Caixa240({Caixa240T(c.code), Caixa240U()}));
        ASSERT_EQ(cob.Titulos().Count(), 1) << c.code;
        EXPECT_EQ(cob.Titulos().GetItem(0).TipoOcorrencia, c.expected) << c.code;
    }
}

// An unpaid title's credit date of zeros is no date and does not stop the
// reading of the titles after it.
TEST(Caixa240Return, ZeroCreditDateIsNoDate) {
    TblCobranca c;
    TblBanco104().LerRetorno(c, Caixa240({Caixa240T("02", "0000000001"), Caixa240U("00000000"), Caixa240T(), Caixa240U()}));
    ASSERT_EQ(c.Titulos().Count(), 2);
    EXPECT_EQ(c.Titulos().GetItem(0).DataCredito, 0);
    EXPECT_EQ(c.Titulos().GetItem(1).DataCredito, rtl::EncodeDate(2025, 2, 25));
}

// A detail that is neither segment T nor U is passed over, before a title's
// T and after its U; the reading ends.
TEST(Caixa240Return, OtherSegmentsArePassedOver) {
    std::string y = Linha(240, {{1, "10400013"}, {14, "Y"}});
    TblCobranca c;
    TblBanco104().LerRetorno(c, Caixa240({y, Caixa240T(), Caixa240U(), y, y, Caixa240T("09", "0000000002"), Caixa240U(), y}));
    ASSERT_EQ(c.Titulos().Count(), 2);
    EXPECT_EQ(c.Titulos().GetItem(1).NossoNumero, "0000000002");
    EXPECT_EQ(c.Titulos().GetItem(1).TipoOcorrencia, toRetornoBaixado);
    EXPECT_EQ(c.Titulos().GetItem(1).ValorMoraJuros, Currency(1.50));
}

// Empty lines after a T are passed over on the way to its U, and empty lines
// after a U on the way to the next T.
TEST(Caixa240Return, EmptyLinesBeforeTheUArePassedOver) {
    TblCobranca c;
    TblBanco104().LerRetorno(c, Caixa240({Caixa240T(), "", Caixa240U("00000000"), Caixa240T("09", "0000000002"), "", "",
                               Caixa240U(), "", Caixa240T("02", "0000000003"), "", Caixa240U("00000000")}));
    ASSERT_EQ(c.Titulos().Count(), 3);
    EXPECT_EQ(c.Titulos().GetItem(0).ValorMoraJuros, Currency(1.50));
    EXPECT_EQ(c.Titulos().GetItem(0).DataCredito, 0);
    EXPECT_EQ(c.Titulos().GetItem(1).NossoNumero, "0000000002");
    EXPECT_EQ(c.Titulos().GetItem(1).DataCredito, rtl::EncodeDate(2025, 2, 25));
    EXPECT_EQ(c.Titulos().GetItem(2).NossoNumero, "0000000003");
    EXPECT_EQ(c.Titulos().GetItem(2).DataCredito, 0);
}

TEST(Caixa240Return, TitlesAreDistinctCopies) {
    TblCobranca c;
    TblBanco104().LerRetorno(c, Caixa240({Caixa240T(), Caixa240U(), Caixa240T(), Caixa240U()}));
    ASSERT_EQ(c.Titulos().Count(), 2);
    c.Titulos().GetItem(0).NossoNumero = "changed";
    EXPECT_EQ(c.Titulos().GetItem(1).NossoNumero, "0012345678");
}

// Two titles, each with values of its own on its segment U: title 2 has
// other interest, no discount and no credit date, so a title that took the
// other's U would show.
const std::string kT1 = Caixa240T();
const std::string kU1 = Caixa240U();
const std::string kT2 = Caixa240T("02", "0000000002");
const std::string kU2 = ComCampo(ComCampo(Caixa240U("00000000"), 18, "000000000000999"), 33, "000000000000000");

// The two titles of kT1 kU1 kT2 kU2, each with its own values; empty when
// they are, else what differs.
std::string TwoOwnTitles(const TblTituloList& titulos) {
    if (titulos.Count() != 2) return std::to_string(titulos.Count()) + " titles";
    const TblTitulo& a = titulos.GetItem(0);
    const TblTitulo& b = titulos.GetItem(1);
    std::string wrong;
    if (a.NossoNumero != "0012345678" || b.NossoNumero != "0000000002") wrong += "own numbers; ";
    if (a.TipoOcorrencia != toRetornoLiquidado || b.TipoOcorrencia != toRetornoRegistroConfirmado)
        wrong += "occurrences; ";
    if (a.ValorMoraJuros != Currency(1.50) || b.ValorMoraJuros != Currency(9.99)) wrong += "interest; ";
    if (a.ValorDesconto != Currency(5) || b.ValorDesconto != Currency(0)) wrong += "discount; ";
    if (a.DataCredito != rtl::EncodeDate(2025, 2, 25) || b.DataCredito != 0) wrong += "credit dates; ";
    return wrong;
}

// Each title is a segment T and the U after it, with nothing but empty lines
// between them; a line of blanks is an empty line. Segments that do not pair
// refuse the file by the line of the one left without its partner, as a
// record of the wrong width does (the same kind of error), and leave no
// titles: a title never takes the values of another one's segment.
TEST(Caixa240Return, SegmentsThatDoNotPairAreRefusedByTheirLine) {
    const std::string y = Linha(240, {{1, "10400013"}, {14, "Y"}});
    const std::string blanks(240, ' ');
    struct Case {
        const char* name;
        std::vector<std::string> details;  // from line 3 on
        std::string error;                 // empty: the two titles are read
    } cases[] = {
        {"a line of blanks between T and U", {kT1, kU1, kT2, blanks, kU2}, ""},
        {"a short line of blanks between T and U", {kT1, kU1, kT2, "   ", kU2}, ""},
        {"blanks and empty lines between T and U", {kT1, "", blanks, kU1, kT2, " ", "", kU2}, ""},
        {"T without U in the middle", {kT1, kU1, kT2, kT1, kU1}, "Linha 5: segmento T sem o segmento U"},
        {"T without U at the end", {kT1, kU1, kT2}, "Linha 5: segmento T sem o segmento U"},
        {"T without U, blanks to the end", {kT1, kU1, kT2, blanks, ""}, "Linha 5: segmento T sem o segmento U"},
        {"T without U before another segment", {kT1, y, kU1}, "Linha 3: segmento T sem o segmento U"},
        {"U without T", {kU1, kT2, kU2}, "Linha 3: segmento U sem o segmento T"},
        {"U without T after another segment", {kT1, kU1, y, kU2}, "Linha 6: segmento U sem o segmento T"},
        {"U twice", {kT1, kU1, kU1, kT2, kU2}, "Linha 5: segmento U sem o segmento T"},
        {"U twice, an empty line between", {kT1, kU1, "", kU1}, "Linha 6: segmento U sem o segmento T"},
        {"T twice", {kT1, kT1, kU1, kT2, kU2}, "Linha 3: segmento T sem o segmento U"},
    };
    for (const Case& c : cases) {
        TblCobranca cob;
        std::string error;
        try {
            TblBanco104().LerRetorno(cob, Caixa240(c.details));
        } catch (const rtl::Exception& e) {
            error = e.Message();
            EXPECT_EQ(typeid(e), typeid(rtl::Exception)) << c.name;
        }
        EXPECT_EQ(error, c.error) << c.name;
        if (c.error.empty()) EXPECT_EQ(TwoOwnTitles(cob.Titulos()), "") << c.name;
        else EXPECT_EQ(cob.Titulos().Count(), 0) << c.name;
    }
}

// A file without the batch trailer (its segments straight before the file
// trailer): the U in the batch trailer's place is its T's, and a segment
// there that pairs with none is refused by its line as anywhere else, never
// passed over as if it were the trailer.
TEST(Caixa240Return, AFileWithoutTheBatchTrailerReadsItsLastTitle) {
    const std::string y = Linha(240, {{1, "10400013"}, {14, "Y"}});
    struct Case {
        const char* name;
        std::vector<std::string> details;  // from line 3 on, the file trailer after them
        int titles;                        // kT1 and kU1, then kT2 and kU2
        std::string error;
    } cases[] = {
        {"one title", {kT1, kU1}, 1, ""},
        {"two titles", {kT1, kU1, kT2, kU2}, 2, ""},
        {"an empty line before the last U", {kT1, kU1, kT2, "", kU2}, 2, ""},
        {"another segment after the last U", {kT1, kU1, kT2, kU2, y}, 2, ""},
        {"no titles", {}, 0, ""},
        {"the last T without its U", {kT1, kU1, kT2}, 0, "Linha 5: segmento T sem o segmento U"},
        {"a U twice at the end", {kT1, kU1, kU1}, 0, "Linha 5: segmento U sem o segmento T"},
    };
    for (const Case& c : cases) {
        rtl::TStringList lines;
        lines.Add(Caixa240Cabecalho());
        lines.Add(Caixa240Lote());
        for (const std::string& d : c.details) lines.Add(d);
        lines.Add(Linha(240, {{1, "10499999"}}));
        TblCobranca cob;
        std::string error;
        try {
            TblBanco104().LerRetorno(cob, lines);
        } catch (const rtl::Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, c.error) << c.name;
        if (c.titles == 2) {
            EXPECT_EQ(TwoOwnTitles(cob.Titulos()), "") << c.name;
            continue;
        }
        EXPECT_EQ(cob.Titulos().Count(), c.titles) << c.name;
        if (c.titles == 0 || cob.Titulos().Count() != c.titles) continue;
        const TblTitulo& t = cob.Titulos().GetItem(0);
        EXPECT_EQ(t.NossoNumero, "0012345678") << c.name;
        EXPECT_EQ(t.ValorMoraJuros, Currency(1.50)) << c.name;
        EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 2, 25)) << c.name;
    }
}

// A file reads alike whatever its breaks (CR LF, LF, CR, a doubled break
// between details, none after the last line) and whether its empty lines
// are empty or blanks, from the file as from a list already split: one rule
// for what an empty line is, between the segments as after the trailer.
TEST(Caixa240Return, BreaksEmptyLinesAndLinesOfBlanksReadAlike) {
    const std::string cabecalho = Caixa240Cabecalho() + "\r\n" + Caixa240Lote() + "\r\n";
    const std::string trailers = Linha(240, {{1, "10400015"}}) + "\r\n" + Linha(240, {{1, "10499999"}});
    auto join = [](const std::vector<std::string>& lines, const std::string& eol) {
        std::string text;
        for (const std::string& line : lines) text += line + eol;
        return text;
    };
    const rtl::TStringList todas = Caixa240({kT1, kU1, kT2, kU2});
    const std::string blanks(240, ' ');
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"CR LF", join(todas.Lines(), "\r\n")},
        {"LF", join(todas.Lines(), "\n")},
        {"CR", join(todas.Lines(), "\r")},
        {"no break after the trailer", cabecalho + join({kT1, kU1, kT2, kU2}, "\r\n") + trailers},
        {"CR CR LF between details", cabecalho + join({kT1, kU1, kT2, kU2}, "\r\r\n") + trailers + "\r\r\n"},
        {"blanks between T and U", cabecalho + join({kT1, blanks, kU1, kT2, "  ", kU2}, "\r\n") + trailers},
        {"blanks after the trailer", cabecalho + join({kT1, kU1, kT2, kU2}, "\r\n") + trailers + "\r\n" + blanks +
                                         "\r\n \r\n\r\n"},
        {"a CR and blanks after the trailer", cabecalho + join({kT1, kU1, kT2, kU2}, "\n") + trailers + "\r   \r"},
    };
    for (const Case& c : cases) {
        rtl::TStringList lista;
        lista.SetText(c.text);
        for (const ReturnLines& lines : {SplitReturnText(c.text), ReturnLines(lista)}) {
            TblCobranca cob;
            EXPECT_EQ(ErrorOf(kCaixaLines, cob, lines), "") << c.name;
            EXPECT_EQ(TwoOwnTitles(cob.Titulos()), "") << c.name;
        }
    }
}

TEST(Caixa400Return, ReadsEveryDetailWithTheHeader) {
    TblCobranca c;
    ASSERT_TRUE(TblBanco104().LerRetorno(c, CNAB400(Caixa400Cabecalho(), {Caixa400Detalhe(), Caixa400Detalhe("099", "000000")})));
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.DataArquivo, rtl::EncodeDate(1970, 2, 1));
    EXPECT_EQ(c.NumeroArquivo, 42);
    ASSERT_EQ(c.Titulos().Count(), 2);
    const TblTitulo& t = c.Titulos().GetItem(0);
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.MotivoRejeicaoComando, "021");
    EXPECT_EQ(t.Cedente().Nome, "TRANSPORTES ACAO LTDA");
    EXPECT_EQ(t.Cedente().ContaBancaria().Banco().Codigo(), "104");
    EXPECT_EQ(t.Cedente().TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente().ContaBancaria().NumeroConta, "00000098765");
    EXPECT_EQ(t.SeuNumero, Linha(25, {{1, "DOC-001"}}));
    EXPECT_EQ(t.NossoNumero, "0012345678");
    EXPECT_EQ(t.Carteira, "01");
    EXPECT_EQ(t.ValorDocumento, Currency(1234.56));
    EXPECT_EQ(t.ValorDespesaCobranca, Currency(2.50));
    EXPECT_EQ(t.ValorIOF, Currency(0.12));
    EXPECT_EQ(t.ValorAbatimento, Currency(10));
    EXPECT_EQ(t.ValorDesconto, Currency(5));
    EXPECT_EQ(t.ValorMoraJuros, Currency(1.50));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.44));
    EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 2, 25));
    EXPECT_EQ(t.Sacado().Nome, Linha(30, {{1, "JOSE DA SILVA"}}));
    EXPECT_EQ(c.Titulos().GetItem(1).TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(c.Titulos().GetItem(1).DataCredito, 0);
}

TEST(Caixa400Return, HeaderYearsAndLinesThatAreNoDetail) {
    TblCobranca c;
    rtl::TStringList l = CNAB400(Caixa400Cabecalho("010269"), {Linha(400, {{1, "5"}}), Caixa400Detalhe()});
    TblBanco104().LerRetorno(c, l);
    EXPECT_EQ(c.DataArquivo, rtl::EncodeDate(2069, 2, 1));
    EXPECT_EQ(c.Titulos().Count(), 1);
}

TEST(Itau400Return, ReadsEveryDetailWithTheHeader) {
    TblCobranca c;
    ASSERT_TRUE(TblBanco341().LerRetorno(c, CNAB400(Itau400Cabecalho(), {Itau400Detalhe()})));
    EXPECT_EQ(c.DataArquivo, rtl::EncodeDate(1999, 12, 31));
    EXPECT_EQ(c.NumeroArquivo, 42);
    ASSERT_EQ(c.Titulos().Count(), 1);
    const TblTitulo& t = c.Titulos().GetItem(0);
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.Cedente().Nome, "TRANSPORTES ACAO LTDA");
    EXPECT_EQ(t.Cedente().ContaBancaria().Banco().Codigo(), "341");
    EXPECT_EQ(t.Cedente().ContaBancaria().CodigoAgencia, "1234");
    EXPECT_EQ(t.Cedente().ContaBancaria().NumeroConta, "98765");
    EXPECT_EQ(t.Cedente().CodigoCedente, "98765");
    EXPECT_EQ(t.Cedente().ContaBancaria().DigitoConta, "3");
    EXPECT_EQ(t.Cedente().DigitoCodigoCedente, "3");
    EXPECT_EQ(t.NossoNumero, "12345678");
    EXPECT_EQ(t.Carteira, "109");
    EXPECT_EQ(t.EspecieDocumento, edDuplicataServico);
    EXPECT_EQ(t.ValorDocumento, Currency(1234.56));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.44));
    EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 2, 25));
    EXPECT_EQ(t.Sacado().TipoInscricao, tiOutro);
    // Not in the layout: a new title's defaults.
    EXPECT_EQ(t.DataVencimento, 0);
    EXPECT_EQ(t.DataOcorrencia, 0);
}

TEST(Itau400Return, CodeTables) {
    // From the layout's tables of occurrences and document kinds.
    struct Case { const char* ocorrencia; const char* especie; TTipoOcorrencia tipo; TEspecieDocumento kind; } cases[] = {
        {"06", "01", toRetornoLiquidado, edDuplicataMercantil},
        {"99", "13", toRetornoOutrasOcorrencias, edNotaDebito},
        {"45", "  ", toRetornoDespesasProtesto, edOutros},
        {"28", "10", toRetornoDebitoTarifas, edOutros},
        {"55", "AB", toRetornoDebitoTarifas, edOutros},
        {"16", "99", toRetornoComandoRecusado, edOutros},
        // Digits alone, as every number field: a code that begins with a
        // digit is still no number.
        {"06", "1X", toRetornoLiquidado, edOutros},
        {"06", "+1", toRetornoLiquidado, edOutros},
        {"06", " 1", toRetornoLiquidado, edDuplicataMercantil},
    };
    for (const auto& c : cases) {
        TblCobranca cob;
        TblBanco653().LerRetorno(cob, CNAB400(Itau400Cabecalho("653"), {Itau400Detalhe(c.ocorrencia, "250225", c.especie)}));
        ASSERT_EQ(cob.Titulos().Count(), 1) << c.ocorrencia;
        EXPECT_EQ(cob.Titulos().GetItem(0).TipoOcorrencia, c.tipo) << c.ocorrencia;
        EXPECT_EQ(cob.Titulos().GetItem(0).EspecieDocumento, c.kind) << c.especie;
    }
}

TEST(Itau400Return, TrailerIsNeverReadAndZeroCreditDateIsNoDate) {
    TblCobranca c;
    rtl::TStringList l = CNAB400(Itau400Cabecalho(), {Itau400Detalhe("02", "000000"), Itau400Detalhe()});
    TblBanco341().LerRetorno(c, l);
    ASSERT_EQ(c.Titulos().Count(), 2);
    EXPECT_EQ(c.Titulos().GetItem(0).DataCredito, 0);
    EXPECT_EQ(c.Titulos().GetItem(1).DataCredito, rtl::EncodeDate(2025, 2, 25));
}

// Refusals and bad input: the text the user reads, and never a title list
// passed off as complete.
TEST(ReturnReaders, RefuseWithTheirTexts) {
    auto caixa = [](TblCobranca& c, const rtl::TStringList& l) { return TblBanco104().LerRetorno(c, l); };
    auto caixa240 = [](TblCobranca& c, const rtl::TStringList& l) { LerRetornoCaixa240(c, l); return true; };
    auto caixa400 = [](TblCobranca& c, const rtl::TStringList& l) { LerRetornoCaixa400(c, l); return true; };
    auto itau = [](TblCobranca& c, const rtl::TStringList& l) { return TblBanco341().LerRetorno(c, l); };

    auto mudaLinha = [](rtl::TStringList l, int index, int pos, const std::string& text) {
        l[index].replace(static_cast<size_t>(pos - 1), text.size(), text);
        return l;
    };
    rtl::TStringList c240 = Caixa240({Caixa240T(), Caixa240U()});
    rtl::TStringList c400 = CNAB400(Caixa400Cabecalho(), {Caixa400Detalhe()});
    rtl::TStringList i400 = CNAB400(Itau400Cabecalho(), {Itau400Detalhe()});
    rtl::TStringList cortado = c400;
    cortado[2] = cortado[2].substr(0, 150);  // the file ends in the middle of a line
    rtl::TStringList semTrailer = c400;
    semTrailer.Delete(2);
    rtl::TStringList semTrailerItau = i400;
    semTrailerItau.Delete(2);
    rtl::TStringList detalheCurto = i400;
    detalheCurto[1] = detalheCurto[1].substr(0, 300);

    struct Case {
        const char* name;
        Reader read;
        rtl::TStringList lines;
        std::string message;
    } cases[] = {
        {"empty", caixa, {}, "O retorno está vazio. Não há dados para processar"},
        {"empty Itaú", itau, {}, "O retorno está vazio. Não há dados para processar"},
        {"wrong width", caixa, {std::string(399, ' '), "", ""}, "Tamanho de registro inválido: 399"},
        {"240 of 239", caixa240, {std::string(239, ' ')}, "Tamanho de registro diferente de 240 bytes. Tamanho = 239 bytes"},
        {"400 of 401", caixa400, {std::string(401, ' ')}, "Tamanho de registro diferente de 400 bytes. Tamanho = 401 bytes"},
        {"not a return 240", caixa, mudaLinha(c240, 0, 143, "1"), "ret.txt não é um arquivo de retorno de cobrança com layout CNAB240"},
        {"other bank 240", caixa, mudaLinha(c240, 0, 1, "341"), "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal"},
        {"not a header 240", caixa, mudaLinha(c240, 0, 8, "1"), "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"},
        {"not a batch 240", caixa, mudaLinha(c240, 1, 9, "T02"), "Este não é um lote de retorno de cobrança"},
        {"letters in a value 240", caixa, mudaLinha(c240, 2, 90, "12A"), "Linha 3, posições 82-96: \"0000000012A3456\" não é um valor válido"},
        {"not a return 400", caixa, mudaLinha(c400, 0, 1, "02REMESSA"), "ret.txt não é um arquivo de retorno de cobrança com layout CNAB400"},
        {"other bank 400", caixa, mudaLinha(c400, 0, 77, "237"), "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal"},
        {"letters in the occurrence 400", caixa, mudaLinha(c400, 1, 80, "X21"), "Linha 2, posições 80-82: \"X21\" não é um número inteiro válido"},
        {"bad credit date 400", caixa, mudaLinha(c400, 1, 294, "310225"), "Linha 2, posições 294-299: \"310225\" não é uma data válida"},
        {"cut in a line", caixa, cortado, "Arquivo de retorno incompleto: a linha 3 não é o registro trailer do arquivo"},
        {"no trailer", caixa, semTrailer, "Arquivo de retorno incompleto: a linha 2 não é o registro trailer do arquivo"},
        // The trailer is looked for before the header's date and number are read.
        {"no trailer and a bad date", itau, mudaLinha(semTrailerItau, 0, 95, "999999"),
         "Arquivo de retorno incompleto: a linha 2 não é o registro trailer do arquivo"},
        {"not a return Itaú", itau, mudaLinha(i400, 0, 1, "01"), "ret.txt não é um arquivo de retorno de cobrança"},
        {"other bank Itaú", itau, mudaLinha(i400, 0, 77, "653"), "Este não é um retorno de cobrança do banco 341 - Banco Itaú S.A."},
        {"short detail Itaú", itau, detalheCurto, "Linha 2: tamanho de registro diferente de 400 bytes. Tamanho = 300 bytes"},
        {"letters in the file number Itaú", itau, mudaLinha(i400, 0, 109, "4X"), "Linha 1, posições 109-113: \"4X042\" não é um número inteiro válido"},
        {"zero due date 240", caixa, mudaLinha(c240, 2, 74, "00000000"), "Linha 3, posições 74-81: \"00000000\" não é uma data válida"},
    };
    for (auto& c : cases) {
        TblCobranca cob;
        cob.NomeArquivo = "ret.txt";
        EXPECT_EQ(ErrorOf(c.read, cob, c.lines), c.message) << c.name;
    }
}

const Reader kCaixa = [](TblCobranca& c, const rtl::TStringList& l) { return TblBanco104().LerRetorno(c, l); };
const Reader kItau = [](TblCobranca& c, const rtl::TStringList& l) { return TblBanco341().LerRetorno(c, l); };
const Reader kVoiter = [](TblCobranca& c, const rtl::TStringList& l) { return TblBanco653().LerRetorno(c, l); };

// An unpaid title's credit date of zeros is no date on a line that also holds
// an accented name or any other byte above ASCII: the outcome never depends
// on a field the date is not part of.
TEST(ReturnReaders, ZeroCreditDateIsNoDateOnAnAccentedLine) {
    // "JOSE DA SILVA" is at 325 on the CNAB 400 details and at 149 on
    // segment T: its E becomes É.
    const std::string kJose30 = "JOSÉ DA SILVA" + std::string(17, ' ');  // 30 characters
    struct Case {
        const char* name;
        Reader read;
        rtl::TStringList lines;
        std::string payer;
    } cases[] = {
        {"Itaú", kItau, CNAB400(Itau400Cabecalho(), {ComAcento(Itau400Detalhe("06", "000000"), 328, "É")}),
         kJose30},
        {"Voiter", kVoiter, CNAB400(Itau400Cabecalho("653"), {ComAcento(Itau400Detalhe("06", "000000"), 328, "É")}),
         kJose30},
        {"Caixa 400", kCaixa, CNAB400(Caixa400Cabecalho(), {ComAcento(Caixa400Detalhe("021", "000000"), 328, "É")}),
         kJose30},
        {"Caixa 240", kCaixa, Caixa240({ComAcento(Caixa240T(), 152, "É"), ComAcento(Caixa240U("00000000"), 200, "Ç")}),
         "JOSÉ DA SILVA"},
    };
    for (auto& c : cases) {
        TblCobranca cob;
        EXPECT_EQ(ErrorOf(c.read, cob, c.lines), "") << c.name;
        ASSERT_EQ(cob.Titulos().Count(), 1) << c.name;
        EXPECT_EQ(cob.Titulos().GetItem(0).DataCredito, 0) << c.name;
        // The fields are taken by characters, the accented one among them.
        EXPECT_EQ(cob.Titulos().GetItem(0).Sacado().Nome, c.payer) << c.name;
    }
}

// A value or number field holds digits, with blanks before or after them, and
// nothing else: a separator, a sign, a tab or a NUL is refused by the line and
// the positions, the field shown with its control bytes escaped. The same on
// a line that also holds an accented name. The value field is the document
// value at 153-165, the number field the occurrence at 109-110 and the date
// the credit date at 296-301 of an Itaú detail.
TEST(ReturnReaders, NumberFieldsHoldDigitsAndBlanksOnly) {
    struct Case {
        int position;
        std::string field;
        std::string error;  // empty: read
        Currency value;     // the document value read
    } cases[] = {
        {153, "0000000012345", "", Currency(123.45)},
        {153, "   0000012345", "", Currency(123.45)},
        {153, "0000012345   ", "", Currency(123.45)},
        {153, "0000000012,50", "Linha 2, posições 153-165: \"0000000012,50\" não é um valor válido", {}},
        {153, "000000012.500", "Linha 2, posições 153-165: \"000000012.500\" não é um valor válido", {}},
        {153, "\t000000012345", "Linha 2, posições 153-165: \"\\x09000000012345\" não é um valor válido", {}},
        {153, "-000000012345", "Linha 2, posições 153-165: \"-000000012345\" não é um valor válido", {}},
        {153, "+000000012345", "Linha 2, posições 153-165: \"+000000012345\" não é um valor válido", {}},
        {153, std::string("00000000123\0" "5", 13), "Linha 2, posições 153-165: \"00000000123\\x005\" não é um valor válido", {}},
        {153, "             ", "Linha 2, posições 153-165: \"             \" não é um valor válido", {}},
        {109, " 6", "", Currency(1234.56)},
        {109, std::string("\0" "3", 2), "Linha 2, posições 109-110: \"\\x003\" não é um número inteiro válido", {}},
        {109, "-6", "Linha 2, posições 109-110: \"-6\" não é um número inteiro válido", {}},
        {296, std::string("2502\0" "5", 6), "Linha 2, posições 296-301: \"2502\\x005\" não é uma data válida", {}},
        {296, "25.225", "Linha 2, posições 296-301: \"25.225\" não é uma data válida", {}},
    };
    for (size_t row = 0; row < std::size(cases); ++row) {
        const Case& c = cases[row];
        std::string plain = Itau400Detalhe();
        plain.replace(static_cast<size_t>(c.position - 1), c.field.size(), c.field);
        for (const std::string& detail : {plain, ComAcento(plain, 328, "É")}) {
            TblCobranca cob;
            std::string error = ErrorOf(kItau, cob, CNAB400(Itau400Cabecalho(), {detail}));
            EXPECT_EQ(error, c.error) << "row " << row;
            // The message is whole: a NUL in it would end it for a C string.
            EXPECT_EQ(error.find('\0'), std::string::npos) << "row " << row;
            if (c.error.empty()) {
                ASSERT_EQ(cob.Titulos().Count(), 1) << "row " << row;
                EXPECT_EQ(cob.Titulos().GetItem(0).ValorDocumento, c.value) << "row " << row;
            }
        }
    }
}

// A file refused part-way leaves no titles, whichever reader refuses it and
// whatever refuses it: a bad amount, a record cut short.
TEST(ReturnReaders, ARefusedFileLeavesNoTitles) {
    auto mudaValor = [](std::string line, int position, const std::string& text) {
        line.replace(static_cast<size_t>(position - 1), text.size(), text);
        return line;
    };
    struct Case {
        const char* name;
        Reader read;
        rtl::TStringList lines;
        std::string error;
    } cases[] = {
        {"Caixa 240", kCaixa,
         Caixa240({Caixa240T(), Caixa240U(), Caixa240T(), Caixa240U(), mudaValor(Caixa240T(), 82, "00000000000X000")}),
         "Linha 7, posições 82-96: \"00000000000X000\" não é um valor válido"},
        {"Caixa 240 cut", kCaixa, Caixa240({Caixa240T(), Caixa240U(), Caixa240T().substr(0, 200), Caixa240U()}),
         "Linha 5: tamanho de registro diferente de 240 bytes. Tamanho = 200 bytes"},
        {"Caixa 240 U cut", kCaixa, Caixa240({Caixa240T(), Caixa240U(), Caixa240T(), Caixa240U().substr(0, 160)}),
         "Linha 6: tamanho de registro diferente de 240 bytes. Tamanho = 160 bytes"},
        {"Caixa 400", kCaixa,
         CNAB400(Caixa400Cabecalho(), {Caixa400Detalhe(), Caixa400Detalhe(), mudaValor(Caixa400Detalhe(), 153, "0000000012,50")}),
         "Linha 4, posições 153-165: \"0000000012,50\" não é um valor válido"},
        {"Itaú", kItau,
         CNAB400(Itau400Cabecalho(), {Itau400Detalhe(), Itau400Detalhe(), mudaValor(Itau400Detalhe(), 267, "0000000001.50")}),
         "Linha 4, posições 267-279: \"0000000001.50\" não é um valor válido"},
        {"Voiter", kVoiter,
         CNAB400(Itau400Cabecalho("653"), {Itau400Detalhe(), Itau400Detalhe().substr(0, 399)}),
         "Linha 3: tamanho de registro diferente de 400 bytes. Tamanho = 399 bytes"},
    };
    for (auto& c : cases) {
        TblCobranca cob;
        EXPECT_EQ(ErrorOf(c.read, cob, c.lines), c.error) << c.name;
        EXPECT_EQ(cob.Titulos().Count(), 0) << c.name;
    }
}

TEST(ReturnReaders, LayoutIsSetBeforeTheContentIsChecked) {
    TblCobranca c;
    c.LayoutArquivo = laCNAB240;
    EXPECT_THROW(TblBanco104().LerRetorno(c, {std::string(399, ' ')}), rtl::Exception);
    EXPECT_EQ(c.LayoutArquivo, laOutro);
    EXPECT_THROW(TblBanco104().LerRetorno(c, {std::string(240, ' ')}), rtl::Exception);
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
}

TEST(ReturnReaders, GarbageNeverCrashesNorPassesForAReturn) {
    std::mt19937 random(20251215);
    for (int round = 0; round < 200; ++round) {
        rtl::TStringList lines;
        int count = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i) {
            int width = round % 2 ? 400 : 240;
            std::string line(static_cast<size_t>(width), ' ');
            for (auto& ch : line) ch = static_cast<char>(' ' + random() % 95);
            lines.Add(line);
        }
        const TblBanco104 caixa;
        const TblBanco341 itau;
        const TblBanco653 voiter;
        for (const LerRetornoOperation* banco : std::initializer_list<const LerRetornoOperation*>{&caixa, &itau, &voiter}) {
            TblCobranca c;
            EXPECT_THROW(banco->LerRetorno(c, lines), rtl::Exception) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace boleto

// Properties of every remittance file the writers produce, over a few
// thousand generated titles: accents and signs in every text, values from
// zero to the largest the fields hold, dates across a century.
#include <gtest/gtest.h>

#include <random>

#include "boleto/banks/BankClasses.h"
#include "boleto/files/CNABFile.h"
#include "boleto/SlipTypes.h"
#include "tests/boleto/files/CNABFixtures.h"

namespace boleto {
namespace {

using testing::BankClassesRegistered;

// Every value comes from one mt19937 with a fixed seed, so each run produces the same titles.
// Adding or reordering a call changes every value drawn after it.
class TitleGenerator {
public:
    explicit TitleGenerator(unsigned seed) : random_(seed) {}

    // Draws 0 to maxLength pieces. Several pieces are multi-byte UTF-8, so the byte length can
    // exceed maxLength. The tab puts a control byte into texts.
    std::string Text(int maxLength) {
        static const char* pieces[] = {"a", "Z", "9", " ", "ç", "Ã", "é", "ü", "ß", "€", "中", "?", "\t", "-", "/", "ª", "Ø"};
        std::string text;
        int n = Int(0, maxLength);
        for (int i = 0; i < n; ++i) text += pieces[Int(0, std::size(pieces) - 1)];
        return text;
    }
    // Gives 0 to maxLength digits and may give an empty string; the lengths can exceed the widths
    // of the fields they fill.
    std::string Digits(int maxLength) {
        std::string text;
        int n = Int(0, maxLength);
        for (int i = 0; i < n; ++i) text += static_cast<char>('0' + Int(0, 9));
        return text;
    }
    // Zero, the largest value of 13 digits of cents, or anything between.
    Currency Value() {
        // Cases 2 and 3 both fall to the default, so half the values are random, up to 2^30 cents
        // (10737418.24). The largest case is 9999999999999 cents, which exactly fills 13 digits.
        switch (Int(0, 3)) {
            case 0: return 0;
            case 1: return 99999999999.99;
            default: return Int(0, 1 << 30) / 100.0;
        }
    }
    // One date in four is zero. Otherwise the day is at most 28, so every month and year drawn is
    // a valid date.
    rtl::TDateTime Date() { return Int(0, 3) == 0 ? 0 : rtl::EncodeDate(Int(1990, 2089), Int(1, 12), Int(1, 28)); }
    // Both bounds are inclusive; a new distribution is built on each call from the shared engine.
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    void Fill(TblTitulo& t, const char* bank, const std::vector<TTipoOcorrencia>& commands) {
        TblCedente& cedente = t.Cedente();
        cedente.TipoInscricao = static_cast<TTipoInscricao>(Int(0, 2));
        cedente.NumeroCPFCGC = Digits(16);
        cedente.Nome = Text(40);
        cedente.CodigoCedente = Digits(18);
        cedente.ContaBancaria().Banco().SetCodigo(bank);
        cedente.ContaBancaria().CodigoAgencia = Digits(6);
        cedente.ContaBancaria().DigitoAgencia = Digits(1);
        cedente.ContaBancaria().NumeroConta = Digits(14);
        cedente.ContaBancaria().DigitoConta = Digits(1);
        TblPessoa& sacado = t.Sacado();
        sacado.TipoInscricao = static_cast<TTipoInscricao>(Int(0, 2));
        sacado.NumeroCPFCGC = Digits(16);
        sacado.Nome = Text(50);
        sacado.Endereco().Rua = Text(30);
        sacado.Endereco().Numero = Text(6);
        sacado.Endereco().Complemento = Text(20);
        sacado.Endereco().Bairro = Text(20);
        sacado.Endereco().Cidade = Text(20);
        sacado.Endereco().SetEstado(Text(2));
        sacado.Endereco().SetCEP(Digits(9));
        // `commands` must not be empty, since Int(0, -1) would break uniform_int_distribution's
        // precondition low <= high.
        t.TipoOcorrencia = commands[static_cast<size_t>(Int(0, static_cast<int>(commands.size()) - 1))];
        t.NossoNumero = Digits(12);
        t.SeuNumero = Text(30);
        t.NumeroDocumento = Text(12);
        t.Carteira = Digits(3);
        t.EspecieDocumento = static_cast<TEspecieDocumento>(Int(0, edWarrant));
        t.AceiteDocumento = static_cast<TAceiteDocumento>(Int(0, 1));
        t.EmissaoBoleto = static_cast<TEmissaoBoleto>(Int(0, 3));
        t.DataDocumento = Date();
        t.DataVencimento = Date();
        t.DataMoraJuros = Date();
        t.DataDesconto = Date();
        t.DataProtesto = Date();
        t.DataBaixa = Date();
        t.ValorDocumento = Value();
        t.ValorMoraJuros = Value();
        t.ValorDesconto = Value();
        t.ValorIOF = Value();
        t.ValorAbatimento = Value();
        t.Instrucoes.Clear();
        for (int i = Int(0, 3); i > 0; --i) t.Instrucoes.Add(Text(20));
    }

private:
    std::mt19937 random_;
};

// `width` is the byte length every line of the encoded file must have. Capture-less lambdas
// convert to the plain function pointer `write`. `commands` lists the commands the writer accepts,
// so generated titles are never refused for their command.
struct Writer {
    const char* name;
    const char* bank;
    TLayoutArquivo layout;
    int width;
    bool (*write)(TblCobranca&, rtl::TStringList&);
    std::vector<TTipoOcorrencia> commands;
};

const std::vector<Writer>& Writers() {
    static const std::vector<Writer> writers = {
        {"Caixa 240", "104", laCNAB240, 240, [](TblCobranca& c, rtl::TStringList& l) { return TblBanco104().GerarRemessa(c, l); },
         {toRemessaRegistrar, toRemessaBaixar, toRemessaConcederAbatimento, toRemessaCancelarAbatimento,
          toRemessaAlterarVencimento, toRemessaConcederDesconto, toRemessaCancelarDesconto, toRemessaProtestar,
          toRemessaCancelarInstrucaoProtesto, toRemessaDispensarJuros, toRemessaAlterarNomeEnderecoSacado}},
        {"Caixa 400", "104", laCNAB400, 400, [](TblCobranca& c, rtl::TStringList& l) { return TblBanco104().GerarRemessa(c, l); }, {toRemessaRegistrar}},
        {"Itaú", "341", laCNAB400, 400, [](TblCobranca& c, rtl::TStringList& l) { return TblBanco341().GerarRemessa(c, l); },
         {toRemessaRegistrar, toRemessaBaixar, toRemessaConcederAbatimento, toRemessaCancelarAbatimento,
          toRemessaAlterarVencimento, toRemessaAlterarNumeroControle, toRemessaProtestar,
          toRemessaCancelarInstrucaoProtesto, toRemessaDispensarJuros}},
        {"Voiter", "653", laCNAB400, 400, [](TblCobranca& c, rtl::TStringList& l) { return TblBanco653().GerarRemessa(c, l); }, {toRemessaRegistrar, toRemessaBaixar}},
    };
    return writers;
}

// Each line must end in CR LF; bytes after the last CR LF fail the EXPECT and are not returned. An
// empty input gives no lines.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(bytes.substr(start, at - start));
    EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
    return lines;
}

// std::stoi skips leading blanks and throws std::invalid_argument if the field starts with no
// digit.
int Number(const std::string& line, int from, int to) {
    return std::stoi(line.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1)));
}

// Four writers, 25 files each, with 1 to 80 titles per file.
TEST(RemittanceProperty, EveryLineIsWholePrintableAndCounted) {
    BankClassesRegistered banks;
    TitleGenerator generate(4242);
    for (const Writer& writer : Writers()) {
        for (int file = 0; file < 25; ++file) {
            TblCobranca cobranca;
            cobranca.LayoutArquivo = writer.layout;
            cobranca.NumeroArquivo = generate.Int(0, 9999999);
            // Adds a fraction of a day, so the file's time varies too.
            cobranca.DataArquivo = rtl::EncodeDate(generate.Int(1990, 2089), 1, 1) + generate.Int(0, 86399) / 86400.0;
            int titles = generate.Int(1, 80);
            std::vector<Currency> values;
            for (int i = 0; i < titles; ++i) {
                TblTitulo t;
                generate.Fill(t, writer.bank, writer.commands);
                values.push_back(t.ValorDocumento);
                cobranca.Titulos().Add(t);
            }
            rtl::TStringList remessa;
            ASSERT_TRUE(writer.write(cobranca, remessa)) << writer.name;
            // Lines are checked after EncodeRemittance, so widths are counted in the bytes
            // written. Multi-byte input must still come out at exactly `width` bytes.
            std::vector<std::string> lines = SplitCrLf(EncodeRemittance(remessa));
            SCOPED_TRACE(std::string(writer.name) + " file " + std::to_string(file));

            for (size_t i = 0; i < lines.size(); ++i) {
                ASSERT_EQ(lines[i].size(), static_cast<size_t>(writer.width)) << "line " << i + 1;
                for (char ch : lines[i]) {
                    auto b = static_cast<unsigned char>(ch);
                    // Only printable ASCII or bytes 0xA0 and above pass; control bytes and
                    // 0x7F-0x9F fail.
                    ASSERT_TRUE((b >= 0x20 && b <= 0x7E) || b >= 0xA0) << "line " << i + 1 << " byte " << int(b);
                }
            }
            if (writer.width == 400) {
                // The header, one detail per title and the trailer. 395-400 numbers every line
                // from 1, and 127-139 carries each title's value in cents.
                ASSERT_EQ(lines.size(), static_cast<size_t>(titles + 2));
                for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(Number(lines[i], 395, 400), static_cast<int>(i + 1));
                for (int i = 0; i < titles; ++i) {
                    int64_t cents = values[static_cast<size_t>(i)].Cents();
                    EXPECT_EQ(std::stoll(lines[static_cast<size_t>(i + 1)].substr(126, 13)), cents) << "title " << i;
                }
                EXPECT_EQ(lines.back()[0], '9');
            } else {
                // Two headers, a P and a Q per title, and two trailers. The segment sequence at
                // 9-13 runs from 1 to 2 × titles, with P on even indices.
                ASSERT_EQ(lines.size(), static_cast<size_t>(2 * titles + 4));
                for (int i = 0; i < 2 * titles; ++i) {
                    const std::string& segment = lines[static_cast<size_t>(i + 2)];
                    EXPECT_EQ(Number(segment, 9, 13), i + 1);
                    EXPECT_EQ(segment[13], i % 2 == 0 ? 'P' : 'Q');
                }
                for (int i = 0; i < titles; ++i)
                    EXPECT_EQ(std::stoll(lines[static_cast<size_t>(2 * i + 2)].substr(85, 15)),
                              values[static_cast<size_t>(i)].Cents());
                // The batch trailer counts its batch: two per title plus the batch header and
                // trailer, e.g. 5 titles give 12.
                EXPECT_EQ(Number(lines[lines.size() - 2], 18, 23), 2 + 2 * titles);
                // The file trailer counts every line of the file.
                EXPECT_EQ(Number(lines.back(), 24, 29), static_cast<int>(lines.size()));
            }
        }
    }
}

}  // namespace
}  // namespace boleto

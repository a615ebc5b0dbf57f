// The three remittance files pinned byte for byte: what the writers save
// through the collection (fitting, encoding, CR LF, record order) must not
// move by a single byte when their insides change. The expected files sit in
// tests/data/boleto; the titles carry the awkward texts: accents, lower case,
// a character outside the BMP, texts longer than their fields, empty fields.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "boleto/collection/TblCobranca.h"
#include "tests/boleto/files/CNABFixtures.h"
#include "tests/support/TempFolder.h"

namespace boleto {
namespace {

using namespace boleto::testing;

using testsupport::ReadBytes;

void PreparaTitulos(TblCobranca& cobranca, const char* banco, bool soRegistro) {
    PreencheCobranca(cobranca);
    TblTitulo a, b, c;
    PreencheTitulo(a, banco);
    PreencheTitulo(b, banco);
    b.TipoOcorrencia = soRegistro ? toRemessaRegistrar : toRemessaBaixar;
    b.ValorMoraJuros = 0;
    b.ValorDesconto = 5;
    b.DataDesconto = rtl::EncodeDate(2025, 2, 15);
    b.DataProtesto = 0;
    b.DataBaixa = b.DataVencimento + 30;
    PreencheTitulo(c, banco);
    c.NossoNumero = "987654321098765";  // longer than every own-number field
    c.SeuNumero = "  seu nº ação 😀 com um texto longo demais para o campo  ";
    c.NumeroDocumento = "";
    c.Sacado().Nome = "maría çedilha ñandú ıſ 😀 e um nome muito mais longo do que quarenta posições";
    c.Sacado().TipoInscricao = tiOutro;
    c.Sacado().NumeroCPFCGC = "";
    c.Sacado().Endereco().Rua = "";
    c.Sacado().Endereco().Numero = "";
    c.Sacado().Endereco().Complemento = "";
    c.Sacado().Endereco().Bairro = "Jardim Europa do Norte";
    c.Sacado().Endereco().Cidade = "";
    c.ValorDocumento = Currency::FromCents(99999999999999);
    c.ValorMoraJuros = 0.01;
    c.ValorAbatimento = 0;
    c.EmissaoBoleto = ebBancoEmite;
    c.EspecieDocumento = edOutros;
    c.AceiteDocumento = adNao;
    c.Instrucoes.Clear();
    cobranca.Titulos().Add(a);
    cobranca.Titulos().Add(b);
    cobranca.Titulos().Add(c);
}

struct Arquivo {
    const char* nome;
    const char* banco;
    TLayoutArquivo layout;
    bool soRegistro;  // Caixa 400 takes only registrations
};

TEST(RemittanceBytes, EachLayoutSavesExactlyThePinnedFile) {
    BankClassesRegistered banks;
    const char* data = std::getenv("KELVO_TEST_DATA");
    ASSERT_NE(data, nullptr);
    testsupport::TempFolder folder("kelvo-remittance-bytes");
    for (const Arquivo& f : {Arquivo{"caixa240.rem", "104", laCNAB240, false},
                             Arquivo{"caixa400.rem", "104", laCNAB400, true},
                             Arquivo{"itau400.rem", "341", laCNAB400, false}}) {
        TblCobranca cobranca;
        PreparaTitulos(cobranca, f.banco, f.soRegistro);
        cobranca.LayoutArquivo = f.layout;
        cobranca.NomeArquivo = folder.File(f.nome);
        ASSERT_TRUE(cobranca.GerarRemessa()) << f.nome;
        std::string expected = ReadBytes(std::string(data) + "/boleto/" + f.nome);
        ASSERT_FALSE(expected.empty()) << f.nome;
        EXPECT_EQ(ReadBytes(cobranca.NomeArquivo), expected) << f.nome;
    }
}

}  // namespace
}  // namespace boleto

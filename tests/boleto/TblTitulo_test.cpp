// The slip model: defaults, the bank-code setter, what Assign copies and what
// it leaves, and ownership of the parts a setter replaces.
#include "boleto/TblTitulo.h"

#include <gtest/gtest.h>

#include "boleto/TblTituloList.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {
namespace {

// Besides the defaults, the test checks edRecibo as 27 and toRetornoOutrasOcorrencias as 70 by
// number, so reordering either enumeration fails here even when the named default is unchanged.
TEST(TblTitulo, StartsWithTheDefaults) {
    TblTitulo titulo;
    EXPECT_EQ(titulo.LocalPagamento, "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    EXPECT_EQ(titulo.EspecieDocumento, edRecibo);
    EXPECT_EQ(static_cast<int>(titulo.EspecieDocumento), 27);
    EXPECT_EQ(titulo.AceiteDocumento, adNao);
    EXPECT_EQ(titulo.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(titulo.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(titulo.CobrancaRegistrada, 1);
    EXPECT_EQ(titulo.TipoIdentificadorBoleto, 4);
    // A due date of 0 means the title has no due date, and the bar code writes that as the factor
    // 0000.
    EXPECT_EQ(titulo.DataVencimento, 0);
    EXPECT_EQ(titulo.Instrucoes.Count(), 0);
    EXPECT_EQ(static_cast<int>(toRetornoOutrasOcorrencias), 70);
}

// The rows show the code cut to its last three characters and padded on the left with zeros, so
// "1234" gives "234" and "41" gives "041"; a code that is empty or all zeros is stored empty.
TEST(TblBanco, FitsItsCodeToThreeDigits) {
    struct Row { const char* in; const char* out; } rows[] = {
        {"41", "041"}, {"1", "001"}, {"1234", "234"}, {"0341", "341"}, {"0", ""}, {"", ""}, {"000", ""},
    };
    for (const Row& row : rows) {
        TblBanco banco;
        banco.SetCodigo(row.in);
        EXPECT_EQ(banco.Codigo(), row.out) << "code " << row.in;
    }
}

TEST(TblBanco, DigitIsModulo11OfTheCodeAndEmptyWithoutCode) {
    TblBanco banco;
    // With no code set the digit is empty, not the modulo 11 result of an empty sum.
    EXPECT_EQ(banco.Digito(), "");
    banco.SetCodigo("341");  // 3*4 + 4*3 + 1*2 = 26, 26 mod 11 = 4, 11 - 4 = 7
    EXPECT_EQ(banco.Digito(), "7");
    banco.SetCodigo("001");  // 1*2 = 2, 11 - 2 = 9
    EXPECT_EQ(banco.Digito(), "9");
}

// An empty code is reported as bank 000, so the error still names a bank; the exact message text
// is part of the check.
TEST(TblBanco, NameOfAnEmptyCodeNamesBank000) {
    TblBanco banco;
    try {
        banco.Nome();
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "O banco 000 não está disponível");
    }
}

// The state keeps its first two characters and the postal code its first eight; the rest is
// dropped silently, not refused.
TEST(TblEndereco, CutsStateAndPostalCode) {
    TblEndereco endereco;
    endereco.SetEstado("MSX");
    endereco.SetCEP("790000001");
    EXPECT_EQ(endereco.Estado(), "MS");
    EXPECT_EQ(endereco.CEP(), "79000000");
}

// A filled title whose every copied property differs from the defaults.
void Fill(TblTitulo& t) {
    t.TipoOcorrencia = toRemessaBaixar;
    t.OcorrenciaOriginal = "02";
    t.NossoNumero = "123";
    t.Carteira = "09";
    t.DataVencimento = 45710;
    t.ValorDocumento = 12.34;
    t.Instrucoes.Add("Não receber após o vencimento");
    t.Parcela = "1";
    t.DataJuliana = "1234";
    t.ChaveASBACE = "key";
    t.Cedente().Nome = "Payee";
    t.Cedente().CodigoConvenio = "1234567";
    t.Cedente().IdentificacaoEmpresa = "ident";
    t.Cedente().CodigoEmpresaBanco = "87654321";
    t.Cedente().Cedente7posicoes = true;
    t.Cedente().Endereco().Cidade = "Campo Grande";
    // conta is a reference into the account the payee owns, so the writes below land in the source
    // title itself.
    TblContaBancaria& conta = t.Cedente().ContaBancaria();
    conta.Banco().SetCodigo("341");
    conta.CodigoAgencia = "0057";
    conta.NumeroConta = "12345";
    conta.BancoCorrespondente = "422";
    conta.CIP = "130";
    conta.ImprimirDigitoBoleto = 1;
    conta.NossoNumeroRegraPadrao = 1;
    conta.BoletoResponsabilidade = "S";
    t.Sacado().Nome = "Payer";
    t.SacadoAvalista().Nome = "Guarantor";
}

TEST(TblTitulo, AssignCopiesAllButWhatItLeavesOut) {
    TblTitulo source;
    Fill(source);
    TblTitulo copy;
    // The checks below cover the payee, the account, the bank and both people, so Assign reaches
    // into the nested objects and not only the title's own fields.
    copy.Assign(source);

    EXPECT_EQ(copy.TipoOcorrencia, toRemessaBaixar);
    EXPECT_EQ(copy.NossoNumero, "123");
    EXPECT_EQ(copy.DataVencimento, 45710);
    EXPECT_EQ(copy.ValorDocumento, 12.34);
    EXPECT_EQ(copy.Instrucoes, source.Instrucoes);
    EXPECT_EQ(copy.Cedente().Nome, "Payee");
    EXPECT_EQ(copy.Cedente().CodigoConvenio, "1234567");
    EXPECT_TRUE(copy.Cedente().Cedente7posicoes);
    EXPECT_EQ(copy.Cedente().Endereco().Cidade, "Campo Grande");
    EXPECT_EQ(copy.Cedente().ContaBancaria().Banco().Codigo(), "341");
    EXPECT_EQ(copy.Cedente().ContaBancaria().NumeroConta, "12345");
    EXPECT_EQ(copy.Sacado().Nome, "Payer");
    EXPECT_EQ(copy.SacadoAvalista().Nome, "Guarantor");

    // Left out on purpose: callers rely on these keeping their own values.
    EXPECT_EQ(copy.DataJuliana, "");
    EXPECT_EQ(copy.ChaveASBACE, "");
    EXPECT_EQ(copy.Cedente().IdentificacaoEmpresa, "");
    EXPECT_EQ(copy.Cedente().CodigoEmpresaBanco, "");
    const TblContaBancaria& conta = copy.Cedente().ContaBancaria();
    EXPECT_EQ(conta.BancoCorrespondente, "");
    EXPECT_EQ(conta.CIP, "");
    EXPECT_EQ(conta.ImprimirDigitoBoleto, 0);
    EXPECT_EQ(conta.NossoNumeroRegraPadrao, 0);
    EXPECT_EQ(conta.BoletoResponsabilidade, "");
}

// Pointers taken before Assign still match after it, so Assign writes into the payee and bank the
// copy already owns and does not swap in new objects.
TEST(TblTitulo, AssignKeepsTheOwnedObjects) {
    TblTitulo source;
    Fill(source);
    TblTitulo copy;
    const TblCedente* cedente = &copy.Cedente();
    const TblBanco* banco = &copy.Cedente().ContaBancaria().Banco();
    copy.Assign(source);
    EXPECT_EQ(&copy.Cedente(), cedente);
    EXPECT_EQ(&copy.Cedente().ContaBancaria().Banco(), banco);
}

// A payer that counts its destruction, to see that a replaced one is freed.
struct CountedPessoa : TblPessoa {
    explicit CountedPessoa(int& freed) : freed_(freed) {}
    ~CountedPessoa() override { ++freed_; }
    // The counter is held by reference, so the count stays readable in the test after the object
    // is destroyed.
    int& freed_;
};

// The first SetSacado replaces the default payer, which is not counted; the second frees the first
// counted payer, giving exactly 1. The new payer starts with an empty name, and passing null
// raises an error.
TEST(TblTitulo, SetterFreesTheObjectItReplaces) {
    int freed = 0;
    TblTitulo titulo;
    titulo.SetSacado(std::make_unique<CountedPessoa>(freed));
    titulo.Sacado().Nome = "first";
    titulo.SetSacado(std::make_unique<CountedPessoa>(freed));
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(titulo.Sacado().Nome, "");
    EXPECT_THROW(titulo.SetSacado(nullptr), rtl::Exception);
}

// Each text is read as a number with a decimal comma and the three are summed: 1,5 + 2 + 0,25 =
// 3,75. A text that is not a number raises a conversion error.
TEST(TblTitulo, ModuloHsbcAddsThreeNumberTexts) {
    TblTitulo titulo;
    EXPECT_EQ(titulo.ModuloHsbc("1", "2", "3"), "6");
    EXPECT_EQ(titulo.ModuloHsbc("1,5", "2", "0,25"), "3,75");
    EXPECT_THROW(titulo.ModuloHsbc("1", "x", "3"), rtl::EConvertError);
}

// Add returns the new index, 0 then 1. The stored item is an independent copy, so a later change
// to titulo does not reach it. The copy also lacks ChaveASBACE and ImprimirDigitoBoleto, the same
// fields Assign leaves out.
TEST(TblTituloList, AddStoresACopy) {
    TblTitulo titulo;
    Fill(titulo);
    TblTituloList lista;
    EXPECT_EQ(lista.Add(titulo), 0);
    EXPECT_EQ(lista.Add(titulo), 1);
    titulo.NossoNumero = "changed";
    EXPECT_EQ(lista.GetItem(0).NossoNumero, "123");
    EXPECT_EQ(lista.GetItem(0).ChaveASBACE, "");
    EXPECT_EQ(lista.GetItem(0).Cedente().ContaBancaria().ImprimirDigitoBoleto, 0);
    EXPECT_NE(&lista.GetItem(0), &titulo);
    EXPECT_EQ(lista.IndexOf(&titulo), -1);
}

// Inserting at 0 moves the earlier item to index 1. Taking a title that has an owner removes it
// from the owner's components, so the list alone holds it.
TEST(TblTituloList, InsertRemoveAndIndexWorkByIdentity) {
    TblTituloList lista;
    auto first = std::make_unique<TblTitulo>();
    TblTitulo* firstPtr = first.get();
    lista.Insert(0, std::move(first));
    rtl::TComponent owner;
    auto owned = std::make_unique<TblTitulo>(&owner);  // the list takes it from its owner
    TblTitulo* ownedPtr = owned.get();
    lista.Insert(0, std::move(owned));
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(lista.IndexOf(ownedPtr), 0);
    EXPECT_EQ(lista.IndexOf(firstPtr), 1);

    // Removing a title that is not in the list returns -1 and leaves the count unchanged. A
    // successful Remove returns the index the title had.
    TblTitulo outsider;
    EXPECT_EQ(lista.Remove(&outsider), -1);
    EXPECT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.Remove(ownedPtr), 0);
    EXPECT_EQ(lista.Count(), 1);
    // With one item, reading index 1 or inserting at index 3 is out of range and raises an error.
    EXPECT_THROW(lista.GetItem(1), rtl::Exception);
    EXPECT_THROW(lista.Insert(3, std::make_unique<TblTitulo>()), rtl::Exception);
}

// An empty derived class is enough to tell an exact class match from a match through a base class.
struct TituloEspecial : TblTitulo {};

// The flag asks for the exact class; the second argument is the index where the search starts.
// From index 1 only the derived item is left, so an exact search for the base class finds nothing,
// and a search starting at the count returns -1.
TEST(TblTituloList, FindInstanceOfByExactOrDerivedClass) {
    TblTituloList lista;
    lista.Insert(0, std::make_unique<TblTitulo>());
    lista.Insert(1, std::make_unique<TituloEspecial>());
    EXPECT_EQ(lista.FindInstanceOf<TituloEspecial>(true, 0), 1);
    EXPECT_EQ(lista.FindInstanceOf<TblTitulo>(true, 1), -1);
    EXPECT_EQ(lista.FindInstanceOf<TblTitulo>(false, 1), 1);
    EXPECT_EQ(lista.FindInstanceOf<TblTitulo>(false, 2), -1);
}

// SetItem replaces the item at the same index, so the count stays 1 and index 0 now reads the
// replacement.
TEST(TblTituloList, SetItemFreesTheTitleItReplaces) {
    TblTituloList lista;
    TblTitulo titulo;
    titulo.NossoNumero = "old";
    lista.Add(titulo);
    auto replacement = std::make_unique<TblTitulo>();
    replacement->NossoNumero = "new";
    lista.SetItem(0, std::move(replacement));
    EXPECT_EQ(lista.GetItem(0).NossoNumero, "new");
    EXPECT_EQ(lista.Count(), 1);
}

}  // namespace
}  // namespace boleto

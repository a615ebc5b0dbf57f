// Finding bank classes by code: the lookup's fitting and the 229 mapping, the
// failure texts of a missing class or operation, the banks' names and file
// operations, and the counted registration.
#include "boleto/BankDispatch.h"

#include <gtest/gtest.h>

#include "BankCase.h"
#include "boleto/banks/BankClasses.h"
#include "boleto/files/ArquivoCobranca.h"
#include "platform/rtl/ClassRegistry.h"

namespace boleto::testing {
namespace {

using BankDispatch = BankTest;

// Runs the action and returns the text of the rtl::Exception it throws, or "no error" when it
// throws nothing, so a test that expects a failure text shows a readable value. Exceptions of any
// other type pass through.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const rtl::Exception& e) {
        return e.what();
    }
    return "no error";
}

// Code "41" is padded to "041" before the lookup, as every message shows. No class answers 041, so
// each operation throws. Setting "0341" then reaches bank 341 for both the name and the bar code.
TEST_F(BankDispatch, CodesAreFittedBeforeTheLookup) {
    TblTitulo t;
    FillCommon(t, "41");
    EXPECT_EQ(ErrorOf([&] { t.CodigoBarra(); }), "Os boletos para o banco 041 não estão disponíveis");
    EXPECT_EQ(ErrorOf([&] { t.CalcularDigitoNossoNumero(); }), "Os boletos para o banco 041 não estão disponíveis");
    EXPECT_EQ(ErrorOf([&] { t.Cedente().ContaBancaria().Banco().Nome(); }), "O banco 041 não está disponível");

    t.Cedente().ContaBancaria().Banco().SetCodigo("0341");
    EXPECT_EQ(t.Cedente().ContaBancaria().Banco().Nome(), "Banco Itaú S.A.");
    EXPECT_EQ(t.CodigoBarra()->Codigo.substr(0, 3), "341");
}

// No class answers 229, yet both failure texts name the bank as 237.
TEST_F(BankDispatch, Code229IsLookedUpAsItselfAndNamedAs237) {
    TblTitulo t;
    FillCommon(t, "229");
    EXPECT_EQ(ErrorOf([&] { t.CodigoBarra(); }), "Os boletos para o banco 237 não estão disponíveis");
    EXPECT_EQ(ErrorOf([&] { t.CalcularDigitoNossoNumero(); }), "Os boletos para o banco 237 não estão disponíveis");
}

// The name is the bank class's own text, kept exactly, including the leading space of 212. Code
// "1" is fitted to reach bank 001.
TEST_F(BankDispatch, NamesComeFromTheBankClass) {
    TblBanco banco;
    banco.SetCodigo("212");
    EXPECT_EQ(banco.Nome(), " Banco Original S/A");
    banco.SetCodigo("1");
    EXPECT_EQ(banco.Nome(), "Banco do Brasil SA");
}

// Test classes that lack operations: 997 offers nothing, 998 only its name.
class TblBanco997 final : public rtl::TPersistent {};
// 998 implements only the name operation. Every other operation must fail with its own text.
class TblBanco998 final : public rtl::TPersistent, public GetNomeBancoOperation {
public:
    std::string GetNomeBanco() const override { return "Test bank"; }
};

// The test classes are registered as "TblBanco" plus the code, which is how the lookup finds 998
// and 997. The checks are EXPECT, not ASSERT, so the unregistering at the end still runs after a
// failure and the global registry is left as it was.
TEST_F(BankDispatch, MissingOperationsHaveTheirOwnTexts) {
    rtl::RegisterClass("TblBanco997", [] { return std::unique_ptr<rtl::TPersistent>(new TblBanco997); });
    rtl::RegisterClass("TblBanco998", [] { return std::unique_ptr<rtl::TPersistent>(new TblBanco998); });
    TblTitulo t;
    FillCommon(t, "998");
    EXPECT_EQ(t.Cedente().ContaBancaria().Banco().Nome(), "Test bank");
    EXPECT_EQ(ErrorOf([&] { t.CalcularDigitoNossoNumero(); }),
              "O cálculo do dígito do nosso número para o banco 998 não está disponível");
    EXPECT_EQ(ErrorOf([&] { t.CodigoBarra(); }),
              "A geração de código de barras para títulos do banco 998 não está disponível");
    EXPECT_EQ(Formatar(t), SlipTexts{});  // the fillers' values stay

    t.Cedente().ContaBancaria().Banco().SetCodigo("997");
    EXPECT_EQ(ErrorOf([&] { t.Cedente().ContaBancaria().Banco().Nome(); }), "O nome do banco 997 não está disponível");
    rtl::UnRegisterClass("TblBanco997");
    rtl::UnRegisterClass("TblBanco998");
}

// Formatting does not throw for a code with no class. The default caller values come back
// unchanged.
TEST_F(BankDispatch, NoClassLeavesTheSlipTextsAlone) {
    TblTitulo t;
    FillCommon(t, "999");
    EXPECT_EQ(Formatar(t), SlipTexts{});
}

// The banks without files must leave the collection as it is.
ArquivoCobranca& SomeCollection() {
    // One collection is shared by every call. Any bank that added titles to it would show up in
    // the final count.
    static ArquivoCobranca collection;
    return collection;
}

// The reference dynamic_cast throws std::bad_cast when a bank lacks the interface. ErrorOf would
// not catch that, so it would escape the test as an error.
TEST_F(BankDispatch, FileOperationsOfBanksWithoutFiles) {
    rtl::TStringList lines;
    auto remessa = [&](const char* code) {
        return ErrorOf([&] {
            auto bank = CriarBanco(code);
            dynamic_cast<GerarRemessaOperation&>(*bank).GerarRemessa(SomeCollection(), lines);
        });
    };
    auto retorno = [&](const char* code) {
        return ErrorOf([&] {
            auto bank = CriarBanco(code);
            dynamic_cast<LerRetornoOperation&>(*bank).LerRetorno(SomeCollection(), lines);
        });
    };
    EXPECT_EQ(remessa("001"), "Geração de arquivo remessa não está disponível para o banco 001 - Banco do Brasil SA");
    EXPECT_EQ(retorno("001"), "Processamento de arquivo retorno não está disponível para o banco 001 - Banco do Brasil SA");
    EXPECT_EQ(remessa("212"), "Geração de arquivo remessa não está disponível para o banco 212 -  Banco Original S/A");
    EXPECT_EQ(retorno("347"), "Processamento de arquivo remessa não está disponível para o banco 347 - SUDAMERIS");
    EXPECT_EQ(remessa("604"),
              "Geração de arquivo remessa não está disponível para o banco 604 - BANCO INDUSTRIAL DO BRASIL");
    EXPECT_EQ(retorno("604"),
              "Processamento de arquivo remessa não está disponível para o banco 604 - BANCO INDUSTRIAL DO BRASIL");

    // These eight banks answer false for both file operations and neither throw nor write. The
    // line and title counts below confirm nothing was added.
    for (const char* code : {"094", "224", "237", "329", "457", "707", "748", "756"}) {
        auto bank = CriarBanco(code);
        EXPECT_FALSE(dynamic_cast<GerarRemessaOperation&>(*bank).GerarRemessa(SomeCollection(), lines)) << code;
        EXPECT_FALSE(dynamic_cast<LerRetornoOperation&>(*bank).LerRetorno(SomeCollection(), lines)) << code;
    }
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(SomeCollection().Titulos().Count(), 0);
}

// A plain TEST without the fixture, so nothing is registered at the start. Registration is
// counted: two initializations need two finalizations, and an extra finalization leaves the count
// at nothing. Class names are matched without regard to case ("tblbanco756").
TEST(Initialization, CountsSoOnlyTheLastFinalizeUnregisters) {
    ASSERT_FALSE(rtl::IsClassRegistered("TblBanco341"));
    InitializeUnits();
    InitializeUnits();
    EXPECT_TRUE(rtl::IsClassRegistered("TblBanco341"));
    EXPECT_TRUE(rtl::IsClassRegistered("tblbanco756"));
    FinalizeUnits();
    EXPECT_TRUE(rtl::IsClassRegistered("TblBanco001"));
    FinalizeUnits();
    EXPECT_FALSE(rtl::IsClassRegistered("TblBanco001"));
    FinalizeUnits();  // one too many does nothing
    EXPECT_FALSE(rtl::IsClassRegistered("TblBanco001"));
    InitializeUnits();
    EXPECT_TRUE(rtl::IsClassRegistered("TblBanco001"));
    FinalizeUnits();
}

// A second registration of a name that differs only in case returns false, and the first factory
// stays. Lookup also ignores case, and after unregistering, creation yields nullptr.
TEST(ClassRegistry, KeepsTheFirstRegistrationOfAName) {
    auto first = [] { return std::unique_ptr<rtl::TPersistent>(new TblBanco997); };
    auto second = [] { return std::unique_ptr<rtl::TPersistent>(new TblBanco998); };
    EXPECT_TRUE(rtl::RegisterClass("TestClass", first));
    EXPECT_FALSE(rtl::RegisterClass("TESTCLASS", second));
    EXPECT_NE(dynamic_cast<TblBanco997*>(rtl::CreateRegisteredObject("testclass").get()), nullptr);
    rtl::UnRegisterClass("TestClass");
    EXPECT_EQ(rtl::CreateRegisteredObject("TestClass"), nullptr);
}

}  // namespace
}  // namespace boleto::testing

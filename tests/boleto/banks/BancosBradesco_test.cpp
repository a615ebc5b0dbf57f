// Bradesco (237) with its correspondents, the banks of the Bradesco digit
// (329, 457, 094) and Safra (422). Digits and free fields are the worked
// examples of these banks' rules; bar codes and digitable lines were computed
// from those free fields by the FEBRABAN rule. Correspondent 422 numbers by
// the current year, so the clock is pinned.
#include <gtest/gtest.h>

#include "BankCase.h"
#include "boleto/banks/BankClasses.h"
#include "platform/rtl/Clock.h"

namespace boleto::testing {
namespace {

using BancosBradesco = BankTest;

// Each row names a case and a bank, fills the title, then gives the expected own-number digit, the
// 25-character free field, the 44-character bar code and the digitable line. In the first row the
// free field is agency 1234, portfolio 09, own number 12345678901, account 1234567 and a closing
// 0. The bar code is 237, currency 9, general digit 7, due factor 9656, amount 0000012345, then
// that free field. Correspondent 229 puts the payee code 7654321 where the account was, and 320
// zero-fills a nine-character own number to eleven.
const BankCase kCases[] = {
    {"237 without correspondent", "237",
     [](TblTitulo& t) { t.Carteira = "09"; t.NossoNumero = "12345678901"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().NumeroConta = "1234567"; },
     "0", "1234091234567890112345670",
     "23797965600000123451234091234567890112345670", "23791.23405 91234.567898 01123.456707 7 96560000012345"},
    {"237 correspondent 229", "237",
     [](TblTitulo& t) { t.Carteira = "09"; t.NossoNumero = "12345678901"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().NumeroConta = "1234567"; t.Cedente().ContaBancaria().BancoCorrespondente = "229"; t.Cedente().CodigoCedente = "7654321"; },
     "0", "1234091234567890176543210",
     "23796965600000123451234091234567890176543210", "23791.23405 91234.567898 01765.432107 6 96560000012345"},
    {"237 correspondent 320", "237",
     [](TblTitulo& t) { t.Carteira = "09"; t.NossoNumero = "123456789"; t.Cedente().ContaBancaria().CodigoAgenciaCorrespondente = "12"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().NumeroConta = "1234567"; t.Cedente().ContaBancaria().BancoCorrespondente = "320"; },
     "0", "1234090012345678912345670",
     "23794965600000123451234090012345678912345670", "23791.23405 90012.345675 89123.456702 4 96560000012345"},
    {"237 correspondent 422 in 2024", "237",
     [](TblTitulo& t) { t.Carteira = "09"; t.NossoNumero = "12345678"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().NumeroConta = "1234567"; t.Cedente().ContaBancaria().BancoCorrespondente = "422"; },
     "6", "1234092412345678912345670",
     "23796965600000123451234092412345678912345670", "23791.23405 92412.345677 89123.456702 6 96560000012345"},
    {"329 QI SCD", "329",
     [](TblTitulo& t) { t.Carteira = "01"; t.NossoNumero = "12345678901"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().NumeroConta = "1234567"; },
     "1", "1234011234567890112345670",
     "32999965600000123451234011234567890112345670", "32991.23400 11234.567896 01123.456707 9 96560000012345"},
    {"457 UY3", "457",
     [](TblTitulo& t) { t.Carteira = "01"; t.NossoNumero = "12345678901"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().NumeroConta = "1234567"; },
     "1", "1234011234567890112345670",
     "45791965600000123451234011234567890112345670", "45791.23409 11234.567896 01123.456707 1 96560000012345"},
    {"094 Finaxis", "094",
     [](TblTitulo& t) { t.Carteira = "01"; t.NossoNumero = "1234567890"; t.Cedente().CodigoCedente = "123456789012"; },
     "8", "1234567890121234567890013",
     "09491965600000123451234567890121234567890013", "09491.23459 67890.121238 45678.900130 1 96560000012345"},
    {"422 Safra", "422",
     [](TblTitulo& t) { t.NossoNumero = "12345678"; t.Cedente().ContaBancaria().CodigoAgencia = "12345"; t.Cedente().ContaBancaria().NumeroConta = "12345678"; t.Cedente().DigitoCodigoCedente = "9"; },
     "9", "7123451234567891234567892",
     "42294965600000123457123451234567891234567892", "42297.12346 51234.567892 12345.678929 4 96560000012345"},
};

TEST_F(BancosBradesco, WorkedExamplesGiveDigitFreeFieldBarCodeAndLine) {
    // The 422 row reads its year from the clock. Its own-number field starts with 24, which is
    // what this 2024 clock gives.
    rtl::ScopedClock clock(rtl::EncodeDate(2024, 6, 1));
    RunBankCases(kCases, std::size(kCases));
}

// Fills a Bradesco title after FillCommon, so these values win over any it sets. Agency 1234-1
// with payee 12345-2 is what the slip texts below expect: "1234-1/0012345-2", with the payee
// zero-filled to seven. Returns the same title so calls can be chained.
TblTitulo& Bradesco(TblTitulo& t, const char* carteira, const char* nossoNumero) {
    FillCommon(t, "237");
    TblContaBancaria& c = t.Cedente().ContaBancaria();
    c.CodigoAgencia = "1234";
    c.DigitoAgencia = "1";
    c.NumeroConta = "1234567";
    t.Cedente().CodigoCedente = "12345";
    t.Cedente().DigitoCodigoCedente = "2";
    t.Carteira = carteira;
    t.NossoNumero = nossoNumero;
    return t;
}

TEST_F(BancosBradesco, RemainderOneGivesPAndZeroGivesZero) {
    TblTitulo p, zero;
    // Portfolio and eleven-digit own number are weighed 2 to 7 from the right. Here 09 with
    // 00000000002 sums 2·2 + 9·7 = 67, which leaves remainder 1 and prints as P.
    EXPECT_EQ(Bradesco(p, "09", "2").CalcularDigitoNossoNumero(), "P");
    // With 7 the sum is 7·2 + 63 = 77, which leaves remainder 0 and gives the digit 0.
    EXPECT_EQ(Bradesco(zero, "09", "7").CalcularDigitoNossoNumero(), "0");
}

TEST_F(BancosBradesco, TitleDispatchGivesTheBankClassOwnDigit) {
    TblTitulo t;
    Bradesco(t, "09", "12345678901");
    // Dispatch through the title must agree with calling the 237 bank class directly on the same
    // title.
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), TblBanco237().CalcularDigitoNossoNumero(t));
    // DigitoNossoNumero gives the same 0 as the worked example for this portfolio and own number.
    EXPECT_EQ(t.DigitoNossoNumero(), "0");
}

TEST_F(BancosBradesco, Correspondent422FollowsTheYearOfTheClock) {
    TblTitulo t;
    Bradesco(t, "09", "12345678");
    // Correspondent 422 puts the last two digits of the clock's year ahead of the own number.
    t.Cedente().ContaBancaria().BancoCorrespondente = "422";
    std::string digit2024, free2024;
    {
        // This inner block ends the 2024 clock before the 2025 one is set below, so one title can
        // be read under both years.
        rtl::ScopedClock clock(rtl::EncodeDate(2024, 12, 31));
        digit2024 = t.CalcularDigitoNossoNumero();
        // From offset 19 onward the 44-character bar code holds the free field.
        free2024 = t.CodigoBarra()->Codigo.substr(19);
        // The own number prints as portfolio 09, then year 24, own number 12345678 and a further
        // 9, then digit 6. CIP130 is the bank's use that this correspondent prints when UsoBanco
        // is not set.
        EXPECT_EQ(Formatar(t), (SlipTexts{"1234-1/0012345-2", "09/24123456789-6", "09", "DM", "CIP130"}));
    }
    rtl::ScopedClock clock(rtl::EncodeDate(2025, 1, 1));
    // Only the year changed, so a different digit shows that the year enters the digit's sum.
    EXPECT_NE(t.CalcularDigitoNossoNumero(), digit2024);
    std::string free2025 = t.CodigoBarra()->Codigo.substr(19);
    EXPECT_NE(free2025, free2024);
    // Offsets 6 and 7 of the free field follow the four-digit agency and two-digit portfolio, and
    // they hold the year.
    EXPECT_EQ(free2025.substr(6, 2), "25");
    // Once UsoBanco is set, it replaces CIP130 and prints stripped of blanks: " 77 " becomes 77.
    t.Cedente().ContaBancaria().UsoBanco = " 77 ";
    EXPECT_EQ(Formatar(t).usoBanco, "77");
}

// Each row fills a title and gives the five slip texts: agency with payee, own number, portfolio,
// kind of document and bank's use. Under rule 1, portfolio 9 prints as 009 and the own number
// splits into 1234/5678901. With no UsoBanco the use stays uso?, while 3 is zero-filled to
// 0000003. Under the other rule the use prints as given, with its blanks kept. 457 and 094 print a
// hyphen with nothing after it when the digit is empty.
const SlipTextCase kSlipTexts[] = {
    {"237 default own-number rule", "237",
     [](TblTitulo& t) { Bradesco(t, "9", "12345678901"); t.Cedente().ContaBancaria().NossoNumeroRegraPadrao = 1; },
     {"1234-1/0012345-2", "009/1234/5678901-0", "009", "DM", "uso?"}},
    {"237 default own-number rule with the bank's use", "237",
     [](TblTitulo& t) { Bradesco(t, "9", "12345678901"); t.Cedente().ContaBancaria().NossoNumeroRegraPadrao = 1; t.Cedente().ContaBancaria().UsoBanco = "3"; },
     {"1234-1/0012345-2", "009/1234/5678901-0", "009", "DM", "0000003"}},
    // Nine characters of payee code print whole.
    {"237 other rule, nine-character payee", "237",
     [](TblTitulo& t) { Bradesco(t, "09", "12345678901"); t.Cedente().ContaBancaria().UsoBanco = " 8 "; t.Cedente().CodigoCedente = "123456789"; },
     {"1234-1/123456789-2", "09/12345678901-0", "09", "DM", " 8 "}},
    {"329 QI SCD", "329",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().CodigoCedente = "7"; t.Cedente().DigitoCodigoCedente = "3"; t.Carteira = "01"; t.NossoNumero = "12345678901"; },
     {"1234/0000007-3", "12345678901-1", "001", "DM", "uso?"}},
    {"457 UY3", "457",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().DigitoAgencia = "4"; t.Cedente().ContaBancaria().UsoBanco = " u "; t.Carteira = "01"; t.NossoNumero = "12345678901"; },
     {"1234-4/0000000-", "01/12345678901-1", "01", "DM", " u "}},
    {"094 Banco FINAXIS", "094",
     [](TblTitulo& t) { t.Carteira = "01"; t.NossoNumero = "1234567890"; t.Cedente().CodigoCedente = "123456789012"; },
     {"0000-/123456789012-", "1234567890-8", "01", "DM", "uso?"}},
    {"422 Safra", "422",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "12345"; t.Cedente().DigitoCodigoCedente = "9"; t.NossoNumero = "12345678"; },
     {"12345/00000000-9", "12345678-9", "00", "DM", ""}},
};

TEST_F(BancosBradesco, SlipTextsByOwnNumberRulePayeeWidthAndBank) {
    RunSlipTextCases(kSlipTexts, std::size(kSlipTexts));
}

// Safra: own number 5 leaves a zero remainder, and the bank prints that case as the digit 1.
TEST_F(BancosBradesco, SafraRemainderZeroGivesTheDigit1) {
    TblTitulo t;
    FillCommon(t, "422");
    // Takes the Safra fill by its index, so the kSlipTexts rows must keep their order.
    kSlipTexts[6].fill(t);
    t.NossoNumero = "5";
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "1");
}

}  // namespace
}  // namespace boleto::testing

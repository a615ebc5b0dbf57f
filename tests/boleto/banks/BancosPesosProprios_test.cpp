// HSBC (399, registered and unregistered, correspondent 637), BANCO RURAL
// (453) and SICOOB (756). Digits and free fields are the worked examples of
// these banks' rules; bar codes and digitable lines were computed from those
// free fields by the FEBRABAN rule.
#include <gtest/gtest.h>

#include "BankCase.h"
#include "platform/rtl/Exceptions.h"

namespace boleto::testing {
namespace {

using BancosPesosProprios = BankTest;

// HSBC registered: own number, digit 3, agency 1234, account 12345 with digit 67, then 00 and 1.
// Correspondent 637 with account 123456 and digit 7 gives the same field. Unregistered: payee
// 1234567, the first thirteen of own number 1234567890123456, Julian date 1234, then 2.
const BankCase kCases[] = {
    {"399 registered", "399",
     [](TblTitulo& t) { t.NossoNumero = "1234567890"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().NumeroConta = "12345"; t.Cedente().ContaBancaria().DigitoConta = "67"; },
     "3", "1234567890312341234567001",
     "39999965600000123451234567890312341234567001", "39991.23452 67890.312340 12345.670017 9 96560000012345"},
    {"399 registered, correspondent 637", "399",
     [](TblTitulo& t) { t.NossoNumero = "1234567890"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().NumeroConta = "123456"; t.Cedente().ContaBancaria().DigitoConta = "7"; t.Cedente().ContaBancaria().BancoCorrespondente = "637"; },
     "3", "1234567890312341234567001",
     "39999965600000123451234567890312341234567001", "39991.23452 67890.312340 12345.670017 9 96560000012345"},
    {"399 unregistered", "399",
     [](TblTitulo& t) { t.CobrancaRegistrada = 0; t.Cedente().CodigoCedente = "1234567"; t.NossoNumero = "1234567890123456"; t.DataJuliana = "1234"; },
     "5", "1234567123456789012312342",
     "39991965600000123451234567123456789012312342", "39991.23452 67123.456781 90123.123425 1 96560000012345"},
    {"453 Rural", "453",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().TipoContrato = "12"; t.Cedente().ContaBancaria().NumeroContrato = "1234567"; t.Cedente().ContaBancaria().DigitoContrato = "8"; t.NossoNumero = "1234567"; },
     "2", "0234121234567812345672000",
     "45392965600000123450234121234567812345672000", "45390.23418 21234.567812 23456.720004 2 96560000012345"},
    {"756 Sicoob", "756",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "3069"; t.Cedente().CodigoCedente = "84725"; t.Cedente().DigitoCodigoCedente = "0"; t.NossoNumero = "4"; t.Carteira = "1"; t.Parcela = "1"; },
     "6", "1306901084725000000046100",
     "75691965600000123451306901084725000000046100", "75691.30698 01084.725009 00000.461004 1 96560000012345"},
};

TEST_F(BancosPesosProprios, WorkedExamplesGiveDigitFreeFieldBarCodeAndLine) {
    RunBankCases(kCases, std::size(kCases));
}

// Builds an HSBC title with agency 1234 and own number 1234567890 over FillCommon. The
// correspondent defaults to an empty code. Returns the title so a call can be chained.
TblTitulo& Hsbc(TblTitulo& t, const char* conta, const char* digito, const char* correspondente = "") {
    FillCommon(t, "399");
    TblContaBancaria& c = t.Cedente().ContaBancaria();
    c.CodigoAgencia = "1234";
    c.NumeroConta = conta;
    c.DigitoConta = digito;
    c.BancoCorrespondente = correspondente;
    t.NossoNumero = "1234567890";
    return t;
}

TEST_F(BancosPesosProprios, HsbcAccountFieldByCorrespondent) {
    TblTitulo oneDigit;
    // Free-field offsets 15 to 21 hold the account field. Account 12345 with digit 7, zero-filled
    // to two as 07, gives 1234507.
    EXPECT_EQ(Hsbc(oneDigit, "12345", "7").CodigoBarra()->Codigo.substr(19 + 15, 7), "1234507");
    TblTitulo twoDigits637;
    // Under 637 the two-character digit 67 follows 12345 as it is, giving 1234567.
    EXPECT_EQ(Hsbc(twoDigits637, "12345", "67", "637").CodigoBarra()->Codigo.substr(19 + 15, 7), "1234567");
    // A three-character account digit under 637 would make the free field 26
    // long: the bar code is refused instead of shifted.
    TblTitulo tooLong;
    Hsbc(tooLong, "12345", "789", "637");
    try {
        tooLong.CodigoBarra();
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        // The message quotes the 26-character field: own number, 3, 1234, 12345 with 789, 00 and
        // 1.
        EXPECT_EQ(std::string(e.what()),
                  "O campo livre do código de barras do banco 399 deve ter 25 dígitos e tem \"12345678903123412345789001\"");
    }
}

// The Sicoob slip rows start from this fill: payee 0084725 with digit 0, own number 4 and
// portfolio 1.
void FillSicoob(TblTitulo& t) {
    t.Cedente().ContaBancaria().CodigoAgencia = "3069";
    t.Cedente().CodigoCedente = "0084725";
    t.Cedente().DigitoCodigoCedente = "0";
    t.NossoNumero = "4";
    t.Carteira = "1";
}

// Rural prints the agency, account type 3 as 03, and the account zero-filled to seven with its
// digit. Its portfolio is CV and its use is zero-filled to ten. Sicoob prints the last six of the
// payee plus its digit: 0084725 gives 084725 then 0, and 12345678 gives 345678 then 0. The own
// number is zero-filled to seven, and -6 is added only with ImprimirDigitoBoleto.
const SlipTextCase kSlipTexts[] = {
    {"399 registered", "399", [](TblTitulo& t) { Hsbc(t, "12345", "67"); },
     {"1234/12345-67", "1234567890-3", "cart?", "", ""}},
    {"399 registered, correspondent 637", "399", [](TblTitulo& t) { Hsbc(t, "123456", "7", "637"); },
     {"1234/123456-7", "1234567890-3", "cart?", "", ""}},
    {"399 unregistered", "399", [](TblTitulo& t) { Hsbc(t, "12345", "67").CobrancaRegistrada = 0; },
     {"ag?", "nn?", "cart?", "", "uso?"}},
    {"453 Rural", "453",
     [](TblTitulo& t) { TblContaBancaria& c = t.Cedente().ContaBancaria(); c.CodigoAgencia = "1234"; c.TipoContrato = "12"; c.NumeroContrato = "1234567"; c.DigitoContrato = "8"; c.TipoConta = "3"; c.NumeroConta = "765"; c.DigitoConta = "1"; c.UsoBanco = "9"; t.NossoNumero = "1234567"; },
     {"1234 03.0000765-1", "1234567-2", "CV", "DM", "0000000009"}},
    {"756 Sicoob", "756", FillSicoob, {"3069/0847250", "0000004", "1", "DM", ""}},
    {"756 Sicoob printing the digit", "756",
     [](TblTitulo& t) { FillSicoob(t); t.Cedente().ContaBancaria().ImprimirDigitoBoleto = 1; },
     {"3069/0847250", "0000004-6", "1", "DM", ""}},
    // The payee code prints in seven.
    {"756 Sicoob long payee code", "756", [](TblTitulo& t) { FillSicoob(t); t.Cedente().CodigoCedente = "12345678"; },
     {"3069/3456780", "0000004", "1", "DM", ""}},
};

// HSBC writes its slip texts only for registered titles.
TEST_F(BancosPesosProprios, SlipTextsOfHsbcRuralAndSicoob) {
    RunSlipTextCases(kSlipTexts, std::size(kSlipTexts));
}

TEST_F(BancosPesosProprios, HsbcUnregisteredShortOwnNumberGivesZeros) {
    TblTitulo t;
    FillCommon(t, "399");
    t.CobrancaRegistrada = 0;
    t.Cedente().CodigoCedente = "1234567";
    t.NossoNumero = "123";
    t.DataJuliana = "0754";
    // For own number 123 the thirteen own-number positions come out as zeros. They sit between
    // payee 1234567 and Julian date 0754, and the field ends with 2.
    EXPECT_EQ(t.CodigoBarra()->Codigo.substr(19), "1234567000000000000007542");
}

TEST_F(BancosPesosProprios, HsbcUnregisteredOwnNumberErrorNamesTheWholeCharacter) {
    TblTitulo t;
    FillCommon(t, "399");
    t.CobrancaRegistrada = 0;
    // The last character is a full-width letter, which takes several bytes.
    t.NossoNumero = "12Ａ";
    try {
        t.CalcularDigitoNossoNumero();
        ADD_FAILURE() << "no error";
    } catch (const rtl::EConvertError& e) {
        // The message quotes the whole character, not one of its bytes.
        EXPECT_EQ(e.Message(), "'Ａ' is not a valid integer value");
    }
}

}  // namespace
}  // namespace boleto::testing

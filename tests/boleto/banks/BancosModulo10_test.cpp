// Banks with modulo-10 digits: the shared scheme (707, 224, 246, 212, 643,
// 604), Itaú, Voiter, Banco Real and SUDAMERIS. Digits and free fields are the
// worked examples of these banks' rules; bar codes and digitable lines were
// computed from those free fields by the published FEBRABAN rule.
#include <gtest/gtest.h>

#include "BankCase.h"

namespace boleto::testing {
namespace {

using BancosModulo10 = BankTest;

// The six shared-scheme banks fill alike and share digit 5 and free field: agency 1234, portfolio
// 121, agreement 7654321, own number zero-filled to ten, and its digit. Their bar codes differ
// only in the bank code and the general digit at offset 4. Itaú's field is portfolio 109, own
// number 12345678, digit 0, agency 0057, account 12345, one more digit, then 000. The 275 and 356
// fields differ only in the digit after the account: 9 and 1.
const BankCase kCases[] = {
    {"707 shared scheme", "707",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Carteira = "121"; t.Cedente().CodigoConvenio = "7654321"; t.NossoNumero = "12345"; },
     "5", "1234121765432100000123455",
     "70795965600000123451234121765432100000123455", "70791.23415 21765.432105 00001.234558 5 96560000012345"},
    {"224 shared scheme", "224",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Carteira = "121"; t.Cedente().CodigoConvenio = "7654321"; t.NossoNumero = "12345"; },
     "5", "1234121765432100000123455",
     "22493965600000123451234121765432100000123455", "22491.23411 21765.432105 00001.234558 3 96560000012345"},
    {"246 shared scheme", "246",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Carteira = "121"; t.Cedente().CodigoConvenio = "7654321"; t.NossoNumero = "12345"; },
     "5", "1234121765432100000123455",
     "24694965600000123451234121765432100000123455", "24691.23414 21765.432105 00001.234558 4 96560000012345"},
    {"212 shared scheme", "212",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Carteira = "121"; t.Cedente().CodigoConvenio = "7654321"; t.NossoNumero = "12345"; },
     "5", "1234121765432100000123455",
     "21291965600000123451234121765432100000123455", "21291.23416 21765.432105 00001.234558 1 96560000012345"},
    {"643 shared scheme", "643",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Carteira = "121"; t.Cedente().CodigoConvenio = "7654321"; t.NossoNumero = "12345"; },
     "5", "1234121765432100000123455",
     "64395965600000123451234121765432100000123455", "64391.23412 21765.432105 00001.234558 5 96560000012345"},
    {"604 shared scheme", "604",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Carteira = "121"; t.Cedente().CodigoConvenio = "7654321"; t.NossoNumero = "12345"; },
     "5", "1234121765432100000123455",
     "60494965600000123451234121765432100000123455", "60491.23414 21765.432105 00001.234558 4 96560000012345"},
    {"341 Itau", "341",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "57"; t.Cedente().ContaBancaria().NumeroConta = "12345"; t.Carteira = "109"; t.NossoNumero = "12345678"; },
     "0", "1091234567800057123457000",
     "34191965600000123451091234567800057123457000", "34191.09123 34567.800056 71234.570001 1 96560000012345"},
    {"653 Voiter", "653",
     [](TblTitulo& t) { t.NossoNumero = "1234567"; t.Cedente().CodigoEmpresaBanco = "87654321"; },
     "4", "3000001234567876543210000",
     "65393965600000123453000001234567876543210000", "65393.00001 01234.567871 65432.100009 3 96560000012345"},
    {"275 Banco Real", "275",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "0501"; t.Cedente().ContaBancaria().NumeroConta = "6703255"; t.Cedente().ContaBancaria().DigitoConta = "9"; t.NossoNumero = "3020"; },
     "1", "0501670325590000000003020",
     "27597965600000123450501670325590000000003020", "27590.50160 70325.590001 00000.030205 7 96560000012345"},
    {"356 Banco Real ABN AMRO", "356",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "0501"; t.Cedente().ContaBancaria().NumeroConta = "6703255"; t.Cedente().ContaBancaria().DigitoConta = "9"; t.NossoNumero = "3020"; },
     "1", "0501670325510000000003020",
     "35698965600000123450501670325510000000003020", "35690.50168 70325.510009 00000.030205 8 96560000012345"},
    {"347 SUDAMERIS", "347",
     [](TblTitulo& t) { t.Carteira = "12"; t.NossoNumero = "123456"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().CodigoCedente = "7654321"; },
     "8", "1234765432190000000123456",
     "34799965600000123451234765432190000000123456", "34791.23477 65432.190000 00001.234566 9 96560000012345"},
};

TEST_F(BancosModulo10, WorkedExamplesGiveDigitFreeFieldBarCodeAndLine) {
    RunBankCases(kCases, std::size(kCases));
}

// The shared scheme's title with the payee fields the slip texts read.
void FillShared(TblTitulo& t, const char* bank) {
    // FillCommon runs first, so the assignments after it override anything it sets.
    FillCommon(t, bank);
    TblContaBancaria& c = t.Cedente().ContaBancaria();
    c.CodigoAgencia = "1234";
    c.DigitoAgencia = "5";
    // The blanks around X show which banks trim the bank's use: 246, 212 and 604 print X, while
    // the others keep " X ".
    c.UsoBanco = " X ";
    t.Carteira = "121";
    t.Cedente().CodigoConvenio = "7654321";
    t.Cedente().CodigoCedente = "7654";
    t.Cedente().DigitoCodigoCedente = "3";
    t.NossoNumero = "12345";
}

TEST_F(BancosModulo10, SharedSchemeSlipTextsDifferPerBank) {
    // 707 and 604 print agency 1234 with its digit 5, while 224 and 643 print 1234 alone. 246 and
    // 212 zero-fill the agency to 01234. 707 zero-fills payee 7654 to seven with a hyphen before
    // digit 3, but 246, 212 and 604 join payee and digit in nine characters. The own number's
    // leading agency part follows the same choice: 12345 or 1234.
    struct Row { const char* bank; SlipTexts expected; } rows[] = {
        {"707", {"1234-5/0007654-3", "12345/121/0000012345-5", "121", "DM", " X "}},
        {"224", {"1234/0000076543", "1234/121/0000012345-5", "121", "DM", " X "}},   // no hyphen before the payee digit
        {"246", {"01234/000076543", "12345/121/0000012345-5", "121", "DM", "X"}},
        {"212", {"01234/000076543", "12345/121/0000012345-5", "121", "DM", "X"}},
        {"643", {"1234/0007654", "1234/121/00000123455", "121", "DM", " X "}},     // no hyphen before the digit
        {"604", {"12345/000076543", "12345/121/0000012345-5", "121", "DM", "X"}},
    };
    for (const Row& row : rows) {
        // A fresh title per row keeps one bank's output from carrying into the next.
        TblTitulo t;
        FillShared(t, row.bank);
        EXPECT_EQ(Formatar(t), row.expected) << "bank " << row.bank;
    }
}

// The Banco Real fill is shared by 275 and 356. Portfolio 2 prints as 2 under 275 and as 02 under
// 356.
void FillReal(TblTitulo& t) {
    TblContaBancaria& c = t.Cedente().ContaBancaria();
    c.CodigoAgencia = "0501";
    c.NumeroConta = "6703255";
    c.DigitoConta = "9";
    t.NossoNumero = "3020";
    t.Carteira = "2";
}

// Itaú zero-fills agency 57 to 0057 and payee 123 to 00123, and trims the bank's use " U " to U.
// Voiter zero-fills agency 12 to four digits and payee 5 to nine, and prints portfolio 000.
const SlipTextCase kSlipTexts[] = {
    {"341 Itaú", "341",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "57"; t.Cedente().ContaBancaria().NumeroConta = "12345"; t.Cedente().ContaBancaria().UsoBanco = " U "; t.Cedente().CodigoCedente = "123"; t.Cedente().DigitoCodigoCedente = "4"; t.Carteira = "109"; t.NossoNumero = "12345678"; },
     {"0057/00123-4", "109/12345678-0", "109", "DM", "U"}},
    // Voiter prints the own number without its digit.
    {"653 Voiter", "653",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "12"; t.Cedente().CodigoCedente = "5"; t.Cedente().DigitoCodigoCedente = "6"; t.NossoNumero = "1234567"; },
     {"0012/000000005-6", "01234567", "000", "DM", ""}},
    // Banco Real: 275 empties the kind of document; 356 prints the general
    // digit after the account and the own number without a digit.
    {"275 Banco Real", "275", FillReal, {"0501/6703255-9", "000000000003020-1", "2", "", ""}},
    {"356 Banco Real", "356", FillReal, {"0501/6703255-1", "0003020", "02", "DM", ""}},
};

TEST_F(BancosModulo10, ItauVoiterAndBancoRealSlipTexts) {
    RunSlipTextCases(kSlipTexts, std::size(kSlipTexts));
}

TEST_F(BancosModulo10, SudamerisKindsOfDocument) {
    // SUDAMERIS maps a receipt to 05, both mercantile duplicates to 01, both service duplicates to
    // 08, an insurance note to 03 and a cheque to an empty text. The indicação variants take the
    // plain kind's code.
    struct Row { TEspecieDocumento kind; const char* text; } kinds[] = {
        {edRecibo, "05"}, {edDuplicataMercantil, "01"}, {edDuplicataMercantialIndicacao, "01"},
        {edDuplicataServico, "08"}, {edDuplicataServicoIndicacao, "08"}, {edNotaSeguro, "03"}, {edCheque, ""},
    };
    for (const Row& row : kinds) {
        TblTitulo t;
        FillCommon(t, "347");
        t.Carteira = "12";
        t.NossoNumero = "123456";
        t.Cedente().ContaBancaria().CodigoAgencia = "1234";
        t.Cedente().CodigoCedente = "7654321";
        t.EspecieDocumento = row.kind;
        // Only the kind moves between rows. The first text joins agency, payee and a digit 9 with
        // dots, and the own number is zero-filled to thirteen.
        EXPECT_EQ(Formatar(t), (SlipTexts{"1234.7654321.9", "0000000123456", "12", row.text, ""})) << "kind " << row.kind;
    }
}

TEST_F(BancosModulo10, ANonDigitInTheAgencyReachesTheCaller) {
    TblTitulo t;
    FillCommon(t, "707");
    t.Cedente().ContaBancaria().CodigoAgencia = "12A4";
    // The letter in the agency surfaces as EConvertError from both the bar code and the digit, so
    // a caller must be ready to catch it.
    EXPECT_THROW(t.CodigoBarra(), rtl::EConvertError);
    EXPECT_THROW(t.CalcularDigitoNossoNumero(), rtl::EConvertError);
}

}  // namespace
}  // namespace boleto::testing

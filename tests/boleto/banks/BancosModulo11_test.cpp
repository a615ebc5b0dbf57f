// Banks with modulo-11 own-number digits (001, 004, 033, 104, 409, 479, 745,
// 748) and BANESTES (021) with its double digit and ASBACE key. Digits and
// free fields are the worked examples of these banks' rules; bar codes and
// digitable lines were computed from those free fields by the FEBRABAN rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BankCase.h"

namespace boleto::testing {
namespace {

using BancosModulo11 = BankTest;

// The Banestes title of the cases below: own number and account whose
// ASBACE key is worked out in the table.
void FillBanestes(TblTitulo& t) {
    // A ten-digit account with digit 1. In the 021 free field the own number 12345678 comes first,
    // followed by 12345678901, the account with its digit.
    t.NossoNumero = "12345678";
    t.Cedente().ContaBancaria().NumeroConta = "1234567890";
    t.Cedente().ContaBancaria().DigitoConta = "1";
}

// Banco do Brasil with a seven-character agreement gives six zeros, the seventeen-character own
// number and portfolio 18. With six characters it gives the own number zero-filled to eleven,
// agency, eight-digit payee and portfolio. 033 gives 9, seven-digit payee, own number zero-filled
// to twelve, digit, 0 and portfolio 101. 745 gives 3, portfolio 100, agreement, own number and
// digit 0. 748 gives 1, 1, own number 24200004 with digit 7, agency 0710, post 05 and payee 12345.
// 021 expects the two-character digit 90.
const BankCase kCases[] = {
    {"001 seven-character agreement", "001",
     [](TblTitulo& t) { t.Cedente().CodigoConvenio = "1234567"; t.NossoNumero = "12345678901234567"; t.Carteira = "18"; },
     "5", "0000001234567890123456718",
     "00196965600000123450000001234567890123456718", "00190.00009 01234.567897 01234.567186 6 96560000012345"},
    {"001 six-character agreement", "001",
     [](TblTitulo& t) { t.Cedente().CodigoConvenio = "123456"; t.NossoNumero = "12345"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().CodigoCedente = "12345678"; t.Carteira = "18"; },
     "5", "0000001234512341234567818",
     "00196965600000123450000001234512341234567818", "00190.00009 01234.512349 12345.678184 6 96560000012345"},
    {"004 Nordeste", "004",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().NumeroConta = "1234567"; t.Cedente().ContaBancaria().DigitoConta = "8"; t.NossoNumero = "1234567"; t.Carteira = "21"; },
     "9", "1234123456781234567921000",
     "00492965600000123451234123456781234567921000", "00491.23417 23456.781238 45679.210000 2 96560000012345"},
    {"033 long own number", "033",
     [](TblTitulo& t) { t.Cedente().CodigoCedente = "1234567"; t.NossoNumero = "123456789012"; t.Carteira = "101"; },
     "3", "9123456712345678901230101",
     "03397965600000123459123456712345678901230101", "03399.12347 56712.345679 89012.301019 7 96560000012345"},
    {"033 short own number", "033",
     [](TblTitulo& t) { t.Cedente().CodigoCedente = "1234567"; t.NossoNumero = "1234567"; t.Carteira = "101"; },
     "9", "9123456700000123456790101",
     "03391965600000123459123456700000123456790101", "03399.12347 56700.000120 34567.901011 1 96560000012345"},
    {"104 Caixa", "104",
     [](TblTitulo& t) { t.Cedente().CodigoCedente = "123456"; t.Cedente().DigitoCodigoCedente = "7"; t.NossoNumero = "14000000000000001"; },
     "4", "1234567000100040000000014",
     "10491965600000123451234567000100040000000014", "10491.23456 67000.100049 00000.000141 1 96560000012345"},
    {"409 Unibanco", "409",
     [](TblTitulo& t) { t.NossoNumero = "1234567890"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().DigitoAgencia = "5"; },
     "0", "0424031512345123456789007",
     "40999965600000123450424031512345123456789007", "40990.42402 31512.345120 34567.890073 9 96560000012345"},
    {"479 Bank Boston", "479",
     [](TblTitulo& t) { t.Cedente().CodigoCedente = "123456789"; t.NossoNumero = "12345678"; },
     "9", "1234567890000001234567898",
     "47991965600000123451234567890000001234567898", "47991.23452 67890.000002 12345.678986 1 96560000012345"},
    {"745 Citibank", "745",
     [](TblTitulo& t) { t.Carteira = "100"; t.Cedente().CodigoConvenio = "123456789"; t.NossoNumero = "12345678901"; },
     "0", "3100123456789123456789010",
     "74591965600000123453100123456789123456789010", "74593.10012 23456.789124 34567.890107 1 96560000012345"},
    {"748 Sicredi registered", "748",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "0710"; t.Cedente().ContaBancaria().PostoAgencia = "05"; t.Cedente().CodigoCedente = "12345"; t.NossoNumero = "24200004"; t.Carteira = "1"; },
     "7", "1124200004707100512345106",
     "74891965600000123451124200004707100512345106", "74891.12420 00004.707105 05123.451063 1 96560000012345"},
    {"021 Banestes ASBACE key", "021",
     FillBanestes,
     "90", "1234567812345678901402131",
     "02196965600000123451234567812345678901402131", "02191.23452 67812.345675 89014.021318 6 96560000012345"},
};

TEST_F(BancosModulo11, WorkedExamplesGiveDigitFreeFieldBarCodeAndLine) {
    RunBankCases(kCases, std::size(kCases));
}

TEST_F(BancosModulo11, BancoDoBrasilPrintsTheDigitOnlyWhenAsked) {
    TblTitulo t;
    FillCommon(t, "001");
    TblContaBancaria& c = t.Cedente().ContaBancaria();
    c.CodigoAgencia = "1234";
    c.DigitoAgencia = "3";
    t.Cedente().CodigoConvenio = "123456";
    t.Cedente().CodigoCedente = "12345678";
    t.Cedente().DigitoCodigoCedente = "9";
    t.NossoNumero = "12345";
    t.Carteira = "18";
    // Without ImprimirDigitoBoleto the own number prints zero-filled to eleven, with no digit.
    EXPECT_EQ(Formatar(t), (SlipTexts{"1234-3/12345678-9", "00000012345", "18", "DM", ""}));
    // Setting the flag appends -5, the digit of the worked example for this title.
    c.ImprimirDigitoBoleto = 1;
    EXPECT_EQ(Formatar(t).nossoNumero, "00000012345-5");
    // With a seven-character agreement the seventeen-character own number prints as given, still
    // followed by its digit.
    t.Cedente().CodigoConvenio = "1234567";
    t.NossoNumero = "12345678901234567";
    EXPECT_EQ(Formatar(t).nossoNumero, "12345678901234567-5");
}

// Santander prints agency/payee with no payee digit. Unibanco upper-cases portfolio ab to "AB "
// padded to three, and prints the own number between slashes. Bank Boston blank-fills the own
// number to fourteen before its digit, and its portfolio is three blanks. Sicredi joins agency,
// post and payee with dots, splits the own number as 24/200004, pads the portfolio to 001 and
// zero-fills use 12 to seven. Banestes zero-fills payee 99 to eleven and prints the two-character
// digit 90.
const SlipTextCase kSlipTexts[] = {
    {"004 Nordeste", "004",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().DigitoAgencia = "0"; t.Cedente().CodigoCedente = "765"; t.Cedente().DigitoCodigoCedente = "1"; t.NossoNumero = "1234567"; t.Carteira = "21"; },
     {"1234-0/0000765-1", "1234567-9", "21", "DM", ""}},
    {"033 Santander", "033",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "4321"; t.Cedente().CodigoCedente = "1234567"; t.NossoNumero = "123456789012"; t.Carteira = "101"; },
     {"4321/1234567", "123456789012-3", "101", "DM", ""}},
    // A long payee code prints in 9; the free field keeps 7 (below).
    {"033 Santander long payee code", "033",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "4321"; t.Cedente().CodigoCedente = "123456789"; t.NossoNumero = "123456789012"; t.Carteira = "101"; },
     {"4321/123456789", "123456789012-3", "101", "DM", ""}},
    // The agency is blank-filled, not zero-filled.
    {"409 Unibanco", "409",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "12"; t.Cedente().ContaBancaria().DigitoAgencia = "5"; t.Cedente().CodigoCedente = "123"; t.Cedente().DigitoCodigoCedente = "4"; t.NossoNumero = "1234567890"; t.Carteira = "ab"; },
     {"  12-5/000123-4", "1/12345678900/7", "AB ", "DM", ""}},
    {"479 Bank Boston", "479",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "0012"; t.Cedente().CodigoCedente = "123456789"; t.NossoNumero = "12345678"; },
     {"0012/123456789", "      12345678-9", "   ", "DM", ""}},
    {"748 Sicredi", "748",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "0710"; t.Cedente().ContaBancaria().PostoAgencia = "05"; t.Cedente().CodigoCedente = "12345"; t.NossoNumero = "24200004"; t.Carteira = "1"; },
     {"0710.05.12345", "24/200004-7", "001", "DM", "uso?"}},
    {"748 Sicredi with the bank's use", "748",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "0710"; t.Cedente().ContaBancaria().PostoAgencia = "05"; t.Cedente().CodigoCedente = "12345"; t.NossoNumero = "24200004"; t.Carteira = "1"; t.Cedente().ContaBancaria().UsoBanco = "12"; },
     {"0710.05.12345", "24/200004-7", "001", "DM", "0000012"}},
    {"021 Banestes", "021",
     [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1"; t.Cedente().CodigoCedente = "99"; t.Cedente().DigitoCodigoCedente = "8"; t.NossoNumero = "12345678"; },
     {"0001/00000000099-8", "12345678-90", "00", "DM", ""}},
};

TEST_F(BancosModulo11, SlipTextsOfTheModulo11Banks) {
    RunSlipTextCases(kSlipTexts, std::size(kSlipTexts));
}

TEST_F(BancosModulo11, SantanderFreeFieldKeepsSevenOfALongPayeeCode) {
    TblTitulo t;
    FillCommon(t, "033");
    // Takes the long-payee Santander row by index 2, so the table must keep its order.
    kSlipTexts[2].fill(t);
    // After the leading 9 the free field keeps only the last seven of payee 123456789, which is
    // 3456789, while the slip prints all nine.
    EXPECT_EQ(t.CodigoBarra()->Codigo.substr(19, 8), "93456789");
}

TEST_F(BancosModulo11, SicrediUnregisteredStartsTheFreeFieldWith3) {
    TblTitulo t;
    FillCommon(t, "748");
    // Index 5 is the Sicredi row without a bank's use, so the table order matters here too.
    kSlipTexts[5].fill(t);
    t.CobrancaRegistrada = 0;
    // A registered title starts the free field with 1, as in the worked example. Clearing
    // CobrancaRegistrada turns it to 3.
    EXPECT_EQ(t.CodigoBarra()->Codigo[19], '3');
}

TEST_F(BancosModulo11, CaixaKindsOfDocument) {
    // Caixa maps kinds to short letter codes. Rent and warrant get an empty text.
    struct Row { TEspecieDocumento kind; const char* text; } rows[] = {
        {edRecibo, "RC"}, {edDuplicataMercantil, "DM"}, {edDuplicataMercantialIndicacao, "DMI"}, {edFatura, "FAT"},
        {edNotaPromissoriaRural, "NPR"}, {edTriplicataServico, "TS"}, {edAluguel, ""}, {edWarrant, ""},
    };
    for (const Row& row : rows) {
        TblTitulo t;
        FillCommon(t, "104");
        t.Cedente().ContaBancaria().CodigoAgencia = "4321";
        t.Cedente().CodigoCedente = "123456";
        t.Cedente().DigitoCodigoCedente = "7";
        t.NossoNumero = "14000000000000001";
        t.Carteira = "1";
        t.EspecieDocumento = row.kind;
        // Portfolio 1 is padded with one blank to two characters, "1 ".
        EXPECT_EQ(Formatar(t), (SlipTexts{"4321/123456-7", "14000000000000001-4", "1 ", row.text, ""})) << row.kind;
    }
    TblTitulo seven;
    FillCommon(seven, "104");
    // Cedente7posicoes lets a seven-character payee print whole and fill the first seven
    // free-field positions unchanged. The agency, not set here, prints as 0000.
    seven.Cedente().Cedente7posicoes = true;
    seven.Cedente().CodigoCedente = "1234567";
    seven.Cedente().DigitoCodigoCedente = "7";
    EXPECT_EQ(Formatar(seven).agenciaCodigoCedente, "0000/1234567-7");
    EXPECT_EQ(seven.CodigoBarra()->Codigo.substr(19, 7), "1234567");
}

TEST_F(BancosModulo11, CitibankLeavesPortfolioAndMostKindsAlone) {
    TblTitulo t;
    FillCommon(t, "745");
    t.Cedente().ContaBancaria().CodigoAgencia = "1234";
    // The agreement has blanks around it, yet prints trimmed as 123456789.
    t.Cedente().CodigoConvenio = " 123456789 ";
    t.NossoNumero = "12345678901";
    // Own number 12345678901 prints as its last ten, 2345678901, with digit 0. Portfolio and kind
    // keep their cart? and esp? texts.
    EXPECT_EQ(Formatar(t), (SlipTexts{"1234/123456789", "2345678901-0", "cart?", "esp?", ""}));
    t.EspecieDocumento = edDuplicataMercantil;
    // Of the kinds tried here, only the mercantile duplicate, plain and indicação, gets a kind
    // text.
    EXPECT_EQ(Formatar(t).especie, "DM");
    t.EspecieDocumento = edDuplicataMercantialIndicacao;
    EXPECT_EQ(Formatar(t).especie, "DMI");
}

TEST_F(BancosModulo11, BarCodeOfBanestesStoresTheAsbaceKeyAndOthersClearIt) {
    TblTitulo t;
    FillCommon(t, "021");
    FillBanestes(t);
    // CodigoBarra is called here for what it leaves in ChaveASBACE; its returned bar code is not
    // used.
    t.CodigoBarra();
    // For 021 the stored key equals the worked example's free field.
    EXPECT_EQ(t.ChaveASBACE, "1234567812345678901402131");
    // Moving the same title to bank 001 clears the key at the next bar code.
    t.Cedente().ContaBancaria().Banco().SetCodigo("001");
    t.CodigoBarra();
    EXPECT_EQ(t.ChaveASBACE, "");
}

// The key as reads leave it: a read that fails (an own number that is no
// number, a due date that is no date) leaves the key of the read before; a
// key set by hand, long or short, gives way to the next read's; an accented
// own number fails as any other non-number.
TEST_F(BancosModulo11, AsbaceKeyStaysUntilTheNextReadThatGivesABarCode) {
    TblTitulo t;
    FillCommon(t, "021");
    FillBanestes(t);
    const std::string key = "1234567812345678901402131";
    // This preset is much longer than a key and has accented characters. The read must replace it
    // wholly, leaving no trace of it.
    t.ChaveASBACE = std::string(200, '#') + "ÇÃ";
    t.CodigoBarra();
    EXPECT_EQ(t.ChaveASBACE, key);

    // Each row breaks one input that the bar code reads, then restores it.
    struct Row {
        const char* what;
        std::function<void(TblTitulo&)> change, undo;
    } rows[] = {
        {"own number with a letter", [](TblTitulo& t) { t.NossoNumero = "1234A678"; },
         [](TblTitulo& t) { t.NossoNumero = "12345678"; }},
        {"accented own number", [](TblTitulo& t) { t.NossoNumero = "1234ç678"; },
         [](TblTitulo& t) { t.NossoNumero = "12345678"; }},
        {"due date that is no date", [](TblTitulo& t) { t.DataVencimento = 1e12; },
         [](TblTitulo& t) { t.DataVencimento = rtl::EncodeDate(2024, 3, 15); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Presets are empty, short, and longer than thirty bytes, which is beyond the 25-character
        // key.
        for (const char* before : {"", "short", "a key set by hand that is longer than thirty bytes"}) {
            t.ChaveASBACE = before;
            row.change(t);
            // Every one of these failures reaches the caller as an rtl::Exception from
            // CodigoBarra.
            EXPECT_THROW(t.CodigoBarra(), rtl::Exception);
            // A failed read must leave the preset exactly as it was, neither cleared nor partly
            // written.
            EXPECT_EQ(t.ChaveASBACE, before);
            row.undo(t);
            // Once the input is restored, the next read writes the full key again.
            t.CodigoBarra();
            EXPECT_EQ(t.ChaveASBACE, key);
        }
    }
    TblTitulo copy;
    copy.ChaveASBACE = "kept";
    // Assign copies the title but leaves the destination's ChaveASBACE as it was.
    copy.Assign(t);
    EXPECT_EQ(copy.ChaveASBACE, "kept");
    // Bank 341 clears the key at the next bar code, as 001 did above.
    t.Cedente().ContaBancaria().Banco().SetCodigo("341");
    t.CodigoBarra();
    EXPECT_EQ(t.ChaveASBACE, "");
}

}  // namespace
}  // namespace boleto::testing

// The 44-digit bar code of a title: its fields, the refusals of what does not
// fit, the general digit at the remainders that force 1, the digitable line
// and the 2 of 5 element string. Expected codes were computed with the
// FEBRABAN rule from the Itaú worked example's free field.
#include "boleto/TblCobCodBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/boleto/banks/BankCase.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace boleto::testing {
namespace {

using TblCobCodBarTest = BankTest;

// The Itaú worked example: free field 1091234567800057123457000.
void Itau(TblTitulo& t, Currency valor) {
    FillCommon(t, "341");
    t.Cedente().ContaBancaria().CodigoAgencia = "57";
    t.Cedente().ContaBancaria().NumeroConta = "12345";
    t.Carteira = "109";
    t.NossoNumero = "12345678";
    t.ValorDocumento = valor;
}

TEST_F(TblCobCodBarTest, ValueFieldAtItsLimits) {
    struct Row { Currency valor; const char* code; } rows[] = {
        {0, "34191965600000000001091234567800057123457000"},
        {0.01, "34198965600000000011091234567800057123457000"},
        {12.34, "34194965600000012341091234567800057123457000"},
        {99999999.99, "34193965699999999991091234567800057123457000"},
        // Remainder 1 and remainder 0 of the weighted sum: the digit 10 or 11 becomes 1.
        {0.04, "34191965600000000041091234567800057123457000"},
        {0.16, "34191965600000000161091234567800057123457000"},
    };
    for (const Row& row : rows) {
        TblTitulo t;
        Itau(t, row.valor);
        auto bar = t.CodigoBarra();
        EXPECT_EQ(bar->Codigo, row.code) << row.valor;
        EXPECT_FEBRABAN_VALID(bar->Codigo, bar->LinhaDigitavel());
    }
}

TEST_F(TblCobCodBarTest, ValuesThatDoNotFitTenDigitsAreRefused) {
    for (Currency valor : {100000000.00, 123456789.00, -1.00}) {
        TblTitulo t;
        Itau(t, valor);
        try {
            t.CodigoBarra();
            ADD_FAILURE() << "no error for " << valor;
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("não cabe nos dez dígitos"), std::string::npos) << e.what();
        }
    }
}

TEST_F(TblCobCodBarTest, DueDateFactorInTheCode) {
    struct Row { rtl::TDateTime due; const char* factor; } rows[] = {
        {rtl::EncodeDate(2025, 2, 21), "9999"},
        {rtl::EncodeDate(2025, 2, 22), "1000"},
        {0, "0000"},  // no due date
    };
    for (const Row& row : rows) {
        TblTitulo t;
        Itau(t, 10);
        t.DataVencimento = row.due;
        auto bar = t.CodigoBarra();
        EXPECT_EQ(bar->Codigo.substr(5, 4), row.factor);
        EXPECT_FEBRABAN_VALID(bar->Codigo, bar->LinhaDigitavel());
    }
    rtl::ScopedClock clock(rtl::EncodeDate(2026, 12, 15));
    TblTitulo today;
    Itau(today, 10);
    today.DataVencimento = rtl::Today();
    EXPECT_EQ(today.CodigoBarra()->Codigo.substr(5, 4), "1661");

    TblTitulo before;
    Itau(before, 10);
    before.DataVencimento = rtl::EncodeDate(1997, 1, 1);
    EXPECT_THROW(before.CodigoBarra(), rtl::Exception);
}

TEST_F(TblCobCodBarTest, DueDatesThatAreNoDateAreRefusedByEveryBank) {
    // Each of these once hung the reading (bank 409 from 1e12 on) or cast a
    // value out of range; now each is refused before any bank rule runs.
    const char* banks[] = {
#define BANCO(code, name, remessa, retorno) #code,
#include "boleto/banks/Bancos.def"
    };
    const double bad[] = {std::nan(""), -std::nan(""), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 1e12, -1e12, 1e300, 2958466, -693594};
    for (const char* bank : banks) {
        for (double due : bad) {
            TblTitulo t;
            FillCommon(t, bank);
            t.NossoNumero = "12345678";
            t.DataVencimento = due;
            try {
                t.CodigoBarra();
                ADD_FAILURE() << bank << " " << due << ": no error";
            } catch (const rtl::EConvertError& e) {
                EXPECT_EQ(e.Message(), "A data de vencimento do título 12345678 não é uma data válida (" +
                                           rtl::FloatToStr(due) + ")")
                    << bank;
            }
        }
    }
    // The calendar's last day is still a date: its factor restarts like
    // that of every date after February 2025.
    TblTitulo last;
    Itau(last, 10);
    last.DataVencimento = 2958465.5;
    EXPECT_EQ(last.CodigoBarra()->Codigo.substr(5, 4).size(), 4u);
}

TEST_F(TblCobCodBarTest, DigitableLineOfTheItauExample) {
    TblTitulo t;
    Itau(t, 123.45);
    auto bar = t.CodigoBarra();
    EXPECT_EQ(bar->Codigo, "34191965600000123451091234567800057123457000");
    EXPECT_EQ(bar->LinhaDigitavel(), "34191.09123 34567.800056 71234.570001 1 96560000012345");
}

TEST(TblCobCodBar, ShortCodeGivesShortFieldsAndLettersFail) {
    TblCobCodBar bar;
    bar.Codigo = "3419";
    EXPECT_EQ(bar.LinhaDigitavel(), "34199 0 0  ");  // empty fields still get their digit
    bar.Codigo = "34X9";
    EXPECT_THROW(bar.LinhaDigitavel(), rtl::EConvertError);
}

TEST(TblCobCodBar, ElementStringIsInterleaved2Of5) {
    TblCobCodBar bar;
    bar.Codigo = "01";  // bars of 0 "00110" interleaved with spaces of 1 "10001"
    EXPECT_EQ(bar.GerarPadraoBarras(), "0000" "0100101001" "100");
    bar.Codigo = "1";   // an odd count is drawn with a leading zero
    EXPECT_EQ(bar.GerarPadraoBarras(), "0000" "0100101001" "100");
    bar.Codigo = "12A4";
    EXPECT_EQ(bar.GerarPadraoBarras(), "Erro");

    bar.Codigo = "34191965600000123451091234567800057123457000";
    std::string elements = bar.GerarPadraoBarras();
    int width = 0;
    for (char e : elements) width += e == '1' ? 3 : 1;
    EXPECT_EQ(width, 405);  // start 4, 44 digits of 9, stop 5
    EXPECT_EQ(elements.size(), 4u + 44 * 5 + 3);
}

}  // namespace
}  // namespace boleto::testing

// The demo's slip titles: each prints the agency and payee code its bank
// prints on a real slip, with the check digit that bank's bar code carries.
#include "host/demo/DemoSlips.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "boleto/CheckDigits.h"
#include "boleto/layouts/SlipFiller.h"
#include "tests/boleto/layouts/PayeeCode.h"
#include "tests/boleto/layouts/SlipTitles.h"

namespace boleto::testing {
namespace {

class DemoSlips : public SlipTest {};

TEST_F(DemoSlips, EachTitlePrintsItsBanksAgencyAndPayeeCode) {
    // The fields as each bank's slip writes them: Itaú agency/account-DAC,
    // Caixa agency/code-digit, Banestes agency/account-digit, unregistered
    // HSBC the payee code alone.
    const std::map<std::string, std::string> expected = {
        {"341", "0057/12345-7"},
        {"104", "0633/654321-9"},
        {"021", "0150/01234567890-1"},
        {"399", "1234567"},
    };
    ASSERT_EQ(demo::DemoSlips().size(), expected.size());
    for (const demo::DemoSlip& slip : demo::DemoSlips()) {
        SCOPED_TRACE(slip.file);
        TblTitulo t;
        demo::FillDemoTitle(slip, t);
        t.ImprimeComprovanteEntrega = aSim;
        t.ImprimeFichaRegistro = tSim;
        SlipLayout layout(EscolherLayout(t));
        PreencherLayout(t, layout);
        ExpectRealPayeeCodes(layout);
        EXPECT_EQ(layout.Component("txtAgenciaCodigoCedente3").text, expected.at(slip.bank));
    }
}

TEST_F(DemoSlips, PayeeCheckDigitsAreTheBanksAndTheBarCodesOwn) {
    const auto title = [](const char* bank) {
        auto t = std::make_unique<TblTitulo>();
        for (const demo::DemoSlip& slip : demo::DemoSlips())
            if (std::string(slip.bank) == bank) demo::FillDemoTitle(slip, *t);
        return t;
    };
    // The bar code's free field is its characters 20 to 44.
    {
        auto t = title("341");  // the account's DAC: modulo 10 of agency and account, field position 22
        const TblContaBancaria& c = t->Cedente().ContaBancaria();
        EXPECT_EQ(t->Cedente().CodigoCedente, c.NumeroConta);
        EXPECT_EQ(t->Cedente().DigitoCodigoCedente, DigitoModulo10(c.CodigoAgencia + c.NumeroConta));
        EXPECT_EQ(t->CodigoBarra()->Codigo.substr(19 + 21, 1), t->Cedente().DigitoCodigoCedente);
    }
    {
        auto t = title("104");  // modulo 11 of the six-digit code, field positions 1 to 7
        const TblCedente& c = t->Cedente();
        EXPECT_EQ(c.DigitoCodigoCedente, DigitoModulo11(c.CodigoCedente, 9, false));
        EXPECT_EQ(t->CodigoBarra()->Codigo.substr(19, 7), c.CodigoCedente + c.DigitoCodigoCedente);
    }
    {
        auto t = title("021");  // the ASBACE key's account, field positions 9 to 19
        const TblCedente& c = t->Cedente();
        EXPECT_EQ(c.CodigoCedente + c.DigitoCodigoCedente, t->CodigoBarra()->Codigo.substr(19 + 8, 11));
    }
}

}  // namespace
}  // namespace boleto::testing

// Shared by the slip tests: a title of each of the 28 banks that its bank
// class accepts (the fills are those of the bank-rule tests' worked
// examples, and on a second line the agency and payee codes the bank prints
// that those leave out), with a payee, a payer and an amount of 1.234,56.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "boleto/Initialization.h"
#include "boleto/TblTitulo.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"

namespace boleto::testing {

// The units loaded and the clock at 5 March 2024, 14:30:15, as the slip
// tests' pinned dates have it.
class SlipTest : public ::testing::Test {
protected:
    // Each test starts with the units loaded and the clock pinned, so dates printed on the slips
    // are repeatable. TearDown undoes both, the clock first.
    void SetUp() override {
        InitializeUnits();
        // The date plus the time of day gives one date-time value: 5 March 2024 at 14:30:15.
        rtl::SetClock([] { return rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(14, 30, 15); });
    }
    void TearDown() override {
        rtl::SetClock(nullptr);
        FinalizeUnits();
    }
};

// Pairs a bank code with the fill that puts that bank's own fields onto a title. SlipTitle has
// already set the shared fields when the fill runs.
struct SlipBank {
    const char* bank;
    std::function<void(TblTitulo&)> fill;
};

// Holds 28 entries. Order matters, because SlipBankOf falls back to the first entry (707) for any
// code not listed.
inline const SlipBank kSlipBanks[] = {
    {"707", [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Carteira = "121"; t.Cedente().CodigoConvenio = "7654321"; t.NossoNumero = "12345";
         t.Cedente().ContaBancaria().DigitoAgencia = "8"; t.Cedente().CodigoCedente = "7654321"; t.Cedente().DigitoCodigoCedente = "5"; }},
    {"224", [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Carteira = "121"; t.Cedente().CodigoConvenio = "7654321"; t.NossoNumero = "12345";
         t.Cedente().CodigoCedente = "7654321"; t.Cedente().DigitoCodigoCedente = "5"; }},
    {"246", [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Carteira = "121"; t.Cedente().CodigoConvenio = "7654321"; t.NossoNumero = "12345";
         t.Cedente().CodigoCedente = "7654321"; t.Cedente().DigitoCodigoCedente = "5"; }},
    {"212", [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Carteira = "121"; t.Cedente().CodigoConvenio = "7654321"; t.NossoNumero = "12345";
         t.Cedente().CodigoCedente = "7654321"; t.Cedente().DigitoCodigoCedente = "5"; }},
    {"643", [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Carteira = "121"; t.Cedente().CodigoConvenio = "7654321"; t.NossoNumero = "12345";
         // The 643 entry sets no DigitoCodigoCedente and no DigitoAgencia.
         t.Cedente().CodigoCedente = "7654321"; }},
    {"604", [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Carteira = "121"; t.Cedente().CodigoConvenio = "7654321"; t.NossoNumero = "12345";
         t.Cedente().ContaBancaria().DigitoAgencia = "8"; t.Cedente().CodigoCedente = "7654321"; t.Cedente().DigitoCodigoCedente = "5"; }},
    {"341", [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "57"; t.Cedente().ContaBancaria().NumeroConta = "12345"; t.Carteira = "109"; t.NossoNumero = "12345678";
         t.Cedente().CodigoCedente = "12345"; t.Cedente().DigitoCodigoCedente = "7"; }},
    {"653", [](TblTitulo& t) { t.NossoNumero = "1234567"; t.Cedente().CodigoEmpresaBanco = "87654321";
         // The 653 entry sets CodigoEmpresaBanco and CodigoCedente to the same value, 87654321.
         t.Cedente().ContaBancaria().CodigoAgencia = "0001"; t.Cedente().CodigoCedente = "87654321"; t.Cedente().DigitoCodigoCedente = "3"; }},
    {"275", [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "0501"; t.Cedente().ContaBancaria().NumeroConta = "6703255"; t.Cedente().ContaBancaria().DigitoConta = "9"; t.NossoNumero = "3020"; }},
    {"356", [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "0501"; t.Cedente().ContaBancaria().NumeroConta = "6703255"; t.Cedente().ContaBancaria().DigitoConta = "9"; t.NossoNumero = "3020"; }},
    {"347", [](TblTitulo& t) { t.Carteira = "12"; t.NossoNumero = "123456"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().CodigoCedente = "7654321"; }},
    {"001", [](TblTitulo& t) { t.Cedente().CodigoConvenio = "1234567"; t.NossoNumero = "12345678901234567"; t.Carteira = "18";
         t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().DigitoAgencia = "3"; t.Cedente().CodigoCedente = "12345678"; t.Cedente().DigitoCodigoCedente = "9"; }},
    {"004", [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().NumeroConta = "1234567"; t.Cedente().ContaBancaria().DigitoConta = "8"; t.NossoNumero = "1234567"; t.Carteira = "21";
         t.Cedente().ContaBancaria().DigitoAgencia = "0"; t.Cedente().CodigoCedente = "1234567"; t.Cedente().DigitoCodigoCedente = "8"; }},
    {"033", [](TblTitulo& t) { t.Cedente().CodigoCedente = "1234567"; t.NossoNumero = "123456789012"; t.Carteira = "101";
         t.Cedente().ContaBancaria().CodigoAgencia = "1234"; }},
    {"104", [](TblTitulo& t) { t.Cedente().CodigoCedente = "123456"; t.Cedente().DigitoCodigoCedente = "7"; t.NossoNumero = "14000000000000001";
         t.Cedente().ContaBancaria().CodigoAgencia = "1234"; }},
    {"409", [](TblTitulo& t) { t.NossoNumero = "1234567890"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().DigitoAgencia = "5";
         t.Cedente().CodigoCedente = "123456"; t.Cedente().DigitoCodigoCedente = "7"; }},
    {"479", [](TblTitulo& t) { t.Cedente().CodigoCedente = "123456789"; t.NossoNumero = "12345678";
         t.Cedente().ContaBancaria().CodigoAgencia = "1234"; }},
    {"745", [](TblTitulo& t) { t.Carteira = "100"; t.Cedente().CodigoConvenio = "123456789"; t.NossoNumero = "12345678901";
         t.Cedente().ContaBancaria().CodigoAgencia = "1234"; }},
    {"748", [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "0710"; t.Cedente().ContaBancaria().PostoAgencia = "05"; t.Cedente().CodigoCedente = "12345"; t.NossoNumero = "24200004"; t.Carteira = "1"; }},
    {"021", [](TblTitulo& t) { t.NossoNumero = "12345678"; t.Cedente().ContaBancaria().NumeroConta = "1234567890"; t.Cedente().ContaBancaria().DigitoConta = "1";
         t.Cedente().ContaBancaria().CodigoAgencia = "0101"; t.Cedente().CodigoCedente = "1234567890"; t.Cedente().DigitoCodigoCedente = "1"; }},
    {"237", [](TblTitulo& t) { t.Carteira = "09"; t.NossoNumero = "12345678901"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().NumeroConta = "1234567";
         t.Cedente().ContaBancaria().DigitoAgencia = "3"; t.Cedente().CodigoCedente = "1234567"; t.Cedente().DigitoCodigoCedente = "4"; }},
    {"329", [](TblTitulo& t) { t.Carteira = "01"; t.NossoNumero = "12345678901"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().NumeroConta = "1234567";
         t.Cedente().CodigoCedente = "1234567"; t.Cedente().DigitoCodigoCedente = "4"; }},
    {"457", [](TblTitulo& t) { t.Carteira = "01"; t.NossoNumero = "12345678901"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().NumeroConta = "1234567";
         t.Cedente().ContaBancaria().DigitoAgencia = "3"; t.Cedente().CodigoCedente = "1234567"; t.Cedente().DigitoCodigoCedente = "4"; }},
    {"094", [](TblTitulo& t) { t.Carteira = "01"; t.NossoNumero = "1234567890"; t.Cedente().CodigoCedente = "123456789012";
         t.Cedente().ContaBancaria().CodigoAgencia = "0001"; t.Cedente().ContaBancaria().DigitoAgencia = "9"; t.Cedente().DigitoCodigoCedente = "5"; }},
    {"422", [](TblTitulo& t) { t.NossoNumero = "12345678"; t.Cedente().ContaBancaria().CodigoAgencia = "12345"; t.Cedente().ContaBancaria().NumeroConta = "12345678"; t.Cedente().DigitoCodigoCedente = "9";
         t.Cedente().CodigoCedente = "12345678"; }},
    {"399", [](TblTitulo& t) { t.NossoNumero = "1234567890"; t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().NumeroConta = "12345"; t.Cedente().ContaBancaria().DigitoConta = "67"; }},
    {"453", [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "1234"; t.Cedente().ContaBancaria().TipoContrato = "12"; t.Cedente().ContaBancaria().NumeroContrato = "1234567"; t.Cedente().ContaBancaria().DigitoContrato = "8"; t.NossoNumero = "1234567";
         t.Cedente().ContaBancaria().TipoConta = "01"; t.Cedente().ContaBancaria().NumeroConta = "1234567"; t.Cedente().ContaBancaria().DigitoConta = "8"; }},
    {"756", [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "3069"; t.Cedente().CodigoCedente = "84725"; t.Cedente().DigitoCodigoCedente = "0"; t.NossoNumero = "4"; t.Carteira = "1"; t.Parcela = "1"; }},
};

// The unregistered HSBC title of the fourth layout.
inline void FillHsbcSemRegistro(TblTitulo& t) {
    // FillHsbcSemRegistro is applied after the 399 fill in the slip texts tests, so its
    // NossoNumero replaces the 399 entry's 10-digit value with 16 digits, and the title turns
    // unregistered.
    t.CobrancaRegistrada = 0;
    t.Cedente().CodigoCedente = "1234567";
    t.NossoNumero = "1234567890123456";
    t.DataJuliana = "1234";
}

// A title of `bank` with the people and amounts the slip tests read back.
inline std::unique_ptr<TblTitulo> SlipTitle(const char* bank, const std::function<void(TblTitulo&)>& fill) {
    // SlipTitle builds a new title: it sets the bank code first, then the data all banks share,
    // then runs fill last, so a bank's fill can override any shared field.
    auto t = std::make_unique<TblTitulo>();
    t->Cedente().ContaBancaria().Banco().SetCodigo(bank);
    // Due on 15 March 2024, ten days after the pinned clock date, with the document dated 1 March.
    t->DataVencimento = rtl::EncodeDate(2024, 3, 15);
    t->DataDocumento = rtl::EncodeDate(2024, 3, 1);
    // Prints as 1.234,56.
    t->ValorDocumento = 1234.56;
    t->NumeroDocumento = "NF-1001";
    t->Cedente().Nome = "Transportes Kelvo Ltda";
    // The slip texts tests expect this number as "CNPJ: 12345678000195" after a payee name cut
    // short.
    t->Cedente().NumeroCPFCGC = "12345678000195";
    // The print server tests find this name uppercased in the PDF text and unchanged in the job
    // title.
    t->Sacado().Nome = "João da Silva";
    t->Sacado().TipoInscricao = tiPessoaFisica;
    t->Sacado().NumeroCPFCGC = "12345678901";
    t->Sacado().Endereco().Rua = "Rua das Flores";
    t->Sacado().Endereco().Numero = "100";
    t->Sacado().Endereco().Complemento = "Sala 2";
    t->Sacado().Endereco().Bairro = "Centro";
    t->Sacado().Endereco().Cidade = "Vitória";
    t->Sacado().Endereco().SetEstado("ES");
    t->Sacado().Endereco().SetCEP("29010120");
    // Runs after the shared fields are set, so its values win.
    fill(*t);
    return t;
}

inline const SlipBank& SlipBankOf(const std::string& code) {
    // SlipBankOf searches by exact code. The slip texts tests pass only the first three
    // characters, so "399u" finds the 399 entry.
    for (const SlipBank& b : kSlipBanks)
        if (code == b.bank) return b;
    // An unknown code returns the 707 entry's fill, not an error.
    return kSlipBanks[0];
}

}  // namespace boleto::testing

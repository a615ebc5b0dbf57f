// The titles of the bar-code pin table: one title whose every field a bank
// rule reads holds digits, and the variations of it that reach the other
// branches of the rules (lengths, correspondents, unregistered collection)
// and their failures (letters, accents, dates that are no date).
#pragma once

#include <functional>
#include <string>

#include "boleto/TblTitulo.h"
#include "platform/rtl/DateTime.h"

namespace boleto::testing {

inline const char* const kPinBanks[] = {"001", "004", "021", "033", "094", "104", "212", "224", "237", "246",
                                        "275", "329", "341", "347", "356", "399", "409", "422", "453", "457",
                                        "479", "604", "643", "653", "707", "745", "748", "756"};

inline void FillPinTitle(TblTitulo& t, const char* bank) {
    TblContaBancaria& c = t.Cedente().ContaBancaria();
    c.Banco().SetCodigo(bank);
    c.CodigoAgencia = "1234";
    c.DigitoAgencia = "5";
    c.PostoAgencia = "05";
    c.NumeroConta = "1234567";
    c.DigitoConta = "8";
    c.TipoContrato = "12";
    c.NumeroContrato = "1234567";
    c.DigitoContrato = "8";
    t.Cedente().CodigoCedente = "7654321";
    t.Cedente().DigitoCodigoCedente = "3";
    t.Cedente().CodigoConvenio = "7654321";
    t.Cedente().CodigoEmpresaBanco = "87654321";
    t.Carteira = "09";
    t.NossoNumero = "12345678";
    t.DataJuliana = "1234";
    t.Parcela = "1";
    t.DataVencimento = rtl::EncodeDate(2025, 6, 30);
    t.ValorDocumento = 1234.56;
}

struct PinVariant {
    const char* name;
    std::function<void(TblTitulo&)> change;
};

inline const PinVariant kPinVariants[] = {
    {"base", [](TblTitulo&) {}},
    {"short", [](TblTitulo& t) {
         t.NossoNumero = "1234567";
         t.Cedente().CodigoConvenio = "123456";
         t.Cedente().CodigoCedente = "00000";
         t.Cedente().ContaBancaria().DigitoConta = "12";
     }},
    {"long", [](TblTitulo& t) {
         t.NossoNumero = "98765432109876543210";
         t.Cedente().CodigoCedente = "123456789012";
         t.Cedente().ContaBancaria().NumeroConta = "9876543210987";
         t.Carteira = "1234";
     }},
    {"unregistered", [](TblTitulo& t) {
         t.CobrancaRegistrada = 0;
         t.Cedente().Cedente7posicoes = true;
         t.Parcela = "12";
         t.ValorDocumento = 0;
     }},
    {"c320", [](TblTitulo& t) {
         t.Cedente().ContaBancaria().BancoCorrespondente = "320";
         t.Cedente().ContaBancaria().CodigoAgenciaCorrespondente = "7";
     }},
    {"c422", [](TblTitulo& t) { t.Cedente().ContaBancaria().BancoCorrespondente = "422"; }},
    {"c229", [](TblTitulo& t) { t.Cedente().ContaBancaria().BancoCorrespondente = "229"; }},
    {"c637", [](TblTitulo& t) {
         t.Cedente().ContaBancaria().BancoCorrespondente = "637";
         t.Cedente().ContaBancaria().DigitoConta = "9";
     }},
    {"accents", [](TblTitulo& t) {
         t.Cedente().ContaBancaria().CodigoAgencia = " 1\xC3\xA7" "4 ";  // " 1ç4 "
         t.Carteira = "a9";
     }},
    {"emoji", [](TblTitulo& t) { t.Cedente().CodigoConvenio = "12\xF0\x9F\x98\x80" "3"; }},  // "12😀3"
    {"letterOwnNumber", [](TblTitulo& t) { t.NossoNumero = "12A45678"; }},
    {"letterAgency", [](TblTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "12X4"; }},
    {"letterPayee", [](TblTitulo& t) {
         t.Cedente().CodigoCedente = "76543Z1";
         t.Cedente().CodigoEmpresaBanco = "8765432Q";
     }},
    {"empty", [](TblTitulo& t) {
         TblContaBancaria& c = t.Cedente().ContaBancaria();
         c.CodigoAgencia = c.DigitoAgencia = c.PostoAgencia = c.NumeroConta = c.DigitoConta = "";
         c.TipoContrato = c.NumeroContrato = c.DigitoContrato = "";
         t.Cedente().CodigoCedente = t.Cedente().DigitoCodigoCedente = t.Cedente().CodigoConvenio = "";
         t.Cedente().CodigoEmpresaBanco = t.Carteira = t.NossoNumero = t.DataJuliana = t.Parcela = "";
     }},
    {"noDueDate", [](TblTitulo& t) { t.DataVencimento = 0; }},
    {"dueDateNoDate", [](TblTitulo& t) { t.DataVencimento = 1e12; }},
    // The widest value the ten digits hold, and the first one they do not.
    {"hugeValue", [](TblTitulo& t) { t.ValorDocumento = 99999999.99; }},
    {"valueTooBig", [](TblTitulo& t) { t.ValorDocumento = 100000000.00; }},
    // A due date in the factor's third cycle (bank 409 writes it as yymmdd),
    // and one before the factor's base date.
    {"farDueDate", [](TblTitulo& t) { t.DataVencimento = rtl::EncodeDate(2099, 12, 31); }},
    {"beforeBase", [](TblTitulo& t) { t.DataVencimento = rtl::EncodeDate(1997, 1, 1); }},
};

}  // namespace boleto::testing

// Rules of the banks with weights of their own: HSBC (399, registered and
// unregistered collection, correspondent 637), BANCO RURAL (453, weights 1, 9,
// 7, 3 over the contract) and SICOOB (756, weights 3, 1, 9, 7).
#include "boleto/banks/BankClasses.h"
#include "boleto/banks/BankRules.h"
#include "boleto/CheckDigits.h"

namespace boleto {

using namespace rules;

// --- 399 HSBC -------------------------------------------------------------
namespace {

// Account and account digit, 7 positions, as the correspondent decides.
void ContaHsbc(const TblTitulo& t, TextoFixo& f) {
    const TblContaBancaria& c = Conta(t);
    if (c.BancoCorrespondente == "637") {
        // With correspondent 637 and a one-character digit, the part is account (6) plus that
        // digit. A longer digit follows an account of 5 as stored, unfitted.
        if (Tamanho(c.DigitoConta) == 1) f.Z(c.NumeroConta, 6) += c.DigitoConta;
        else f.Z(c.NumeroConta, 5) += c.DigitoConta;
        return;
    }
    // Any other correspondent gives account (5) plus digit fitted to 2, which is 7 characters.
    f.Z(c.NumeroConta, 5).Z(c.DigitoConta, 2);
}

char DigitoHsbcRegistrado(const TblTitulo& t) {
    TextoFixo d;
    d.Z(t.NossoNumero, 10);
    // For registered collection the digit is CaractereModulo11 with 7 over the own number fitted
    // to 10.
    return CaractereModulo11(d, 7);
}

}  // namespace

std::string TblBanco399::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    // Any nonzero CobrancaRegistrada takes the registered rule. Zero takes DigitoModulo11 over the
    // own number as stored, without fitting.
    if (t.CobrancaRegistrada != 0) return std::string(1, DigitoHsbcRegistrado(t));
    return DigitoModulo11(t.NossoNumero, 9, false);
}

bool TblBanco399::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    if (t.CobrancaRegistrada != 0) {
        char digito = DigitoHsbcRegistrado(t);
        // Registered free field: own number (10), digit, agency (4), account part (7) and "001":
        // 10 + 1 + 4 + 7 + 3 = 25.
        f.Z(t.NossoNumero, 10) += digito;
        f.Z(Conta(t).CodigoAgencia, 4);
        ContaHsbc(t, f);
        f += "001";
        return true;
    }
    // Unregistered: the own number without its own three check digits.
    int length = Tamanho(t.NossoNumero);
    f.Z(Cedente(t).CodigoCedente, 7);
    // A 16-character own number puts its first 13 characters here. An own number of 3 characters
    // or fewer gives 13 characters fitted from an empty text.
    if (length > 3) f.Z(Copy(t.NossoNumero, 1, length - 3), 13);
    else f.Z({}, 13);
    // Unregistered free field: payee (7), own-number part (13), DataJuliana (4) and "2": 25
    // characters.
    f.Z(t.DataJuliana, 4) += '2';
    return true;
}

void TblBanco399::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& /*ACarteira*/, std::string& AEspecieDocumento,
                                 std::string& AUsoBanco) const {
    AEspecieDocumento.clear();
    // Only the value 1 fills the remaining texts; any other value leaves them as passed, apart
    // from the kind, which was cleared above.
    if (t.CobrancaRegistrada != 1) return;
    const TblContaBancaria& c = Conta(t);
    if (c.BancoCorrespondente == "637" && Tamanho(c.DigitoConta) == 1)
        AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "/" + Z(c.NumeroConta, 6) + "-" + c.DigitoConta;
    else
        AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "/" + Z(c.NumeroConta, 5) + "-" + Z(c.DigitoConta, 2);
    ANossoNumero = Z(t.NossoNumero, 10) + "-" + t.CalcularDigitoNossoNumero();
    AUsoBanco = Trimmed(c.UsoBanco);
}

// --- 453 BANCO RURAL ------------------------------------------------------
namespace {
char Digito453(const TblTitulo& t) {
    const TblContaBancaria& c = Conta(t);
    TextoFixo d;
    d.Z(c.CodigoAgencia, 4).Z(c.TipoContrato, 2).Z(c.NumeroContrato, 7).Z(c.DigitoContrato, 1).Z(t.NossoNumero, 7);
    // k is the numeric value of DigitoPesos1973's result, and the digit is 10 - k, or 0 when k is
    // 0. For example, k = 3 gives "7".
    int k = DigitValue(DigitoPesos1973(d));
    return static_cast<char>('0' + (k == 0 ? 0 : 10 - k));
}
}  // namespace

std::string TblBanco453::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    return std::string(1, Digito453(t));
}

bool TblBanco453::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    const TblContaBancaria& c = Conta(t);
    char digito = Digito453(t);
    f += '0';
    // Free field: "0", agency (3 here, against 4 in the digit), contract type (2), contract (7),
    // contract digit (1), own number (7), digit and "000": 25 characters.
    f.Z(c.CodigoAgencia, 3).Z(c.TipoContrato, 2).Z(c.NumeroContrato, 7).Z(c.DigitoContrato, 1).Z(t.NossoNumero, 7);
    f += digito;
    f += "000";
    return true;
}

void TblBanco453::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    // The slip shows the account fields, while the digit is taken over the contract fields.
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + " " + Z(c.TipoConta, 2) + "." + Z(c.NumeroConta, 7) + "-" + c.DigitoConta;
    ANossoNumero = Z(t.NossoNumero, 7) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = "CV";
    AEspecieDocumento = "DM";
    // UsoBanco is fitted to 10 rather than trimmed.
    AUsoBanco = Z(c.UsoBanco, 10);
}

// --- 756 SICOOB -----------------------------------------------------------
namespace {

// Weights 3, 1, 9, 7 from the left; 11 minus the sum modulo 11, "0" for 10 or 11.
char DigitoPesos3197(std::string_view digits) {
    static constexpr int kWeights[4] = {3, 1, 9, 7};
    int sum = 0;
    // The weights cycle from the left. "12", for example, gives 1·3 + 2·1 = 5, so the digit is 11
    // - 5 = 6.
    for (size_t i = 0; i < digits.size(); ++i) sum += DigitAt(digits, i) * kWeights[i % 4];
    // Remainders of 0 and 1 give 11 and 10, and both are written as "0".
    int digit = 11 - sum % 11;
    return static_cast<char>('0' + (digit >= 10 ? 0 : digit));
}

// Leading zeros are removed before the code is fitted to 6.
std::string CedenteSicoob(const TblTitulo& t) { return Z(SemZerosEsquerda(Cedente(t).CodigoCedente), 6); }

char Digito756(const TblTitulo& t) {
    TextoFixo d;
    // Here the payee code is fitted to 9, while the free field and the slip use it without leading
    // zeros, fitted to 6.
    d.Z(Conta(t).CodigoAgencia, 4).Z(Cedente(t).CodigoCedente, 9).Z(Cedente(t).DigitoCodigoCedente, 1).Z(t.NossoNumero, 7);
    return DigitoPesos3197(d);
}

}  // namespace

std::string TblBanco756::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    return std::string(1, Digito756(t));
}

bool TblBanco756::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    char digito = Digito756(t);
    // Free field: wallet (1), agency (4), wallet again (2), payee (6), payee digit (1), own number
    // (7) and digit, which is 22 characters. The installment's 3 characters below make 25.
    f.Z(t.Carteira, 1).Z(Conta(t).CodigoAgencia, 4).Z(t.Carteira, 2).Z(SemZerosEsquerda(Cedente(t).CodigoCedente), 6);
    f.Z(Cedente(t).DigitoCodigoCedente, 1).Z(t.NossoNumero, 7) += digito;
    // The installment is added in 3 positions with '0' passed as the fill character.
    f.Ajusta(t.Parcela, 3, true, '0');
    return true;
}

void TblBanco756::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "/" + CedenteSicoob(t) + Cedente(t).DigitoCodigoCedente;
    ANossoNumero = Z(t.NossoNumero, 7);
    // As with 001, the digit is shown only when ImprimirDigitoBoleto is 1.
    if (Conta(t).ImprimirDigitoBoleto == 1) ANossoNumero += "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 1);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

}  // namespace boleto

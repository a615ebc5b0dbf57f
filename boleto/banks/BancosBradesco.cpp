// Rules of Bradesco (237) with its correspondent banks, of the three banks
// that use the Bradesco digit (329 QI SCD, 457 UY3, 094 Banco FINAXIS), and of
// Safra (422), whose digit Bradesco also uses for correspondent 422.
#include "boleto/banks/BankClasses.h"
#include "boleto/banks/BankRules.h"
#include "boleto/CheckDigits.h"
#include "platform/rtl/Clock.h"

namespace boleto {

using namespace rules;

namespace {

// The Bradesco digit: weights 2 to 7; "P" for remainder 1, "0" for 0, else 11 - r.
std::string DigitoBradesco(std::string_view digits) {
    // Worked values: remainder 1 gives "P", remainder 0 gives "0", and remainder 3 gives "8".
    // Remainders 2 to 10 give "9" down to "1", so the result is always one character.
    int r = RestoModulo11(digits, 7);
    if (r == 1) return "P";
    if (r == 0) return "0";
    return std::to_string(11 - r);
}

// The Safra digit: weights 2 to 9; "1" for remainder 0, "0" for 1, else 11 - r.
std::string DigitoSafra(std::string_view digits) { return DigitoModulo11Variante(digits, 9, false); }

// The payee code of width w: seven digits, or the whole code when longer.
std::string CedenteLargura(const TblTitulo& t) {
    // The width follows the code. A code 5 long goes to width 7 and a code 9 long to width 9, so a
    // long code is passed whole.
    const std::string& code = Cedente(t).CodigoCedente;
    int length = Tamanho(code);
    return Z(code, length <= 7 ? 7 : length);
}

// Correspondent 422 numbers titles by the current year: the last two digits
// of today's year, from the settable clock.
std::string AnoCorrente() { return rtl::FormatDateTime("yy", rtl::Today()); }

// The own number with its Safra digit, as correspondent 422 prints it.
void NossoNumeroSafra(const TblTitulo& t, TextoFixo& f) {
    // `at` marks where f ended before the own number, so the Safra digit covers only the 8
    // own-number characters. Portfolio and year already in f stay out of it, and the digit itself
    // is appended to f.
    size_t at = f.size();
    f.Z(t.NossoNumero, 8);
    std::string digito = DigitoSafra(f.view().substr(at));
    f += digito;
}

bool CampoLivreBradesco(const TblTitulo& t, TextoFixo& f) {
    // The default layout, shared by 237 outside its correspondent cases and by 329 and 457:
    // agency, portfolio, own number, account, then a fixed '0'.
    f.Z(Conta(t).CodigoAgencia, 4).Z(t.Carteira, 2).Z(t.NossoNumero, 11).Z(Conta(t).NumeroConta, 7) += '0';
    return true;
}

// The digit over the portfolio (2) and the own number of `width`.
std::string DigitoCarteiraNossoNumero(const TblTitulo& t, int width) {
    // Width 11 serves 237, 329 and 457. Width 10 serves 094, matching the own number it prints.
    TextoFixo d;
    d.Z(t.Carteira, 2).Z(t.NossoNumero, width);
    return DigitoBradesco(d);
}

}  // namespace

// --- 237 BRADESCO S.A. ----------------------------------------------------
std::string TblBanco237::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    const TblContaBancaria& c = Conta(t);
    TextoFixo d;
    // Correspondent 320 puts the correspondent agency (2) between the portfolio and a 9-wide own
    // number.
    if (c.BancoCorrespondente == "320") {
        d.Z(t.Carteira, 2).Z(c.CodigoAgenciaCorrespondente, 2).Z(t.NossoNumero, 9);
        return DigitoBradesco(d);
    }
    // Correspondent 422 runs the Bradesco digit over portfolio, current year, own number and the
    // Safra digit, so the Safra digit is itself covered. Because the year comes from today's date,
    // the result depends on when the title is printed.
    if (c.BancoCorrespondente == "422") {
        d.Z(t.Carteira, 2) += AnoCorrente();
        NossoNumeroSafra(t, d);
        return DigitoBradesco(d);
    }
    return DigitoCarteiraNossoNumero(t, 11);
}

bool TblBanco237::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    const TblContaBancaria& c = Conta(t);
    // Correspondents 229 and 707 place the payee code where the default layout places the account
    // number.
    if (c.BancoCorrespondente == "229" || c.BancoCorrespondente == "707") {
        f.Z(c.CodigoAgencia, 4).Z(t.Carteira, 2).Z(t.NossoNumero, 11).Z(Cedente(t).CodigoCedente, 7) += '0';
        return true;
    }
    if (c.BancoCorrespondente == "422") {
        // After the agency, this builds the same portfolio, year, own number and Safra digit
        // sequence that CalcularDigitoNossoNumero checks for correspondent 422, then adds the
        // account and the fixed '0'.
        f.Z(c.CodigoAgencia, 4).Z(t.Carteira, 2) += AnoCorrente();
        NossoNumeroSafra(t, f);
        f.Z(c.NumeroConta, 7) += '0';
        return true;
    }
    return CampoLivreBradesco(t, f);
}

void TblBanco237::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    // Agency with its digit, then the payee code at width 7 or more, then the payee digit.
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "-" + c.DigitoAgencia + "/" + CedenteLargura(t) + "-" +
                            Cedente(t).DigitoCodigoCedente;
    AEspecieDocumento = "DM";
    // Three shapes follow. No correspondent with rule 1 prints a three-part own number and
    // portfolio at 3. Correspondent 422 prints year, own number and Safra digit before the
    // Bradesco digit. Every other case, including the other correspondents, prints portfolio/own
    // number (11)-digit.
    if (c.BancoCorrespondente.empty() && c.NossoNumeroRegraPadrao == 1) {
        ANossoNumero = Z(t.Carteira, 3) + "/" + Z(Copy(t.NossoNumero, 1, 4), 4) + "/" + Z(t.NossoNumero, 7) + "-" +
                       t.CalcularDigitoNossoNumero();
        ACarteira = Z(t.Carteira, 3);
        UsoBanco7SeHouver(t, AUsoBanco);
    } else if (c.BancoCorrespondente == "422") {
        ANossoNumero = Z(t.Carteira, 2) + "/" + AnoCorrente() + Z(t.NossoNumero, 8) + DigitoSafra(t.NossoNumero) + "-" +
                       t.CalcularDigitoNossoNumero();
        ACarteira = Z(t.Carteira, 2);
        std::string uso = Trimmed(c.UsoBanco);
        // A blank or all-space bank-use text on the account becomes "CIP130" for correspondent
        // 422.
        AUsoBanco = uso.empty() ? "CIP130" : uso;
    } else {
        ANossoNumero = Z(t.Carteira, 2) + "/" + Z(t.NossoNumero, 11) + "-" + t.CalcularDigitoNossoNumero();
        ACarteira = Z(t.Carteira, 2);
        // This branch copies the bank-use text as stored, without trimming.
        AUsoBanco = c.UsoBanco;
    }
}

// --- 329 QI SCD -----------------------------------------------------------
std::string TblBanco329::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoCarteiraNossoNumero(t, 11); }

bool TblBanco329::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    // 329 shares 237's default digit and barcode. It prints no agency digit and shows the
    // portfolio at 3.
    return CampoLivreBradesco(t, f);
}

void TblBanco329::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "/" + CedenteLargura(t) + "-" + Cedente(t).DigitoCodigoCedente;
    // The printed own number carries no portfolio prefix, although the digit after it covers the
    // portfolio.
    ANossoNumero = Z(Copy(t.NossoNumero, 1, 11), 11) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 3);
    AEspecieDocumento = "DM";
    UsoBanco7SeHouver(t, AUsoBanco);
}

// --- 457 UY3 --------------------------------------------------------------
namespace {
std::string AgenciaCedente457(const TblTitulo& t) {
    return Z(Conta(t).CodigoAgencia, 4) + "-" + Conta(t).DigitoAgencia + "/" + CedenteLargura(t) + "-" +
           Cedente(t).DigitoCodigoCedente;
}
}  // namespace

std::string TblBanco457::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoCarteiraNossoNumero(t, 11); }

bool TblBanco457::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    // 457 also shares the default barcode layout.
    return CampoLivreBradesco(t, f);
}

void TblBanco457::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    // 457 prints the agency digit, unlike 329.
    AAgenciaCodigoCedente = AgenciaCedente457(t);
    ANossoNumero = Z(t.Carteira, 2) + "/" + Z(t.NossoNumero, 11) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Conta(t).UsoBanco;
}

// --- 094 Banco FINAXIS ----------------------------------------------------
std::string TblBanco094::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoCarteiraNossoNumero(t, 10); }

bool TblBanco094::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    // 094 has its own layout: payee code (12), own number (10), portfolio, then a fixed '3'.
    f.Z(Cedente(t).CodigoCedente, 12).Z(t.NossoNumero, 10).Z(t.Carteira, 2) += '3';
    return true;
}

void TblBanco094::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    // 094 reuses 457's agency and payee text.
    AAgenciaCodigoCedente = AgenciaCedente457(t);
    ANossoNumero = Z(Copy(t.NossoNumero, 1, 10), 10) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 2);
    AEspecieDocumento = "DM";
    UsoBanco7SeHouver(t, AUsoBanco);
}

// --- 422 Banco Safra ------------------------------------------------------
std::string TblBanco422::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    TextoFixo d;
    // As its own bank, 422 takes the digit over the own number (8) alone, with no portfolio or
    // year.
    d.Z(t.NossoNumero, 8);
    return DigitoSafra(d);
}

bool TblBanco422::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    const TblContaBancaria& c = Conta(t);
    // The digit is written right after the own number. The field opens with '7' and closes with
    // '2'.
    std::string digito = CalcularDigitoNossoNumero(t);
    f += '7';
    f.Z(c.CodigoAgencia, 5).Z(c.NumeroConta, 8).Z(Cedente(t).DigitoCodigoCedente, 1).Z(t.NossoNumero, 8);
    f.Z(digito, 1) += '2';
    return true;
}

void TblBanco422::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    // Agency at 5 and payee code at 8, with the payee digit at 1.
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 5) + "/" + Z(Cedente(t).CodigoCedente, 8) + "-" +
                            Z(Cedente(t).DigitoCodigoCedente, 1);
    ANossoNumero = Z(t.NossoNumero, 8) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

}  // namespace boleto

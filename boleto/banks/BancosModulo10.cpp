// Rules of the banks whose slip digits are modulo-10 digits: the shared scheme
// of 707, 224, 246, 212, 643 and 604, Itaú (341), Voiter (653), and the
// general-digit scheme of Banco Real (275, 356) and SUDAMERIS (347).
#include "boleto/banks/BankClasses.h"
#include "boleto/banks/BankRules.h"
#include "boleto/CheckDigits.h"

namespace boleto {

using namespace rules;

namespace {

// The shared scheme: modulo 10 over agency, portfolio and own number.
char CaractereEsquemaComum(const TblTitulo& t) {
    // The digit covers agency, portfolio and own number but not the agreement code that the
    // barcode places between them. It is the digit the six banks of the scheme both print and
    // place in the barcode.
    TextoFixo d;
    d.Z(Conta(t).CodigoAgencia, 4).Z(t.Carteira, 3).Z(t.NossoNumero, 10);
    return CaractereModulo10(d);
}

std::string DigitoEsquemaComum(const TblTitulo& t) { return std::string(1, CaractereEsquemaComum(t)); }

// Layout: agency, portfolio, agreement code (7), own number (10), then the single digit from
// CaractereEsquemaComum.
bool CampoLivreEsquemaComum(const TblTitulo& t, TextoFixo& f) {
    f.Z(Conta(t).CodigoAgencia, 4).Z(t.Carteira, 3).Z(Cedente(t).CodigoConvenio, 7).Z(t.NossoNumero, 10);
    f += CaractereEsquemaComum(t);
    return true;
}

// Portfolio, kind and the own-number core all six banks of the scheme print.
void FormatarEsquemaComum(const TblTitulo& t, std::string& ACarteira, std::string& AEspecieDocumento) {
    // Only portfolio and kind are set here. Each bank builds its own agency and own-number text
    // around CarteiraNossoNumero.
    ACarteira = Z(t.Carteira, 3);
    AEspecieDocumento = "DM";
}

// The "portfolio/own number" middle part of the printed own number. All six banks put an agency
// prefix before it, and all but 643 put "-" and the digit after it.
std::string CarteiraNossoNumero(const TblTitulo& t) { return Z(t.Carteira, 3) + "/" + Z(t.NossoNumero, 10); }

// Banco Real and SUDAMERIS: the general digit over own number, agency and account.
char DigitoGeralReal(const TblTitulo& t) {
    // Used by 356's barcode: own number (13), agency and account, all in one modulo-10 sum.
    TextoFixo d;
    d.Z(t.NossoNumero, 13).Z(Conta(t).CodigoAgencia, 4).Z(Conta(t).NumeroConta, 7);
    return CaractereModulo10(d);
}

// 347's variant puts the payee code where 356 puts the account. The same digit goes into the
// barcode and the printed agency text.
char DigitoGeral347(const TblTitulo& t) {
    TextoFixo d;
    d.Z(t.NossoNumero, 13).Z(Conta(t).CodigoAgencia, 4).Z(Cedente(t).CodigoCedente, 7);
    return CaractereModulo10(d);
}

// The printed digit of 275 and 356 takes the own number at 15, not 13 as in DigitoGeralReal, so
// the two are computed separately.
std::string DigitoReal(const TblTitulo& t) {
    TextoFixo d;
    d.Z(t.NossoNumero, 15).Z(Conta(t).CodigoAgencia, 4).Z(Conta(t).NumeroConta, 7);
    return DigitoModulo10(d);
}

}  // namespace

// --- 707 DAYCOVAL ---------------------------------------------------------
std::string TblBanco707::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoEsquemaComum(t); }
bool TblBanco707::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    return CampoLivreEsquemaComum(t, f);
}
void TblBanco707::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    // 707 prints the agency digit twice: once in the agency/payee text and again in front of the
    // own number.
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "-" + c.DigitoAgencia + "/" + Z(Cedente(t).CodigoCedente, 7) +
                            "-" + Cedente(t).DigitoCodigoCedente;
    ANossoNumero = Z(c.CodigoAgencia, 4) + c.DigitoAgencia + "/" + CarteiraNossoNumero(t) + "-" +
                   t.CalcularDigitoNossoNumero();
    FormatarEsquemaComum(t, ACarteira, AEspecieDocumento);
    AUsoBanco = c.UsoBanco;
}

// --- 224 BANCO FIBRA ------------------------------------------------------
std::string TblBanco224::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoEsquemaComum(t); }
bool TblBanco224::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    return CampoLivreEsquemaComum(t, f);
}
void TblBanco224::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    // 224 joins the payee code (9) and its digit with no hyphen, and prints no agency digit.
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "/" + Z(Cedente(t).CodigoCedente, 9) + Cedente(t).DigitoCodigoCedente;
    ANossoNumero = Z(c.CodigoAgencia, 4) + "/" + CarteiraNossoNumero(t) + "-" + t.CalcularDigitoNossoNumero();
    FormatarEsquemaComum(t, ACarteira, AEspecieDocumento);
    AUsoBanco = c.UsoBanco;
}

// --- 246 ABC do Brasil and 212 Banco Original: identical rules -------------
namespace {
void Formatar246e212(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                     std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) {
    const TblContaBancaria& c = Conta(t);
    // The agency is at 5 in the agency/payee text, but at 4 plus a one-character agency digit in
    // the own number.
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 5) + "/" + Z(Cedente(t).CodigoCedente, 8) + Cedente(t).DigitoCodigoCedente;
    ANossoNumero = Z(c.CodigoAgencia, 4) + Z(c.DigitoAgencia, 1) + "/" + CarteiraNossoNumero(t) + "-" +
                   t.CalcularDigitoNossoNumero();
    FormatarEsquemaComum(t, ACarteira, AEspecieDocumento);
    // The bank-use text is trimmed here. 707, 224 and 643 copy it as stored.
    AUsoBanco = Trimmed(c.UsoBanco);
}
}  // namespace

std::string TblBanco246::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoEsquemaComum(t); }
bool TblBanco246::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    return CampoLivreEsquemaComum(t, f);
}
void TblBanco246::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    // 246 and 212 share digit, barcode and formatting, so a change to Formatar246e212 affects
    // both.
    Formatar246e212(t, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento, AUsoBanco);
}

std::string TblBanco212::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoEsquemaComum(t); }
bool TblBanco212::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    return CampoLivreEsquemaComum(t, f);
}
void TblBanco212::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    Formatar246e212(t, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento, AUsoBanco);
}

// --- 643 Banco Pine: no hyphen before the own number's digit ---------------
std::string TblBanco643::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoEsquemaComum(t); }
bool TblBanco643::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    return CampoLivreEsquemaComum(t, f);
}
void TblBanco643::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    // 643 prints no payee digit and puts no hyphen before the own-number digit.
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "/" + Z(Cedente(t).CodigoCedente, 7);
    ANossoNumero = Z(c.CodigoAgencia, 4) + "/" + CarteiraNossoNumero(t) + t.CalcularDigitoNossoNumero();
    FormatarEsquemaComum(t, ACarteira, AEspecieDocumento);
    AUsoBanco = c.UsoBanco;
}

// --- 604 BANCO INDUSTRIAL DO BRASIL ---------------------------------------
std::string TblBanco604::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoEsquemaComum(t); }
bool TblBanco604::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    return CampoLivreEsquemaComum(t, f);
}
void TblBanco604::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    // 604 joins agency digit and payee digit, each at width 1, without hyphens.
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + Z(c.DigitoAgencia, 1) + "/" + Z(Cedente(t).CodigoCedente, 8) +
                            Z(Cedente(t).DigitoCodigoCedente, 1);
    ANossoNumero = Z(c.CodigoAgencia, 4) + Z(c.DigitoAgencia, 1) + "/" + CarteiraNossoNumero(t) + "-" +
                   t.CalcularDigitoNossoNumero();
    FormatarEsquemaComum(t, ACarteira, AEspecieDocumento);
    AUsoBanco = Trimmed(c.UsoBanco);
}

// --- 341 Itaú -------------------------------------------------------------
namespace {
// 341's own-number digit: agency (4), account (5), portfolio (3), own number (8).
char Digito341(const TblTitulo& t) {
    TextoFixo d;
    d.Z(Conta(t).CodigoAgencia, 4).Z(Conta(t).NumeroConta, 5).Z(t.Carteira, 3).Z(t.NossoNumero, 8);
    return CaractereModulo10(d);
}
}  // namespace

std::string TblBanco341::CalcularDigitoNossoNumero(const TblTitulo& t) const { return std::string(1, Digito341(t)); }

bool TblBanco341::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    TextoFixo agenciaConta;
    // Agency and account are written once. They feed the account digit and are then copied as-is
    // into the field.
    agenciaConta.Z(Conta(t).CodigoAgencia, 4).Z(Conta(t).NumeroConta, 5);
    // The account's digit is taken before the own number's: a title with a
    // non-digit in both is refused naming the account's.
    char digitoConta = CaractereModulo10(agenciaConta);
    char digito = Digito341(t);
    // Layout: portfolio, own number, its digit, agency and account, account digit, then "000".
    f.Z(t.Carteira, 3).Z(t.NossoNumero, 8);
    f += digito;
    f += agenciaConta;
    f += digitoConta;
    f += "000";
    return true;
}

void TblBanco341::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "/" + Z(Cedente(t).CodigoCedente, 5) + "-" +
                            Cedente(t).DigitoCodigoCedente;
    ANossoNumero = Z(t.Carteira, 3) + "/" + Z(t.NossoNumero, 8) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

// --- 653 Voiter: the free field carries no own-number digit ----------------
std::string TblBanco653::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoModulo10(Z(t.NossoNumero, 8)); }

bool TblBanco653::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    // 653's field is the fixed "30000", own number (8), company code at the bank (8), then "0000".
    f += "30000";
    f.Z(t.NossoNumero, 8).Z(Cedente(t).CodigoEmpresaBanco, 8) += "0000";
    return true;
}

void TblBanco653::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "/" + Z(Cedente(t).CodigoCedente, 9) + "-" +
                            Cedente(t).DigitoCodigoCedente;
    // The printed own number has no digit either, so CalcularDigitoNossoNumero is not used for
    // printing.
    ANossoNumero = Z(t.NossoNumero, 8);
    ACarteira = Z(t.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

// --- 275 Banco Real -------------------------------------------------------
std::string TblBanco275::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoReal(t); }

bool TblBanco275::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    // 275 takes the account digit as stored on the account instead of computing one, and no
    // own-number digit enters the field.
    f.Z(Conta(t).CodigoAgencia, 4).Z(Conta(t).NumeroConta, 7).Z(Conta(t).DigitoConta, 1).Z(t.NossoNumero, 13);
    return true;
}

void TblBanco275::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "/" + Z(c.NumeroConta, 7) + "-" + c.DigitoConta;
    // Own number at 15 followed by the DigitoReal digit over own number, agency and account.
    ANossoNumero = Z(t.NossoNumero, 15) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 1);
    // 275 leaves the kind text empty and prints the portfolio at 1.
    AEspecieDocumento.clear();
    AUsoBanco = Trimmed(c.UsoBanco);
}

// --- 356 Banco Real ABN AMRO ----------------------------------------------
std::string TblBanco356::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoReal(t); }

bool TblBanco356::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    // The general digit comes from t alone. It sits between account and own number, where 275 puts
    // the stored account digit.
    char digito = DigitoGeralReal(t);
    f.Z(Conta(t).CodigoAgencia, 4).Z(Conta(t).NumeroConta, 7) += digito;
    f.Z(t.NossoNumero, 13);
    return true;
}

void TblBanco356::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    // The digit after the account is a separate modulo-10 sum over own number (7), agency and
    // account, distinct from DigitoReal and DigitoGeralReal.
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "/" + Z(c.NumeroConta, 7) + "-" +
                            DigitoModulo10(Z(t.NossoNumero, 7) + Z(c.CodigoAgencia, 4) + Z(c.NumeroConta, 7));
    // The printed own number has no digit.
    ANossoNumero = Z(t.NossoNumero, 7);
    ACarteira = Z(t.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(c.UsoBanco);
}

// --- 347 SUDAMERIS --------------------------------------------------------
std::string TblBanco347::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    TextoFixo d;
    d.Z(t.Carteira, 2).Z(t.NossoNumero, 6);
    // 347's own-number digit uses modulo 11 with weights up to 9 over portfolio (2) and own number
    // (6). It is a separate digit from the modulo-10 general digit in the barcode.
    return DigitoModulo11(d, 9, false);
}

bool TblBanco347::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    char digito = DigitoGeral347(t);
    // The general digit goes between payee code and own number, mirroring 356 with the payee code
    // in place of the account.
    f.Z(Conta(t).CodigoAgencia, 4).Z(Cedente(t).CodigoCedente, 7) += digito;
    f.Z(t.NossoNumero, 13);
    return true;
}

void TblBanco347::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    // Dots separate agency, payee code and the general digit; the same digit appears in the
    // barcode.
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "." + Z(Cedente(t).CodigoCedente, 7) + "." + DigitoGeral347(t);
    ANossoNumero = Z(t.NossoNumero, 13);
    ACarteira = Left(t.Carteira, 2);
    // Kinds map to two-character codes. edDuplicataMercantil and edDuplicataMercantialIndicacao
    // give "01", the two service kinds give "08", edNotaSeguro gives "03" and edRecibo gives "05".
    // Any other kind leaves the text empty.
    switch (t.EspecieDocumento) {
        case edDuplicataMercantil:
        case edDuplicataMercantialIndicacao: AEspecieDocumento = "01"; break;
        case edDuplicataServico:
        case edDuplicataServicoIndicacao: AEspecieDocumento = "08"; break;
        case edNotaSeguro: AEspecieDocumento = "03"; break;
        case edRecibo: AEspecieDocumento = "05"; break;
        default: AEspecieDocumento.clear(); break;
    }
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

}  // namespace boleto

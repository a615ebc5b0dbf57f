// Rules of the banks whose slip digits are modulo-10 digits: the shared scheme
// of 707, 224, 246, 212, 643 and 604, Itaú (341), Voiter (653), and the
// general-digit scheme of Banco Real (275, 356) and SUDAMERIS (347).
#include "boleto/BankClasses.h"
#include "boleto/BankRules.h"
#include "boleto/CheckDigits.h"

namespace boleto {

using namespace rules;

namespace {

// The shared scheme: modulo 10 over agency, portfolio and own number.
std::string DigitoEsquemaComum(const TblTitulo& t) {
    // The own-number digit of the six shared-scheme banks is DigitoModulo10 over three parts
    // joined in this order: Z(agency, 4), Z(portfolio, 3) and Z(own number, 10). The agreement
    // code, which the free field carries, is not part of it.
    return DigitoModulo10(Z(Conta(t).CodigoAgencia, 4) + Z(t.Carteira, 3) + Z(t.NossoNumero, 10));
}

// Builds the free field as agency, portfolio, agreement, own number and then the digit. It calls
// DigitoEsquemaComum directly, and each of the six banks' CalcularDigitoNossoNumero returns that
// same function, so the field's last digit and the digit the bank reports come from one
// computation.
std::string CampoLivreEsquemaComum(const TblTitulo& t) {
    return Z(Conta(t).CodigoAgencia, 4) + Z(t.Carteira, 3) + Z(Cedente(t).CodigoConvenio, 7) +
           Z(t.NossoNumero, 10) + DigitoEsquemaComum(t);
}

// Portfolio, kind and the own-number core all six banks of the scheme print.
void FormatarEsquemaComum(const TblTitulo& t, std::string& ACarteira, std::string& AEspecieDocumento) {
    // Every bank that calls this prints the portfolio as Z(portfolio, 3) and the kind as the fixed
    // "DM", whatever the title's EspecieDocumento is.
    ACarteira = Z(t.Carteira, 3);
    AEspecieDocumento = "DM";
}

// Gives "portfolio/own number" from Z(portfolio, 3) and Z(own number, 10). It is the middle of the
// printed own number in 707, 224, 246, 212, 643 and 604.
std::string CarteiraNossoNumero(const TblTitulo& t) { return Z(t.Carteira, 3) + "/" + Z(t.NossoNumero, 10); }

// Banco Real and SUDAMERIS: the general digit over own number, agency and account.
std::string DigitoGeralReal(const TblTitulo& t) {
    // Banco Real's general digit joins Z(own number, 13), Z(agency, 4) and Z(account, 7). It goes
    // into 356's free field, while DigitoReal below differs only in taking the own number at 15.
    return DigitoModulo10(Z(t.NossoNumero, 13) + Z(Conta(t).CodigoAgencia, 4) + Z(Conta(t).NumeroConta, 7));
}

std::string DigitoGeral347(const TblTitulo& t) {
    // Same as DigitoGeralReal, but with the payee code where the account was. 347 puts it both in
    // the free field and after the second dot of its agency/payee text, so the two always agree.
    return DigitoModulo10(Z(t.NossoNumero, 13) + Z(Conta(t).CodigoAgencia, 4) + Z(Cedente(t).CodigoCedente, 7));
}

std::string DigitoReal(const TblTitulo& t) {
    // The own-number digit of 275 and 356. Its Z(own number, 15) matches the 15 that 275 prints
    // before the hyphen.
    return DigitoModulo10(Z(t.NossoNumero, 15) + Z(Conta(t).CodigoAgencia, 4) + Z(Conta(t).NumeroConta, 7));
}

}  // namespace

// --- 707 DAYCOVAL ---------------------------------------------------------
std::string TblBanco707::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoEsquemaComum(t); }
std::string TblBanco707::GetCampoLivreCodigoBarra(const TblTitulo& t) const { return CampoLivreEsquemaComum(t); }
void TblBanco707::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    // 707 separates agency from agency digit, and payee code from payee digit, with hyphens. 224
    // and 246/212 below write the payee digit with no separator.
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "-" + c.DigitoAgencia + "/" + Z(Cedente(t).CodigoCedente, 7) +
                            "-" + Cedente(t).DigitoCodigoCedente;
    ANossoNumero = Z(c.CodigoAgencia, 4) + c.DigitoAgencia + "/" + CarteiraNossoNumero(t) + "-" +
                   t.CalcularDigitoNossoNumero();
    FormatarEsquemaComum(t, ACarteira, AEspecieDocumento);
    // UsoBanco is copied as stored. 246, 212, 604 and most later banks pass it through Trimmed
    // instead.
    AUsoBanco = c.UsoBanco;
}

// --- 224 BANCO FIBRA ------------------------------------------------------
std::string TblBanco224::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoEsquemaComum(t); }
std::string TblBanco224::GetCampoLivreCodigoBarra(const TblTitulo& t) const { return CampoLivreEsquemaComum(t); }
void TblBanco224::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    // 224 takes the payee code at 9 and writes its digit right after it, with no separator.
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "/" + Z(Cedente(t).CodigoCedente, 9) + Cedente(t).DigitoCodigoCedente;
    // Unlike 707, the agency here carries no agency digit before the slash.
    ANossoNumero = Z(c.CodigoAgencia, 4) + "/" + CarteiraNossoNumero(t) + "-" + t.CalcularDigitoNossoNumero();
    FormatarEsquemaComum(t, ACarteira, AEspecieDocumento);
    AUsoBanco = c.UsoBanco;
}

// --- 246 ABC do Brasil and 212 Banco Original: identical rules -------------
namespace {
// 246 and 212 both delegate here, so a change made for either bank's printed text changes both.
void Formatar246e212(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                     std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) {
    const TblContaBancaria& c = Conta(t);
    // The agency is taken at 5 in the agency/payee text, but at 4 followed by Z(agency digit, 1)
    // in the own number.
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 5) + "/" + Z(Cedente(t).CodigoCedente, 8) + Cedente(t).DigitoCodigoCedente;
    ANossoNumero = Z(c.CodigoAgencia, 4) + Z(c.DigitoAgencia, 1) + "/" + CarteiraNossoNumero(t) + "-" +
                   t.CalcularDigitoNossoNumero();
    FormatarEsquemaComum(t, ACarteira, AEspecieDocumento);
    AUsoBanco = Trimmed(c.UsoBanco);
}
}  // namespace

std::string TblBanco246::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoEsquemaComum(t); }
std::string TblBanco246::GetCampoLivreCodigoBarra(const TblTitulo& t) const { return CampoLivreEsquemaComum(t); }
void TblBanco246::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    Formatar246e212(t, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento, AUsoBanco);
}

std::string TblBanco212::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoEsquemaComum(t); }
std::string TblBanco212::GetCampoLivreCodigoBarra(const TblTitulo& t) const { return CampoLivreEsquemaComum(t); }
void TblBanco212::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    Formatar246e212(t, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento, AUsoBanco);
}

// --- 643 Banco Pine: no hyphen before the own number's digit ---------------
std::string TblBanco643::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoEsquemaComum(t); }
std::string TblBanco643::GetCampoLivreCodigoBarra(const TblTitulo& t) const { return CampoLivreEsquemaComum(t); }
void TblBanco643::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    // 643 prints no payee digit at all.
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "/" + Z(Cedente(t).CodigoCedente, 7);
    // The digit is appended with no hyphen, so the last character of the own-number text is the
    // check digit itself.
    ANossoNumero = Z(c.CodigoAgencia, 4) + "/" + CarteiraNossoNumero(t) + t.CalcularDigitoNossoNumero();
    FormatarEsquemaComum(t, ACarteira, AEspecieDocumento);
    // 643 copies UsoBanco untrimmed, like 707 and 224.
    AUsoBanco = c.UsoBanco;
}

// --- 604 BANCO INDUSTRIAL DO BRASIL ---------------------------------------
std::string TblBanco604::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoEsquemaComum(t); }
std::string TblBanco604::GetCampoLivreCodigoBarra(const TblTitulo& t) const { return CampoLivreEsquemaComum(t); }
void TblBanco604::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    // 604 wraps both digits in Z(…, 1) and joins them with no separator: agency, agency digit,
    // "/", payee code at 8, payee digit.
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + Z(c.DigitoAgencia, 1) + "/" + Z(Cedente(t).CodigoCedente, 8) +
                            Z(Cedente(t).DigitoCodigoCedente, 1);
    ANossoNumero = Z(c.CodigoAgencia, 4) + Z(c.DigitoAgencia, 1) + "/" + CarteiraNossoNumero(t) + "-" +
                   t.CalcularDigitoNossoNumero();
    FormatarEsquemaComum(t, ACarteira, AEspecieDocumento);
    AUsoBanco = Trimmed(c.UsoBanco);
}

// --- 341 Itaú -------------------------------------------------------------
std::string TblBanco341::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    // Itaú's digit runs over Z(agency, 4), Z(account, 5), Z(portfolio, 3) and Z(own number, 8). A
    // change of account therefore changes every own-number digit.
    return DigitoModulo10(Z(Conta(t).CodigoAgencia, 4) + Z(Conta(t).NumeroConta, 5) + Z(t.Carteira, 3) +
                          Z(t.NossoNumero, 8));
}

std::string TblBanco341::GetCampoLivreCodigoBarra(const TblTitulo& t) const {
    // Agency and account are built once and used twice: in the field, and as the input of their
    // own DigitoModulo10 digit that follows them.
    std::string agenciaConta = Z(Conta(t).CodigoAgencia, 4) + Z(Conta(t).NumeroConta, 5);
    // Order: portfolio, own number, own-number digit, agency and account, their digit, and three
    // literal zeros at the end.
    return Z(t.Carteira, 3) + Z(t.NossoNumero, 8) + CalcularDigitoNossoNumero(t) + agenciaConta +
           DigitoModulo10(agenciaConta) + "000";
}

void TblBanco341::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "/" + Z(Cedente(t).CodigoCedente, 5) + "-" +
                            Cedente(t).DigitoCodigoCedente;
    // Itaú prints portfolio/own number-digit with no agency part, unlike the shared scheme.
    ANossoNumero = Z(t.Carteira, 3) + "/" + Z(t.NossoNumero, 8) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

// --- 653 Voiter: the free field carries no own-number digit ----------------
std::string TblBanco653::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoModulo10(Z(t.NossoNumero, 8)); }

std::string TblBanco653::GetCampoLivreCodigoBarra(const TblTitulo& t) const {
    // Voiter's free field is the literal "30000", then Z(own number, 8) and Z(company code, 8),
    // and it ends in "0000". CalcularDigitoNossoNumero is never called here.
    return "30000" + Z(t.NossoNumero, 8) + Z(Cedente(t).CodigoEmpresaBanco, 8) + "0000";
}

void TblBanco653::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "/" + Z(Cedente(t).CodigoCedente, 9) + "-" +
                            Cedente(t).DigitoCodigoCedente;
    // The printed own number also carries no digit.
    ANossoNumero = Z(t.NossoNumero, 8);
    ACarteira = Z(t.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

// --- 275 Banco Real -------------------------------------------------------
std::string TblBanco275::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoReal(t); }

std::string TblBanco275::GetCampoLivreCodigoBarra(const TblTitulo& t) const {
    // 275's free field ends in Z(own number, 13) and carries the stored account digit rather than
    // any computed digit. DigitoReal appears only on the printed own number.
    return Z(Conta(t).CodigoAgencia, 4) + Z(Conta(t).NumeroConta, 7) + Z(Conta(t).DigitoConta, 1) + Z(t.NossoNumero, 13);
}

void TblBanco275::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "/" + Z(c.NumeroConta, 7) + "-" + c.DigitoConta;
    ANossoNumero = Z(t.NossoNumero, 15) + "-" + t.CalcularDigitoNossoNumero();
    // 275 prints the portfolio through Z at 1 and leaves the kind empty, where most banks here
    // print "DM".
    ACarteira = Z(t.Carteira, 1);
    AEspecieDocumento.clear();
    AUsoBanco = Trimmed(c.UsoBanco);
}

// --- 356 Banco Real ABN AMRO ----------------------------------------------
std::string TblBanco356::CalcularDigitoNossoNumero(const TblTitulo& t) const { return DigitoReal(t); }

std::string TblBanco356::GetCampoLivreCodigoBarra(const TblTitulo& t) const {
    // The digit between account and own number is DigitoGeralReal over the own number at 13, not
    // the own-number digit DigitoReal at 15.
    return Z(Conta(t).CodigoAgencia, 4) + Z(Conta(t).NumeroConta, 7) + DigitoGeralReal(t) + Z(t.NossoNumero, 13);
}

void TblBanco356::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    // The header's digit is a third variant: DigitoModulo10 over Z(own number, 7), agency and
    // account, computed inline rather than through a helper.
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "/" + Z(c.NumeroConta, 7) + "-" +
                            DigitoModulo10(Z(t.NossoNumero, 7) + Z(c.CodigoAgencia, 4) + Z(c.NumeroConta, 7));
    // 356 prints Z(own number, 7) with no digit after it.
    ANossoNumero = Z(t.NossoNumero, 7);
    ACarteira = Z(t.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(c.UsoBanco);
}

// --- 347 SUDAMERIS --------------------------------------------------------
std::string TblBanco347::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    // SUDAMERIS's own-number digit is DigitoModulo11 over Z(portfolio, 2) and Z(own number, 6),
    // with 9 and false. It is never placed in the free field, which carries DigitoGeral347
    // instead.
    return DigitoModulo11(Z(t.Carteira, 2) + Z(t.NossoNumero, 6), 9, false);
}

std::string TblBanco347::GetCampoLivreCodigoBarra(const TblTitulo& t) const {
    // Order: agency, payee code at 7, the general digit, Z(own number, 13).
    return Z(Conta(t).CodigoAgencia, 4) + Z(Cedente(t).CodigoCedente, 7) + DigitoGeral347(t) + Z(t.NossoNumero, 13);
}

void TblBanco347::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    // Dot-separated agency.payee.digit, where the digit is the same DigitoGeral347 the free field
    // carries.
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "." + Z(Cedente(t).CodigoCedente, 7) + "." + DigitoGeral347(t);
    ANossoNumero = Z(t.NossoNumero, 13);
    // The portfolio goes through Left at 2 here, not through Z.
    ACarteira = Left(t.Carteira, 2);
    // Kinds map to two-character codes, and each duplicate shares its code with its "indicação"
    // form; for example, edDuplicataServicoIndicacao gives "08". Any kind not listed, such as
    // edCheque, leaves the text empty.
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

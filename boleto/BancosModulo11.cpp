// Rules of the banks whose own-number digit is a modulo-11 digit: 001, 004,
// 033, 104, 409, 479, 745, 748, and BANESTES (021) with its double digit and
// the ASBACE key.
#include "boleto/BankClasses.h"
#include "boleto/BankRules.h"
#include "boleto/CheckDigits.h"
#include "boleto/DueDateFactor.h"

namespace boleto {

using namespace rules;

namespace {

// Fixes DigitoModulo11's second and third arguments at 9 and false. 021's second digit and the
// ASBACE key call DigitoModulo11 directly with other values (10, and 7 with true), and 745 uses
// DigitoModulo11Base9.
std::string Mod11(std::string_view digits) { return DigitoModulo11(digits, 9, false); }

}  // namespace

// --- 001 Banco do Brasil: a 7-character agreement means 17-digit own numbers
namespace {
// A Tamanho of exactly 7 gives 17; any other length gives 11. The digit, the free field and the
// printed own number all call this, so they switch together.
int LarguraNossoNumero001(const TblTitulo& t) { return Tamanho(Cedente(t).CodigoConvenio) == 7 ? 17 : 11; }
}  // namespace

std::string TblBanco001::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    return Mod11(Z(t.NossoNumero, LarguraNossoNumero001(t)));
}

std::string TblBanco001::GetCampoLivreCodigoBarra(const TblTitulo& t) const {
    // With a 7-character agreement, the field is six literal zeros, Z(own number, 17) and
    // Z(portfolio, 2); agency and payee code do not appear.
    if (LarguraNossoNumero001(t) == 17) return "000000" + Z(t.NossoNumero, 17) + Z(t.Carteira, 2);
    // Otherwise: Z(own number, 11), Z(agency, 4), Z(payee code, 8), Z(portfolio, 2). Neither form
    // includes the own-number digit.
    return Z(t.NossoNumero, 11) + Z(Conta(t).CodigoAgencia, 4) + Z(Cedente(t).CodigoCedente, 8) + Z(t.Carteira, 2);
}

void TblBanco001::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "-" + c.DigitoAgencia + "/" + Z(Cedente(t).CodigoCedente, 8) + "-" +
                            Cedente(t).DigitoCodigoCedente;
    ANossoNumero = Z(t.NossoNumero, LarguraNossoNumero001(t));
    // The digit is printed only when ImprimirDigitoBoleto is exactly 1; any other value leaves the
    // bare own number.
    if (c.ImprimirDigitoBoleto == 1) ANossoNumero += "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(c.UsoBanco);
}

// --- 004 BANCO DO NORDESTE ------------------------------------------------
std::string TblBanco004::CalcularDigitoNossoNumero(const TblTitulo& t) const { return Mod11(Z(t.NossoNumero, 7)); }

std::string TblBanco004::GetCampoLivreCodigoBarra(const TblTitulo& t) const {
    const TblContaBancaria& c = Conta(t);
    // Order: agency, account, account digit, own number at 7, its digit passed through Z(…, 1),
    // portfolio, and three literal zeros.
    return Z(c.CodigoAgencia, 4) + Z(c.NumeroConta, 7) + Z(c.DigitoConta, 1) + Z(t.NossoNumero, 7) +
           Z(CalcularDigitoNossoNumero(t), 1) + Z(t.Carteira, 2) + "000";
}

void TblBanco004::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "-" + c.DigitoAgencia + "/" + Z(Cedente(t).CodigoCedente, 7) + "-" +
                            Cedente(t).DigitoCodigoCedente;
    ANossoNumero = Z(t.NossoNumero, 7) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(c.UsoBanco);
}

// --- 033 Santander: own numbers of more than 7 characters are long ---------
namespace {
// Decided on the stored own number's length: 7 characters or fewer is short. For example,
// "1234567" is short and "12345678" is long.
bool NossoNumeroLongo033(const TblTitulo& t) { return Tamanho(t.NossoNumero) > 7; }
// The digit input and the printed own number both use this width: 12 when long, 7 when short.
std::string NossoNumero033(const TblTitulo& t) { return Z(t.NossoNumero, NossoNumeroLongo033(t) ? 12 : 7); }
}  // namespace

std::string TblBanco033::CalcularDigitoNossoNumero(const TblTitulo& t) const { return Mod11(NossoNumero033(t)); }

std::string TblBanco033::GetCampoLivreCodigoBarra(const TblTitulo& t) const {
    // Short numbers get five literal zeros in front of Z(own number, 7), where long ones use Z(own
    // number, 12). The digit that follows is still computed over NossoNumero033, so a short
    // number's digit comes from its width-7 form.
    std::string nossoNumero = NossoNumeroLongo033(t) ? Z(t.NossoNumero, 12) : "00000" + Z(t.NossoNumero, 7);
    // Order: literal "9", payee code at 7, the own-number slot, its digit, literal "0", portfolio
    // at 3.
    return "9" + Z(Cedente(t).CodigoCedente, 7) + nossoNumero + CalcularDigitoNossoNumero(t) + "0" + Z(t.Carteira, 3);
}

void TblBanco033::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const std::string& cedente = Cedente(t).CodigoCedente;
    // The payee code is shown at 9 when its stored text is longer than 7 and at 7 otherwise, a
    // test separate from the own number's.
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "/" + Z(cedente, Tamanho(cedente) > 7 ? 9 : 7);
    ANossoNumero = NossoNumero033(t) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

// --- 104 Caixa ------------------------------------------------------------
std::string TblBanco104::CalcularDigitoNossoNumero(const TblTitulo& t) const { return Mod11(Z(t.NossoNumero, 17)); }

std::string TblBanco104::GetCampoLivreCodigoBarra(const TblTitulo& t) const {
    const TblCedente& cedente = Cedente(t);
    // Caixa's own number at 17 feeds both the digit and the spread-out field.
    std::string n = Z(t.NossoNumero, 17);
    // With Cedente7posicoes the payee code goes in at 7; without it, the code goes in at 6 plus
    // its digit at 1.
    std::string field = cedente.Cedente7posicoes ? Z(cedente.CodigoCedente, 7)
                                                 : Z(cedente.CodigoCedente, 6) + Z(cedente.DigitoCodigoCedente, 1);
    // The own number is spread over the field: its kind digits (positions 1
    // and 2) each follow a group of three.
    field += n.substr(2, 3);
    // Trace with n = "24000000000000123": after the payee part come n[2..4] "000", n[0] '2',
    // n[5..7] "000", n[1] '4', n[8..16] "000000123". Each of the 17 characters is used exactly
    // once.
    field += n[0];
    field += n.substr(5, 3);
    field += n[1];
    field += n.substr(8, 9);
    // The closing digit is Mod11 over the whole field so far, payee part included. It is not the
    // own-number digit.
    return field + Mod11(field);
}

void TblBanco104::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblCedente& cedente = Cedente(t);
    // The printed payee code follows the same 7-or-6 switch as the free field, with its digit
    // after a hyphen in both cases.
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "/" +
                            Z(cedente.CodigoCedente, cedente.Cedente7posicoes ? 7 : 6) + "-" + cedente.DigitoCodigoCedente;
    ANossoNumero = Z(t.NossoNumero, 17) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Left(t.Carteira, 2);
    // Caixa's document-kind codes. A kind not listed clears the text, so this switch never leaves
    // a previous value behind.
    switch (t.EspecieDocumento) {
        case edApoliceSeguro: AEspecieDocumento = "AP"; break;
        case edCheque: AEspecieDocumento = "CH"; break;
        case edDuplicataMercantil: AEspecieDocumento = "DM"; break;
        case edDuplicataMercantialIndicacao: AEspecieDocumento = "DMI"; break;
        case edDuplicataRural: AEspecieDocumento = "DR"; break;
        case edDuplicataServico: AEspecieDocumento = "DS"; break;
        case edDuplicataServicoIndicacao: AEspecieDocumento = "DSI"; break;
        case edFatura: AEspecieDocumento = "FAT"; break;
        case edLetraCambio: AEspecieDocumento = "LC"; break;
        case edMensalidadeEscolar: AEspecieDocumento = "ME"; break;
        case edNotaCreditoComercial: AEspecieDocumento = "NCC"; break;
        case edNotaCreditoExportacao: AEspecieDocumento = "NCE"; break;
        case edNotaCreditoIndustrial: AEspecieDocumento = "NCI"; break;
        case edNotaCreditoRural: AEspecieDocumento = "NCR"; break;
        case edNotaDebito: AEspecieDocumento = "ND"; break;
        case edNotaPromissoria: AEspecieDocumento = "NP"; break;
        case edNotaPromissoriaRural: AEspecieDocumento = "NPR"; break;
        case edNotaSeguro: AEspecieDocumento = "NS"; break;
        case edParcelaConsorcio: AEspecieDocumento = "PC"; break;
        case edRecibo: AEspecieDocumento = "RC"; break;
        case edTriplicataMercantil: AEspecieDocumento = "TM"; break;
        case edTriplicataServico: AEspecieDocumento = "TS"; break;
        default: AEspecieDocumento.clear(); break;
    }
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

// --- 409 UNIBANCO: a second digit over "1" + own number + first digit ------
std::string TblBanco409::CalcularDigitoNossoNumero(const TblTitulo& t) const { return Mod11(Z(t.NossoNumero, 10)); }

std::string TblBanco409::GetCampoLivreCodigoBarra(const TblTitulo& t) const {
    // The first digit is computed once and used twice: after the own number, and inside the second
    // digit's input "1" + own number + first digit.
    std::string d1 = CalcularDigitoNossoNumero(t);
    std::string nossoNumero = Z(t.NossoNumero, 10);
    // ExigeDataValida runs before FormatDateTime turns the due date into yymmdd. Its text names
    // the title by its stored own number.
    ExigeDataValida(t.DataVencimento, "A data de vencimento do título " + t.NossoNumero);
    // Order: literal "04", due date as yymmdd, agency, agency digit, own number at 10, first
    // digit, second digit.
    return "04" + rtl::FormatDateTime("yymmdd", t.DataVencimento) + Z(Conta(t).CodigoAgencia, 4) +
           Z(Conta(t).DigitoAgencia, 1) + nossoNumero + d1 + Mod11("1" + nossoNumero + d1);
}

void TblBanco409::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    // The agency goes through RightBlank at 4 here, not Z.
    AAgenciaCodigoCedente = RightBlank(c.CodigoAgencia, 4) + "-" + Z(c.DigitoAgencia, 1) + "/" +
                            Z(Cedente(t).CodigoCedente, 6) + "-" + Z(Cedente(t).DigitoCodigoCedente, 1);
    // nossoNumero already ends with the first digit, so "1" + nossoNumero below has the same shape
    // as the free field's second-digit input.
    std::string nossoNumero = Z(t.NossoNumero, 10) + t.CalcularDigitoNossoNumero();
    // Printed as "1/", then the own number with its first digit, "/", and the second digit.
    ANossoNumero = "1/" + nossoNumero + "/" + Mod11("1" + nossoNumero);
    ACarteira = Left(t.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(c.UsoBanco);
}

// --- 479 Bank Boston ------------------------------------------------------
std::string TblBanco479::CalcularDigitoNossoNumero(const TblTitulo& t) const { return Mod11(Z(t.NossoNumero, 8)); }

std::string TblBanco479::GetCampoLivreCodigoBarra(const TblTitulo& t) const {
    // Order: payee code at 9, own number at 14, digit, then the literal "8".
    return Z(Cedente(t).CodigoCedente, 9) + Z(t.NossoNumero, 14) + CalcularDigitoNossoNumero(t) + "8";
}

void TblBanco479::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    // Agency and payee code are joined as stored, with no Z.
    AAgenciaCodigoCedente = Conta(t).CodigoAgencia + "/" + Cedente(t).CodigoCedente;
    // The own number goes through RightBlank at 14 rather than Z.
    ANossoNumero = RightBlank(t.NossoNumero, 14) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Left(t.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

// --- 745 CITIBANK ---------------------------------------------------------
std::string TblBanco745::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    // CITIBANK's digit uses DigitoModulo11Base9 over the own number at 11, not the Mod11 helper.
    return DigitoModulo11Base9(Z(t.NossoNumero, 11));
}

std::string TblBanco745::GetCampoLivreCodigoBarra(const TblTitulo& t) const {
    // Order: literal "3", portfolio at 3, the trimmed agreement at 9, own number at 11, and its
    // digit.
    return "3" + Z(t.Carteira, 3) + Z(Trimmed(Cedente(t).CodigoConvenio), 9) + Z(t.NossoNumero, 11) +
           CalcularDigitoNossoNumero(t);
}

// ACarteira is left as the caller passed it.
void TblBanco745::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& /*ACarteira*/, std::string& AEspecieDocumento,
                                 std::string& AUsoBanco) const {
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "/" + Z(Trimmed(Cedente(t).CodigoConvenio), 9);
    ANossoNumero = Z(t.NossoNumero, 10) + "-" + t.CalcularDigitoNossoNumero();
    // Only these two kinds set the text. For any other kind, AEspecieDocumento keeps whatever the
    // caller passed in, unlike 104 and 347, which clear it.
    if (t.EspecieDocumento == edDuplicataMercantil) AEspecieDocumento = "DM";
    else if (t.EspecieDocumento == edDuplicataMercantialIndicacao) AEspecieDocumento = "DMI";
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

// --- 748 SICREDI ----------------------------------------------------------
namespace {
// The payee part: the payee code, or the account when the code is all zeros.
std::string Cedente748(const TblTitulo& t) {
    // When Z(payee code, 5) equals "00000", the account at 5 takes its place. Both the digit and
    // the free field call this, so they always pick the same part.
    std::string code = Z(Cedente(t).CodigoCedente, 5);
    return code == "00000" ? Z(Conta(t).NumeroConta, 5) : code;
}
}  // namespace

std::string TblBanco748::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    // SICREDI's digit runs over agency at 4, post at 2, the payee part and the own number at 8.
    return Mod11(Z(Conta(t).CodigoAgencia, 4) + Z(Conta(t).PostoAgencia, 2) + Cedente748(t) + Z(t.NossoNumero, 8));
}

std::string TblBanco748::GetCampoLivreCodigoBarra(const TblTitulo& t) const {
    // Starts with "1" when CobrancaRegistrada is 1 and "3" otherwise. Then come portfolio at 1,
    // the own number with its digit appended before Z at 9, agency, post, payee part, and the
    // literal "10".
    std::string field = (t.CobrancaRegistrada == 1 ? "1" : "3") + Z(t.Carteira, 1) +
                        Z(t.NossoNumero + CalcularDigitoNossoNumero(t), 9) + Z(Conta(t).CodigoAgencia, 4) +
                        Z(Conta(t).PostoAgencia, 2) + Cedente748(t) + "10";
    // The last digit is Mod11 over the whole field built above.
    return field + Mod11(field);
}

void TblBanco748::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    // The post is printed as stored between the dots, while the digit and the field use Z(post,
    // 2).
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "." + Conta(t).PostoAgencia + "." +
                            Z(Cedente(t).CodigoCedente, 5);
    // Copy(own number, 1, 2) and Copy(own number, 3, 6), each put through Z at 2 and 6, are
    // printed around a slash, with the digit after a hyphen.
    ANossoNumero = Z(Copy(t.NossoNumero, 1, 2), 2) + "/" + Z(Copy(t.NossoNumero, 3, 6), 6) + "-" +
                   t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 3);
    AEspecieDocumento = "DM";
    // UsoBanco comes from UsoBanco7SeHouver, not from the Trimmed copy most banks use.
    UsoBanco7SeHouver(t, AUsoBanco);
}

// --- 021 BANESTES: double digit and the ASBACE key -------------------------
namespace {

// The two check digits of a 23-digit ASBACE key.
std::string DuploDigitoAsbace(const std::string& key) {
    // The first key digit starts as the DigitoModulo10 digit of the key, read back as an int.
    int e1 = DigitValue(DigitoModulo10(key));
    // The second digit's input is the key with the first digit appended, passed with 7 and true.
    // The text result is parsed with stoi into r.
    int r = std::stoi(DigitoModulo11(key + static_cast<char>('0' + e1), 7, true));
    // A remainder of 1 has no second digit: the first is raised until it has
    // one, which takes at most one raise.
    while (r == 1) {
        // A raise wraps 9 to 0 through % 10, and each raise recomputes r over the key with the new
        // first digit.
        e1 = (e1 + 1) % 10;
        r = std::stoi(DigitoModulo11(key + static_cast<char>('0' + e1), 7, true));
    }
    // An r of 0 gives 0, and any other r gives 11 − r; for example, r = 4 gives 7.
    int e2 = r == 0 ? 0 : 11 - r;
    // Returned as two characters, the first digit then the second.
    return std::string{static_cast<char>('0' + e1), static_cast<char>('0' + e2)};
}

}  // namespace

std::string TblBanco021::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    std::string nossoNumero = Z(t.NossoNumero, 8);
    // The first digit is Mod11 over the own number at 8.
    std::string d1 = Mod11(nossoNumero);
    // The second runs over own number plus first digit with 10 and false. The result is both
    // digits, first digit first.
    return d1 + DigitoModulo11(nossoNumero + d1, 10, false);
}

std::string TblBanco021::GetCampoLivreCodigoBarra(const TblTitulo& t) const {
    // Order: own number at 8, then Copy(account, 1, 11) with the account digit appended and put
    // through Z at 11, then the literals "4" and "021". This is the key that DuploDigitoAsbace's
    // comment counts as 23 digits.
    std::string key = Z(t.NossoNumero, 8) + Z(Copy(Conta(t).NumeroConta, 1, 11) + Conta(t).DigitoConta, 11) + "4" + "021";
    // The free field is the key followed by its two ASBACE digits.
    return key + DuploDigitoAsbace(key);
}

void TblBanco021::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "/" + Z(Cedente(t).CodigoCedente, 11) + "-" +
                            Cedente(t).DigitoCodigoCedente;
    // The printed own number is followed by both digits after a single hyphen.
    ANossoNumero = Z(t.NossoNumero, 8) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

}  // namespace boleto

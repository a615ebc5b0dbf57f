// Rules of the banks whose own-number digit is a modulo-11 digit: 001, 004,
// 033, 104, 409, 479, 745, 748, and BANESTES (021) with its double digit and
// the ASBACE key.
#include "boleto/banks/BankClasses.h"
#include "boleto/banks/BankRules.h"
#include "boleto/CheckDigits.h"
#include "boleto/DueDateFactor.h"

namespace boleto {

using namespace rules;

namespace {

// The two helpers differ only in return type: Mod11 returns the digit as a string, for the digit
// methods to return as it is, and Mod11Char returns one character, for appending to a text being
// built. Both pass 9 as the second argument.
std::string Mod11(std::string_view digits) { return DigitoModulo11(digits, 9, false); }
char Mod11Char(std::string_view digits) { return CaractereModulo11(digits, 9); }

}  // namespace

// --- 001 Banco do Brasil: a 7-character agreement means 17-digit own numbers
namespace {
// The width is 17 when the payee's agreement code is exactly 7 characters long and 11 otherwise; a
// 6-character agreement, for example, gives 11. The digit, the free field and the slip text all
// take the width from here, so they stay in step.
int LarguraNossoNumero001(const TblTitulo& t) { return Tamanho(Cedente(t).CodigoConvenio) == 7 ? 17 : 11; }
}  // namespace

// The digit is taken over the own number fitted to the width chosen above.
std::string TblBanco001::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    TextoFixo d;
    d.Z(t.NossoNumero, LarguraNossoNumero001(t));
    return Mod11(d);
}

bool TblBanco001::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    // With a 7-character agreement the field is six zeros, the 17-character own number and the
    // 2-character wallet: 6 + 17 + 2 = 25 characters.
    if (LarguraNossoNumero001(t) == 17) {
        f += "000000";
        f.Z(t.NossoNumero, 17).Z(t.Carteira, 2);
        return true;
    }
    // Otherwise the field is own number (11), agency (4), payee code (8) and wallet (2): also 25
    // characters.
    f.Z(t.NossoNumero, 11).Z(Conta(t).CodigoAgencia, 4).Z(Cedente(t).CodigoCedente, 8).Z(t.Carteira, 2);
    return true;
}

void TblBanco001::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "-" + c.DigitoAgencia + "/" + Z(Cedente(t).CodigoCedente, 8) + "-" +
                            Cedente(t).DigitoCodigoCedente;
    ANossoNumero = Z(t.NossoNumero, LarguraNossoNumero001(t));
    // The digit is shown only when the account's ImprimirDigitoBoleto is 1. It comes through the
    // title's CalcularDigitoNossoNumero and not from this class directly.
    if (c.ImprimirDigitoBoleto == 1) ANossoNumero += "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(c.UsoBanco);
}

// --- 004 BANCO DO NORDESTE ------------------------------------------------
namespace {
// The digit and the free field both use this one helper over the own number fitted to 7, so they
// always agree on the character.
char Digito004(const TblTitulo& t) {
    TextoFixo d;
    d.Z(t.NossoNumero, 7);
    return Mod11Char(d);
}
}  // namespace

std::string TblBanco004::CalcularDigitoNossoNumero(const TblTitulo& t) const { return std::string(1, Digito004(t)); }

bool TblBanco004::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    const TblContaBancaria& c = Conta(t);
    char digito = Digito004(t);
    // Free field: agency (4), account (7), account digit (1), own number (7), digit (1), wallet
    // (2) and "000", which makes 25 characters.
    f.Z(c.CodigoAgencia, 4).Z(c.NumeroConta, 7).Z(c.DigitoConta, 1).Z(t.NossoNumero, 7);
    // The digit goes in through a one-character view, so it is fitted like the other parts.
    f.Z(std::string_view(&digito, 1), 1).Z(t.Carteira, 2) += "000";
    return true;
}

void TblBanco004::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    AAgenciaCodigoCedente = Z(c.CodigoAgencia, 4) + "-" + c.DigitoAgencia + "/" + Z(Cedente(t).CodigoCedente, 7) + "-" +
                            Cedente(t).DigitoCodigoCedente;
    // Unlike 001, the digit is always shown, whatever ImprimirDigitoBoleto holds.
    ANossoNumero = Z(t.NossoNumero, 7) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(c.UsoBanco);
}

// --- 033 Santander: own numbers of more than 7 characters are long ---------
namespace {
// An own number of 8 or more characters is long and is fitted to 12; one of 7 or fewer is fitted
// to 7. A 9-character own number, for example, becomes 12 characters.
bool NossoNumeroLongo033(const TblTitulo& t) { return Tamanho(t.NossoNumero) > 7; }
std::string NossoNumero033(const TblTitulo& t) { return Z(t.NossoNumero, NossoNumeroLongo033(t) ? 12 : 7); }
char Digito033(const TblTitulo& t) {
    TextoFixo d;
    d.Z(t.NossoNumero, NossoNumeroLongo033(t) ? 12 : 7);
    return Mod11Char(d);
}
}  // namespace

std::string TblBanco033::CalcularDigitoNossoNumero(const TblTitulo& t) const { return std::string(1, Digito033(t)); }

bool TblBanco033::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    char digito = Digito033(t);
    // Free field: "9", payee code (7), own-number part (12), digit, "0" and wallet (3): 1 + 7 + 12
    // + 1 + 1 + 3 = 25.
    f += '9';
    f.Z(Cedente(t).CodigoCedente, 7);
    if (NossoNumeroLongo033(t)) {
        f.Z(t.NossoNumero, 12);
    } else {
        // Five zeros ahead of a short own number make the own-number part 12 characters in both
        // cases.
        f += "00000";
        f.Z(t.NossoNumero, 7);
    }
    f += digito;
    f += '0';
    f.Z(t.Carteira, 3);
    return true;
}

void TblBanco033::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const std::string& cedente = Cedente(t).CodigoCedente;
    // A payee code longer than 7 characters is shown fitted to 9.
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "/" + Z(cedente, Tamanho(cedente) > 7 ? 9 : 7);
    ANossoNumero = NossoNumero033(t) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

// --- 104 Caixa ------------------------------------------------------------
std::string TblBanco104::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    // The digit is over the own number fitted to 17.
    TextoFixo d;
    d.Z(t.NossoNumero, 17);
    return Mod11(d);
}

bool TblBanco104::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    const TblCedente& cedente = Cedente(t);
    TextoFixo nn;
    nn.Z(t.NossoNumero, 17);
    // `n` views `nn`, so `nn` must outlive it. The slicing below assumes that the fitting gives
    // all 17 characters.
    std::string_view n = nn;
    // The payee part is 7 characters either way: the 7-character code, or a 6-character code
    // followed by its digit.
    if (cedente.Cedente7posicoes) f.Z(cedente.CodigoCedente, 7);
    else f.Z(cedente.CodigoCedente, 6).Z(cedente.DigitoCodigoCedente, 1);
    // The own number is spread over the field: its kind digits (positions 1
    // and 2) each follow a group of three.
    f += n.substr(2, 3);
    // For n = "14000000000012345" the pieces are "000", '1', "000", '4' and "000012345". These are
    // 17 characters, so together with the payee part the field holds 24.
    f += n[0];
    f += n.substr(5, 3);
    f += n[1];
    f += n.substr(8, 9);
    // The last character is a digit over everything in `f`. It covers exactly the field only when
    // `f` starts empty, which is how GetCampoLivreCodigoBarra passes it. With that, the field
    // holds 25 characters.
    f += Mod11Char(f);
    return true;
}

void TblBanco104::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblCedente& cedente = Cedente(t);
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "/" +
                            Z(cedente.CodigoCedente, cedente.Cedente7posicoes ? 7 : 6) + "-" + cedente.DigitoCodigoCedente;
    ANossoNumero = Z(t.NossoNumero, 17) + "-" + t.CalcularDigitoNossoNumero();
    // Left keeps the wallet's first 2 characters rather than zero-fitting it.
    ACarteira = Left(t.Carteira, 2);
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
        // Kinds with no code of their own leave the kind text empty.
        default: AEspecieDocumento.clear(); break;
    }
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

// --- 409 UNIBANCO: a second digit over "1" + own number + first digit ------
namespace {
// The first digit is over the own number fitted to 10.
char Digito409(const TblTitulo& t) {
    TextoFixo d;
    d.Z(t.NossoNumero, 10);
    return Mod11Char(d);
}
}  // namespace

std::string TblBanco409::CalcularDigitoNossoNumero(const TblTitulo& t) const { return std::string(1, Digito409(t)); }

bool TblBanco409::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    char d1 = Digito409(t);
    // The message names the title by its own number. The decoding below relies on the date having
    // passed this check.
    if (!DataValida(t.DataVencimento)) ExigeDataValida(t.DataVencimento, "A data de vencimento do título " + t.NossoNumero);
    // Free field: "04", the due date as yymmdd (6), agency (4), agency digit (1), own number (10),
    // first digit and second digit: 2 + 6 + 4 + 1 + 10 + 1 + 1 = 25.
    f += "04";
    // The due date as "yymmdd", from its parts (the date was checked above).
    rtl::DateParts vencimento = rtl::DecodeDate(t.DataVencimento);
    // Each part is written as two digits, so a month of 3 becomes "03". The year is reduced to its
    // last two digits by % 100.
    for (int part : {vencimento.year % 100, vencimento.month, vencimento.day}) {
        f += static_cast<char>('0' + part / 10);
        f += static_cast<char>('0' + part % 10);
    }
    f.Z(Conta(t).CodigoAgencia, 4).Z(Conta(t).DigitoAgencia, 1);
    // The position where the own number starts, so the second digit can be taken over it and the
    // first digit as `f` holds them.
    size_t nossoNumero = f.size();
    f.Z(t.NossoNumero, 10) += d1;
    // The second digit is over "1", the own number and the first digit.
    TextoFixo segundo;
    segundo += '1';
    // This slice is the own number (10) and the first digit (1), so the second digit is taken over
    // 12 characters.
    segundo += f.view().substr(nossoNumero);
    f += Mod11Char(segundo);
    return true;
}

void TblBanco409::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    const TblContaBancaria& c = Conta(t);
    AAgenciaCodigoCedente = RightBlank(c.CodigoAgencia, 4) + "-" + Z(c.DigitoAgencia, 1) + "/" +
                            Z(Cedente(t).CodigoCedente, 6) + "-" + Z(Cedente(t).DigitoCodigoCedente, 1);
    std::string nossoNumero = Z(t.NossoNumero, 10) + t.CalcularDigitoNossoNumero();
    // The slip shows "1/", the 11 characters of own number and first digit, "/" and a second
    // digit. Here that second digit comes from Mod11 over "1" plus those 11 characters.
    ANossoNumero = "1/" + nossoNumero + "/" + Mod11("1" + nossoNumero);
    ACarteira = Left(t.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(c.UsoBanco);
}

// --- 479 Bank Boston ------------------------------------------------------
namespace {
// The digit is over the own number fitted to 8, even though the free field carries it fitted to
// 14.
char Digito479(const TblTitulo& t) {
    TextoFixo d;
    d.Z(t.NossoNumero, 8);
    return Mod11Char(d);
}
}  // namespace

std::string TblBanco479::CalcularDigitoNossoNumero(const TblTitulo& t) const { return std::string(1, Digito479(t)); }

bool TblBanco479::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    char digito = Digito479(t);
    // Free field: payee code (9), own number (14), digit and "8": 9 + 14 + 1 + 1 = 25.
    f.Z(Cedente(t).CodigoCedente, 9).Z(t.NossoNumero, 14) += digito;
    f += '8';
    return true;
}

void TblBanco479::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    // Agency and payee code are joined as stored, with no fitting.
    AAgenciaCodigoCedente = Conta(t).CodigoAgencia + "/" + Cedente(t).CodigoCedente;
    ANossoNumero = RightBlank(t.NossoNumero, 14) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Left(t.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

// --- 745 CITIBANK ---------------------------------------------------------
namespace {
// This calls CaractereModulo11 with 9 directly, the same call Mod11Char makes.
char Digito745(const TblTitulo& t) {
    TextoFixo d;
    d.Z(t.NossoNumero, 11);
    return CaractereModulo11(d, 9);
}
}  // namespace

std::string TblBanco745::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    return std::string(1, Digito745(t));
}

bool TblBanco745::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    char digito = Digito745(t);
    // Free field: "3", wallet (3), agreement (9), own number (11) and digit: 1 + 3 + 9 + 11 + 1 =
    // 25.
    f += '3';
    // The fitting trims the agreement as the slip text's Trimmed does.
    f.Z(t.Carteira, 3).Z(Cedente(t).CodigoConvenio, 9).Z(t.NossoNumero, 11) += digito;
    return true;
}

void TblBanco745::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& /*ACarteira*/, std::string& AEspecieDocumento,
                                 std::string& AUsoBanco) const {
    // The wallet text is never written, so it keeps what the caller passed.
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "/" + Z(Trimmed(Cedente(t).CodigoConvenio), 9);
    // The slip shows the own number fitted to 10, while the digit is over its 11-character
    // fitting.
    ANossoNumero = Z(t.NossoNumero, 10) + "-" + t.CalcularDigitoNossoNumero();
    // Kinds other than these two leave AEspecieDocumento as the caller passed it.
    if (t.EspecieDocumento == edDuplicataMercantil) AEspecieDocumento = "DM";
    else if (t.EspecieDocumento == edDuplicataMercantialIndicacao) AEspecieDocumento = "DMI";
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

// --- 748 SICREDI ----------------------------------------------------------
namespace {
// The payee part: the payee code, or the account when the code is all zeros.
void Cedente748(const TblTitulo& t, TextoFixo& f) {
    // The position where the payee part starts. It lets the part be compared and, when it is all
    // zeros, cut back and replaced by the account fitted to 5. A code of "0", for example, fits to
    // "00000" and gives way to the account.
    size_t at = f.size();
    f.Z(Cedente(t).CodigoCedente, 5);
    if (f.view().substr(at) == "00000") f.Truncar(at).Z(Conta(t).NumeroConta, 5);
}

// The own number's digit, over the agency (4), the post (2), the payee part
// and the own number (8), which are left in `d`.
char Digito748(const TblTitulo& t, TextoFixo& d) {
    // `d` must start empty. Agency (4), post (2) and payee part (5) then take its first 11
    // characters, which kAgenciaPostoCedente748 relies on, and the own number (8) makes 19.
    d.Z(Conta(t).CodigoAgencia, 4).Z(Conta(t).PostoAgencia, 2);
    Cedente748(t, d);
    d.Z(t.NossoNumero, 8);
    return Mod11Char(d);
}

// Agency, post and payee part: the first 11 characters of the digit's text.
constexpr size_t kAgenciaPostoCedente748 = 11;
}  // namespace

std::string TblBanco748::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    // The scratch text is dropped; only the digit is kept.
    TextoFixo d;
    return std::string(1, Digito748(t, d));
}

bool TblBanco748::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    TextoFixo d;
    char digito = Digito748(t, d);
    // "1" when CobrancaRegistrada is 1, "3" for any other value.
    f += t.CobrancaRegistrada == 1 ? '1' : '3';
    f.Z(t.Carteira, 1);
    // The own number and its digit fitted together, as one text.
    TextoFixo nossoNumero;
    // The own number is appended as stored, and then it is fitted to 9 together with its digit. An
    // 8-character own number plus its digit fills the 9 exactly.
    nossoNumero += t.NossoNumero;
    nossoNumero += digito;
    f.Z(nossoNumero, 9);
    // Agency, post and payee part as the digit took them.
    f += d.view().substr(0, kAgenciaPostoCedente748);
    f += "10";
    // Before this digit the field holds 1 + 1 + 9 + 11 + 2 = 24 characters, and the digit makes
    // 25. Like 104, the digit is over all of `f`, so `f` must start empty.
    f += Mod11Char(f);
    return true;
}

void TblBanco748::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "." + Conta(t).PostoAgencia + "." +
                            Z(Cedente(t).CodigoCedente, 5);
    // The parts that Copy takes at 1 (2 characters) and at 3 (6 characters) are each fitted, then
    // joined with "/" and followed by "-" and the digit.
    ANossoNumero = Z(Copy(t.NossoNumero, 1, 2), 2) + "/" + Z(Copy(t.NossoNumero, 3, 6), 6) + "-" +
                   t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 3);
    AEspecieDocumento = "DM";
    UsoBanco7SeHouver(t, AUsoBanco);
}

// --- 021 BANESTES: double digit and the ASBACE key -------------------------
namespace {

// The two check digits of a 23-digit ASBACE key.
// Appended to the key in `f` (from position `key` on).
void DuploDigitoAsbace(TextoFixo& f, size_t key) {
    // The first digit is CaractereModulo10 over the key from `key` on, turned into its numeric
    // value.
    int e1 = CaractereModulo10(f.view().substr(key)) - '0';
    f += static_cast<char>('0' + e1);
    // The remainder with 7 is taken over the key with the first digit already appended.
    int r = RestoModulo11(f.view().substr(key), 7);
    // A remainder of 1 has no second digit: the first is raised until it has
    // one, which takes at most one raise.
    while (r == 1) {
        // A raise wraps 9 to 0. The last character is replaced in place, so the key keeps its
        // length.
        e1 = (e1 + 1) % 10;
        f.Truncar(f.size() - 1) += static_cast<char>('0' + e1);
        r = RestoModulo11(f.view().substr(key), 7);
    }
    // A remainder of 0 gives 0; any other gives 11 - r, so r = 4 gives 7. A remainder of 1 cannot
    // reach this line.
    int e2 = r == 0 ? 0 : 11 - r;
    f += static_cast<char>('0' + e2);
}

}  // namespace

std::string TblBanco021::CalcularDigitoNossoNumero(const TblTitulo& t) const {
    TextoFixo nossoNumero;
    nossoNumero.Z(t.NossoNumero, 8);
    // The first digit is over the own number fitted to 8. The second is CaractereModulo11 with 10
    // over those 8 characters plus the first digit, and both are returned as a two-character
    // string.
    char d1 = Mod11Char(nossoNumero);
    nossoNumero += d1;
    return std::string{d1, CaractereModulo11(nossoNumero, 10)};
}

bool TblBanco021::EscreverCampoLivreCodigoBarra(const TblTitulo& t, TextoFixo& f) const {
    // The ASBACE key starts here, so its digits cover only what this method appends.
    size_t key = f.size();
    // The account's first 11 positions and its digit, fitted together.
    TextoFixo conta;
    // Copy takes the first 11 characters of the account. With the digit appended, the whole text
    // is then fitted to 11.
    conta += Copy(Conta(t).NumeroConta, 1, 11);
    conta += Conta(t).DigitoConta;
    // The key is own number (8), account part (11) and "4021" (4), which makes 23 characters. Its
    // two digits bring the field to 25.
    f.Z(t.NossoNumero, 8).Z(conta, 11) += "4021";
    DuploDigitoAsbace(f, key);
    return true;
}

void TblBanco021::FormatarBoleto(const TblTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                 std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) const {
    // The payee code is fitted to 11.
    AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 4) + "/" + Z(Cedente(t).CodigoCedente, 11) + "-" +
                            Cedente(t).DigitoCodigoCedente;
    ANossoNumero = Z(t.NossoNumero, 8) + "-" + t.CalcularDigitoNossoNumero();
    ACarteira = Z(t.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Trimmed(Conta(t).UsoBanco);
}

}  // namespace boleto

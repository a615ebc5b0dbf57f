// TblTitulo: the title's owned parts, its copy, and the two reads that go to
// the bank class (own-number digit and bar code).
#include "boleto/TblTitulo.h"

#include <algorithm>
#include <array>

#include "boleto/BankDispatch.h"
#include "boleto/CheckDigits.h"
#include "boleto/DueDateFactor.h"
#include "boleto/FieldText.h"
#include "boleto/Formata.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/LibraryLifetime.h"

namespace boleto {

namespace {

// Checks before moving, so a refused null keeps the held object. The message ends with `what`,
// e.g. "Um título não pode ficar sem cedente".
template <class T>
void Replace(std::unique_ptr<T>& held, std::unique_ptr<T> replacement, const char* what) {
    if (!replacement) throw rtl::Exception(std::string("Um título não pode ficar sem ") + what);
    held = std::move(replacement);
}

}  // namespace

// Payee and payer exist from construction on, which is why Cedente() and Sacado() dereference
// without a check; the guarantor stays null until first asked for.
TblTitulo::TblTitulo(rtl::TComponent* owner)
    : rtl::TComponent(owner),
      cedente_(std::make_unique<TblCedente>()),
      sacado_(std::make_unique<TblPessoa>()) {}

TblPessoa& TblTitulo::SacadoAvalista() {
    if (!avalista_) avalista_ = std::make_unique<TblPessoa>();
    return *avalista_;
}

const TblPessoa& TblTitulo::SacadoAvalista() const {
    static const rtl::LibraryLifetime<TblPessoa> empty;
    return avalista_ ? *avalista_ : *empty;
}

TblTitulo::~TblTitulo() { BeginDestroy(); }

void TblTitulo::SetCedente(std::unique_ptr<TblCedente> cedente) { Replace(cedente_, std::move(cedente), "cedente"); }
void TblTitulo::SetSacado(std::unique_ptr<TblPessoa> sacado) { Replace(sacado_, std::move(sacado), "sacado"); }
void TblTitulo::SetSacadoAvalista(std::unique_ptr<TblPessoa> avalista) {
    Replace(avalista_, std::move(avalista), "sacado avalista");
}

std::string TblTitulo::CalcularDigitoNossoNumero() const {
    // Looked up by the payee account's bank code; banco_ is mutable, so this const read can keep
    // the class it finds for later calls.
    const BancoDoTitulo& banco = banco_.Para(cedente_->ContaBancaria().Banco().Codigo());
    if (banco.Banco() == nullptr)
        throw rtl::Exception(Formata("Os boletos para o banco %s não estão disponíveis", {banco.Mapeado()}));
    if (banco.DigitoNossoNumero() == nullptr)
        throw rtl::Exception(Formata("O cálculo do dígito do nosso número para o banco %s não está disponível",
                                     {banco.Mapeado()}));
    return banco.DigitoNossoNumero()->CalcularDigitoNossoNumero(*this);
}

std::unique_ptr<TblCobCodBar> TblTitulo::CodigoBarra() {
    const BancoDoTitulo& banco = banco_.Para(cedente_->ContaBancaria().Banco().Codigo());
    const std::string_view code = banco.Mapeado();
    // The checks run in this order, so a code with no bank class reports that before any missing
    // free-field operation.
    if (banco.Banco() == nullptr)
        throw rtl::Exception(Formata("Os boletos para o banco %s não estão disponíveis", {code}));
    const GetCampoLivreCodigoBarraOperation* operation = banco.CampoLivre();
    if (operation == nullptr)
        throw rtl::Exception(
            Formata("A geração de código de barras para títulos do banco %s não está disponível", {code}));

    // A due date that is no date is refused before any bank rule or the
    // factor turns it into digits (bank 409 writes it into its free field).
    if (!DataValida(DataVencimento)) ExigeDataValida(DataVencimento, "A data de vencimento do título " + NossoNumero);
    // The bank classes write their field in place; a class that builds it
    // only as a text gives it that way.
    TextoFixo campo;
    // Declared outside the branches because freeField views one of them until it is copied into
    // the digits further down.
    std::string campoTexto;
    std::string_view freeField;
    // On a true return the class has written into campo; on false the text form is asked for
    // instead.
    if (operation->EscreverCampoLivreCodigoBarra(*this, campo)) {
        freeField = campo.view();
    } else {
        campoTexto = operation->GetCampoLivreCodigoBarra(*this);
        freeField = campoTexto;
    }
    // A field of 24 or 26 characters, or one holding a letter, would shift or corrupt the 44
    // digits, so it is refused with the field quoted.
    if (freeField.size() != 25 || !SoDigitos(freeField))
        throw rtl::Exception(Formata("O campo livre do código de barras do banco %s deve ter 25 dígitos e tem \"%s\"",
                                     {code, freeField}));

    // A factor or value wider than its field would shift every later digit;
    // such a title gets no bar code at all rather than a wrong one.
    std::string factor = FatorVencimento(DataVencimento);
    // A factor shorter than four digits is padded with leading zeros below; only a longer one or a
    // text with a non-digit is refused.
    if (!SoDigitos(factor) || factor.size() > 4)
        throw rtl::Exception(Formata("A data de vencimento %s do título %s não cabe no fator de vencimento do código de barras",
                                     {rtl::DateToStr(DataVencimento), NossoNumero}));

    int64_t cents = ValorDocumento.Cents();
    // Ten digits hold at most 9999999999 cents (99,999,999.99); a negative value has no digit
    // form.
    if (cents < 0 || cents > 9999999999LL)
        throw rtl::Exception(Formata("O valor %s do título %s não cabe nos dez dígitos do código de barras",
                                     {ValorDocumento.Format("#,##0.00"), NossoNumero}));

    // The 44 digits: bank (3), currency (1), general digit (1, filled in
    // last), factor (4), value (10), free field (25).
    std::array<char, 44> digits;
    // Positions 0-2 take the mapped bank code, e.g. "341".
    banco.Mapeado().copy(digits.data(), 3);
    digits[3] = '9';
    // A placeholder so the array is whole; position 4 is left out when the general digit is
    // computed and is overwritten afterwards.
    digits[4] = '0';
    // Example: factor "987" fills position 5 with '0' and writes 9, 8, 7 at positions 6-8; a
    // four-digit factor fills nothing.
    std::fill_n(digits.data() + 5, 4 - factor.size(), '0');
    factor.copy(digits.data() + 9 - factor.size(), factor.size());
    // Written from position 18 back to 9, one decimal digit per step: 12345 cents gives
    // "0000012345". The earlier range check makes the last quotient zero.
    for (int i = 18; i >= 9; --i, cents /= 10) digits[static_cast<size_t>(i)] = static_cast<char>('0' + cents % 10);
    freeField.copy(digits.data() + 19, 25);

    // Compared on the adjusted code, not the mapped one; any other bank clears a key left from an
    // earlier read.
    if (banco.Ajustado() == "021") ChaveASBACE.assign(freeField);
    else ChaveASBACE.clear();

    // The general digit is over the other 43 digits; 0 is written as 1.
    std::array<char, 43> others;
    // others holds positions 0-3 and then 5-43, so the general digit's own position is left out.
    std::copy_n(digits.begin(), 4, others.begin());
    std::copy(digits.begin() + 5, digits.end(), others.begin() + 4);
    char general = CaractereModulo11(std::string_view(others.data(), others.size()), 9);
    digits[4] = general == '0' ? '1' : general;

    // The caller owns the new object; each call builds a fresh one.
    auto barCode = std::make_unique<TblCobCodBar>();
    barCode->Codigo.assign(digits.data(), digits.size());
    return barCode;
}

// The sum is of floating-point values, so the result is whatever text FloatToStr writes for it,
// which may carry a fraction.
std::string TblTitulo::ModuloHsbc(std::string_view valor1, std::string_view valor2, std::string_view valor3) const {
    return rtl::FloatToStr(rtl::StrToFloat(valor1) + rtl::StrToFloat(valor2) + rtl::StrToFloat(valor3));
}

void TblTitulo::Assign(const TblTitulo& source) {
    OcorrenciaOriginal = source.OcorrenciaOriginal;
    TipoOcorrencia = source.TipoOcorrencia;
    MotivoRejeicaoComando = source.MotivoRejeicaoComando;
    // The payee and payer are copied into this title's existing objects, so references taken from
    // Cedente() or Sacado() stay valid.
    cedente_->Assign(*source.cedente_);
    sacado_->Assign(*source.sacado_);
    // Same rule as TblPessoa::Assign: a guarantor is made only when either side has one.
    if (source.avalista_ || avalista_) SacadoAvalista().Assign(source.SacadoAvalista());
    LocalPagamento = source.LocalPagamento;
    SeuNumero = source.SeuNumero;
    NossoNumero = source.NossoNumero;
    NumeroDocumento = source.NumeroDocumento;
    Carteira = source.Carteira;
    AceiteDocumento = source.AceiteDocumento;
    ImprimeComprovanteEntrega = source.ImprimeComprovanteEntrega;
    ImprimeFichaRegistro = source.ImprimeFichaRegistro;
    EspecieDocumento = source.EspecieDocumento;
    DataProcessamento = source.DataProcessamento;
    DataDocumento = source.DataDocumento;
    DataVencimento = source.DataVencimento;
    DataOcorrencia = source.DataOcorrencia;
    DataCredito = source.DataCredito;
    DataAbatimento = source.DataAbatimento;
    DataDesconto = source.DataDesconto;
    DataMoraJuros = source.DataMoraJuros;
    DataProtesto = source.DataProtesto;
    DataBaixa = source.DataBaixa;
    ValorDocumento = source.ValorDocumento;
    ValorDespesaCobranca = source.ValorDespesaCobranca;
    ValorAbatimento = source.ValorAbatimento;
    ValorDesconto = source.ValorDesconto;
    ValorMoraJuros = source.ValorMoraJuros;
    ValorIOF = source.ValorIOF;
    ValorOutrasDespesas = source.ValorOutrasDespesas;
    ValorOutrosCreditos = source.ValorOutrosCreditos;
    Instrucoes.Assign(source.Instrucoes);
    EmissaoBoleto = source.EmissaoBoleto;
    DescontoAbatimento = source.DescontoAbatimento;
    ValorCobrado = source.ValorCobrado;
    Parcela = source.Parcela;
    TipoIdentificadorBoleto = source.TipoIdentificadorBoleto;
    CobrancaRegistrada = source.CobrancaRegistrada;
    GeraObsevacaoPadraoVariaveis = source.GeraObsevacaoPadraoVariaveis;
}

}  // namespace boleto

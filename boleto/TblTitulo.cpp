// TblTitulo: the title's owned parts, its copy, and the two reads that go to
// the bank class (own-number digit and bar code).
#include "boleto/TblTitulo.h"

#include "boleto/BankDispatch.h"
#include "boleto/CheckDigits.h"
#include "boleto/DueDateFactor.h"
#include "boleto/FieldText.h"
#include "boleto/Formata.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace boleto {

namespace {

// The code the title dispatchers name after the lookup: Bradesco serves its
// correspondent 229 under its own code.
std::string CodigoMapeado(const std::string& fitted) { return fitted == "229" ? "237" : fitted; }

bool AllDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

template <class T>
void Replace(std::unique_ptr<T>& held, std::unique_ptr<T> replacement, const char* what) {
    if (!replacement) throw rtl::Exception(std::string("Um título não pode ficar sem ") + what);
    held = std::move(replacement);
}

}  // namespace

TblTitulo::TblTitulo(rtl::TComponent* owner)
    : rtl::TComponent(owner),
      cedente_(std::make_unique<TblCedente>()),
      sacado_(std::make_unique<TblPessoa>()) {}

TblPessoa& TblTitulo::SacadoAvalista() {
    if (!avalista_) avalista_ = std::make_unique<TblPessoa>();
    return *avalista_;
}

const TblPessoa& TblTitulo::SacadoAvalista() const {
    static const TblPessoa empty;
    return avalista_ ? *avalista_ : empty;
}

TblTitulo::~TblTitulo() { BeginDestroy(); }

void TblTitulo::SetCedente(std::unique_ptr<TblCedente> cedente) { Replace(cedente_, std::move(cedente), "cedente"); }
void TblTitulo::SetSacado(std::unique_ptr<TblPessoa> sacado) { Replace(sacado_, std::move(sacado), "sacado"); }
void TblTitulo::SetSacadoAvalista(std::unique_ptr<TblPessoa> avalista) {
    Replace(avalista_, std::move(avalista), "sacado avalista");
}

std::string TblTitulo::CalcularDigitoNossoNumero() const {
    std::string code = CodigoBancoAjustado(cedente_->ContaBancaria().Banco().Codigo());
    return ChamarBanco<CalcularDigitoNossoNumeroOperation>(
        code, CodigoMapeado(code), "Os boletos para o banco %s não estão disponíveis",
        "O cálculo do dígito do nosso número para o banco %s não está disponível",
        [this](const CalcularDigitoNossoNumeroOperation& op) { return op.CalcularDigitoNossoNumero(*this); });
}

std::unique_ptr<TblCobCodBar> TblTitulo::CodigoBarra() {
    std::string fitted = CodigoBancoAjustado(cedente_->ContaBancaria().Banco().Codigo());
    std::string code = CodigoMapeado(fitted);

    // A due date that is no date is refused before any bank rule or the
    // factor turns it into digits (bank 409 writes it into its free field).
    std::string freeField = ChamarBanco<GetCampoLivreCodigoBarraOperation>(
        fitted, code, "Os boletos para o banco %s não estão disponíveis",
        "A geração de código de barras para títulos do banco %s não está disponível",
        [this](const GetCampoLivreCodigoBarraOperation& op) {
            ExigeDataValida(DataVencimento, "A data de vencimento do título " + NossoNumero);
            return op.GetCampoLivreCodigoBarra(*this);
        });
    if (freeField.size() != 25 || !AllDigits(freeField))
        throw rtl::Exception(Formata("O campo livre do código de barras do banco %s deve ter 25 dígitos e tem \"%s\"",
                                     {code, freeField}));

    // A factor or value wider than its field would shift every later digit;
    // such a title gets no bar code at all rather than a wrong one.
    std::string factor = FatorVencimento(DataVencimento);
    if (!AllDigits(factor) || factor.size() > 4)
        throw rtl::Exception(Formata("A data de vencimento %s do título %s não cabe no fator de vencimento do código de barras",
                                     {rtl::DateToStr(DataVencimento), NossoNumero}));
    factor = AjustaCampo(factor, 4, false, '0');

    int64_t cents = ValorDocumento.Cents();
    if (cents < 0 || cents > 9999999999LL)
        throw rtl::Exception(Formata("O valor %s do título %s não cabe nos dez dígitos do código de barras",
                                     {ValorDocumento.Format("#,##0.00"), NossoNumero}));
    std::string value = std::to_string(cents);
    value.insert(0, 10 - value.size(), '0');

    std::string digits;
    digits.reserve(44);
    digits += code;
    digits += '9';
    digits += factor;
    digits += value;
    digits += freeField;

    if (fitted == "021") ChaveASBACE = freeField;
    else ChaveASBACE.clear();

    std::string general = DigitoModulo11(digits, 9, false);
    if (general == "0") general = "1";

    auto barCode = std::make_unique<TblCobCodBar>();
    barCode->Codigo = digits.substr(0, 4) + general + digits.substr(4);
    return barCode;
}

std::string TblTitulo::ModuloHsbc(std::string_view valor1, std::string_view valor2, std::string_view valor3) const {
    return rtl::FloatToStr(rtl::StrToFloat(valor1) + rtl::StrToFloat(valor2) + rtl::StrToFloat(valor3));
}

void TblTitulo::Assign(const TblTitulo& source) {
    OcorrenciaOriginal = source.OcorrenciaOriginal;
    TipoOcorrencia = source.TipoOcorrencia;
    MotivoRejeicaoComando = source.MotivoRejeicaoComando;
    cedente_->Assign(*source.cedente_);
    sacado_->Assign(*source.sacado_);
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

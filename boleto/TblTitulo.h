// TblTitulo: a title of collection (one bank slip) with its payee, payer and
// guarantor, its dates, values and instructions.
//
// The bank-dependent parts (the own number's check digit, the bar code) come
// from the bank class of the payee's bank code, found by name at the first
// read and kept while the code stays the same (BancoDoTitulo.h).
//
//   TblTitulo titulo;
//   titulo.Cedente().ContaBancaria().Banco().SetCodigo("341");
//   titulo.NossoNumero = "12345678";  ...
//   std::string linha = titulo.CodigoBarra()->LinhaDigitavel();
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "boleto/BancoDoTitulo.h"
#include "boleto/FieldText.h"
#include "boleto/SlipTypes.h"
#include "boleto/TblCedente.h"
#include "boleto/TblCobCodBar.h"
#include "boleto/TblPessoa.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

namespace boleto {

class SlipPicture;

class TblTitulo : public rtl::TComponent {
public:
    explicit TblTitulo(rtl::TComponent* owner = nullptr);
    ~TblTitulo() override;

    // A new bar-code object of this title; the caller owns it. Sets
    // ChaveASBACE to the free field for bank 021 and clears it otherwise.
    // Fails with "Os boletos para o banco %s não estão disponíveis" when no
    // bank class serves the code, "A geração de código de barras para títulos
    // do banco %s não está disponível" when the class builds no free field,
    // and with a message naming the field when the due date, the value or the
    // bank's free field does not fit the 44 digits. Bank errors pass unchanged.
    std::unique_ptr<TblCobCodBar> CodigoBarra();

    // The own number's check digit from the bank class. Fails with "Os
    // boletos para o banco %s não estão disponíveis" or "O cálculo do dígito
    // do nosso número para o banco %s não está disponível".
    std::string CalcularDigitoNossoNumero() const;
    std::string DigitoNossoNumero() const { return CalcularDigitoNossoNumero(); }

    // The three texts read as decimal numbers, added, written back as text:
    // ModuloHsbc("1", "2", "3") == "6". rtl::EConvertError for a non-number.
    std::string ModuloHsbc(std::string_view valor1, std::string_view valor2, std::string_view valor3) const;

    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    std::string OcorrenciaOriginal;
    std::string MotivoRejeicaoComando;
    std::string LocalPagamento = "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO";

    // Owned; a setter takes the new object over and frees the old one (a null
    // object is refused with rtl::Exception).
    TblCedente& Cedente() { return *cedente_; }
    const TblCedente& Cedente() const { return *cedente_; }
    void SetCedente(std::unique_ptr<TblCedente> cedente);
    TblPessoa& Sacado() { return *sacado_; }
    const TblPessoa& Sacado() const { return *sacado_; }
    void SetSacado(std::unique_ptr<TblPessoa> sacado);
    // The guarantor is made when first asked for to be changed; until then
    // the const read gives an empty person (see TblPessoa).
    TblPessoa& SacadoAvalista();
    const TblPessoa& SacadoAvalista() const;
    void SetSacadoAvalista(std::unique_ptr<TblPessoa> avalista);

    std::string SeuNumero;
    std::string NossoNumero;
    std::string NumeroDocumento;
    std::string Carteira;
    TAceiteDocumento AceiteDocumento = adNao;
    TImprimeComprovanteEntrega ImprimeComprovanteEntrega = aNao;
    TImprimeFichaRegistro ImprimeFichaRegistro = tNao;
    TEspecieDocumento EspecieDocumento = edRecibo;
    rtl::TDateTime DataProcessamento = 0;
    rtl::TDateTime DataDocumento = 0;
    rtl::TDateTime DataVencimento = 0;
    rtl::TDateTime DataOcorrencia = 0;
    rtl::TDateTime DataCredito = 0;
    rtl::TDateTime DataAbatimento = 0;
    rtl::TDateTime DataDesconto = 0;
    rtl::TDateTime DataMoraJuros = 0;
    rtl::TDateTime DataProtesto = 0;
    rtl::TDateTime DataBaixa = 0;
    Currency ValorDocumento = 0;
    Currency ValorDespesaCobranca = 0;
    Currency ValorAbatimento = 0;
    Currency ValorDesconto = 0;
    Currency ValorMoraJuros = 0;
    Currency ValorIOF = 0;
    Currency ValorOutrasDespesas = 0;
    Currency ValorOutrosCreditos = 0;
    rtl::TStringList Instrucoes;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    Currency DescontoAbatimento = 0;
    Currency ValorCobrado = 0;
    std::string Parcela;
    int TipoIdentificadorBoleto = 4;
    // 0 marks unregistered collection.
    int CobrancaRegistrada = 1;
    // Julian date text used by bank 399.
    std::string DataJuliana;
    // The ASBACE key; set when the bar code of a bank-021 title is read. It
    // is held inside the title: every read of such a title sets it.
    TextoCurto ChaveASBACE;
    // 1: the fillers write the standard observation lines.
    int GeraObsevacaoPadraoVariaveis = 0;

    // Slip output (layouts/BoletoOutput.cpp). The layout is chosen by bank
    // (layouts/SlipFiller.h), filled, and freed at the end, also on failure.
    // Visualizar shows the report preview; Imprimir prints on the layout's
    // printer. GerarPDF writes the PDF into the user's slip folder
    // (layouts/SlipFiles.h), copies the instruction lines into
    // MensagemInstrucao, then prints when Operacao starts with "I" or
    // previews when it starts with "V" (case-sensitive), and returns the
    // file's path; unless OrigemGeracao is "A" the first printer whose name
    // holds "PDF" becomes the layout's printer. A failure leaves no file.
    void Visualizar();
    void Imprimir();
    std::string GerarPDF(std::string_view Operacao, std::string_view OrigemGeracao, rtl::TStringList& MensagemInstrucao);
    // A monochrome picture (96 per inch, 794 x 1123) of page 1 of TBoleto
    // filled from this title whatever its bank; the clearing-sheet part of
    // it: the rectangle from (35, 720) to (762, bottom) stretched into a
    // picture as wide as the page and 719 pixels less high.
    std::shared_ptr<const SlipPicture> ImagemBoleto();
    std::shared_ptr<const SlipPicture> ImagemFichaCompensacao();

    // Copies every property into this title's own objects, except DataJuliana
    // and ChaveASBACE, which keep their values.
    void Assign(const TblTitulo& source);

private:
    std::unique_ptr<TblCedente> cedente_;
    std::unique_ptr<TblPessoa> sacado_;
    std::unique_ptr<TblPessoa> avalista_;
    // The bank class of the last code read; not copied by Assign.
    mutable BancoDoTitulo banco_;
};

}  // namespace boleto

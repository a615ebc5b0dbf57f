// The four slip fillers. They share one walk (own-number check, working
// texts, the bank's texts, instruction lines, report title, then the bands in
// print order); what differs by layout is asked of `Kind` where it matters.
#include "boleto/layouts/SlipFiller.h"

#include <cctype>

#include "boleto/BankDispatch.h"
#include "boleto/FieldText.h"
#include "boleto/layouts/BarCodePicture.h"
#include "boleto/layouts/SlipLogos.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace boleto {

namespace {

using Kind = SlipLayoutKind;

// Masks handed to FormataMascara: 0 marks a digit and a backslash makes the next character
// literal, so a CPF lays out as 000.000.000-00 and a CNPJ as 00.000.000/0000-00.
constexpr const char* kMascaraCPF = "!000\\.000\\.000\\-00;0; ";
constexpr const char* kMascaraCNPJ = "!00\\.000\\.000\\/0000\\-00;0; ";
// A CEP lays out as 00000-000.
constexpr const char* kMascaraCEP = "00000-000;0; ";

// Date zero is a title's "no date": it prints empty, not as 30/12/1899.
std::string Data(rtl::TDateTime d) { return d == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", d); }
// Groups thousands and always shows two decimals; ValorInstrucao adds the "R$ " prefix that only
// the generated instruction lines carry.
std::string Valor(Currency v) { return v.Format("#,##0.00"); }
std::string ValorInstrucao(Currency v) { return "R$ " + Valor(v); }
// The locale's upper-casing of UTF-8 text: ASCII letters and the accented
// Latin-1 small letters (à ... þ, but not ÷), which are the letters of names
// and addresses in Portuguese.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        // ASCII a-z moves down by 32. Every byte of any other UTF-8 sequence is 0x80 or above, so
        // none of them ever matches this branch.
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // "é" is C3 A9 and becomes C3 89, "É": each small letter from A0 to BE lies 0x20 above
            // its capital. B7 is "÷" and is left as it is.
            unsigned char next = static_cast<unsigned char>(out[i + 1]);
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7) out[i + 1] = static_cast<char>(next - 0x20);
            // Skips the byte just examined so it is not read again as a lead byte; a C3 that ends
            // the string is left unchanged.
            ++i;
        }
    }
    return out;
}

// The band suffixes in print order: delivery, receipt, registration,
// compensation.
enum Band { Entrega, Recibo, Ficha, Compensacao };
// These tables are indexed by Band, so their order must match the enum. For example, N(Ficha,
// "txtNossoNumero") gives "txtNossoNumero2", and the receipt's names carry no suffix.
constexpr const char* kSuffix[] = {"Entrega", "", "2", "3"};
constexpr const char* kBandName[] = {"QRBandComprovanteEntrega", "QRSubDetail1", "QRFichaRegistro", "bandDetalhe"};
constexpr const char* kNameLabel[] = {"txtNomeBancoEntrega", "txtNomeBanco", "txtNomeBanco2", "txtNomeBanco3"};

// The banks whose logo is brought in front of the emptied name label.
bool LogoEmFrente(const std::string& banco) {
    // In Logo, 399 and 356 are handled before this list, and 033 is handled before it in the
    // delivery band only.
    static constexpr const char* kBanks[] = {"033", "246", "212", "748", "341", "653", "756", "707",
                                             "224", "643", "329", "604", "457", "094"};
    for (const char* b : kBanks)
        if (banco == b) return true;
    return false;
}

// Returns the first entry whose code matches; a code that is not in the table gives
// SlipLogoId::None.
SlipLogoId LogoDoBanco(const std::string& banco) {
    static constexpr struct {
        const char* code;
        SlipLogoId logo;
    } kLogos[] = {
        {"399", SlipLogoId::L399}, {"356", SlipLogoId::L356}, {"748", SlipLogoId::L748}, {"341", SlipLogoId::L341},
        {"653", SlipLogoId::L653}, {"033", SlipLogoId::L033}, {"246", SlipLogoId::L246}, {"212", SlipLogoId::L212},
        {"756", SlipLogoId::L756}, {"707", SlipLogoId::L707}, {"224", SlipLogoId::L224}, {"643", SlipLogoId::L643},
        {"604", SlipLogoId::L604}, {"329", SlipLogoId::L329}, {"457", SlipLogoId::L457}, {"094", SlipLogoId::L094},
        {"021", SlipLogoId::L021}, {"104", SlipLogoId::L104},
    };
    for (const auto& l : kLogos)
        if (banco == l.code) return l.logo;
    return SlipLogoId::None;
}

// One Filler fills one layout once. The members hold the texts that every band shares, so Run
// computes them all before the first band is filled.
class Filler {
public:
    Filler(TblTitulo& titulo, SlipLayout& layout) : t_(titulo), layout_(layout), kind_(layout.Kind()) {}

    void Run() {
        // Throws before anything is written to the layout.
        VerificarNossoNumero();
        TextosDeTrabalho();
        // Read before TituloDoRelatorio and the bands, because both of them print it.
        nomeBanco_ = Conta().Banco().Nome();
        // Read once, before anything is written from the title: the bar code
        // checks the title (a due date that is no date fails here with the
        // engine's message, not in an instruction line that prints the date),
        // and the digitable lines, the picture and the ASBACE key (which the
        // read sets) all come from this one number.
        codigoBarra_ = t_.CodigoBarra();
        // Computed once; the receipt, the compensation band and the place-of-payment rules all use
        // this same line.
        linha_ = codigoBarra_->LinhaDigitavel();
        // Must come after TextosDeTrabalho, which sets banco_ and correspondente_; those two
        // choose the order of the lines and whether the assignment lines are added.
        LinhasDeInstrucao();
        TituloDoRelatorio();

        // The filler leaves a disabled band's components untouched. The output skips that band and
        // moves the bands below it up.
        SlipBand& entrega = layout_.Band(kBandName[Entrega]);
        entrega.enabled = t_.ImprimeComprovanteEntrega == aSim;
        if (entrega.enabled) PreencherFaixa(Entrega);
        PreencherFaixa(Recibo);
        SlipBand& ficha = layout_.Band(kBandName[Ficha]);
        ficha.enabled = t_.ImprimeFichaRegistro == tSim;
        if (ficha.enabled) PreencherFaixa(Ficha);
        // The receipt and compensation bands are filled in every layout kind.
        PreencherFaixa(Compensacao);

        // Set once, outside the band walk. The 104 layout also carries a second digitable-line
        // field.
        Set("txtLinhaDigitavel3", linha_);
        SlipComponent& barras = layout_.Component("imgCodigoBarras3");
        // The component gets both the exact bar pattern and a picture of it.
        barras.barPattern = codigoBarra_->GerarPadraoBarras();
        barras.picture = ImagemCodigoBarras(*codigoBarra_);
        if (kind_ == Kind::TBoleto104) Set("txtLinhaDigitavel4", linha_);
    }

private:
    const TblContaBancaria& Conta() const { return t_.Cedente().ContaBancaria(); }

    // An empty number fails, and "000" fails as all zeros while "007" passes. Text that is not
    // plain digits goes through StrToFloat and fails when it reads as zero.
    void VerificarNossoNumero() {
        const std::string& nosso = t_.NossoNumero;
        bool zero = true;
        bool digits = !nosso.empty();
        for (char c : nosso) {
            if (c < '0' || c > '9') digits = false;
            else if (c != '0') zero = false;
        }
        // Anything but plain digits is read as a number, which refuses what is none.
        if (!nosso.empty() && !digits) zero = rtl::StrToFloat(nosso) == 0;
        if (nosso.empty() || zero) throw rtl::Exception("Nosso Número em branco ou Inválido (" + nosso + ")!");
    }

    void TextosDeTrabalho() {
        // banco_ is the adjusted code that every bank rule below tests. CodigoBanco, by contrast,
        // prints the account's raw code.
        banco_ = CodigoBancoAjustado(Conta().Banco().Codigo());
        correspondente_ = Conta().BancoCorrespondente;
        // The default is agency, "/" and payee code, e.g. "1234" and "567" give "1234/567".
        // Unregistered slips and 399 on the standard layout print the payee code alone.
        agencia_ = Conta().CodigoAgencia + "/" + t_.Cedente().CodigoCedente;
        if (kind_ == Kind::TBoletoSemRegistro || (kind_ == Kind::TBoleto && banco_ == "399"))
            agencia_ = t_.Cedente().CodigoCedente;
        nosso_ = t_.NossoNumero;
        // With the flag at 1, the own number carries its check digit: "12345" with digit "6" gives
        // "12345-6". Unregistered slips never carry it.
        if (kind_ != Kind::TBoletoSemRegistro && Conta().ImprimirDigitoBoleto == 1)
            nosso_ = t_.NossoNumero + "-" + t_.CalcularDigitoNossoNumero();
        carteira_ = t_.Carteira;
        especie_.clear();
        usoBanco_.clear();
        cip_ = Conta().CIP;
        // The bank-specific formatting runs last, after these defaults are in place.
        FormatarBoletoDoBanco(t_, agencia_, nosso_, carteira_, especie_, usoBanco_);
    }

    void LinhasDeInstrucao() {
        // For 329 on the standard layout, the title's own lines come before the generated ones;
        // for every other case they come after.
        const bool instrucoesPrimeiro = kind_ == Kind::TBoleto && banco_ == "329";
        if (instrucoesPrimeiro)
            for (const auto& l : t_.Instrucoes.Lines()) instrucoes_.Add(l);
        // Each generated line is added only when its value is nonzero, so a title with no protest
        // date, abatement, discount or interest adds none.
        if (t_.GeraObsevacaoPadraoVariaveis == 1) {
            if (t_.DataProtesto != 0) instrucoes_.Add("Protestar em " + Data(t_.DataProtesto));
            // When no abatement date is set, the abatement line uses the due date instead.
            if (t_.ValorAbatimento != 0)
                instrucoes_.Add("Conceder abatimento de " + ValorInstrucao(t_.ValorAbatimento) +
                                " para pagamento até " +
                                Data(t_.DataAbatimento != 0 ? t_.DataAbatimento : t_.DataVencimento));
            if (t_.ValorDesconto != 0) {
                // Without a date, the discount line ends after the amount; the interest line below
                // follows the same rule.
                if (t_.DataDesconto != 0)
                    instrucoes_.Add("Conceder desconto de " + ValorInstrucao(t_.ValorDesconto) +
                                    " para pagamento até " + Data(t_.DataDesconto));
                else
                    instrucoes_.Add("Conceder desconto de " + ValorInstrucao(t_.ValorDesconto));
            }
            if (t_.ValorMoraJuros != 0) {
                if (t_.DataMoraJuros != 0)
                    instrucoes_.Add("Cobrar juros de " + ValorInstrucao(t_.ValorMoraJuros) +
                                    " por dia de atraso para pagamento a partir de " + Data(t_.DataMoraJuros));
                else
                    instrucoes_.Add("Cobrar juros de " + ValorInstrucao(t_.ValorMoraJuros) + " por dia de atraso");
            }
        }
        if (!instrucoesPrimeiro)
            for (const auto& l : t_.Instrucoes.Lines()) instrucoes_.Add(l);
        // The assignment notice tells the payer whom to pay: the memo prints
        // it whole and leaves out the title's own lines instead.
        if (correspondente_ == "320" && kind_ != Kind::TBoleto021) {
            const TblCedente& c = t_.Cedente();
            const TblEndereco& e = c.Endereco();
            // Counts the lines this block adds: three, or two on unregistered slips, which leave
            // out the notice line. keepLines then keeps these last lines whole in the memo.
            const int antes = instrucoes_.Count();
            if (kind_ != Kind::TBoletoSemRegistro)
                instrucoes_.Add("Titulo cedido fiduciariamente, não pagar diretamente a " + c.RazaoSocial);
            instrucoes_.Add(c.RazaoSocial + " CNPJ: " + c.NumeroCPFCGC);
            instrucoes_.Add(e.Rua + ", " + e.Numero + " - " + e.CEP() + " " + e.Bairro + " " + e.Cidade + " " +
                            e.Estado());
            linhasDoCorrespondente_ = static_cast<size_t>(instrucoes_.Count() - antes);
        }
    }

    void TituloDoRelatorio() {
        // The two titles differ only in the leading space and the separator before the bank name.
        if (kind_ == Kind::TBoletoSemRegistro)
            layout_.ReportTitle =
                "Cobrança - " + t_.NumeroDocumento + " - " + nomeBanco_ + " - Sacado: " + t_.Sacado().Nome;
        else
            layout_.ReportTitle =
                " Cobrança - " + t_.NumeroDocumento + "  " + nomeBanco_ + " - Sacado: " + t_.Sacado().Nome;
    }

    // Writes the text of one named component. N builds a band's name from a base name and that
    // band's suffix.
    void Set(const std::string& name, std::string text) { layout_.Component(name).text = std::move(text); }
    std::string N(Band b, const char* base) const { return std::string(base) + kSuffix[b]; }

    // Step a: the name label and the logos of one band.
    void NomeELogo(Band b) {
        if (kind_ == Kind::TBoleto021) return;  // the Banestes picture stays; no name labels
        // Has() guards a layout that has no name label in this band.
        if (layout_.Has(kNameLabel[b])) Set(kNameLabel[b], nomeBanco_);
        // Runs after the name is written, so Logo can empty or resize the label.
        const std::string logo = Logo(b);
        // A logo shown stands for the bank's name: the label keeps the name
        // (the place-of-payment title reads it) but does not print, so none of
        // it shows beside or above a logo smaller than the label (399's, at its
        // own size) nor across a logo below it in z-order.
        if (!logo.empty() && layout_.Has(kNameLabel[b])) layout_.Component(kNameLabel[b]).visible = false;
    }

    // The band's logo by bank (emptying the others, and the name label where
    // the bank's rule says so); the name of the picture shown, or empty.
    std::string Logo(Band b) {
        // Every picture in the band is cleared first. restore then puts back the design of the
        // single picture wanted, so each call shows at most one logo.
        SlipBand& band = layout_.Band(kBandName[b]);
        for (auto& c : band.components)
            if (c.kind == SlipComponentKind::Picture) c.picture = nullptr;

        // Takes the first visible picture in the band with that logo id. When none matches, it
        // returns empty and the band shows no logo.
        auto restore = [&](SlipLogoId logo) -> std::string {
            for (auto& c : band.components)
                if (c.kind == SlipComponentKind::Picture && c.logo == logo && c.visible) {
                    c.picture = c.design;
                    return c.name;
                }
            return {};
        };
        // On the 104 layout the label is emptied and the 104 logo is shown, whatever the account's
        // bank.
        if (kind_ == Kind::TBoleto104) {
            Set(kNameLabel[b], "");
            return restore(SlipLogoId::L104);
        }
        // Unregistered slips show the 399 logo, and the label keeps its text.
        if (kind_ == Kind::TBoletoSemRegistro) return restore(SlipLogoId::L399);
        SlipComponent& rotulo = layout_.Component(kNameLabel[b]);
        // 399 and 356 show their logo without any z-order change. The label keeps the name, and
        // NomeELogo then hides it.
        if (banco_ == "399" || banco_ == "356") return restore(LogoDoBanco(banco_));
        // The delivery band of 033 shows no logo, only the name at 15 points.
        if (b == Entrega && banco_ == "033") {
            rotulo.fontSize = 15;
        } else if (LogoEmFrente(banco_)) {
            std::string name = restore(LogoDoBanco(banco_));
            // 707 and 224 have no delivery-band picture: the band keeps the name.
            if (!name.empty()) {
                // The logo is lifted above everything else and the label is emptied, so no text
                // crosses it.
                layout_.BringToFront(name);
                Set(kNameLabel[b], "");
            }
            return name;
        } else if (banco_ == "004") {
            rotulo.fontSize = 8;
        } else {
            rotulo.fontSize = 10;
        }
        return {};
    }

    // Step b: the title of the place of payment.
    void TituloLocalPagamento(Band b) {
        if (kind_ == Kind::TBoleto021) return;
        // The last branch reads the name label's text, so this step must run after NomeELogo.
        std::string titulo;
        if (kind_ == Kind::TBoleto104) titulo = "Local de Pagamento";
        else if (kind_ == Kind::TBoletoSemRegistro || banco_ == "399")
            titulo = "Local de Pagamento (Pagar preferencialmente em agência do HSBC)";
        else if (banco_ == "341") titulo = "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)";
        else if (banco_ == "409") titulo = "Local de Pagamento:   Até o vencimento pagável em qualquer Banco.";
        else if (banco_ == "001" || banco_ == "329" ||
                 (banco_ == "237" && (correspondente_ == "229" || correspondente_ == "707")))
            titulo = "Local de Pagamento";
        else
            titulo = "Local de Pagamento (Pagável preferencialmente em qualquer Agência " +
                     layout_.Component(kNameLabel[b]).text + ")";
        Set(N(b, "lblLocalPagamento"), titulo);
    }

    // Step c.
    std::string CodigoBanco() const {
        // On the standard layout these banks get fixed check digits. Otherwise the result is the
        // raw code and the bank's digit, e.g. "001" and "9" give "001-9".
        const TblBanco& banco = Conta().Banco();
        if (kind_ == Kind::TBoleto) {
            if (banco_ == "237" && correspondente_ == "229") return "237-2";
            if (banco_ == "237" && correspondente_ == "707") return "237-4";
            if (banco_ == "094") return "094-1";
            if (banco_ == "748") return "748-X";
            if (banco_ == "329") return "329-8";
        }
        return banco.Codigo() + "-" + banco.Digito();
    }

    // The payee's name line of a band: the name, then what tells the payer
    // whom the slip is paid to (the payee's CNPJ, or the 707 note), which
    // prints whole however long the name (SlipComponent::keepBytes).
    void NomeCedente(Band b) {
        const TblCedente& c = t_.Cedente();
        // depois is the tail that must print whole; keepBytes counts its size in bytes.
        std::string depois;
        // On unregistered slips the 707 note goes in every band. Otherwise the CNPJ follows the
        // name in every band except delivery, whatever the correspondent.
        if (kind_ == Kind::TBoletoSemRegistro) {
            if (correspondente_ == "707") depois = " / BANCO DAYCOVAL S.A";
            else if (b != Entrega && !c.NumeroCPFCGC.empty()) depois = "      CNPJ: " + c.NumeroCPFCGC;
        } else {
            // In the 021 layout the 707 note goes only in the registration band, and the 637 CNPJ
            // also skips delivery. For example, 021 with 707 puts no note on the receipt but one
            // on the registration band.
            const bool regra707 = kind_ != Kind::TBoleto021 || b == Ficha;
            const bool regra637 = b != Entrega && regra707;
            if (regra707 && correspondente_ == "707") depois = " / BANCO DAYCOVAL S.A";
            else if (regra637 && correspondente_ == "637" && !c.NumeroCPFCGC.empty())
                depois = "      CNPJ: " + c.NumeroCPFCGC;
        }
        SlipComponent& nome = layout_.Component(N(b, "txtNomeCedente"));
        nome.text = Upper(c.Nome) + depois;
        nome.keepBytes = depois.size();
    }

    void EnderecoCedente(Band b) {
        // The delivery band and unregistered slips keep the design's positions.
        if (kind_ == Kind::TBoletoSemRegistro || b == Entrega) return;
        // Shown: address y, name y, title y; hidden: name y, title y.
        static constexpr int kShown[4][3] = {{0, 0, 0}, {74, 61, 63}, {72, 59, 61}, {76, 63, 65}};
        static constexpr int kHidden[4][2] = {{0, 0}, {71, 61}, {68, 59}, {72, 61}};
        const std::string endereco = t_.Cedente().EnderecoCedente;
        // The address never shows in the 021 compensation band.
        const bool mostrar = !endereco.empty() && !(kind_ == Kind::TBoleto021 && b == Compensacao);
        SlipComponent& campo = layout_.Component(N(b, "txtEnderecoCedente"));
        SlipComponent& nome = layout_.Component(N(b, "txtNomeCedente"));
        SlipComponent& titulo = layout_.Component(N(b, "lblNomeCedente"));
        if (mostrar) {
            campo.text = endereco;
            campo.visible = true;
            campo.y = kShown[b][0];
            nome.x = 48;
            nome.y = kShown[b][1];
            titulo.y = kShown[b][2];
        } else {
            campo.text.clear();
            campo.visible = false;
            nome.x = 8;
            nome.y = kHidden[b][0];
            titulo.y = kHidden[b][1];
            // The hidden field is also sent beneath the other components.
            layout_.SendToBack(N(b, "txtEnderecoCedente"));
        }
    }

    std::string CpfCnpjSacado() const {
        const TblPessoa& s = t_.Sacado();
        // tiOutro prints the bare number, with no prefix or mask.
        switch (s.TipoInscricao) {
        case tiPessoaFisica: return "CPF: " + FormataMascara(kMascaraCPF, s.NumeroCPFCGC);
        case tiPessoaJuridica: return "CNPJ: " + FormataMascara(kMascaraCNPJ, s.NumeroCPFCGC);
        case tiOutro: break;
        }
        return s.NumeroCPFCGC;
    }

    void PreencherFaixa(Band b) {
        NomeELogo(b);
        TituloLocalPagamento(b);
        // Runs after the two steps above, in the same order in every band.
        Set(N(b, "txtCodigoBanco"), CodigoBanco());
        {
            SlipComponent& local = layout_.Component(N(b, "txtLocalPagamento"));
            // 409 on the standard layout keeps the place of payment's case; every other case
            // upper-cases it.
            local.text = (kind_ == Kind::TBoleto && banco_ == "409") ? t_.LocalPagamento : Upper(t_.LocalPagamento);
            // The delivery band and the other two kinds keep the design's size. 001 on the
            // standard layout gets 7 points, and the rest get 8.
            if (b != Entrega && (kind_ == Kind::TBoleto || kind_ == Kind::TBoleto021))
                local.fontSize = (kind_ == Kind::TBoleto && banco_ == "001") ? 7 : 8;
        }
        const bool semRegistro = kind_ == Kind::TBoletoSemRegistro;
        // Unregistered slips and 399 on the standard layout print "REAL" as the currency.
        const std::string moeda = (semRegistro || (kind_ == Kind::TBoleto && banco_ == "399")) ? "REAL" : "R$";
        // The processing date is the day the layout is filled, not a date of the title.
        const std::string processamento = Data(rtl::Today());

        Set(N(b, "txtDataVencimento"), Data(t_.DataVencimento));
        NomeCedente(b);
        Set(N(b, "txtAgenciaCodigoCedente"), agencia_);
        Set(N(b, "txtNumeroDocumento"), t_.NumeroDocumento);
        Set(N(b, "txtNossoNumero"), nosso_);
        Set(N(b, "txtEspecieMoeda"), moeda);
        Set(N(b, "txtValorDocumento"), Valor(t_.ValorDocumento));
        Set(N(b, "txtSacadoNome"), Upper(t_.Sacado().Nome));
        // The delivery band gets only the fields above plus its processing date.
        if (b == Entrega) {
            Set("txtDataProcessamentoEntrega", processamento);
            return;
        }
        if (semRegistro) Set(N(b, "txtParcela"), t_.Parcela);
        EnderecoCedente(b);
        if (b == Recibo && semRegistro) {
            Set("txtCedenteRuaNumeroComplementoBairro", t_.Cedente().Endereco().Rua);
            Set("txtCedenteCEPEstado", t_.Cedente().Endereco().Complemento);
        }
        // Only the receipt band has the digitable line and the payer titles.
        if (b == Recibo && (kind_ == Kind::TBoleto || kind_ == Kind::TBoleto021)) TitulosDoRecibo();

        Set(N(b, "lblInstrucoes"), TituloInstrucoes(b));
        Set(N(b, "txtDataDocumento"), Data(t_.DataDocumento));
        // The registration band's field is named txtCip2, so its name is not built by N.
        if (kind_ == Kind::TBoleto || kind_ == Kind::TBoleto021) Set(b == Ficha ? "txtCip2" : N(b, "txtCIP"), cip_);
        // Unregistered slips leave the kind, acceptance and processing date empty. 399 on the
        // standard layout prints "PD" as the kind.
        Set(N(b, "txtEspecieDocumento"),
            semRegistro ? "" : (kind_ == Kind::TBoleto && banco_ == "399") ? "PD" : especie_);
        Set(N(b, "txtAceite"), semRegistro ? "" : t_.AceiteDocumento == adSim ? "S" : "N");
        Set(N(b, "txtDataProcessamento"), semRegistro ? "" : processamento);
        Set(N(b, "txtUsoBanco"), usoBanco_);
        Set(N(b, "txtQuantidadeMoeda"), "");
        Set(N(b, "txtValorMoeda"), "");
        Set(N(b, "txtValorDescontoAbatimentoB"), "");
        Set(N(b, "txtValorMoraMulta"), "");
        SlipComponent& instrucoes = layout_.Component(N(b, "txtInstrucoes"));
        // Each band receives a copy of the same instruction lines, together with the count of
        // correspondent lines at the end that must print whole.
        instrucoes.lines = instrucoes_;
        instrucoes.keepLines = linhasDoCorrespondente_;
        Set(N(b, "txtCarteira"),
            (kind_ == Kind::TBoleto && banco_ == "033" && carteira_ == "101") ? "RCR" : carteira_);
        // These amounts print only when positive; zero or a negative value leaves the field empty.
        Set(N(b, "txtValorDescontoAbatimento"), t_.DescontoAbatimento > 0 ? Valor(t_.DescontoAbatimento) : "");
        Set(N(b, "txtValorCobrado"), t_.ValorCobrado > 0 ? Valor(t_.ValorCobrado) : "");
        Set(N(b, "txtValorMoraMultaB"), t_.ValorOutrosCreditos > 0 ? Valor(t_.ValorOutrosCreditos) : "");
        Set(N(b, "txtSacadoCPFCGC"), CpfCnpjSacado());
        const TblEndereco& e = t_.Sacado().Endereco();
        Set(N(b, "txtSacadoRuaNumeroComplemento"), Upper(e.Rua + ", " + e.Numero + "   " + e.Complemento));
        Set(N(b, "txtSacadoCEPBairroCidadeEstado"),
            Upper(FormataMascara(kMascaraCEP, e.CEP()) + "    " + e.Bairro + "    " + e.Cidade + "    " + e.Estado()));
        // The write-off code repeats the own number. It is blank on unregistered slips and on
        // unregistered 399 slips.
        const bool semBaixa = semRegistro || (kind_ == Kind::TBoleto && banco_ == "399" && t_.CobrancaRegistrada == 0);
        Set(N(b, "txtCodigoBaixa"), semBaixa ? "" : nosso_);
        // The registration band has no guarantor fields.
        if (b != Ficha) Avalista(b);
        // Runs after these fields were set, so for unregistered 341 slips it blanks them and the
        // two labels.
        if (kind_ == Kind::TBoleto && banco_ == "341" && t_.CobrancaRegistrada == 0) {
            for (const char* base : {"txtCarteira", "txtValorDescontoAbatimento", "txtValorCobrado",
                                     "txtValorMoraMultaB", "lblOutrasDeducoes", "lblOutrosAcrescimos"})
                Set(N(b, base), "");
        }
        if (kind_ == Kind::TBoleto021) {
            // Index 0 is never read, because the delivery band returned earlier. The key was set
            // when Run read the bar code.
            static constexpr const char* kAsbace[] = {"", "txtChaveASBACE1", "txtChaveASBACE2", "txtChaveASBACE3"};
            Set(kAsbace[b], "CHAVE ASBACE: " + t_.ChaveASBACE);
        }
    }

    void TitulosDoRecibo() {
        SlipComponent& linha = layout_.Component("txtLinhaDigitavel");
        SlipComponent& pagador = layout_.Component("lblReciboPagador");
        SlipComponent& sacado = layout_.Component("lblReciboSacado");
        // When the flag is "1", the receipt shows the digitable line under "Recibo Pagador" on top
        // and hides the payer label. Otherwise it does the reverse: the line is emptied, hidden
        // and sent back.
        if (t_.Cedente().LinhaDigitavelRecibPagador == "1") {
            linha.text = linha_;
            linha.visible = true;
            pagador.visible = true;
            pagador.text = "Recibo Pagador";
            sacado.visible = false;
            layout_.BringToFront("txtLinhaDigitavel");
            layout_.SendToBack("lblReciboSacado");
        } else {
            linha.text.clear();
            linha.visible = false;
            sacado.visible = true;
            pagador.text.clear();
            pagador.visible = false;
            layout_.SendToBack("txtLinhaDigitavel");
            layout_.BringToFront("lblReciboSacado");
        }
    }

    std::string TituloInstrucoes(Band b) const {
        // Responsibility falls on the guarantor when the account's flag is "S". The 104 layout
        // uses shorter texts, and only its registration band's text ends in a period.
        const bool avalista = Conta().BoletoResponsabilidade == "S";
        if (kind_ == Kind::TBoleto104) {
            if (!avalista) return "Instruções (Texto de Responsabilidade do Beneficiário)";
            return b == Ficha ? "Instruções (Texto de Responsabilidade do Sacador/Avalista.)"
                              : "Instruções (Texto de Responsabilidade do Sacador/Avalista)";
        }
        return avalista
                   ? "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do Sacador/Avalista.)"
                   : "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)";
    }

    void Avalista(Band b) {
        const TblPessoa& a = t_.SacadoAvalista();
        // With a guarantor name, the number is masked as a CNPJ. Without one, both fields and
        // their label are blanked.
        if (!a.Nome.empty()) {
            Set(N(b, "txtSacadoAvalistaNome"), Upper(a.Nome));
            Set(N(b, "txtSacadoAvalistaCPFCGC"), "CNPJ: " + FormataMascara(kMascaraCNPJ, a.NumeroCPFCGC));
        } else {
            Set(N(b, "txtSacadoAvalistaNome"), "");
            Set(N(b, "txtSacadoAvalistaCPFCGC"), "");
            Set(N(b, "lblSacadoAvalista"), "");
        }
    }

    // The title is read through this reference throughout, and the layout is written in place.
    TblTitulo& t_;
    SlipLayout& layout_;
    Kind kind_;
    std::string banco_, correspondente_, nomeBanco_;
    std::string agencia_, nosso_, carteira_, especie_, usoBanco_, cip_;
    rtl::TStringList instrucoes_;
    size_t linhasDoCorrespondente_ = 0;  // the last lines of instrucoes_
    // Owns the bar code read once in Run; the digitable line, the bar pattern and the picture all
    // come from it.
    std::unique_ptr<TblCobCodBar> codigoBarra_;
    std::string linha_;
};

// A layout of another kind is refused, naming its class and the expected kind, before any filling
// starts. Each call builds a fresh Filler, so nothing carries over between fills.
void Preencher(TblTitulo& titulo, SlipLayout& layout, SlipLayoutKind expected) {
    if (layout.Kind() != expected)
        throw rtl::Exception(std::string("O layout ") + layout.ClassName() + " não é um " + SlipLayoutName(expected));
    Filler(titulo, layout).Run();
}

}  // namespace

// One entry point per layout kind; each one refuses a layout of a different kind.
void PreencherBoleto(TblTitulo& titulo, SlipLayout& layout) { Preencher(titulo, layout, Kind::TBoleto); }
void PreencherBoleto104(TblTitulo& titulo, SlipLayout& layout) { Preencher(titulo, layout, Kind::TBoleto104); }
void PreencherBoleto021(TblTitulo& titulo, SlipLayout& layout) { Preencher(titulo, layout, Kind::TBoleto021); }
void PreencherBoletoSemRegistro(TblTitulo& titulo, SlipLayout& layout) {
    Preencher(titulo, layout, Kind::TBoletoSemRegistro);
}

// Uses the same adjusted code as the filler. Unregistered 399 slips get their own layout, 104 and
// 021 get theirs, and every other bank gets the standard one.
SlipLayoutKind EscolherLayout(const TblTitulo& titulo) {
    const std::string banco = CodigoBancoAjustado(titulo.Cedente().ContaBancaria().Banco().Codigo());
    if (banco == "399" && titulo.CobrancaRegistrada == 0) return Kind::TBoletoSemRegistro;
    if (banco == "104") return Kind::TBoleto104;
    if (banco == "021") return Kind::TBoleto021;
    return Kind::TBoleto;
}

void PreencherLayout(TblTitulo& titulo, SlipLayout& layout) {
    // Dispatches on the layout's own kind, so Preencher's kind check passes here; the caller picks
    // that kind with EscolherLayout.
    switch (layout.Kind()) {
    case Kind::TBoleto: PreencherBoleto(titulo, layout); break;
    case Kind::TBoleto104: PreencherBoleto104(titulo, layout); break;
    case Kind::TBoleto021: PreencherBoleto021(titulo, layout); break;
    case Kind::TBoletoSemRegistro: PreencherBoletoSemRegistro(titulo, layout); break;
    }
}

}  // namespace boleto

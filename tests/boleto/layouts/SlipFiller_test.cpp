// The slip fillers: what each layout's fields hold after filling a title, by
// the rules of the slip-filling tables (bank codes, place-of-payment titles,
// logos, instruction lines, masks, the correspondents, the bank-specific
// layouts), and the refusals.
#include <gtest/gtest.h>

#include <limits>

#include "PayeeCode.h"
#include "SlipTitles.h"
#include "boleto/layouts/SlipFiller.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"

namespace boleto::testing {
namespace {

// Fixture on SlipTest with two helpers that the tests below share, so each test starts from the
// bank's own complete title and its own layout kind.
class SlipFiller : public SlipTest {
protected:
    // A filled layout of the title's own kind.
    static SlipLayout Filled(TblTitulo& t) {
        // The kind comes from EscolherLayout, so each test checks the layout the title itself
        // would print on, which for 104, 021 and unregistered 399 is not TBoleto.
        SlipLayout layout(EscolherLayout(t));
        PreencherLayout(t, layout);
        return layout;
    }
    // Builds the slip tests' title for the bank and applies that bank's fill from SlipBankOf, so
    // agency, payee code and portfolio are the ones the bank prints.
    static std::unique_ptr<TblTitulo> Title(const char* bank) { return SlipTitle(bank, SlipBankOf(bank).fill); }
};

// Only 399 switches layout on the registration flag; 104 and 021 get their own layout either way,
// and "21" without its leading zero still picks TBoleto021. An unknown or empty code falls back to
// TBoleto.
TEST_F(SlipFiller, LayoutChoiceByBank) {
    struct Row {
        const char* bank;
        int registrada;
        SlipLayoutKind expected;
    } rows[] = {
        {"399", 1, SlipLayoutKind::TBoleto},   {"399", 0, SlipLayoutKind::TBoletoSemRegistro},
        {"104", 1, SlipLayoutKind::TBoleto104}, {"104", 0, SlipLayoutKind::TBoleto104},
        {"021", 1, SlipLayoutKind::TBoleto021}, {"21", 0, SlipLayoutKind::TBoleto021},
        {"341", 0, SlipLayoutKind::TBoleto},   {"001", 1, SlipLayoutKind::TBoleto},
        {"", 1, SlipLayoutKind::TBoleto},
    };
    // Each row builds a bare title with only the bank code and the registration flag set, so
    // nothing else can steer the choice.
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.bank) + "/" + std::to_string(r.registrada));
        TblTitulo t;
        t.Cedente().ContaBancaria().Banco().SetCodigo(r.bank);
        t.CobrancaRegistrada = r.registrada;
        EXPECT_EQ(EscolherLayout(t), r.expected);
    }
}

// The message echoes the rejected value between parentheses, e.g. "0000" gives "Nosso Número em
// branco ou Inválido (0000)!".
TEST_F(SlipFiller, EmptyOrZeroOwnNumberStopsBeforeFilling) {
    for (const char* nosso : {"", "0", "0000"}) {
        SCOPED_TRACE(nosso);
        auto t = Title("341");
        t->NossoNumero = nosso;
        SlipLayout layout(SlipLayoutKind::TBoleto);
        try {
            PreencherBoleto(*t, layout);
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Nosso Número em branco ou Inválido (") + nosso + ")!");
        }
        // The due date field still holds its caption and the bank code its "000-0" placeholder,
        // which shows the own number is checked before any field is written.
        EXPECT_EQ(layout.Component("txtDataVencimento3").text, "Data Vencimento");
        EXPECT_EQ(layout.Component("txtCodigoBanco3").text, "000-0");
    }
    auto t = Title("341");
    // "12A" is neither empty nor zero, so it passes that check and fails instead as a number
    // conversion, with EConvertError rather than the blank-number message.
    t->NossoNumero = "12A";
    SlipLayout layout(SlipLayoutKind::TBoleto);
    EXPECT_THROW(PreencherBoleto(*t, layout), rtl::EConvertError);
}

// The wording of the failure depends on ImprimirDigitoBoleto: 0 gives the "banco ... não está
// disponível" message, 1 the "boletos ... não estão disponíveis" one.
TEST_F(SlipFiller, BankWithoutClassFailsWithTheBankMessages) {
    auto t = Title("341");
    t->Cedente().ContaBancaria().Banco().SetCodigo("999");
    SlipLayout layout(SlipLayoutKind::TBoleto);
    try {
        PreencherBoleto(*t, layout);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "O banco 999 não está disponível");
    }
    t->Cedente().ContaBancaria().ImprimirDigitoBoleto = 1;
    // A fresh layout for the second attempt, so the first failure cannot leave the layout in a
    // state that changes the second.
    SlipLayout again(SlipLayoutKind::TBoleto);
    try {
        PreencherBoleto(*t, again);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Os boletos para o banco 999 não estão disponíveis");
    }
}

TEST_F(SlipFiller, FieldsOfTheDefaultLayout) {
    auto t = Title("341");
    t->Cedente().ContaBancaria().ImprimirDigitoBoleto = 1;
    // 1300 must print with thousands separator as "1.300,00"; the negative rebate leaves its field
    // empty rather than printing a minus.
    t->ValorCobrado = 1300;
    t->DescontoAbatimento = -5;
    SlipLayout l = Filled(*t);
    EXPECT_EQ(l.ReportTitle, " Cobrança - NF-1001  Banco Itaú S.A. - Sacado: João da Silva");
    // Itaú writes its portfolio before the own number.
    const std::string nosso = "109/12345678-" + t->CalcularDigitoNossoNumero();
    // The empty suffix is the receipt copy and "3" the compensation band, and every field must
    // match between them.
    for (const char* s : {"", "3"}) {
        SCOPED_TRACE(std::string("suffix ") + s);
        auto f = [&](const char* base) { return l.Component(std::string(base) + s).text; };
        EXPECT_EQ(f("txtDataVencimento"), "15/03/2024");
        EXPECT_EQ(f("txtDataDocumento"), "01/03/2024");
        EXPECT_EQ(f("txtDataProcessamento"), "05/03/2024");
        EXPECT_EQ(f("txtValorDocumento"), "1.234,56");
        EXPECT_EQ(f("txtValorCobrado"), "1.300,00");
        EXPECT_EQ(f("txtValorDescontoAbatimento"), "");
        EXPECT_EQ(f("txtNossoNumero"), nosso);
        EXPECT_EQ(f("txtCodigoBaixa"), nosso);
        EXPECT_EQ(f("txtEspecieMoeda"), "R$");
        EXPECT_EQ(f("txtAceite"), "N");
        EXPECT_EQ(f("txtNomeCedente"), "TRANSPORTES KELVO LTDA");
        EXPECT_EQ(f("txtSacadoNome"), "JOÃO DA SILVA");
        EXPECT_EQ(f("txtSacadoCPFCGC"), "CPF: 123.456.789-01");
        EXPECT_EQ(f("txtSacadoRuaNumeroComplemento"), "RUA DAS FLORES, 100   SALA 2");
        EXPECT_EQ(f("txtSacadoCEPBairroCidadeEstado"), "29010-120    CENTRO    VITÓRIA    ES");
        EXPECT_EQ(f("txtLocalPagamento"), "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
        EXPECT_EQ(f("lblLocalPagamento"), "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)");
        EXPECT_EQ(f("lblSacadoAvalista"), "");
        // 8 pt here for Itaú, while bank 001 keeps the layout's 7 pt in the next test.
        EXPECT_EQ(l.Component(std::string("txtLocalPagamento") + s).fontSize, 8);
    }
    // The digitable line and the bar pattern come from the title's own CodigoBarra, so layout and
    // title cannot disagree; the bar picture is drawn at 405 by 50.
    auto bar = t->CodigoBarra();
    EXPECT_EQ(l.Component("txtLinhaDigitavel3").text, bar->LinhaDigitavel());
    EXPECT_EQ(l.Component("imgCodigoBarras3").barPattern, bar->GerarPadraoBarras());
    ASSERT_TRUE(l.Component("imgCodigoBarras3").picture);
    EXPECT_EQ(l.Component("imgCodigoBarras3").picture->Width(), 405);
    EXPECT_EQ(l.Component("imgCodigoBarras3").picture->Height(), 50);
    // The payee asked for no digitable line on the receipt.
    EXPECT_FALSE(l.Component("txtLinhaDigitavel").visible);
    EXPECT_TRUE(l.Component("lblReciboSacado").visible);
    EXPECT_FALSE(l.Component("lblReciboPagador").visible);
    // A new title prints neither the delivery proof nor the registration form.
    EXPECT_FALSE(l.Band("QRBandComprovanteEntrega").enabled);
    EXPECT_FALSE(l.Band("QRFichaRegistro").enabled);
    // The disabled delivery band's bank code keeps its "000-0" placeholder, so a band that is not
    // printed is not filled either.
    EXPECT_EQ(l.Component("txtCodigoBancoEntrega").text, "000-0");
}

// Asking for the delivery proof and the registration form enables both bands and fills their
// fields from the same title values as the slip.
TEST_F(SlipFiller, BandsPrintedOnRequestAreFilledToo) {
    auto t = Title("001");
    t->ImprimeComprovanteEntrega = aSim;
    t->ImprimeFichaRegistro = tSim;
    t->Cedente().LinhaDigitavelRecibPagador = "1";
    SlipLayout l = Filled(*t);
    EXPECT_TRUE(l.Band("QRBandComprovanteEntrega").enabled);
    EXPECT_TRUE(l.Band("QRFichaRegistro").enabled);
    EXPECT_EQ(l.Component("txtDataVencimentoEntrega").text, "15/03/2024");
    EXPECT_EQ(l.Component("txtDataProcessamentoEntrega").text, "05/03/2024");
    EXPECT_EQ(l.Component("txtSacadoNome2").text, "JOÃO DA SILVA");
    EXPECT_EQ(l.Component("lblLocalPagamento2").text, "Local de Pagamento");
    EXPECT_EQ(l.Component("txtLocalPagamento2").fontSize, 7);
    EXPECT_EQ(l.Component("txtLocalPagamentoEntrega").fontSize, 7);  // the layout's font
    // With the flag set the receipt's digitable line is the very text of the compensation band's.
    EXPECT_EQ(l.Component("txtLinhaDigitavel").text, l.Component("txtLinhaDigitavel3").text);
    EXPECT_TRUE(l.Component("txtLinhaDigitavel").visible);
    EXPECT_EQ(l.Component("lblReciboPagador").text, "Recibo Pagador");
    EXPECT_FALSE(l.Component("lblReciboSacado").visible);
}

// The bank code printed is normally Codigo-Digito, but correspondents 229 and 707 on Bradesco
// replace the digit (237-2, 237-4), and some banks carry a fixed code; the place-of-payment title
// also varies by bank.
TEST_F(SlipFiller, BankCodeAndPlaceOfPaymentTitleByBank) {
    struct Row {
        const char* bank;
        const char* correspondent;
        const char* code;   // empty: Codigo-Digito
        const char* title;
    } rows[] = {
        {"237", "229", "237-2", "Local de Pagamento"},
        {"237", "707", "237-4", "Local de Pagamento"},
        {"237", "", "", "Local de Pagamento (Pagável preferencialmente em qualquer Agência BRADESCO S.A.)"},
        {"094", "", "094-1", "Local de Pagamento (Pagável preferencialmente em qualquer Agência )"},
        {"748", "", "748-X", "Local de Pagamento (Pagável preferencialmente em qualquer Agência )"},
        {"329", "", "329-8", "Local de Pagamento"},
        {"001", "", "", "Local de Pagamento"},
        {"399", "", "", "Local de Pagamento (Pagar preferencialmente em agência do HSBC)"},
        {"409", "", "", "Local de Pagamento:   Até o vencimento pagável em qualquer Banco."},
        {"004", "", "", "Local de Pagamento (Pagável preferencialmente em qualquer Agência BANCO DO NORDESTE)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.bank) + "/" + r.correspondent);
        auto t = Title(r.bank);
        t->Cedente().ContaBancaria().BancoCorrespondente = r.correspondent;
        // Only the 229 correspondent row sets its own payee code.
        if (std::string(r.correspondent) == "229") t->Cedente().CodigoCedente = "7654321";
        SlipLayout l = Filled(*t);
        // An empty expected code stands for the bank's own code and digit, read back from the
        // title so the row need not repeat them.
        std::string code = *r.code ? r.code : t->Cedente().ContaBancaria().Banco().Codigo() + "-" +
                                                  t->Cedente().ContaBancaria().Banco().Digito();
        EXPECT_EQ(l.Component("txtCodigoBanco").text, code);
        EXPECT_EQ(l.Component("txtCodigoBanco3").text, code);
        EXPECT_EQ(l.Component("lblLocalPagamento3").text, r.title);
    }
}

TEST_F(SlipFiller, LogosAndNameLabelsByBank) {
    // Itaú: its logo in front of the emptied name label, every other logo empty.
    {
        auto t = Title("341");
        t->ImprimeComprovanteEntrega = aSim;
        SlipLayout l = Filled(*t);
        for (const char* logo : {"imgNomeBancoEntregaItau", "imgNomeBancoItau", "imgNomeBancoItau3"})
            EXPECT_TRUE(l.Component(logo).picture) << logo;
        EXPECT_FALSE(l.Component("imgNomeBancoSicredi3").picture);
        EXPECT_FALSE(l.Component("imgNomeBanco03").picture);
        EXPECT_EQ(l.Component("txtNomeBanco3").text, "");
        // The Itaú logo being the band's last component pins its place among the band's
        // components, after the emptied name label.
        EXPECT_EQ(l.Band("bandDetalhe").components.back().name, "imgNomeBancoItau3");
    }
    // HSBC: the default picture and the name; Nordeste: no logo at 8 pt.
    {
        auto t = Title("399");
        SlipLayout l = Filled(*t);
        EXPECT_TRUE(l.Component("imgNomeBanco03").picture);
        // The label keeps the name for the place-of-payment title, but the logo shows instead.
        EXPECT_EQ(l.Component("txtNomeBanco3").text, "HSBC");
        EXPECT_FALSE(l.Component("txtNomeBanco3").visible);
        EXPECT_EQ(l.Component("txtEspecieDocumento3").text, "PD");
        EXPECT_EQ(l.Component("txtEspecieMoeda3").text, "REAL");
    }
    {
        auto t = Title("004");
        SlipLayout l = Filled(*t);
        // Every Picture-kind component of the detail band is checked, so no logo of any bank slips
        // through for Nordeste, which prints its name in text at 8 pt.
        for (const auto& c : l.Band("bandDetalhe").components)
            if (c.kind == SlipComponentKind::Picture) {
                EXPECT_FALSE(c.picture) << c.name;
            }
        EXPECT_EQ(l.Component("txtNomeBanco3").fontSize, 8);
        EXPECT_EQ(l.Component("txtNomeBanco3").text, "BANCO DO NORDESTE");
        EXPECT_TRUE(l.Component("txtNomeBanco3").visible);
    }
    // Santander's delivery proof has no logo but a 15 pt name; Daycoval's keeps its name.
    {
        // Santander's delivery proof shows no logo but its name at 15 pt, while its compensation
        // band does show the logo and the RCR portfolio.
        auto t = Title("033");
        t->ImprimeComprovanteEntrega = aSim;
        SlipLayout l = Filled(*t);
        EXPECT_FALSE(l.Component("imgNomeBancoEntregaSantander").picture);
        EXPECT_EQ(l.Component("txtNomeBancoEntrega").fontSize, 15);
        EXPECT_EQ(l.Component("txtNomeBancoEntrega").text, "Santander");
        EXPECT_TRUE(l.Component("imgNomeBancoSantander3").picture);
        EXPECT_EQ(l.Component("txtCarteira3").text, "RCR");
    }
    {
        auto t = Title("707");
        t->ImprimeComprovanteEntrega = aSim;
        SlipLayout l = Filled(*t);
        EXPECT_EQ(l.Component("txtNomeBancoEntrega").text, "DAYCOVAL");
        EXPECT_EQ(l.Component("txtNomeBanco3").text, "");
        EXPECT_TRUE(l.Component("imgNomeBancoDaycoval3").picture);
    }
}

// PayeeCodeFault returns empty for a field shaped like a real slip's, else a short description of
// the first fault: a trailing or leading bare separator, a number made only of zeros (named in the
// message), or an empty field. "1234-5/000001-0" passes because its zeros are not all of a number.
TEST(PayeeCode, TellsAFieldUnlikeARealSlips) {
    struct Row {
        const char* field;
        const char* fault;
    } rows[] = {
        {"0057/12345-7", ""},
        {"1234567", ""},
        {"0710.05.12345", ""},
        {"1234 01.1234567-8", ""},
        {"3069/0847250", ""},
        {"1234-5/000001-0", ""},
        {"0057/00000-", "a bare \"-\""},
        {"0000/00000000000-", "a bare \"-\""},
        {"1234-/0000000-", "a bare \"-\""},
        {"/123456789", "a bare \"/\""},
        {"0000/123456-0", "the number 0000 of zeros only"},
        {"1234/000000000", "the number 000000000 of zeros only"},
        {"", "nothing"},
    };
    for (const Row& r : rows) EXPECT_EQ(PayeeCodeFault(r.field), r.fault) << r.field;
}

TEST_F(SlipFiller, EveryBankPrintsItsAgencyAndPayeeCodeAsARealSlip) {
    // The titles of the slip tests hold the agency, payee code and digit
    // their banks print, in every band of their own layout and of the slip
    // picture's.
    std::vector<std::pair<std::string, std::function<void(TblTitulo&)>>> rows;
    for (const SlipBank& b : kSlipBanks) rows.emplace_back(b.bank, b.fill);
    rows.emplace_back("399", [](TblTitulo& t) {
        SlipBankOf("399").fill(t);
        FillHsbcSemRegistro(t);
    });
    for (const auto& [bank, fill] : rows) {
        auto t = SlipTitle(bank.c_str(), fill);
        SCOPED_TRACE(bank + (t->CobrancaRegistrada == 0 ? " unregistered" : ""));
        // Both optional bands are switched on so their agency and payee code fields are checked as
        // well.
        t->ImprimeComprovanteEntrega = aSim;
        t->ImprimeFichaRegistro = tSim;
        ExpectRealPayeeCodes(Filled(*t));
        // Each title is also drawn on the default layout, as the slip picture is, whatever layout
        // its bank would choose.
        SlipLayout picture(SlipLayoutKind::TBoleto);
        PreencherBoleto(*t, picture);
        ExpectRealPayeeCodes(picture);
    }
}

TEST_F(SlipFiller, InstructionLinesInTheirOrder) {
    // GeraObsevacaoPadraoVariaveis turns on the generated lines; the rebate has no date of its
    // own, so its line uses the due date 15/03/2024, and the negative discount still prints as "R$
    // -2,50".
    auto prepare = [](TblTitulo& t) {
        t.GeraObsevacaoPadraoVariaveis = 1;
        t.DataProtesto = rtl::EncodeDate(2024, 4, 1);
        t.ValorAbatimento = 10;
        t.ValorDesconto = -2.5;
        t.DataDesconto = rtl::EncodeDate(2024, 3, 10);
        t.ValorMoraJuros = 0.41;
        t.Instrucoes.Add("Não receber após 30 dias");
        t.Cedente().RazaoSocial = "Kelvo Fomento S.A.";
        t.Cedente().Endereco().Rua = "Av. Central";
        t.Cedente().Endereco().Numero = "9";
        t.Cedente().Endereco().SetCEP("29000000");
        t.Cedente().Endereco().Bairro = "Praia";
        t.Cedente().Endereco().Cidade = "Serra";
        t.Cedente().Endereco().SetEstado("ES");
    };
    const std::vector<std::string> generated = {
        "Protestar em 01/04/2024",
        "Conceder abatimento de R$ 10,00 para pagamento até 15/03/2024",
        "Conceder desconto de R$ -2,50 para pagamento até 10/03/2024",
        "Cobrar juros de R$ 0,41 por dia de atraso",
    };
    const std::string own = "Não receber após 30 dias";
    const std::string cedido = "Titulo cedido fiduciariamente, não pagar diretamente a Kelvo Fomento S.A.";
    const std::string cnpj = "Kelvo Fomento S.A. CNPJ: 12345678000195";
    const std::string endereco = "Av. Central, 9 - 29000000 Praia Serra ES";
    // Appends the listed lines to a copy of the first list, so rows can state their expected order
    // directly.
    auto with = [](std::vector<std::string> a, std::initializer_list<std::string> b) {
        a.insert(a.end(), b);
        return a;
    };
    // The payee name, CNPJ and address set in prepare feed the correspondent lines; the cession
    // line appears for 237 and 104 with correspondent 320, is dropped for unregistered HSBC, and
    // Banestes adds none of them.
    struct Row {
        const char* name;
        const char* bank;
        const char* correspondent;
        bool semRegistro;
        std::vector<std::string> expected;
    } rows[] = {
        {"default layout", "001", "", false, with(generated, {own})},
        {"329 puts the title's lines first", "329", "", false, with({own}, {generated[0], generated[1], generated[2], generated[3]})},
        {"correspondent 320", "237", "320", false, with(generated, {own, cedido, cnpj, endereco})},
        {"Caixa, correspondent 320", "104", "320", false, with(generated, {own, cedido, cnpj, endereco})},
        {"Banestes has no correspondent lines", "021", "320", false, with(generated, {own})},
        {"HSBC unregistered, two lines", "399", "320", true, with(generated, {own, cnpj, endereco})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto t = Title(r.bank);
        if (r.semRegistro) FillHsbcSemRegistro(*t);
        prepare(*t);
        t->Cedente().ContaBancaria().BancoCorrespondente = r.correspondent;
        SlipLayout l = Filled(*t);
        // Receipt and compensation band must carry the same lines in the same order.
        EXPECT_EQ(l.Component("txtInstrucoes").lines.Lines(), r.expected);
        EXPECT_EQ(l.Component("txtInstrucoes3").lines.Lines(), r.expected);
    }
    // Without the standard observations only the title's lines are written.
    auto t = Title("001");
    t->Instrucoes.Add("Só esta");
    t->ValorDesconto = 3;
    SlipLayout l = Filled(*t);
    EXPECT_EQ(l.Component("txtInstrucoes3").lines.Lines(), std::vector<std::string>{"Só esta"});
}

TEST_F(SlipFiller, PayerRegistrationGuarantorAndPayeeLines) {
    struct Row {
        TTipoInscricao kind;
        const char* number;
        const char* expected;
    } rows[] = {
        {tiPessoaFisica, "12345678901", "CPF: 123.456.789-01"},
        {tiPessoaJuridica, "12345678000195", "CNPJ: 12.345.678/0001-95"},
        {tiOutro, "ABC-123", "ABC-123"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expected);
        auto t = Title("001");
        t->Sacado().TipoInscricao = r.kind;
        t->Sacado().NumeroCPFCGC = r.number;
        t->SacadoAvalista().Nome = "Avalista Ltda";
        // The guarantor's kind is tiPessoaFisica, yet its 14-digit number prints with the CNPJ
        // mask below, while the payer's mask follows its kind and tiOutro prints the number
        // unchanged.
        t->SacadoAvalista().TipoInscricao = tiPessoaFisica;
        t->SacadoAvalista().NumeroCPFCGC = "11222333000181";
        t->Cedente().EnderecoCedente = "Rua A, 1 - Vitória/ES";
        SlipLayout l = Filled(*t);
        EXPECT_EQ(l.Component("txtSacadoCPFCGC3").text, r.expected);
        EXPECT_EQ(l.Component("txtSacadoAvalistaNome3").text, "AVALISTA LTDA");
        EXPECT_EQ(l.Component("txtSacadoAvalistaCPFCGC").text, "CNPJ: 11.222.333/0001-81");
        EXPECT_EQ(l.Component("lblSacadoAvalista3").text, "Sacador / Avalista ");
        // With EnderecoCedente set, the payee address shows at y 76 and the payee name sits at x
        // 48 beside it.
        EXPECT_TRUE(l.Component("txtEnderecoCedente3").visible);
        EXPECT_EQ(l.Component("txtEnderecoCedente3").y, 76);
        EXPECT_EQ(l.Component("txtNomeCedente3").x, 48);
    }
    // Correspondents 707 and 637 in the payee line.
    auto t = Title("399");
    // On HSBC with correspondent 637 the payee line gains the payee's CNPJ, the address is hidden
    // and the name moves to x 8, y 72; the delivery proof keeps the bare name.
    t->Cedente().ContaBancaria().BancoCorrespondente = "637";
    t->ImprimeComprovanteEntrega = aSim;
    SlipLayout l = Filled(*t);
    EXPECT_EQ(l.Component("txtNomeCedente3").text, "TRANSPORTES KELVO LTDA      CNPJ: 12345678000195");
    EXPECT_EQ(l.Component("txtNomeCedenteEntrega").text, "TRANSPORTES KELVO LTDA");
    EXPECT_FALSE(l.Component("txtEnderecoCedente3").visible);
    EXPECT_EQ(l.Component("txtNomeCedente3").x, 8);
    EXPECT_EQ(l.Component("txtNomeCedente3").y, 72);
}

// Unregistered Itaú empties the portfolio and amount fields even though ValorCobrado and
// ValorOutrosCreditos hold values.
TEST_F(SlipFiller, ItauUnregisteredEmptiesPortfolioAndAmounts) {
    auto t = Title("341");
    t->CobrancaRegistrada = 0;
    t->ValorCobrado = 10;
    t->ValorOutrosCreditos = 2;
    SlipLayout l = Filled(*t);
    for (const char* name : {"txtCarteira3", "txtValorCobrado3", "txtValorMoraMultaB3", "lblOutrasDeducoes3",
                             "lblOutrosAcrescimos3", "txtCarteira", "lblOutrasDeducoes"})
        EXPECT_EQ(l.Component(name).text, "") << name;
}

TEST_F(SlipFiller, BanestesLayout) {
    auto t = Title("021");
    t->Cedente().EnderecoCedente = "Rua B, 2";
    t->ImprimeFichaRegistro = tSim;
    SlipLayout l = Filled(*t);
    // The ASBACE key is 25 characters and appears with the same prefix in all three copies.
    const std::string key = "CHAVE ASBACE: " + t->ChaveASBACE;
    EXPECT_EQ(t->ChaveASBACE.size(), 25u);
    for (const char* name : {"txtChaveASBACE1", "txtChaveASBACE2", "txtChaveASBACE3"})
        EXPECT_EQ(l.Component(name).text, key) << name;
    // Banestes has no txtNomeBanco3 at all, unlike layouts that merely empty it; its logo takes
    // the place.
    EXPECT_FALSE(l.Has("txtNomeBanco3"));
    EXPECT_TRUE(l.Component("imgNomeBancoBanestes3").picture);
    EXPECT_TRUE(l.Component("txtEnderecoCedente").visible);
    EXPECT_TRUE(l.Component("txtEnderecoCedente2").visible);
    // The payee address shows on the first two copies but not on the compensation band.
    EXPECT_FALSE(l.Component("txtEnderecoCedente3").visible);
    EXPECT_EQ(l.Component("txtCodigoBanco3").text, "021-3");
    EXPECT_EQ(l.Component("lblLocalPagamento3").text,
              "Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)");
}

TEST_F(SlipFiller, CaixaLayout) {
    auto t = Title("104");
    // BoletoResponsabilidade "S" turns the instruction captions into the guarantor-responsibility
    // wording; the second copy's caption ends with a period, the others do not.
    t->Cedente().ContaBancaria().BoletoResponsabilidade = "S";
    t->ImprimeFichaRegistro = tSim;
    SlipLayout l = Filled(*t);
    EXPECT_EQ(l.Component("lblInstrucoes").text, "Instruções (Texto de Responsabilidade do Sacador/Avalista)");
    EXPECT_EQ(l.Component("lblInstrucoes3").text, "Instruções (Texto de Responsabilidade do Sacador/Avalista)");
    EXPECT_EQ(l.Component("lblInstrucoes2").text, "Instruções (Texto de Responsabilidade do Sacador/Avalista.)");
    // Caixa's layout has a fourth digitable line, a copy of the compensation band's.
    EXPECT_EQ(l.Component("txtLinhaDigitavel4").text, l.Component("txtLinhaDigitavel3").text);
    EXPECT_EQ(l.Component("txtNomeBanco3").text, "");
    EXPECT_TRUE(l.Component("imgNomeBanco3").picture);
    EXPECT_EQ(l.Component("lblLocalPagamento3").text, "Local de Pagamento");
    EXPECT_FALSE(l.Has("txtCIP3"));
    // Caixa's layout has no CIP field, and its memo is filled with three lines.
    EXPECT_EQ(l.Component("QRMemo1").lines.Count(), 3);
}

TEST_F(SlipFiller, HsbcUnregisteredLayout) {
    auto t = Title("399");
    FillHsbcSemRegistro(*t);
    t->Cedente().ContaBancaria().ImprimirDigitoBoleto = 1;
    t->Parcela = "2/5";
    t->Cedente().Endereco().Rua = "Rua C, 3";
    t->Cedente().Endereco().Complemento = "29000-000 ES";
    SlipLayout l = Filled(*t);
    // Unregistered HSBC writes the report title without the leading space and with " - HSBC - "
    // instead of the bank's full name.
    EXPECT_EQ(l.ReportTitle, "Cobrança - NF-1001 - HSBC - Sacado: João da Silva");
    for (const char* s : {"", "3"}) {
        auto f = [&](const char* base) { return l.Component(std::string(base) + s).text; };
        // The own number prints as the 16 digits as they stand, with no portfolio or check digit
        // added, and several registered-only fields are left empty.
        EXPECT_EQ(f("txtNossoNumero"), "1234567890123456");
        EXPECT_EQ(f("txtEspecieDocumento"), "");
        EXPECT_EQ(f("txtAceite"), "");
        EXPECT_EQ(f("txtDataProcessamento"), "");
        EXPECT_EQ(f("txtDataDocumento"), "01/03/2024");  // "Data de Emissão" still prints
        EXPECT_EQ(f("txtCodigoBaixa"), "");
        EXPECT_EQ(f("txtEspecieMoeda"), "REAL");
        EXPECT_EQ(f("txtParcela"), "2/5");
        EXPECT_EQ(f("txtNomeCedente"), "TRANSPORTES KELVO LTDA      CNPJ: 12345678000195");
        EXPECT_EQ(f("lblLocalPagamento"), "Local de Pagamento (Pagar preferencialmente em agência do HSBC)");
        EXPECT_EQ(f("txtNomeBanco"), "HSBC");
    }
    // The payee address is split across two fields: Rua with its number in one, Complemento in the
    // other.
    EXPECT_EQ(l.Component("txtCedenteRuaNumeroComplementoBairro").text, "Rua C, 3");
    EXPECT_EQ(l.Component("txtCedenteCEPEstado").text, "29000-000 ES");
    // The default bank picture is used, not the Real logo that the layout also holds.
    EXPECT_TRUE(l.Component("imgNomeBanco03").picture);
    EXPECT_FALSE(l.Component("imgNomeBancoReal3").picture);
}

TEST_F(SlipFiller, DateZeroPrintsEmpty) {
    // Date zero is a title's "no date"; it must not print as 30/12/1899.
    struct Row {
        const char* name;
        const char* bank;
        std::function<void(TblTitulo&)> fill;
        std::vector<const char*> fields;
    } rows[] = {
        {"no document date", "341", [](TblTitulo& t) { t.DataDocumento = 0; },
         {"txtDataDocumento", "txtDataDocumento2", "txtDataDocumento3"}},
        {"no document date, Caixa", "104", [](TblTitulo& t) { t.DataDocumento = 0; },
         {"txtDataDocumento", "txtDataDocumento2", "txtDataDocumento3"}},
        {"no document date, Banestes", "021", [](TblTitulo& t) { t.DataDocumento = 0; },
         {"txtDataDocumento", "txtDataDocumento2", "txtDataDocumento3"}},
        {"no document date, unregistered", "399",
         [](TblTitulo& t) {
             FillHsbcSemRegistro(t);
             t.DataDocumento = 0;
         },
         {"txtDataDocumento", "txtDataDocumento2", "txtDataDocumento3"}},
        {"no processing date", "237",
         [](TblTitulo&) { rtl::SetClock([] { return rtl::TDateTime(0); }); },
         {"txtDataProcessamentoEntrega", "txtDataProcessamento", "txtDataProcessamento2", "txtDataProcessamento3"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto t = Title(r.bank);
        t->ImprimeComprovanteEntrega = aSim;
        t->ImprimeFichaRegistro = tSim;
        r.fill(*t);
        SlipLayout l = Filled(*t);
        for (const char* field : r.fields) EXPECT_EQ(l.Component(field).text, "") << field;
        // The due date still prints, so only the zero dates are blanked, not every date field.
        EXPECT_EQ(l.Component("txtDataVencimento3").text, "15/03/2024");
    }
}

TEST_F(SlipFiller, DueDateThatIsNoDateFailsWithTheEngineMessageInEveryLayout) {
    // The rebate line prints the due date when the rebate has no date of its
    // own; the title's bar code is checked before that line is written.
    struct Row {
        const char* bank;
        bool semRegistro;
    } rows[] = {{"341", false}, {"104", false}, {"021", false}, {"399", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bank);
        auto t = Title(r.bank);
        if (r.semRegistro) FillHsbcSemRegistro(*t);
        // NaN is no date at all; the flag and the rebate make the filler reach the rebate line
        // that would print the due date.
        t->DataVencimento = std::numeric_limits<double>::quiet_NaN();
        t->GeraObsevacaoPadraoVariaveis = 1;
        t->ValorAbatimento = 10;
        // The layout is built outside the try so its fields can still be checked after the throw.
        SlipLayout layout(EscolherLayout(*t));
        try {
            PreencherLayout(*t, layout);
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            // The message names the title by its own number and shows the bad value as "(NAN)".
            EXPECT_EQ(std::string(e.what()),
                      "A data de vencimento do título " + t->NossoNumero + " não é uma data válida (NAN)");
        }
        // The due date field still holds its caption, so the failure comes before any due date is
        // written.
        EXPECT_EQ(layout.Component("txtDataVencimento3").text, "Data Vencimento");
    }
}

TEST_F(SlipFiller, FillerRefusesALayoutOfAnotherKind) {
    auto t = Title("104");
    SlipLayout l(SlipLayoutKind::TBoleto);
    // PreencherBoleto104 throws on a TBoleto layout, while the generic PreencherBoleto fills the
    // same layout for bank 104 and prints its code as "104-0".
    EXPECT_THROW(PreencherBoleto104(*t, l), rtl::Exception);
    // Any bank can be drawn on the default layout (the slip picture is).
    PreencherBoleto(*t, l);
    EXPECT_EQ(l.Component("txtCodigoBanco3").text, "104-0");
}

}  // namespace
}  // namespace boleto::testing

// The demo's bank slips: four titles of made-up people and accounts, each
// written as the library writes a slip's PDF (into the user's own folder in
// the temporary-files folder), then copied beside the demo database with a
// picture of its first page.
#include "host/demo/DemoSlips.h"

#include <cstdio>
#include <filesystem>

#include "boleto/Initialization.h"
#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiller.h"
#include "boleto/layouts/SlipLogos.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"

namespace demo {

namespace {

namespace fs = std::filesystem;

void People(boleto::TblTitulo& t) {
    t.DataVencimento = rtl::Today() + 30;
    t.DataDocumento = rtl::Today();
    t.NumeroDocumento = "NF-2001";
    t.Cedente().Nome = "Transportes Kelvo Ltda";
    t.Cedente().NumeroCPFCGC = "12345678000195";
    t.Sacado().Nome = "Comercial Horizonte Ltda";
    t.Sacado().TipoInscricao = boleto::tiPessoaJuridica;
    t.Sacado().NumeroCPFCGC = "11222333000181";
    t.Sacado().Endereco().Rua = "Avenida Brasil";
    t.Sacado().Endereco().Numero = "1500";
    t.Sacado().Endereco().Bairro = "Centro";
    t.Sacado().Endereco().Cidade = "Vitória";
    t.Sacado().Endereco().SetEstado("ES");
    t.Sacado().Endereco().SetCEP("29010000");
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.ValorMoraJuros = 0.82;
    t.Instrucoes.Add("Não receber após 30 dias do vencimento.");
}

}  // namespace

const std::vector<DemoSlip>& DemoSlips() {
    static const std::vector<DemoSlip> slips = {
        // Itaú prints agency and account as the payee code, with the account's
        // check digit (modulo 10 of the two: 0057 12345 gives 7), which its bar
        // code carries too.
        {"boleto-itau", "341",
         [](boleto::TblTitulo& t) {
             t.Cedente().ContaBancaria().CodigoAgencia = "0057";
             t.Cedente().ContaBancaria().NumeroConta = "12345";
             t.Cedente().CodigoCedente = "12345";
             t.Cedente().DigitoCodigoCedente = "7";
             t.Carteira = "109";
             t.NossoNumero = "12345678";
             t.ValorDocumento = 1234.56;
         }},
        // Caixa's payee code has six digits and a modulo-11 check digit
        // (654321 gives 9); its bar code starts with both.
        {"boleto-caixa", "104",
         [](boleto::TblTitulo& t) {
             t.Cedente().ContaBancaria().CodigoAgencia = "0633";
             t.Cedente().CodigoCedente = "654321";
             t.Cedente().DigitoCodigoCedente = "9";
             t.NossoNumero = "14000000000000001";
             t.ValorDocumento = 890.1;
         }},
        // Banestes prints the account with its digit as the payee code; the
        // ASBACE key carries the same account.
        {"boleto-banestes", "021",
         [](boleto::TblTitulo& t) {
             t.Cedente().ContaBancaria().CodigoAgencia = "0150";
             t.Cedente().ContaBancaria().NumeroConta = "1234567890";
             t.Cedente().ContaBancaria().DigitoConta = "1";
             t.Cedente().CodigoCedente = "1234567890";
             t.Cedente().DigitoCodigoCedente = "1";
             t.NossoNumero = "12345678";
             t.ValorDocumento = 45.9;
         }},
        // Unregistered HSBC prints the seven-digit payee code alone.
        {"boleto-hsbc-sem-registro", "399",
         [](boleto::TblTitulo& t) {
             t.CobrancaRegistrada = 0;
             t.Cedente().CodigoCedente = "1234567";
             t.NossoNumero = "1234567890123456";
             t.DataJuliana = "1234";
             t.Parcela = "1/3";
             t.ValorDocumento = 300;
         }},
    };
    return slips;
}

void FillDemoTitle(const DemoSlip& slip, boleto::TblTitulo& t) {
    t.Cedente().ContaBancaria().Banco().SetCodigo(slip.bank);
    People(t);
    slip.fill(t);
}

void WriteSlips(const std::string& out) {
    const fs::path folder = fs::path(out) / "slips";
    fs::create_directories(folder);
    boleto::InitializeUnits();
    for (const DemoSlip& slip : DemoSlips()) {
        boleto::TblTitulo t;
        FillDemoTitle(slip, t);
        rtl::TStringList instrucoes;
        const std::string written = t.GerarPDF("", "A", instrucoes);
        const fs::path pdf = folder / (std::string(slip.file) + ".pdf");
        fs::copy_file(written, pdf, fs::copy_options::overwrite_existing);
        fs::remove(written);

        boleto::SlipLayout layout(boleto::EscolherLayout(t));
        boleto::PreencherLayout(t, layout);
        auto report = boleto::RelatorioDoLayout(layout);
        report->Prepare();
        const fs::path png = folder / (std::string(slip.file) + ".png");
        report->Pages().SavePagePng(0, png.string(), 96);
        std::printf("Wrote the %s slip of bank %s (%s, %zu instruction lines) as %s and %s.\n", layout.ClassName(),
                    slip.bank, t.CodigoBarra()->LinhaDigitavel().c_str(), static_cast<size_t>(instrucoes.Count()),
                    pdf.c_str(), png.c_str());
    }
    boleto::ReleaseSlipLogos();
    boleto::FinalizeUnits();
}

}  // namespace demo

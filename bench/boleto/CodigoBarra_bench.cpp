// Speed of the bar code and digitable line of one title of each of the 28
// banks: lookup of the bank class, free field, general digit and line, as a
// slip run asks for them. Prints the figure per bank and the slowest.
#include <chrono>
#include <cstdio>
#include <string>

#include "boleto/Initialization.h"
#include "boleto/TblTitulo.h"
#include "platform/rtl/Clock.h"

namespace {

const char* const kBanks[] = {"001", "004", "021", "033", "094", "104", "212", "224", "237", "246",
                              "275", "329", "341", "347", "356", "399", "409", "422", "453", "457",
                              "479", "604", "643", "653", "707", "745", "748", "756"};

// A title whose every field the rules read holds digits.
void Fill(boleto::TblTitulo& t, const char* bank) {
    boleto::TblContaBancaria& c = t.Cedente().ContaBancaria();
    c.Banco().SetCodigo(bank);
    c.CodigoAgencia = "1234";
    c.DigitoAgencia = "5";
    c.PostoAgencia = "05";
    c.NumeroConta = "1234567";
    c.DigitoConta = "8";
    c.TipoContrato = "12";
    c.NumeroContrato = "1234567";
    c.DigitoContrato = "8";
    t.Cedente().CodigoCedente = "7654321";
    t.Cedente().DigitoCodigoCedente = "3";
    t.Cedente().CodigoConvenio = "7654321";
    t.Cedente().CodigoEmpresaBanco = "87654321";
    t.Carteira = "09";
    t.NossoNumero = "12345678";
    t.DataJuliana = "1234";
    t.Parcela = "1";
    t.DataVencimento = rtl::EncodeDate(2025, 6, 30);
    t.ValorDocumento = 1234.56;
}

}  // namespace

int main() {
    boleto::InitializeUnits();
    rtl::ScopedClock clock(rtl::EncodeDate(2025, 6, 1));
    constexpr int kRounds = 200000;
    double slowest = 0;
    const char* slowestBank = "";
    size_t checksum = 0;
    std::printf("Bar code plus digitable line, one title per bank, %d rounds each:\n", kRounds);
    for (const char* bank : kBanks) {
        boleto::TblTitulo titulo;
        Fill(titulo, bank);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRounds; ++i) {
            auto bar = titulo.CodigoBarra();
            checksum += bar->LinhaDigitavel().size() + static_cast<unsigned char>(bar->Codigo[4]);
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double perSecond = kRounds / seconds;
        std::printf("  bank %s: %.0f per second\n", bank, perSecond);
        if (slowest == 0 || perSecond < slowest) {
            slowest = perSecond;
            slowestBank = bank;
        }
    }
    std::printf("Slowest: bank %s at %.0f per second (target 500000); checksum %zu\n", slowestBank, slowest, checksum);
    boleto::FinalizeUnits();
    return 0;
}

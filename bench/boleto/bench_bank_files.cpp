// Speed of the bank files: writing the remittance of 100,000 titles and
// reading a return file of 100,000 lines, each in the layouts that offer it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "boleto/Initialization.h"
#include "boleto/TblCobranca.h"

using namespace boleto;

namespace {

constexpr int kTitles = 100000;
constexpr int kLines = 100000;

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fields every title shares.
void FillPrototype(TblTitulo& t, const char* bank) {
    t.Cedente().Nome = "Transportes Ação Ltda";
    t.Cedente().NumeroCPFCGC = "12345678000195";
    t.Cedente().TipoInscricao = tiPessoaJuridica;
    t.Cedente().ContaBancaria().Banco().SetCodigo(bank);
    t.Cedente().ContaBancaria().CodigoAgencia = "1234";
    t.Cedente().ContaBancaria().NumeroConta = "98765";
    t.Cedente().ContaBancaria().DigitoConta = "3";
    t.Sacado().Nome = "José da Silva";
    t.Sacado().NumeroCPFCGC = "12345678901";
    t.Sacado().Endereco().Rua = "Rua das Flores";
    t.Sacado().Endereco().Cidade = "São Paulo";
    t.Sacado().Endereco().SetEstado("SP");
    t.Sacado().Endereco().SetCEP("01234567");
    t.Carteira = "109";
    t.DataDocumento = rtl::EncodeDate(2025, 1, 10);
    t.ValorMoraJuros = 1.5;
}

void FillTitle(TblTitulo& t, int i) {
    t.NossoNumero = std::to_string(10000000 + i);
    t.SeuNumero = std::string("DOC-").append(std::to_string(i));
    t.NumeroDocumento = std::string("NF").append(std::to_string(i));
    t.DataVencimento = rtl::EncodeDate(2025, 2, 22) + i % 300;
    t.ValorDocumento = 100 + i / 100.0;
}

void WriteRemittance(const char* name, const char* bank, TLayoutArquivo layout, const std::string& path) {
    TblCobranca cobranca;
    cobranca.NomeArquivo = path;
    cobranca.LayoutArquivo = layout;
    TblTitulo t;
    FillPrototype(t, bank);
    for (int i = 0; i < kTitles; ++i) {
        FillTitle(t, i);
        cobranca.Titulos().Add(t);
    }
    int lines = layout == laCNAB240 ? 2 * kTitles + 4 : kTitles + 2;
    double seconds = Seconds([&] { cobranca.GerarRemessa(); });
    std::printf("remittance %-10s %d titles, %d lines in %.3f s: %.0f lines per second%s\n", name, kTitles, lines,
                seconds, lines / seconds, seconds < 1 ? "" : " (slower than 1 s)");
}

std::string Blank(int width) { return std::string(static_cast<size_t>(width), ' '); }

void Put(std::string& line, int position, const std::string& text) {
    std::copy(text.begin(), text.end(), line.begin() + (position - 1));
}

void ReadReturn(const char* name, const std::string& path, bool cnab240) {
    {
        std::ofstream out(path, std::ios::binary);
        std::string line;
        if (cnab240) {
            line = Blank(240);
            Put(line, 1, "10400000");
            Put(line, 143, "2");
            out << line << "\r\n";
            line = Blank(240);
            Put(line, 9, "T01");
            Put(line, 184, "00000042");
            Put(line, 192, "01032025");
            out << line << "\r\n";
            for (int i = 0; i < kLines - 4; ++i) {
                line = Blank(240);
                Put(line, 14, i % 2 ? "U" : "T");
                if (i % 2) {
                    for (int p : {18, 33, 48, 63, 108, 123}) Put(line, p, "000000000000150");
                    Put(line, 146, i % 4 == 1 ? "00000000" : "25022025");
                } else {
                    Put(line, 16, "06");
                    Put(line, 47, std::to_string(1000000000 + i));
                    Put(line, 74, "22022025");
                    Put(line, 82, "000000000123456");
                    Put(line, 199, "000000000000250");
                }
                out << line << "\r\n";
            }
            line = Blank(240);
            Put(line, 8, "5");
            out << line << "\r\n";
            line = Blank(240);
            Put(line, 8, "9");
            out << line << "\r\n";
        } else {
            line = Blank(400);
            Put(line, 1, "02RETORNO01COBRANCA");
            Put(line, 77, "341");
            Put(line, 95, "010325");
            Put(line, 109, "00042");
            out << line << "\r\n";
            for (int i = 0; i < kLines - 2; ++i) {
                line = Blank(400);
                Put(line, 1, "1");
                Put(line, 63, std::to_string(10000000 + i));
                Put(line, 109, "06");
                for (int p : {153, 176, 215, 228, 241, 267, 280}) Put(line, p, "0000000123456");
                Put(line, 296, i % 2 ? "000000" : "250225");
                out << line << "\r\n";
            }
            line = Blank(400);
            Put(line, 1, "9");
            out << line << "\r\n";
        }
    }
    TblCobranca cobranca;
    cobranca.NomeArquivo = path;
    double seconds = Seconds([&] { cobranca.LerRetorno(); });
    std::printf("return     %-10s %d lines, %d titles in %.3f s: %.0f lines per second%s\n", name, kLines,
                cobranca.Titulos().Count(), seconds, kLines / seconds, seconds < 1 ? "" : " (slower than 1 s)");
}

}  // namespace

int main() {
    InitializeUnits();
    // A folder of its own: two runs on one machine never share the files.
    std::string dir = (std::filesystem::temp_directory_path() / "bench_bank_files-XXXXXX").string();
    if (!::mkdtemp(dir.data())) return 1;
    WriteRemittance("Caixa 240", "104", laCNAB240, dir + "/caixa240.rem");
    WriteRemittance("Caixa 400", "104", laCNAB400, dir + "/caixa400.rem");
    WriteRemittance("Itau 400", "341", laCNAB400, dir + "/itau400.rem");
    ReadReturn("Caixa 240", dir + "/caixa240.ret", true);
    ReadReturn("Itau 400", dir + "/itau400.ret", false);
    std::filesystem::remove_all(dir);
    FinalizeUnits();
    return 0;
}

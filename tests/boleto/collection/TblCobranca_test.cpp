// The collection frame: remittance through the first title's bank, return
// detection by the first line, and the plain-text report.
#include "boleto/collection/TblCobranca.h"

#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string_view>
#include <vector>

#include "boleto/FieldText.h"
#include "boleto/banks/BankClasses.h"
#include "boleto/files/CNABFile.h"
#include "boleto/files/CNABText.h"
#include "platform/rtl/Exceptions.h"
#include "tests/boleto/files/CNABReturnFiles.h"
#include "tests/support/TempFolder.h"

namespace boleto {
namespace {

using namespace boleto::testing;

using testsupport::ReadBytes;

// The lines in 1252, as the banks write them, each followed by `eol`.
void WriteLines(const std::string& path, const rtl::TStringList& lines, const char* eol = "\r\n") {
    std::ofstream out(path, std::ios::binary);
    for (const auto& l : lines.Lines()) out << Utf8ToWindows1252(l) << eol;
}

std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return {};
}

class Collection : public ::testing::Test {
protected:
    void AddTitle(const char* bank) {
        TblTitulo t;
        PreencheTitulo(t, bank);
        cobranca.Titulos().Add(t);
    }

    BankClassesRegistered banks;
    testsupport::TempFolder dir{"cnab-test"};
    TblCobranca cobranca;
};

TEST_F(Collection, RemittanceIsWrittenByTheFirstTitlesBank) {
    cobranca.NomeArquivo = dir.File("remessa.txt");
    AddTitle("341");
    AddTitle("237");  // another bank: the first title's bank writes it all, and refuses it
    EXPECT_EQ(ErrorOf([&] { cobranca.GerarRemessa(); }), "Titulo não pertence ao banco 341 - Banco Itaú S.A.");
    EXPECT_EQ(dir.FileCount(), 0);

    cobranca.Titulos().Clear();
    AddTitle("341");
    cobranca.TipoMovimento = tmRetorno;
    ASSERT_TRUE(cobranca.GerarRemessa());
    EXPECT_EQ(cobranca.TipoMovimento, tmRemessa);
    std::string bytes = ReadBytes(cobranca.NomeArquivo);
    EXPECT_EQ(bytes.size(), 3u * 402u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(dir.FileCount(), 1);
}

// The file holds exactly the bank's lines: read back, they are the same.
TEST_F(Collection, RemittanceFileReadsBackAsTheBanksLines) {
    cobranca.NomeArquivo = dir.File("remessa.txt");
    cobranca.LayoutArquivo = laCNAB240;
    AddTitle("104");
    AddTitle("104");
    cobranca.Titulos().GetItem(1).Sacado().Nome = "Ângela Müller € ß";
    ASSERT_TRUE(cobranca.GerarRemessa());
    rtl::TStringList expected;
    ASSERT_TRUE(TblBanco104().GerarRemessa(cobranca, expected));
    EXPECT_EQ(LoadReturnLines(cobranca.NomeArquivo).ToStringList(), expected);
}

TEST_F(Collection, RemittanceRefusals) {
    cobranca.NomeArquivo = dir.File("remessa.txt");
    EXPECT_EQ(ErrorOf([&] { cobranca.GerarRemessa(); }),
              "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
    AddTitle("41");
    EXPECT_EQ(ErrorOf([&] { cobranca.GerarRemessa(); }),
              "Processamento de arquivos remessa / retorno para o banco 041 não está disponível");
    cobranca.Titulos().Clear();
    AddTitle("001");
    EXPECT_EQ(ErrorOf([&] { cobranca.GerarRemessa(); }),
              "Geração de arquivo remessa não está disponível para o banco 001 - Banco do Brasil SA");
    cobranca.Titulos().Clear();
    AddTitle("237");
    EXPECT_FALSE(cobranca.GerarRemessa());
    EXPECT_EQ(dir.FileCount(), 0);
}

// Every line of Bancos.def: the collection reaches each bank by its code.
struct LinhaBancos {
    const char* codigo;
    const char* nome;
};

const std::vector<LinhaBancos>& LinhasBancos() {
    static const std::vector<LinhaBancos> linhas = {
#define BANCO(code, name, ...) {#code, name},
#include "boleto/banks/Bancos.def"
    };
    return linhas;
}

// Whether a message names no bank of the table but `codigo`: a writer or
// reader of another bank would name its own.
bool NomeiaSoOBanco(const std::string& mensagem, const char* codigo) {
    for (const LinhaBancos& outro : LinhasBancos())
        if (std::string_view(outro.codigo) != codigo &&
            mensagem.find(std::string("banco ") + outro.codigo) != std::string::npos)
            return false;
    return true;
}

enum class Remessa { Escrita, Nenhuma, Recusada };

// The remittance of one title of `banco` in `layout`, checked as any bank's
// must be: a refusal names the bank by its code and name, a bank that writes
// nothing leaves no file, and a file written is of the title's bank.
Remessa RemessaDoBanco(const LinhaBancos& banco, TLayoutArquivo layout, const testsupport::TempFolder& dir) {
    const std::string nome = std::string(banco.codigo) + (layout == laCNAB240 ? " CNAB 240" : " CNAB 400");
    TblCobranca cobranca;
    cobranca.NomeArquivo = dir.File("remessa " + nome);
    cobranca.LayoutArquivo = layout;
    TblTitulo titulo;
    PreencheTitulo(titulo, banco.codigo);
    cobranca.Titulos().Add(titulo);
    bool escrita = false;
    const std::string erro = ErrorOf([&] { escrita = cobranca.GerarRemessa(); });
    if (!erro.empty()) {
        EXPECT_TRUE(NomeiaSoOBanco(erro, banco.codigo)) << nome << ": " << erro;
        EXPECT_NE(erro.find(std::string(banco.codigo) + " - " + banco.nome), std::string::npos) << nome << ": " << erro;
        return Remessa::Recusada;
    }
    if (!escrita) {
        EXPECT_FALSE(std::filesystem::exists(cobranca.NomeArquivo)) << nome;
        return Remessa::Nenhuma;
    }
    ReturnLines linhas = LoadReturnLines(cobranca.NomeArquivo);
    std::string_view cabecalho = linhas[0];
    // The header carries the bank's code: CNAB 240 at 1-3, CNAB 400 at 77-79.
    EXPECT_EQ(Tamanho(cabecalho) == 240 ? Copy(cabecalho, 1, 3) : Copy(cabecalho, 77, 3), banco.codigo) << nome;
    return Remessa::Escrita;
}

// Each bank reaches the routines of its own line: a bank's remittance never
// goes to another bank's writer, nor its return file to another's reader.
TEST_F(Collection, EachBankReachesItsOwnFileRoutinesOrIsRefusedByItsName) {
    ASSERT_EQ(LinhasBancos().size(), 28u);
    for (const LinhaBancos& banco : LinhasBancos()) {
        for (TLayoutArquivo layout : {laCNAB240, laCNAB400}) RemessaDoBanco(banco, layout, dir);

        // A CNAB 400 return whose header names the bank.
        TblCobranca cobranca;
        cobranca.NomeArquivo = dir.File(std::string("retorno ") + banco.codigo);
        WriteLines(cobranca.NomeArquivo, CNAB400(Itau400Cabecalho(banco.codigo), {Itau400Detalhe()}));
        bool lido = false;
        const std::string erro = ErrorOf([&] { lido = cobranca.LerRetorno(); });
        EXPECT_TRUE(NomeiaSoOBanco(erro, banco.codigo)) << banco.codigo << ": " << erro;
        for (int i = 0; lido && i < cobranca.Titulos().Count(); ++i)
            EXPECT_EQ(cobranca.Titulos().GetItem(i).Cedente().ContaBancaria().Banco().Codigo(), banco.codigo);
    }
}

// Which banks write files, as the banks offer them: Caixa in both layouts,
// Itaú and Voiter in CNAB 400 whatever the layout asked for; eight banks
// write nothing and the other seventeen refuse.
TEST_F(Collection, OnlyCaixaItauAndVoiterWriteFiles) {
    std::map<Remessa, std::set<std::string>> porResultado;
    for (const LinhaBancos& banco : LinhasBancos())
        for (TLayoutArquivo layout : {laCNAB240, laCNAB400})
            porResultado[RemessaDoBanco(banco, layout, dir)].insert(banco.codigo);
    EXPECT_EQ(porResultado[Remessa::Escrita], (std::set<std::string>{"104", "341", "653"}));
    EXPECT_EQ(porResultado[Remessa::Nenhuma],
              (std::set<std::string>{"094", "224", "237", "329", "457", "707", "748", "756"}));
    EXPECT_EQ(porResultado[Remessa::Recusada].size(), 17u);
}

TEST_F(Collection, ReturnIsDetectedByItsFirstLine) {
    cobranca.NomeArquivo = dir.File("retorno.ret");
    WriteLines(cobranca.NomeArquivo, Caixa240({Caixa240T(), Caixa240U()}), "\n");
    ASSERT_TRUE(cobranca.LerRetorno());
    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB240);
    EXPECT_EQ(cobranca.TipoMovimento, tmRetorno);
    EXPECT_EQ(cobranca.Titulos().Count(), 1);

    WriteLines(cobranca.NomeArquivo, CNAB400(Itau400Cabecalho(), {Itau400Detalhe(), Itau400Detalhe()}), "\r");
    ASSERT_TRUE(cobranca.LerRetorno());
    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB400);
    EXPECT_EQ(cobranca.Titulos().Count(), 2);
}

TEST_F(Collection, ReturnRefusals) {
    std::string path = dir.File("retorno.ret");
    cobranca.NomeArquivo = path;
    AddTitle("341");
    EXPECT_EQ(ErrorOf([&] { cobranca.LerRetorno(); }), "O arquivo " + path + " não foi localizado");
    EXPECT_EQ(cobranca.Titulos().Count(), 0);

    WriteLines(path, {Itau400Cabecalho(), Linha(400, {{1, "9"}})});
    EXPECT_FALSE(cobranca.LerRetorno());  // two lines

    rtl::TStringList c240 = Caixa240({Caixa240T()});
    c240[0][142] = '1';
    WriteLines(path, c240);
    EXPECT_EQ(ErrorOf([&] { cobranca.LerRetorno(); }),
              path + " não é um arquivo de retorno de cobrança com layout CNAB240");
    WriteLines(path, CNAB400(Linha(400, {{1, "01REMESSA01COBRANCA"}}), {Itau400Detalhe()}));
    EXPECT_EQ(ErrorOf([&] { cobranca.LerRetorno(); }),
              path + " não é um arquivo de retorno de cobrança com layout CNAB400");
    WriteLines(path, {std::string(399, '1'), std::string(399, '1'), std::string(399, '1')});
    EXPECT_EQ(ErrorOf([&] { cobranca.LerRetorno(); }),
              path + " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");
    EXPECT_EQ(cobranca.LayoutArquivo, laOutro);
    WriteLines(path, CNAB400(Itau400Cabecalho("999"), {Itau400Detalhe()}));
    EXPECT_EQ(ErrorOf([&] { cobranca.LerRetorno(); }),
              "Processamento de arquivos remessa / retorno para o banco 999 não está disponível");
    WriteLines(path, CNAB400(Itau400Cabecalho("237"), {Itau400Detalhe()}));
    EXPECT_FALSE(cobranca.LerRetorno());
    // The header's bank code is shown whole, its control bytes escaped: a
    // NUL would end the message for a C string, a tab would hide.
    WriteLines(path, CNAB400(Itau400Cabecalho(std::string("\0" "41", 3)), {Itau400Detalhe()}));
    EXPECT_EQ(ErrorOf([&] { cobranca.LerRetorno(); }),
              "Processamento de arquivos remessa / retorno para o banco \\x0041 não está disponível");
    c240 = Caixa240({Caixa240T()});
    c240[0].replace(0, 3, "1\t4");
    WriteLines(path, c240);
    EXPECT_EQ(ErrorOf([&] { cobranca.LerRetorno(); }),
              "Processamento de arquivos remessa / retorno para o banco 1\\x094 não está disponível");
    std::mt19937 random(7);
    std::string garbage(2 << 20, ' ');
    for (auto& ch : garbage) ch = static_cast<char>(random());
    std::ofstream(path, std::ios::binary) << garbage;
    EXPECT_THROW(cobranca.LerRetorno(), rtl::Exception);  // megabytes of garbage
    EXPECT_EQ(cobranca.Titulos().Count(), 0);
    // Megabytes of line breaks: refused on their first lines, never held
    // line by line.
    std::ofstream(path, std::ios::binary) << std::string(20 << 20, '\n');
    EXPECT_EQ(ErrorOf([&] { cobranca.LerRetorno(); }),
              path + " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");
    // A record of the wrong width deep in a file of the right layout.
    rtl::TStringList lines = CNAB400(Itau400Cabecalho(), {Itau400Detalhe(), Itau400Detalhe()});
    lines[2].pop_back();
    WriteLines(path, lines);
    EXPECT_EQ(ErrorOf([&] { cobranca.LerRetorno(); }),
              "Linha 3: tamanho de registro diferente de 400 bytes. Tamanho = 399 bytes");
    // So is a line break in the file's name.
    cobranca.NomeArquivo = dir.File("ret\nx.ret");
    WriteLines(cobranca.NomeArquivo, CNAB400(Linha(400, {{1, "01REMESSA01COBRANCA"}}), {Itau400Detalhe()}));
    EXPECT_EQ(ErrorOf([&] { cobranca.LerRetorno(); }),
              dir.File("ret") + "\\x0Ax.ret não é um arquivo de retorno de cobrança com layout CNAB400");
}

// Every reader, through the file, on files that the banks' programs and the
// transfers between them make: accented names (one 1252 byte each) beside an
// unpaid title's credit date of zeros; a line break doubled between records,
// as a file converted twice has it, or only after the details (so between a
// Caixa 240 title's segments T and U); and a header with one line of another
// width, which like any file of two lines is too short for a return (false).
// Caixa 240 takes its batch header from the second line, so a file with an
// empty line after the header is no batch of returns.
TEST_F(Collection, EveryReaderReadsAccentedEmptyLineAndTwoLineFiles) {
    struct Kind {
        const char* name;
        rtl::TStringList lines;
        std::string otherWidth;
        int headers;  // lines before the first detail
        int trailers;  // lines after the last
    };
    auto acento = [](const std::string& detail) { return ComAcento(detail, 328, "É"); };  // JOSÉ at 325
    const Kind kinds[] = {
        {"Caixa 240",
         Caixa240({ComAcento(Caixa240T(), 152, "É"), Caixa240U("00000000"), Caixa240T(), ComAcento(Caixa240U(), 200, "Ç")}),
         std::string(400, '1'), 2, 2},
        {"Caixa 400", CNAB400(Caixa400Cabecalho(), {acento(Caixa400Detalhe("021", "000000")), acento(Caixa400Detalhe())}),
         std::string(240, '1'), 1, 1},
        {"Itaú", CNAB400(Itau400Cabecalho(), {acento(Itau400Detalhe("06", "000000")), acento(Itau400Detalhe())}),
         std::string(240, '1'), 1, 1},
        {"Voiter", CNAB400(Itau400Cabecalho("653"), {acento(Itau400Detalhe("06", "000000")), acento(Itau400Detalhe())}),
         std::string(240, '1'), 1, 1},
    };
    const std::string lote = "Este não é um lote de retorno de cobrança";
    struct Row {
        int kind;
        const char* eol;  // nullptr: the header and the line of another width
        std::string expected;
        bool detailsOnly = false;  // eol after the details, CR LF after the other lines
    } rows[] = {
        {0, "\r\n", "2 titles"}, {0, "\r\r\n", lote},      {0, "\n\r", lote},       {0, "\r\n\n", lote},
        {0, nullptr, "false"},     {0, "\r\r\n", "2 titles", true}, {0, "\r\n\n", "2 titles", true},
        {1, "\r\n", "2 titles"}, {1, "\r\r\n", "2 titles"}, {1, "\n\r", "2 titles"}, {1, "\r\n\n", "2 titles"},
        {1, nullptr, "false"},     {1, "\r\r\n", "2 titles", true}, {1, "\r\n\n", "2 titles", true},
        {2, "\r\n", "2 titles"}, {2, "\r\r\n", "2 titles"}, {2, "\n\r", "2 titles"}, {2, "\r\n\n", "2 titles"},
        {2, nullptr, "false"},     {2, "\r\r\n", "2 titles", true}, {2, "\r\n\n", "2 titles", true},
        {3, "\r\n", "2 titles"}, {3, "\r\r\n", "2 titles"}, {3, "\n\r", "2 titles"}, {3, "\r\n\n", "2 titles"},
        {3, nullptr, "false"},     {3, "\r\r\n", "2 titles", true}, {3, "\r\n\n", "2 titles", true},
    };
    cobranca.NomeArquivo = dir.File("retorno.ret");
    for (size_t row = 0; row < std::size(rows); ++row) {
        const Row& r = rows[row];
        const Kind& kind = kinds[r.kind];
        if (r.detailsOnly) {
            std::ofstream out(cobranca.NomeArquivo, std::ios::binary);
            for (int i = 0; i < kind.lines.Count(); ++i) {
                bool detail = i >= kind.headers && i < kind.lines.Count() - kind.trailers;
                out << Utf8ToWindows1252(kind.lines[i]) << (detail ? r.eol : "\r\n");
            }
        } else if (r.eol) {
            WriteLines(cobranca.NomeArquivo, kind.lines, r.eol);
        } else {
            WriteLines(cobranca.NomeArquivo, {kind.lines[0], kind.otherWidth});
        }
        std::string outcome;
        try {
            outcome = cobranca.LerRetorno() ? std::to_string(cobranca.Titulos().Count()) + " titles" : "false";
        } catch (const rtl::Exception& e) {
            outcome = e.Message();
        }
        EXPECT_EQ(outcome, r.expected) << kind.name << ", row " << row;
        if (outcome != "2 titles") continue;
        EXPECT_EQ(cobranca.Titulos().GetItem(0).DataCredito, 0) << kind.name << ", row " << row;
        EXPECT_EQ(cobranca.Titulos().GetItem(1).DataCredito, rtl::EncodeDate(2025, 2, 25)) << kind.name << ", row " << row;
        EXPECT_EQ(cobranca.Titulos().GetItem(0).Sacado().Nome.rfind("JOSÉ DA SILVA", 0), 0u) << kind.name << ", row " << row;
        // Each title's amounts, the interest of Caixa 240's segment U among them.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(cobranca.Titulos().GetItem(i).ValorMoraJuros, Currency(1.50)) << kind.name << ", row " << row;
    }
}

// A return refused for its content still tells the layout its first line
// gave and the direction, as it would have before the content was looked
// at, and no titles: a line of the wrong width deep in the file included,
// which the loader finds before the collection looks at the first line.
TEST_F(Collection, ARefusedReturnKeepsItsLayoutAndDirectionAndNoTitles) {
    std::string valorRuim = Caixa400Detalhe();
    valorRuim.replace(152, 13, "0000000012,50");
    struct Row {
        const char* name;
        rtl::TStringList lines;
        std::string error;
        TLayoutArquivo layout;
    } rows[] = {
        {"Itaú, a detail of 399", CNAB400(Itau400Cabecalho(), {Itau400Detalhe(), Itau400Detalhe().substr(0, 399)}),
         "Linha 3: tamanho de registro diferente de 400 bytes. Tamanho = 399 bytes", laCNAB400},
        {"Itaú, a second line of 240", {Itau400Cabecalho(), std::string(240, '1'), Linha(400, {{1, "9"}})},
         "Linha 2: tamanho de registro diferente de 400 bytes. Tamanho = 240 bytes", laCNAB400},
        {"Caixa 240, a segment of 239", Caixa240({Caixa240T(), Caixa240U().substr(0, 239)}),
         "Linha 4: tamanho de registro diferente de 240 bytes. Tamanho = 239 bytes", laCNAB240},
        {"Caixa 400, a bad amount after a title", CNAB400(Caixa400Cabecalho(), {Caixa400Detalhe(), valorRuim}),
         "Linha 3, posições 153-165: \"0000000012,50\" não é um valor válido", laCNAB400},
    };
    cobranca.NomeArquivo = dir.File("retorno.ret");
    for (const Row& row : rows) {
        WriteLines(cobranca.NomeArquivo, row.lines);
        cobranca.LayoutArquivo = row.layout == laCNAB400 ? laCNAB240 : laCNAB400;
        cobranca.TipoMovimento = tmRemessa;
        AddTitle("341");
        EXPECT_EQ(ErrorOf([&] { cobranca.LerRetorno(); }), row.error) << row.name;
        EXPECT_EQ(cobranca.LayoutArquivo, row.layout) << row.name;
        EXPECT_EQ(cobranca.TipoMovimento, tmRetorno) << row.name;
        EXPECT_EQ(cobranca.Titulos().Count(), 0) << row.name;
    }
}

TEST_F(Collection, ReportOfAReturn) {
    cobranca.NomeArquivo = "retorno.ret";
    cobranca.NumeroArquivo = 7;
    cobranca.DataArquivo = rtl::EncodeDate(2025, 3, 1);
    cobranca.LayoutArquivo = laCNAB400;
    TblTitulo t;
    PreencheTitulo(t, "341");
    t.TipoOcorrencia = toRetornoLiquidado;
    // The worked example: 100.00 less 2.00 expenses and 10.00 rebate plus 3.00 interest.
    t.ValorDocumento = 100;
    t.ValorDespesaCobranca = 2;
    t.ValorAbatimento = 10;
    t.ValorMoraJuros = 3;
    t.DataCredito = rtl::EncodeDate(2025, 2, 25);
    t.ValorDesconto = 5;
    t.DataDesconto = rtl::EncodeDate(2025, 2, 15);
    t.ValorIOF = 0.5;
    t.Sacado().TipoInscricao = tiOutro;
    cobranca.Titulos().Add(t);
    auto report = cobranca.GerarRelatorio();
    const rtl::TStringList& r = *report;
    auto has = [&](const std::string& line) { return std::find(r.Lines().begin(), r.Lines().end(), line) != r.Lines().end(); };
    EXPECT_EQ(r[0], std::string(80, '='));
    EXPECT_EQ(r[2], "Nome do arquivo  : retorno.ret");
    EXPECT_EQ(r[3], "Número do arquivo: 7");
    EXPECT_EQ(r[4], "Data do arquivo  : 01/03/2025");
    EXPECT_EQ(r[5], "Layout do arquivo: CNAB400");
    EXPECT_EQ(r[6], "Tipo de movimento: Retorno");
    EXPECT_EQ(r[10], "Tipo ocorrência  : O título foi liquidado");
    EXPECT_TRUE(has("Nosso número     : 12345678"));  // the copy's account prints no digit
    EXPECT_TRUE(has("Desconto até     : 15/02/2025"));
    EXPECT_TRUE(has("Vr. desconto/dia : 5,00"));
    EXPECT_FALSE(has("Valor desconto   : 5,00"));
    EXPECT_TRUE(has("Valor mora/juros : 3,00"));
    EXPECT_TRUE(has("Valor IOF        : 0,50"));
    EXPECT_TRUE(has("Valor do crédito : 86,00"));  // 100 - 2 - 10 - 5 + 3
    EXPECT_TRUE(has(" Nome / CNPJ     : Transportes Ação Ltda / 12.345.678/0001-95"));
    EXPECT_TRUE(has(" Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 1234 / 98765-3"));
    EXPECT_TRUE(has(" Código cedente  : 123456-7"));
    EXPECT_TRUE(has(" Nome / Inscrição: José da Silva / 12345678901"));
    EXPECT_TRUE(has(" Endereço        : Rua das Flores 100 Apto 5 - Centro - São Paulo - SP - 12345-67 "));
    EXPECT_TRUE(has("<INSTRUÇÕES>     :"));
    EXPECT_TRUE(has("Não receber após o vencimento\n"));
    EXPECT_EQ(r[r.Count() - 1], std::string(80, '-'));

    cobranca.Titulos().GetItem(0).ValorDesconto = 0;
    cobranca.Titulos().GetItem(0).DataCredito = 0;
    report = cobranca.GerarRelatorio();
    EXPECT_EQ(std::count(report->Lines().begin(), report->Lines().end(), "Valor do crédito : 91,00"), 0);
    cobranca.Titulos().GetItem(0).DataCredito = rtl::EncodeDate(2025, 2, 25);
    report = cobranca.GerarRelatorio();
    EXPECT_EQ(std::count(report->Lines().begin(), report->Lines().end(), "Valor do crédito : 91,00"), 1);
}

TEST_F(Collection, ReportRefusesADateThatIsNoDate) {
    TblTitulo t;
    PreencheTitulo(t, "341");
    t.DataVencimento = std::nan("");
    cobranca.Titulos().Add(t);
    try {
        cobranca.GerarRelatorio();
        ADD_FAILURE() << "no error";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "A data \"Data vencimento\" do título não é uma data válida (NAN)");
    }
}

TEST_F(Collection, ReportPrintsLargeAmountsToTheCent) {
    // Amounts a double cannot hold to the ten-thousandth: a cent too much (or
    // too little) through floating point.
    TblTitulo t;
    PreencheTitulo(t, "341");
    t.ValorDocumento = Currency::Parse("5000000000000,0049");
    t.ValorMoraJuros = Currency::Parse("0,0050");
    t.ValorAbatimento = 0;
    t.DataCredito = rtl::EncodeDate(2025, 2, 25);
    cobranca.Titulos().Add(t);
    auto report = cobranca.GerarRelatorio();
    auto has = [&](const std::string& line) {
        return std::find(report->Lines().begin(), report->Lines().end(), line) != report->Lines().end();
    };
    EXPECT_TRUE(has("Valor documento  : 5.000.000.000.000,00"));
    EXPECT_TRUE(has("Valor mora/juros : 0,01"));
    EXPECT_TRUE(has("Valor do crédito : 5.000.000.000.000,01"));  // the exact sum 5,000,000,000,000.0099
}

}  // namespace
}  // namespace boleto

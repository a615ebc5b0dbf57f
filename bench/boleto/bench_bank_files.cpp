// Speed of the bank files at scale, side by side with a plain fixed-width
// parser and writer of the same records.
//
// For every reader (Caixa CNAB 240 and 400, Itaú CNAB 400 returns) and writer
// (the same three remittances) at 1,000, 100,000 and 1,000,000 lines:
//   - first in a process: each round runs in a fresh child process, which is
//     what a user meets (a return file is read once);
//   - warm: the same process ran the work once before.
// Both sides are interleaved round by round; the median of the rounds and
// the spread (lowest to highest) are printed per line, with the page faults
// per line and the ratios the goals are set in, ours over plain at the same
// size: first within 3 times the plain side's first, warm within 2 times
// its warm. Each row held to the goals says whether it meets them, and the
// last line whether every such row does. The writers' figures include the
// fsync, the rename and the folder's sync on both sides. A reading is
// LerRetorno on a fresh collection, the count of its titles checked against
// the file, and the collection freed; the "all made" rows also make every
// title a TblTitulo.
//
//   bench_bank_files [rounds=7] [largest=1000000] [only=cases whose name holds this]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "boleto/files/CNABFile.h"
#include "boleto/Initialization.h"
#include "boleto/collection/TblCobranca.h"

using namespace boleto;

namespace {

struct Sample {
    double seconds = 0;
    long faults = 0;
};

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

Sample Measure(const std::function<void()>& work) {
    long faults = MinorFaults();
    auto start = std::chrono::steady_clock::now();
    work();
    Sample s;
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.faults = MinorFaults() - faults;
    return s;
}

// The work run once in a fresh child process, after `prepare` (not timed).
Sample MeasureCold(const std::function<void()>& prepare, const std::function<void()>& work) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::abort();
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        prepare();
        Sample s = Measure(work);
        if (write(pipeFds[1], &s, sizeof s) != sizeof s) _exit(2);
        _exit(0);
    }
    close(pipeFds[1]);
    Sample s;
    if (read(pipeFds[0], &s, sizeof s) != sizeof s) std::fprintf(stderr, "child failed\n");
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return s;
}

// ---------------------------------------------------------------- the files

std::string Blank(int width) { return std::string(static_cast<size_t>(width), ' '); }
void Put(std::string& line, int position, const std::string& text) {
    std::copy(text.begin(), text.end(), line.begin() + (position - 1));
}

void WriteCaixa240Return(const std::string& path, int lines) {
    std::ofstream out(path, std::ios::binary);
    std::string line = Blank(240);
    Put(line, 1, "10400000");
    Put(line, 143, "2");
    out << line << "\r\n";
    line = Blank(240);
    Put(line, 9, "T01");
    Put(line, 184, "00000042");
    Put(line, 192, "01032025");
    out << line << "\r\n";
    for (int i = 0; i < lines - 4; ++i) {
        line = Blank(240);
        Put(line, 14, i % 2 ? "U" : "T");
        if (i % 2) {
            for (int p : {18, 33, 48, 63, 108, 123}) Put(line, p, "000000000000150");
            Put(line, 146, i % 4 == 1 ? "00000000" : "25022025");
        } else {
            Put(line, 16, "06");
            Put(line, 47, std::to_string(1000000000 + i));
            Put(line, 59, "DOC-" + std::to_string(1000000 + i));
            Put(line, 74, "22022025");
            Put(line, 82, "000000000123456");
            Put(line, 134, "000012345678901");
            Put(line, 149, "JOSE DA SILVA");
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
}

void WriteCNAB400Return(const std::string& path, int lines, const char* bank, int creditAt) {
    std::ofstream out(path, std::ios::binary);
    std::string line = Blank(400);
    Put(line, 1, "02RETORNO01COBRANCA");
    Put(line, 47, "TRANSPORTES ACAO LTDA");
    Put(line, 77, bank);
    Put(line, 95, "010325");
    Put(line, 109, "00042");
    Put(line, 390, "00042");
    out << line << "\r\n";
    for (int i = 0; i < lines - 2; ++i) {
        line = Blank(400);
        Put(line, 1, "102");
        Put(line, 4, "12345678000195");
        Put(line, 38, "DOC-" + std::to_string(1000000 + i));
        Put(line, 63, std::to_string(1000000000 + i));
        Put(line, 80, "006");
        Put(line, 109, "06");
        for (int p : {153, 176, 215, 228, 241, 267, 280}) Put(line, p, "0000000123456");
        Put(line, creditAt, i % 2 ? "000000" : "250225");
        Put(line, 325, "JOSE DA SILVA");
        out << line << "\r\n";
    }
    line = Blank(400);
    Put(line, 1, "9");
    out << line << "\r\n";
}

// The titles the files above hold: a T and a U segment each in CNAB 240,
// one detail each in CNAB 400.
size_t TitlesIn(const std::string& path, int lines) {
    return static_cast<size_t>(path.find("240") != std::string::npos ? (lines - 4) / 2 : lines - 2);
}

// ------------------------------------------------------ the plain parser

// What the plain parser keeps of a title: the fields the readers read, in
// place, without a heap object per field.
struct PlainTitle {
    char nossoNumero[11];
    char seuNumero[26];
    char nome[41];
    int ocorrencia;
    int credito;
    int64_t valores[8];
};

// Digits of a fixed field; -1 for anything else.
int64_t Digits(const char* p, int width) {
    int64_t n = 0;
    for (int i = 0; i < width; ++i) {
        if (p[i] < '0' || p[i] > '9') return p[i] == ' ' ? n : -1;
        n = n * 10 + (p[i] - '0');
    }
    return n;
}

void Text(char* out, const char* p, int width) {
    std::memcpy(out, p, static_cast<size_t>(width));
    out[width] = '\0';
}

std::string ReadWhole(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY);
    std::string bytes(static_cast<size_t>(lseek(fd, 0, SEEK_END)), '\0');
    if (pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) std::abort();
    close(fd);
    return bytes;
}

// Calls line(start, length) for every line.
template <class Line>
void ForEachLine(const std::string& bytes, Line line) {
    size_t start = 0;
    while (start < bytes.size()) {
        const void* lf = std::memchr(bytes.data() + start, '\n', bytes.size() - start);
        size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - bytes.data()) : bytes.size();
        size_t length = end - start;
        if (length > 0 && bytes[end - 1] == '\r') --length;
        line(bytes.data() + start, length);
        start = end + 1;
    }
}

size_t PlainCNAB400(const std::string& path) {
    std::string bytes = ReadWhole(path);
    std::vector<PlainTitle> titles;
    titles.reserve(bytes.size() / 402);
    ForEachLine(bytes, [&](const char* p, size_t length) {
        if (length != 400) std::abort();
        if (p[0] != '1') return;
        PlainTitle& t = titles.emplace_back();
        Text(t.nossoNumero, p + 62, 10);
        Text(t.seuNumero, p + 37, 25);
        Text(t.nome, p + 324, 30);
        t.ocorrencia = static_cast<int>(Digits(p + 108, 2));
        int v = 0;
        for (int col : {153, 176, 215, 228, 241, 267, 280}) t.valores[v++] = Digits(p + col - 1, 13);
        t.credito = static_cast<int>(Digits(p + 293, 6));
    });
    return titles.size();
}

size_t PlainCaixa240(const std::string& path) {
    std::string bytes = ReadWhole(path);
    std::vector<PlainTitle> titles;
    titles.reserve(bytes.size() / 484);
    ForEachLine(bytes, [&](const char* p, size_t length) {
        if (length != 240) std::abort();
        if (p[13] == 'T') {
            PlainTitle& t = titles.emplace_back();
            t.ocorrencia = static_cast<int>(Digits(p + 15, 2));
            Text(t.nossoNumero, p + 46, 10);
            Text(t.seuNumero, p + 58, 11);
            Text(t.nome, p + 148, 40);
            t.valores[0] = Digits(p + 81, 15);
            t.valores[1] = Digits(p + 198, 15);
        } else if (p[13] == 'U' && !titles.empty()) {
            PlainTitle& t = titles.back();
            int v = 2;
            for (int col : {18, 33, 48, 63, 108, 123}) t.valores[v++] = Digits(p + col - 1, 15);
            t.credito = static_cast<int>(Digits(p + 145, 8));
        }
    });
    return titles.size();
}

// ------------------------------------------------------ the plain writer

void PutNumber(char* record, int position, int width, int64_t value) {
    for (int i = width - 1; i >= 0; --i, value /= 10) record[position - 1 + i] = static_cast<char>('0' + value % 10);
}
void PutText(char* record, int position, int width, const char* text) {
    for (int i = 0; i < width && text[i]; ++i) {
        char c = text[i];
        record[position - 1 + i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
}

// Records of `width` with the title fields at their positions, CR LF after
// each, saved as the collection saves (temporary file, fsync, rename, and
// the folder synced so that the rename itself is durable).
void PlainRemittance(const std::string& path, int titles, int width, int recordsPerTitle) {
    std::string bytes;
    size_t recordSize = static_cast<size_t>(width) + 2;
    size_t records = static_cast<size_t>(titles) * static_cast<size_t>(recordsPerTitle) + 4;
    bytes.resize(records * recordSize);
    char* out = bytes.data();
    auto record = [&]() {
        std::memset(out, ' ', static_cast<size_t>(width));
        out[width] = '\r';
        out[width + 1] = '\n';
        char* r = out;
        out += recordSize;
        return r;
    };
    // A field past the record's end is left out: the CNAB 240 records are
    // narrower than the fields below reach.
    auto number = [width](char* r, int position, int w, int64_t value) {
        if (position - 1 + w <= width) PutNumber(r, position, w, value);
    };
    auto text = [width](char* r, int position, int w, const char* t) {
        if (position - 1 + w <= width) PutText(r, position, w, t);
    };
    PutText(record(), 1, 19, "01REMESSA01COBRANCA");
    for (int i = 0; i < titles; ++i) {
        for (int k = 0; k < recordsPerTitle; ++k) {
            char* r = record();
            r[0] = '1';
            number(r, 4, 14, 12345678000195);
            number(r, 18, 4, 1234);
            number(r, 24, 5, 98765);
            text(r, 38, 25, "DOC-1234567");
            number(r, 63, 8, 10000000 + i);
            number(r, 84, 3, 109);
            number(r, 121, 6, 220225);
            number(r, 127, 13, 10000 + i);
            number(r, 161, 13, 150);
            text(r, 221, 14, "12345678901");
            text(r, 235, 30, "Jose da Silva");
            text(r, 275, 40, "Rua das Flores  ");
            text(r, 335, 15, "Sao Paulo");
            number(r, width - 5, 6, i + 2);
        }
    }
    PutText(record(), 1, 1, "9");
    bytes.resize(static_cast<size_t>(out - bytes.data()));
    std::string temporary = path + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || fsync(fd) != 0) std::abort();
    close(fd);
    std::rename(temporary.c_str(), path.c_str());
    int folder = open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0 || fsync(folder) != 0) std::abort();
    close(folder);
}

// ---------------------------------------------------- the system's side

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

void FillCollection(TblCobranca& cobranca, const char* bank, int titles) {
    TblTitulo t;
    FillPrototype(t, bank);
    cobranca.Titulos().Reserve(titles);
    for (int i = 0; i < titles; ++i) {
        t.NossoNumero = std::to_string(10000000 + i);
        t.SeuNumero = std::string("DOC-").append(std::to_string(i));
        t.NumeroDocumento = std::string("NF").append(std::to_string(i));
        t.DataVencimento = rtl::EncodeDate(2025, 2, 22) + i % 300;
        t.ValorDocumento = Currency::FromCents(10000 + i);
        cobranca.Titulos().Add(t);
    }
}

// ------------------------------------------------------------- the rounds

struct Figures {
    std::vector<double> coldOurs, coldPlain, warmOurs, warmPlain;
    std::vector<double> faultsOurs, faultsPlain;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Case {
    const char* name;
    std::string file;   // readers: the return file
    int linesPerTitle;  // for the writers: records per title
    bool writer;
    bool goal = true;   // held to the goals (the "all made" rows are shown only)
    std::function<void(const std::string& path, int lines)> makeFile;     // readers
    std::function<void(int lines)> ours;                                  // run after prepare
    std::function<void(int lines)> plain;
    std::function<void(int lines)> prepare;                               // writers: build the titles
};

struct Result {
    double coldRatio, warmRatio;
};

// The goals, ours over plain at one size.
constexpr double kFirstGoal = 3, kWarmGoal = 2;

Result RunCase(const Case& c, int lines, int rounds) {
    Figures f;
    for (int r = 0; r < rounds; ++r) {
        auto prep = [&] { if (c.prepare) c.prepare(lines); };
        Sample co = MeasureCold(prep, [&] { c.ours(lines); });
        Sample cp = MeasureCold(prep, [&] { c.plain(lines); });
        f.coldOurs.push_back(co.seconds / lines);
        f.coldPlain.push_back(cp.seconds / lines);
        f.faultsOurs.push_back(static_cast<double>(co.faults) / lines);
        f.faultsPlain.push_back(static_cast<double>(cp.faults) / lines);
    }
    // Warm: both sides in one child, each run once before it is measured.
    for (int r = 0; r < rounds; ++r) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) std::abort();
        pid_t child = fork();
        if (child == 0) {
            if (c.prepare) c.prepare(lines);
            c.ours(lines);
            c.plain(lines);
            double both[2] = {Measure([&] { c.ours(lines); }).seconds, Measure([&] { c.plain(lines); }).seconds};
            if (write(pipeFds[1], both, sizeof both) != sizeof both) _exit(2);
            _exit(0);
        }
        close(pipeFds[1]);
        double both[2] = {0, 0};
        if (read(pipeFds[0], both, sizeof both) != sizeof both) std::fprintf(stderr, "child failed\n");
        close(pipeFds[0]);
        waitpid(child, nullptr, 0);
        f.warmOurs.push_back(both[0] / lines);
        f.warmPlain.push_back(both[1] / lines);
    }
    auto us = [](double s) { return s * 1e6; };
    auto spread = [&](const std::vector<double>& v) {
        return std::to_string(us(*std::min_element(v.begin(), v.end()))).substr(0, 5) + "-" +
               std::to_string(us(*std::max_element(v.begin(), v.end()))).substr(0, 5);
    };
    Result res{Median(f.coldOurs) / Median(f.coldPlain), Median(f.warmOurs) / Median(f.warmPlain)};
    const char* verdict = !c.goal ? "" : res.coldRatio <= kFirstGoal && res.warmRatio <= kWarmGoal ? "   goal met"
                                                                                                    : "   goal NOT met";
    std::printf("%-16s %8d lines  first: %6.2f us (%s) plain %5.2f us  x%5.2f   warm: %6.2f us (%s) plain %5.2f us  "
                "x%5.2f   faults/line %5.2f plain %5.2f%s\n",
                c.name, lines, us(Median(f.coldOurs)), spread(f.coldOurs).c_str(), us(Median(f.coldPlain)),
                res.coldRatio, us(Median(f.warmOurs)), spread(f.warmOurs).c_str(), us(Median(f.warmPlain)),
                res.warmRatio, Median(f.faultsOurs), Median(f.faultsPlain), verdict);
    std::fflush(stdout);
    return res;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    int largest = argc > 2 ? std::atoi(argv[2]) : 1000000;
    std::string only = argc > 3 ? argv[3] : "";
    InitializeUnits();
    // A folder of its own: two runs on one machine never share the files.
    std::string dir = (std::filesystem::temp_directory_path() / "bench_bank_files-XXXXXX").string();
    if (!::mkdtemp(dir.data())) return 1;

    // The reading side reads the file and takes the number of titles, which
    // must match the plain parser's; the titles stay compact records. The
    // "all made" rows also ask for every title as a TblTitulo and read its
    // own number and value, as a caller walking the whole list does; they
    // show that cost and are not held to the goals.
    auto readCase = [&](const char* name, std::function<void(const std::string&, int)> make,
                        std::function<size_t(const std::string&)> plain, const char* file, bool allMade = false) {
        std::string path = dir + "/" + file;
        Case c;
        c.name = name;
        c.file = path;
        c.makeFile = make;
        c.goal = !allMade;
        c.ours = [path, allMade](int lines) {
            TblCobranca cobranca;
            cobranca.NomeArquivo = path;
            cobranca.LerRetorno();
            const TblTituloList& titulos = cobranca.Titulos();
            size_t count = static_cast<size_t>(titulos.Count());
            if (allMade) {
                int64_t sum = 0;
                for (int i = 0; i < titulos.Count(); ++i)
                    sum += titulos.GetItem(i).ValorDocumento.Cents() + static_cast<int64_t>(titulos.GetItem(i).NossoNumero.size());
                if (sum <= 0) std::abort();
            }
            if (count != TitlesIn(path, lines)) std::abort();
        };
        c.plain = [path, plain](int lines) {
            if (plain(path) != TitlesIn(path, lines)) std::abort();
        };
        return c;
    };
    auto writeCase = [&](const char* name, const char* bank, TLayoutArquivo layout, int width, int perTitle) {
        std::string path = dir + "/" + name + ".rem";
        for (char& ch : path) if (ch == ' ') ch = '_';
        auto cobranca = std::make_shared<TblCobranca>();
        Case c;
        c.name = name;
        c.writer = true;
        c.linesPerTitle = perTitle;
        c.prepare = [cobranca, bank, layout, path, perTitle](int lines) {
            cobranca->NomeArquivo = path;
            cobranca->LayoutArquivo = layout;
            if (cobranca->Titulos().Count() == 0) FillCollection(*cobranca, bank, lines / perTitle);
        };
        c.ours = [cobranca](int) { cobranca->GerarRemessa(); };
        c.plain = [path, width, perTitle](int lines) { PlainRemittance(path + ".plain", lines / perTitle, width, perTitle); };
        return c;
    };

    std::vector<Case> cases = {
        readCase("return Caixa 240", WriteCaixa240Return, PlainCaixa240, "caixa240.ret"),
        readCase("return Caixa 400", [](const std::string& p, int n) { WriteCNAB400Return(p, n, "104", 294); }, PlainCNAB400,
                 "caixa400.ret"),
        readCase("return Itau 400", [](const std::string& p, int n) { WriteCNAB400Return(p, n, "341", 296); }, PlainCNAB400,
                 "itau400.ret"),
        readCase("all made Caixa 240", WriteCaixa240Return, PlainCaixa240, "caixa240m.ret", true),
        readCase("all made Caixa 400", [](const std::string& p, int n) { WriteCNAB400Return(p, n, "104", 294); },
                 PlainCNAB400, "caixa400m.ret", true),
        readCase("all made Itau 400", [](const std::string& p, int n) { WriteCNAB400Return(p, n, "341", 296); },
                 PlainCNAB400, "itau400m.ret", true),
        writeCase("remit Caixa 240", "104", laCNAB240, 240, 2),
        writeCase("remit Caixa 400", "104", laCNAB400, 400, 1),
        writeCase("remit Itau 400", "341", laCNAB400, 400, 1),
    };
    std::printf("median of %d rounds, per line; (lowest-highest); x = ours / plain; goal: first x%.0f, warm x%.0f\n",
                rounds, kFirstGoal, kWarmGoal);
    bool allMet = true;
    for (Case& c : cases) {
        if (std::string(c.name).find(only) == std::string::npos) continue;
        for (int lines : {1000, 100000, 1000000}) {
            if (lines > largest) break;
            if (c.makeFile) c.makeFile(c.file, lines);
            Result r = RunCase(c, lines, rounds);
            if (c.goal) allMet = allMet && r.coldRatio <= kFirstGoal && r.warmRatio <= kWarmGoal;
        }
    }
    std::printf("goals (first x%.0f, warm x%.0f of plain at each size) %s\n", kFirstGoal, kWarmGoal,
                allMet ? "met" : "NOT met");
    std::filesystem::remove_all(dir);
    FinalizeUnits();
    return 0;
}

// Both layouts printed through their exports, read back as a person reads the
// bill: on paper (the ESC/P stream played as the printer strikes it) and in
// the preview. Two bills: one of realistic values whose standard service
// description and longer names do not fit their fields, and one whose every
// amount is the largest the bill holds (99.999.999,99). On the rows of
// amounts, counts and the cargo, every word that holds a digit must be one of
// the bill's numbers whole, or a run of the mark that cannot be read as a
// number; each value keeps a blank before the next; a text cut to its room
// ends in the cut mark. The warning names each bill and field that did not
// print whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "EscpPaper.h"
#include "FreightWindowFixture.h"
#include "freight_print/Exports.h"
#include "platform/db/TQuery.h"
#include "platform/dotmatrix/Transliteration.h"
#include "platform/rtl/Utf8.h"
#include "platform/ui/Dialogs.h"

namespace freight_print::testing {
namespace {

// The printer sends accented letters as their base letters; the values below
// are written as the paper shows them.
const char* const kDescription = "PRESTACAO DE SERVICO DE TRANSPORTE";  // the standard text
const char* const kSpecies = "CAIXAS DE PAPELAO";
const char* const kCarrier = "TRANSPORTES RODOVIARIOS DO PANTANAL LTDA ME";  // 43 characters
const char* const kDriver = "ANTONIO PEREIRA DA SILVA";

// A bill of company 1 in March 2024, given its number and its amounts.
struct Amounts {
    int numero;
    const char* pesoFrete;
    const char* subtotal;
    const char* secCat;
    const char* despesas;
    const char* pedagio;
    const char* outros;
    const char* total;
    const char* base;
    const char* aliquota;
    const char* icms;
    const char* volumes;
    const char* pesoFatura;
    const char* m3;
    const char* totalFatura;
    const char* nota;
};

// About R$ 8.334 of freight at 12 %: R$ 1.000,08 of ICMS.
const Amounts kRealistic = {4321, "27000", "8000", "15", "120", "38.5", "160.5", "8334", "8334", "12", "1000.08",
                            "24", "27000", "32.5", "45890.75", "88123"};
const Amounts kLargest = {999999, "99999999.99", "99999999.99", "99999999.99", "99999999.99", "99999999.99",
                          "99999999.99", "99999999.99", "99999999.99", "12", "99999999.99", "999999",
                          "99999999.99", "99999999.99", "99999999.99", "999999"};

// What the bill's numbers print as (format "0.00", "0.0", "0", "000000").
struct PrintedNumbers {
    std::vector<std::string> oskelund20, oskelund23, durmand28, durmand32;
};

const PrintedNumbers kRealisticNumbers = {
    {"27000,00", "8000,00", "0,00", "0,00", "120,00", "160,50", "8334,00", "8334,00", "12,0", "1000,08"},
    {"24", "27000,00", "45890,75"},
    {"24", "27000,00", "32,5", "088123", "45890,75"},
    {"27000,00", "8000,00", "15,00", "120,00", "38,50", "160,50", "8334,00", "8334,00", "12,0", "1000,08"},
};
const PrintedNumbers kLargestNumbers = {
    {"99999999,99", "99999999,99", "0,00", "0,00", "99999999,99", "99999999,99", "99999999,99", "99999999,99", "12,0",
     "99999999,99"},
    {"999999", "99999999,99", "99999999,99"},
    {"999999", "99999999,99", "99999999,99", "999999", "99999999,99"},
    {"99999999,99", "99999999,99", "99999999,99", "99999999,99", "99999999,99", "99999999,99", "99999999,99",
     "99999999,99", "12,0", "99999999,99"},
};

class ValuesOnPaper : public FreightWindowTest {
protected:
    static void SetUpTestSuite() {
        FreightWindowTest::SetUpTestSuite();
        Run("INSERT INTO KELVO_FIS.FRETE_TRANSPORTADORA (CODIGO_TRANSPORTADORA, RAZAO_SOCIAL, ENDERECO, CIDADE, CGC,"
            " TELEFONE) VALUES (801, '" + std::string(kCarrier) + "', 'AV DUQUE DE CAXIAS', 'CAMPO GRANDE',"
            " '55.666.777/0001-88', '(67) 3321-4455')");
        Run("INSERT INTO KELVO_FIS.FRETE_MOTORISTA (CODIGO_MOTORISTA, NOME, CNH, RG, FONE, CPF) VALUES (801, '" +
            std::string(kDriver) + "', '01234567890', '1.234.567', '(67) 99988-7766', '987.654.321-00')");
        Insert(801, kRealistic);
        Insert(802, kLargest);
    }

    static void Run(const std::string& sql) {
        db::TQuery query;
        query.SetDatabaseName("Data_Base");
        query.SQL().Add(sql);
        query.ExecSQL();
    }

    static void Insert(int id, const Amounts& a) {
        const std::string c = ", ";
        Run("INSERT INTO KELVO_FIS.FRETE_CTRC (SEQUENCIAL_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, SITUACAO,"
            " CODIGO_NATUREZA_OPERACAO, DATA_EMISSAO, CODIGO_REMETENTE, PROPRIEDADE_RURAL_REMETENTE,"
            " CODIGO_DESTINATARIO, PROPRIEDADE_RURAL_DESTINATARIO, CODIGO_CONSIGNATARIO, QUEMPAGA,"
            " SEQUENCIAL_NOTA_SAIDA_FRETE, PESO_FRETE, VALOR_SUBTOTAL, VALOR_SEC_CAT, VALOR_DESPESAS, VALOR_PEDAGIO,"
            " VALOR_OUTROS, VALOR_TOTAL, BASE_CALCULO, ALIQUOTA, VALOR_ICMS, DESCRICAO_NATUREZA, QTDE_VOLUMES,"
            " ESPECIE, PESO_FATURA, M3_LITROS, TOTAL_FATURA, NOTA_SAIDA_TRANSPORTADA, CODIGO_TRANSPORTADORA,"
            " CODIGO_MOTORISTA) VALUES (" + std::to_string(id) + ", 1, " + std::to_string(a.numero) +
            ", 'P', '5353', 45380, 1, 0, 4, 0, 2, 0, " + std::to_string(id + 8000) + c + a.pesoFrete + c + a.subtotal +
            c + a.secCat + c + a.despesas + c + a.pedagio + c + a.outros + c + a.total + c + a.base + c + a.aliquota +
            c + a.icms + ", 'PRESTAÇÃO DE SERVIÇO DE TRANSPORTE', " + a.volumes + ", 'CAIXAS DE PAPELÃO', " +
            a.pesoFatura + c + a.m3 + c + a.totalFatura + c + a.nota + ", 801, 801)");
    }

    // The list is ordered by bill number: 1234 to 1237, 4321, 999999.
    static constexpr int kRealisticRow = 4;
    static constexpr int kLargestRow = 5;

    // Prints one bill through an export, answering the warning when one
    // comes; returns the warnings' texts.
    std::vector<std::string> Print(void (*print)(hostwin::TF_Fretes_CTRC*&), int gridRow) {
        ui::ScriptedResponder user;
        ui::ScopedResponder scope(user);
        user.Answer(ui::mrOk);
        Tick({gridRow});
        print(window);
        EXPECT_EQ(window->RDprint1->PageCount(), 1);
        return user.AskedTexts();
    }

    // A row on paper as a reader sees it: the characters struck, a blank
    // where the paper is left blank for a third of a 10-per-inch character or
    // more between two of them.
    std::string PaperRow(int row) const {
        const Paper paper = PaperOf(window->RDprint1->EscpStream());
        std::string line;
        const auto page = paper.find(1);
        if (page == paper.end() || !page->second.count(row)) return line;
        int end = 0;
        for (const StruckCharacter& c : page->second.at(row)) {
            if (!line.empty() && c.left - end >= 34) line += ' ';
            line += c.byte;
            end = c.left + c.width;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }

    // A row of the preview as it reads (the page font, one character a column).
    std::string PreviewRow(int row) const {
        std::string line;
        for (char32_t c : rtl::utf8::Decode(window->RDprint1->PageGridOf(1).Line(row)))
            line += dotmatrix::PrintableByte(c);
        return line;
    }
};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool HasDigit(const std::string& word) {
    return std::any_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool IsMark(const std::string& word) {
    return !word.empty() && word.find_first_not_of('*') == std::string::npos;
}

// Every word of the row that holds a digit is one of the row's numbers whole,
// each number is there whole or the row shows a mark for it, and nothing
// else on the row is a mark.
void ExpectNumbersWholeOrMarked(const std::string& line, const std::vector<std::string>& numbers,
                                const std::string& where) {
    std::vector<std::string> left = numbers;  // numbers not yet read
    int marks = 0;
    for (const std::string& word : Words(line)) {
        if (IsMark(word)) {
            ++marks;
            continue;
        }
        if (!HasDigit(word)) continue;
        auto it = std::find(left.begin(), left.end(), word);
        EXPECT_NE(it, left.end()) << where << ": \"" << word << "\" is none of the bill's numbers in \"" << line
                                  << "\"";
        if (it != left.end()) left.erase(it);
    }
    EXPECT_EQ(static_cast<size_t>(marks), left.size())
        << where << ": numbers neither whole nor marked in \"" << line << "\"";
}

// The text reads whole, or as its first characters ending in the cut mark,
// followed by a blank or the row's end.
void ExpectWholeOrMarkedCut(const std::string& line, const std::string& text, const std::string& where) {
    size_t at = line.find(text);
    size_t length = text.size();
    if (at == std::string::npos) {
        for (length = text.size() - 1; length > 0; --length) {
            at = line.find(text.substr(0, length - 1) + ">");
            if (at != std::string::npos) break;
        }
    }
    ASSERT_NE(at, std::string::npos) << where << ": \"" << text << "\" neither whole nor cut and marked in \"" << line
                                     << "\"";
    EXPECT_TRUE(at + length == line.size() || line[at + length] == ' ')
        << where << ": no blank after \"" << line.substr(at, length) << "\" in \"" << line << "\"";
}

TEST_F(ValuesOnPaper, OskelundShowsEveryNumberWholeOrMarked) {
    for (const auto& [gridRow, numbers, name] :
         {std::tuple{kRealisticRow, &kRealisticNumbers, "realistic"}, std::tuple{kLargestRow, &kLargestNumbers, "largest"}}) {
        SCOPED_TRACE(name);
        Print(ex_Impressao_Frete_CTRC_Oskelund, gridRow);
        ExpectPaperMatchesPreview(*window->RDprint1, 1);
        for (const auto& [row, expected] : {std::pair{20, numbers->oskelund20}, std::pair{23, numbers->oskelund23}}) {
            ExpectNumbersWholeOrMarked(PaperRow(row), expected, "paper row " + std::to_string(row));
            ExpectNumbersWholeOrMarked(PreviewRow(row), expected, "preview row " + std::to_string(row));
        }
        for (const std::string& line : {PaperRow(23), PreviewRow(23)}) {
            ExpectWholeOrMarkedCut(line, kDescription, "row 23");
            ExpectWholeOrMarkedCut(line, kSpecies, "row 23");
        }
        window->AtualizaFretes();  // re-reading the list clears the selection
    }
}

TEST_F(ValuesOnPaper, DurmandShowsEveryNumberWholeOrMarked) {
    for (const auto& [gridRow, numbers, name] :
         {std::tuple{kRealisticRow, &kRealisticNumbers, "realistic"}, std::tuple{kLargestRow, &kLargestNumbers, "largest"}}) {
        SCOPED_TRACE(name);
        Print(ex_impressao_frete_ctrc_durmand, gridRow);
        ExpectPaperMatchesPreview(*window->RDprint1, 1);
        ExpectNumbersWholeOrMarked(PaperRow(28), numbers->durmand28, "paper row 28");
        ExpectNumbersWholeOrMarked(PaperRow(32), numbers->durmand32, "paper row 32");
        if (numbers == &kRealisticNumbers) {
            // The everyday ICMS prints whole, the rate before it as the mark.
            const std::vector<std::string> words = Words(PaperRow(32));
            ASSERT_GE(words.size(), 2u);
            EXPECT_EQ(words.back(), "1000,08") << PaperRow(32);
            EXPECT_TRUE(IsMark(words[words.size() - 2])) << PaperRow(32);
        }
        ExpectWholeOrMarkedCut(PaperRow(28), kDescription, "row 28");
        ExpectWholeOrMarkedCut(PaperRow(28), kSpecies, "row 28");
        ExpectWholeOrMarkedCut(PaperRow(36), kCarrier, "row 36");
        ExpectWholeOrMarkedCut(PaperRow(36), kDriver, "row 36");
        window->AtualizaFretes();
    }
}

// One warning per print, before the preview, naming each bill (its number
// and page) and the fields that printed as the mark. On the Durmand form the
// rate gives way to an ICMS of R$ 1.000,08, and where an amount leaves the
// value before it no room, as the largest ICMS does the rate, the amount
// gives way.
TEST_F(ValuesOnPaper, TheWarningNamesTheBillsAndFieldsPrintedAsTheMark) {
    struct Case { const char* name; void (*print)(hostwin::TF_Fretes_CTRC*&); std::vector<std::string> warnings; } cases[] = {
        {"Oskelund", ex_Impressao_Frete_CTRC_Oskelund,
         {"Valores que não cabem no formulário foram impressos como * no lugar do número:\n"
          "Conhecimento 999999 (página 2): valor fixo da coluna 56, VALOR_DESPESAS"}},
        {"Durmand", ex_impressao_frete_ctrc_durmand,
         {"Valores que não cabem no formulário foram impressos como * no lugar do número:\n"
          "Conhecimento 4321 (página 1): ALIQUOTA\n"
          "Conhecimento 999999 (página 2): PESO_FATURA, PESO_FRETE, VALOR_SEC_CAT, VALOR_DESPESAS, VALOR_PEDAGIO,"
          " VALOR_OUTROS, VALOR_TOTAL, VALOR_ICMS"}},
    };
    for (const Case& c : cases) {
        ui::ScriptedResponder user;
        ui::ScopedResponder scope(user);
        user.Answer(ui::mrOk);
        int answeredBeforePreview = -1;
        window->RDprint1->SetPreviewHandler([&](dotmatrix::DotMatrixPrinter&) {
            answeredBeforePreview = static_cast<int>(user.Log().size());
        });
        Tick({kRealisticRow, kLargestRow});
        c.print(window);
        EXPECT_EQ(user.AskedTexts(), c.warnings) << c.name;
        EXPECT_EQ(answeredBeforePreview, 1) << c.name;
        ASSERT_EQ(user.Log().size(), 1u) << c.name;
        EXPECT_EQ(user.Log()[0].request.type, ui::mtWarning) << c.name;
    }
}

}  // namespace
}  // namespace freight_print::testing

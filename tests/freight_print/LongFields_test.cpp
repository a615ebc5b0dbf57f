// Both layouts printed through their exports with a bill whose every text is
// as long as the host's tables allow (FRETE_CTRC, FRETE_PESSOA,
// FRETE_TRANSPORTADORA, FRETE_MOTORISTA), accented letters throughout: each
// value reads at its column, one that runs into the next text of its row is
// cut a blank before it and ends in the cut mark rather than mixed with it,
// a number that does not fit prints as the mark, and the printer's stream
// strikes what the preview shows, no character over another.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EscpPaper.h"
#include "ExpectedPage.h"
#include "FreightWindowFixture.h"
#include "freight_print/DurmandLayout.h"
#include "freight_print/Exports.h"
#include "freight_print/OskelundLayout.h"
#include "platform/db/TQuery.h"
#include "platform/rtl/Utf8.h"
#include "platform/ui/Dialogs.h"

namespace freight_print::testing {
namespace {

constexpr int S = dotmatrix::kStylePageFont;
constexpr int S10 = dotmatrix::kStyle10Cpi;
constexpr int S17 = dotmatrix::kStyle17Cpi;

// `start` followed by accented letters and digits up to `characters`
// characters, so that where a value is cut shows.
std::string Filled(const std::string& start, size_t characters) {
    static const char* const kFill[] = {"Ç", "Ã", "Õ", "É", "Í", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    std::string out = start;
    for (size_t i = start.size(); i < characters; ++i) out += kFill[i % std::size(kFill)];
    return out;
}

// A value cut to a room of `characters` characters: its first ones, the
// last of them given to the cut mark (UTF-8).
std::string Cut(const std::string& text, size_t characters) {
    return rtl::utf8::Sub(text, 0, static_cast<int>(characters) - 1) + ">";
}

// The long bill's texts, by the name the bill query gives them.
const std::map<std::string, std::string>& LongTexts() {
    static const std::map<std::string, std::string> texts = {
        {"CODIGO_NATUREZA_OPERACAO", "535399"},
        {"NOME_REMETENTE", Filled("REMETENTE ", 60)},
        {"END_REMETENTE", Filled("END REM ", 60)},
        {"CID_REMETENTE", Filled("CID REM ", 40)},
        {"UF_REMETENTE", "MS"},
        {"CPF_CNPJ_REMETENTE", "12.345.678/0001-90"},
        {"RG_INSC_REMETENTE", Filled("RG REM ", 20)},
        {"NOME_DESTINATARIO", Filled("DESTINATÁRIO ", 60)},
        {"ENDERECO_DESTINATARIO", Filled("ENTREGA ", 60)},
        {"CIDADE_DESTINATARIO", Filled("CID ENTREGA ", 40)},
        {"UF_DESTINATARIO", "GO"},
        {"CPF_CNPJ_DESTINATARIO", "98.765.432/0001-10"},
        {"RG_INSC_DESTINATARIO", Filled("RG DEST ", 20)},
        {"NOME_CONSIGNATARIO", Filled("CONSIGNATÁRIO ", 60)},
        {"ENDERECO_CONSIGNATARIO", Filled("END CONS ", 60)},
        {"CIDADE_CONSIGNATARIO", Filled("CID CONS ", 40)},
        {"UF_CONSIGNATARIO", "MT"},
        {"DESCRICAO_NATUREZA", Filled("PRESTAÇÃO DE SERVIÇO DE TRANSPORTE ", 40)},
        {"ESPECIE", Filled("CAIXAS ", 20)},
        {"OBSERVACAO", Filled("OBSERVAÇÃO ", 400)},
        {"RAZAO_SOCIAL_TRANSPORTADORA", Filled("TRANSPORTADORA ", 60)},
        {"ENDERECO_TRANSPORTADORA", Filled("END TRANSP ", 60)},
        {"CIDADE_TRANSPORTADORA", Filled("CID TRANSP ", 40)},
        {"CGC_TRANSPORTADORA", "55.666.777/0001-88"},
        {"TELEFONE_TRANSPORTADORA", Filled("FONE TRANSP ", 20)},
        {"NOME_MOTORISTA", Filled("MOTORISTA ", 60)},
        {"CNH_MOTORISTA", Filled("CNH ", 20)},
        {"RG_MOTORISTA", Filled("RG MOT ", 20)},
        {"FONE_MOTORISTA", Filled("FONE MOT ", 20)},
        {"CPF_MOTORISTA", "987.654.321-00"},
        {"PLACA", "HTR-4521"},
        {"PLACA_CARRETA", "HTR-4522"},
        {"CIDADE_PLACA", Filled("CID PLACA ", 40)},
    };
    return texts;
}

const std::string& V(const std::string& field) { return LongTexts().at(field); }

// The demo server with one more bill of company 1, number 999999, the last
// of the list, whose texts are LongTexts() and whose amounts run to five
// digits before the decimal comma.
class LongFields : public FreightWindowTest {
protected:
    static void SetUpTestSuite() {
        FreightWindowTest::SetUpTestSuite();
        auto run = [](const std::string& sql) {
            db::TQuery query;
            query.SetDatabaseName("Data_Base");
            query.SQL().Add(sql);
            query.ExecSQL();
        };
        auto q = [](const std::string& field) { return "'" + V(field) + "'"; };
        run("INSERT INTO KELVO_FIS.FRETE_PESSOA (CODIGO_PESSOA, NOME, ENDERECO, CIDADE, UF, CPF_CNPJ, RG_INSC) VALUES"
            " (901, " + q("NOME_REMETENTE") + ", " + q("END_REMETENTE") + ", " + q("CID_REMETENTE") + ", " +
            q("UF_REMETENTE") + ", " + q("CPF_CNPJ_REMETENTE") + ", " + q("RG_INSC_REMETENTE") + "),"
            " (902, " + q("NOME_DESTINATARIO") + ", 'RUA', 'CIDADE', 'SP', " + q("CPF_CNPJ_DESTINATARIO") + ", " +
            q("RG_INSC_DESTINATARIO") + "),"
            " (903, " + q("NOME_CONSIGNATARIO") + ", " + q("ENDERECO_CONSIGNATARIO") + ", " +
            q("CIDADE_CONSIGNATARIO") + ", " + q("UF_CONSIGNATARIO") + ", NULL, NULL)");
        run("INSERT INTO KELVO_FIS.FRETE_TRANSPORTADORA (CODIGO_TRANSPORTADORA, RAZAO_SOCIAL, ENDERECO, CIDADE, CGC,"
            " TELEFONE) VALUES (901, " + q("RAZAO_SOCIAL_TRANSPORTADORA") + ", " + q("ENDERECO_TRANSPORTADORA") + ", " +
            q("CIDADE_TRANSPORTADORA") + ", " + q("CGC_TRANSPORTADORA") + ", " + q("TELEFONE_TRANSPORTADORA") + ")");
        run("INSERT INTO KELVO_FIS.FRETE_MOTORISTA (CODIGO_MOTORISTA, NOME, CNH, RG, FONE, CPF) VALUES (901, " +
            q("NOME_MOTORISTA") + ", " + q("CNH_MOTORISTA") + ", " + q("RG_MOTORISTA") + ", " + q("FONE_MOTORISTA") +
            ", " + q("CPF_MOTORISTA") + ")");
        run("INSERT INTO KELVO_FIS.FRETE_CTRC (SEQUENCIAL_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, SITUACAO,"
            " CODIGO_NATUREZA_OPERACAO, DATA_EMISSAO, CODIGO_REMETENTE, PROPRIEDADE_RURAL_REMETENTE,"
            " CODIGO_DESTINATARIO, PROPRIEDADE_RURAL_DESTINATARIO, ENDERECO_DESTINATARIO, CIDADE_DESTINATARIO,"
            " UF_DESTINATARIO, CODIGO_CONSIGNATARIO, QUEMPAGA, SEQUENCIAL_NOTA_SAIDA_FRETE, PESO_FRETE,"
            " VALOR_SUBTOTAL, VALOR_SEC_CAT, VALOR_DESPESAS, VALOR_PEDAGIO, VALOR_OUTROS, VALOR_TOTAL, BASE_CALCULO,"
            " ALIQUOTA, VALOR_ICMS, DESCRICAO_NATUREZA, QTDE_VOLUMES, ESPECIE, PESO_FATURA, M3_LITROS, TOTAL_FATURA,"
            " NOTA_SAIDA_TRANSPORTADA, OBSERVACAO, CODIGO_TRANSPORTADORA, CODIGO_MOTORISTA, PLACA, PLACA_CARRETA,"
            " CIDADE_PLACA) VALUES (901, 1, 999999, 'P', " + q("CODIGO_NATUREZA_OPERACAO") + ", 45400, 901, 0, 902, 0, " +
            q("ENDERECO_DESTINATARIO") + ", " + q("CIDADE_DESTINATARIO") + ", " + q("UF_DESTINATARIO") +
            ", 903, 0, 9901, 99999.99, 99999.99, 99999.99, 99999.99, 99999.99, 99999.99, 99999.99, 99999.99, 12,"
            " 11999.99, " + q("DESCRICAO_NATUREZA") + ", 99999, " + q("ESPECIE") + ", 99999.99, 9999.5, 99999.99,"
            " 999999, " + q("OBSERVACAO") + ", 901, 901, " + q("PLACA") + ", " + q("PLACA_CARRETA") + ", " +
            q("CIDADE_PLACA") + ")");
    }

    static constexpr int kLongBillRow = 4;  // after the demo's 1234 to 1237

    // The page of the long bill printed through `print`, checked on paper.
    // The warning of amounts printed as the mark is answered.
    std::vector<std::string> PrintedRows(void (*print)(hostwin::TF_Fretes_CTRC*&)) {
        ui::ScriptedResponder user;
        ui::ScopedResponder scope(user);
        user.Answer(ui::mrOk);
        Tick({kLongBillRow});
        print(window);
        const dotmatrix::DotMatrixPrinter& printer = *window->RDprint1;
        EXPECT_EQ(printer.PageCount(), 1);
        ExpectPaperMatchesPreview(printer, 1);
        return PageRows(printer.PageGridOf(1).ToText());
    }

    // Each row listed in `expected` as the page shows it. Each expected text
    // is drawn on a page of its own, so that nothing cuts it but the page's
    // edge, and no two of them may share a cell: the cuts written below are
    // the ones that make every text fit before the next.
    static void ExpectRows(const std::vector<std::string>& rows, int pageLines, std::initializer_list<int> rowNumbers,
                           const std::vector<ExpectedText>& expected) {
        std::vector<std::u32string> cells(static_cast<size_t>(pageLines) + 1, std::u32string(140, U' '));
        for (const ExpectedText& t : expected) {
            dotmatrix::DotMatrixPrinter page;
            page.SetPageLines(pageLines);
            page.SetPageColumns(140);
            page.SetPreview(true);
            page.Open();
            page.Print(t.row, t.firstColumn, t.text, t.style);
            page.Close();
            const dotmatrix::PageGrid alone = page.PageGridOf(1);
            for (int column = 1; column <= 140; ++column) {
                const char32_t c = alone.At(t.row, column);
                if (c == U' ') continue;
                char32_t& cell = cells[static_cast<size_t>(t.row)][static_cast<size_t>(column - 1)];
                EXPECT_EQ(cell, U' ') << "expected texts meet at row " << t.row << " column " << column;
                cell = c;
            }
        }
        for (int row : rowNumbers) {
            std::string line;
            for (char32_t c : cells[static_cast<size_t>(row)]) rtl::utf8::Append(line, c);
            line.erase(line.find_last_not_of(' ') + 1);
            EXPECT_EQ(rows.at(static_cast<size_t>(row)), line) << "row " << row;
        }
    }
};

TEST_F(LongFields, OskelundCutsATextBeforeTheNextTextOfItsRow) {
    const std::vector<std::string> rows = PrintedRows(ex_Impressao_Frete_CTRC_Oskelund);
    ExpectRows(rows, kOskelundPageLines, {3, 8, 9, 10, 11, 13, 14, 15, 20, 23, 25, 28}, {
        {3, 120, S, "999999"},
        // Room for all of them: each whole.
        {8, 12, S, V("NOME_REMETENTE")}, {8, 81, S, V("NOME_DESTINATARIO")},  // 81 + 60 ends at the page's 140
        {9, 12, S, V("END_REMETENTE")}, {9, 81, S, V("ENDERECO_DESTINATARIO")},
        {10, 12, S, V("CID_REMETENTE")}, {10, 60, S, "MS"}, {10, 81, S, V("CIDADE_DESTINATARIO")}, {10, 130, S, "GO"},
        {11, 12, S, V("RG_INSC_REMETENTE")}, {11, 41, S, V("CPF_CNPJ_REMETENTE")},
        {11, 81, S, V("RG_INSC_DESTINATARIO")}, {11, 110, S, V("CPF_CNPJ_DESTINATARIO")},
        {13, 12, S, V("NOME_CONSIGNATARIO")}, {14, 12, S, V("ENDERECO_CONSIGNATARIO")},
        {15, 12, S, V("CIDADE_CONSIGNATARIO")}, {15, 60, S, "MT"},
        {20, 3, S, "99999,99"}, {20, 21, S, "99999,99"}, {20, 39, S, "0,00"}, {20, 52, S, "0,00"},
        {20, 58, S, "99999,99"}, {20, 68, S, "99999,99"}, {20, 86, S, "99999,99"}, {20, 102, S, "99999,99"},
        {20, 115, S, "12,0"}, {20, 124, S, "11999,99"},
        // The description stops a blank before the quantity (25 - 3 - 1 = 21
        // columns), the species before the weight that ends before 63
        // (55 - 37 - 1 = 17).
        {23, 3, S, Cut(V("DESCRICAO_NATUREZA"), 21)}, {23, 25, S, "99999"},
        {23, 37, S, Cut(V("ESPECIE"), 17)}, {23, 55, S, "99999,99"}, {23, 76, S, "99999,99"},
        {25, 3, S, "999999"},
        {28, 6, S, Cut(V("OBSERVACAO"), 135)},  // up to the page's last column
    });
    EXPECT_EQ(rows[23].rfind("  PRESTAÇÃO DE SERVIÇO> 99999", 0), 0u) << rows[23];
}

TEST_F(LongFields, DurmandCutsATextBeforeTheNextTextOfItsRow) {
    const std::vector<std::string> rows = PrintedRows(ex_impressao_frete_ctrc_durmand);
    // A 10-per-inch character takes 1.7 columns: n columns hold n x 10 / 17
    // of them, rounded down; a column is left blank before the next text.
    ExpectRows(rows, kDurmandPageLines, {6, 10, 12, 13, 17, 19, 20, 24, 28, 32, 34, 36, 37, 38, 39, 40}, {
        {6, 86, S10, "535399"},
        {10, 11, S10, V("NOME_REMETENTE")}, {12, 11, S10, V("END_REMETENTE")},
        {13, 11, S10, Cut(V("CID_REMETENTE"), 37)}, {13, 76, S10, "MS"},               // 64 columns
        {17, 11, S10, V("NOME_DESTINATARIO")}, {19, 11, S10, V("ENDERECO_DESTINATARIO")},
        {20, 11, S10, Cut(V("CIDADE_DESTINATARIO"), 37)}, {20, 76, S10, "GO"},
        {24, 12, S10, "X"}, {24, 63, S10, V("CIDADE_DESTINATARIO")},
        {28, 1, S17, Cut(V("DESCRICAO_NATUREZA"), 27)}, {28, 29, S10, "99999"},        // 27 columns
        {28, 42, S10, "CAIXAS>"},  // 57 - 42 - 1 = 14 columns: 8 characters, the blank before the mark dropped
        {28, 57, S10, "99999,99"}, {28, 73, S10, "9999,5"}, {28, 86, S10, "999999"}, {28, 116, S10, "99999,99"},
        {32, 8, S17, "99999,99"}, {32, 21, S10, "99999,99"}, {32, 39, S17, "99999,99"}, {32, 50, S17, "99999,99"},
        {32, 59, S17, "99999,99"}, {32, 68, S17, "99999,99"}, {32, 80, S10, "99999,99"}, {32, 96, S10, "99999,99"},
        // The ICMS whole (116 to 129); the rate before it keeps 112 to 114,
        // a blank before the ICMS: room for one character of the mark.
        {32, 112, S10, "*"}, {32, 116, S10, "11999,99"},
        {34, 82, S17, Cut(V("OBSERVACAO"), 59)},                                       // up to the page's end
        {36, 10, S10, Cut(V("RAZAO_SOCIAL_TRANSPORTADORA"), 39)},                      // 67 columns
        {36, 78, S10, Cut(V("NOME_MOTORISTA"), 37)},                                   // cut by the page
        {37, 10, S10, Cut(V("ENDERECO_TRANSPORTADORA"), 39)},
        {37, 78, S10, Cut(V("CNH_MOTORISTA"), 15)}, {37, 105, S10, V("RG_MOTORISTA")},  // 26 columns
        {38, 10, S10, Cut(V("CIDADE_TRANSPORTADORA"), 39)},                            // 68 columns: 40 fit, not with a blank
        {38, 78, S10, "HTR-4521"}, {38, 112, S10, "HTR-4522"},
        {39, 10, S10, V("CGC_TRANSPORTADORA")}, {39, 47, S10, Cut(V("TELEFONE_TRANSPORTADORA"), 17)},  // 30
        {39, 78, S10, Cut(V("CIDADE_PLACA"), 37)},
        {40, 78, S10, Cut(V("FONE_MOTORISTA"), 15)}, {40, 105, S10, V("CPF_MOTORISTA")},
    });
}

}  // namespace
}  // namespace freight_print::testing

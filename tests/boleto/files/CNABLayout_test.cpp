// The remittance writers checked position by position against the layouts.
//
// Expected texts come from the published record layouts: Caixa CNAB 240
// (file version 030, batch 020) and CNAB 400, and the Itaú CNAB 400 shared by
// Voiter. The titles are those of CNABFixtures.h; the account's own check
// digit (0) is modulo 11 of "01234" + "000000098765", and the own number's
// digit of Caixa (9) modulo 11 of "00000000012345678".
#include <gtest/gtest.h>

#include <vector>

#include "boleto/banks/BankClasses.h"
#include "boleto/files/blCaixa.h"
#include "boleto/files/blItauCNAB400.h"
#include "platform/rtl/Exceptions.h"
#include "tests/boleto/files/CNABFixtures.h"

namespace boleto {
namespace {

using testing::BankClassesRegistered;
using testing::PreencheCobranca;
using testing::PreencheTitulo;

// One field of a fixed-width record, given by 1-based inclusive positions as the layouts print
// them, and the exact text expected there.
struct Campo {
    int from, to;
    std::string expected;
};

// Turns each range into substr(from - 1, to - from + 1), so {9, 17} becomes substr(8, 9). Each
// field is an EXPECT rather than an ASSERT, so one run reports every wrong field, named by record
// and positions. A record shorter than the field gives a shorter substring and fails the
// comparison. One ending before `from` makes substr throw std::out_of_range.
void ExpectFields(const std::string& record, const std::vector<Campo>& fields, const char* name) {
    for (const auto& f : fields)
        EXPECT_EQ(record.substr(static_cast<size_t>(f.from - 1), static_cast<size_t>(f.to - f.from + 1)), f.expected)
            << name << " positions " << f.from << "-" << f.to;
}

// resize both pads with blanks and cuts: Pad("", 9) is nine blanks, and a text longer than `width`
// keeps only its first `width` bytes.
std::string Pad(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// Each test gets a fresh fixture. Members are built in declaration order, so `banks` exists before
// `cobranca` and `linhas`. Prepara fills `cobranca`, and the writers append their records to
// `linhas`.
class RemittanceLayout : public ::testing::Test {
protected:
    // Title A registers with interest and protest; title B writes off with a
    // dated discount and a write-off term.
    void Prepara(const char* banco) {
        // Both titles start from the same PreencheTitulo call for the same bank, so B differs from
        // A only in the fields set below. A is added first and B second, which is the order the
        // tests index `linhas` by.
        PreencheCobranca(cobranca);
        TblTitulo a, b;
        PreencheTitulo(a, banco);
        PreencheTitulo(b, banco);
        // The write-off command shows up as "02" at 16-17 of B's segment P, against A's "01".
        b.TipoOcorrencia = toRemessaBaixar;
        // With no interest, B's segment P holds "4" and 23 zeros at 118-141, where A has "1", a
        // zero date and 150 cents.
        b.ValorMoraJuros = 0;
        b.ValorDesconto = 5;
        // B's discount date and value appear at 142-165 of its Caixa 240 segment P ("1",
        // "15022025", 500 cents) and at 174-192 of its Itaú detail.
        b.DataDesconto = rtl::EncodeDate(2025, 2, 15);
        b.DataProtesto = 0;
        // TDateTime counts days, so this is 30 days after the due date. With A's 22/02/2025
        // (segment P, 78-85) that is 24/03/2025.
        b.DataBaixa = b.DataVencimento + 30;
        cobranca.Titulos().Add(a);
        cobranca.Titulos().Add(b);
    }

    BankClassesRegistered banks;
    TblCobranca cobranca;
    rtl::TStringList linhas;
};

// Caixa CNAB 240: every field of the headers, of A's segments and of the trailers, and the fields
// where B differs.
TEST_F(RemittanceLayout, Caixa240FieldByField) {
    Prepara("104");
    cobranca.LayoutArquivo = laCNAB240;
    // A test remittance puts "REMESSA-TESTE" at 192-211 of the file header.
    cobranca.TipoMovimento = tmRemessaTeste;
    ASSERT_TRUE(TblBanco104().GerarRemessa(cobranca, linhas));
    ASSERT_EQ(linhas.Count(), 8);  // two titles: headers, P and Q twice, trailers

    // The same 30-character name appears at 73-102 in the file header and one position later, at
    // 74-103, in the batch header.
    const std::string nome = Pad("TRANSPORTES ACAO LTDA", 30);
    ExpectFields(linhas[0], {{1, 3, "104"}, {4, 7, "0000"}, {8, 8, "0"}, {9, 17, Pad("", 9)}, {18, 18, "2"},
                             {19, 32, "12345678000195"}, {33, 48, "0000000000123456"}, {53, 57, "01234"},
                             {58, 58, "5"}, {59, 70, "000000098765"}, {71, 71, "3"}, {72, 72, "0"},
                             {73, 102, nome}, {103, 132, Pad("CAIXA ECONOMICA FEDERAL", 30)}, {143, 143, "1"},
                             {144, 151, "01032025"}, {152, 157, "143015"}, {158, 163, "000042"},
                             {164, 166, "030"}, {167, 171, "00000"}, {172, 191, Pad("", 20)},
                             {192, 211, "REMESSA-TESTE       "}, {212, 240, Pad("", 29)}},
                 "file header");
    // The batch header runs one position right of the file header: the registration number has 15
    // digits at 19-33 (a leading 0 on the 14), the account is at 60-71, and the file number
    // appears again as 8 digits at 184-191.
    ExpectFields(linhas[1], {{1, 3, "104"}, {4, 7, "0001"}, {8, 8, "1"}, {9, 9, "R"}, {10, 11, "01"},
                             {12, 13, "00"}, {14, 16, "020"}, {17, 17, " "}, {18, 18, "2"},
                             {19, 33, "012345678000195"}, {34, 49, "0000000000123456"}, {54, 58, "01234"},
                             {59, 59, "5"}, {60, 71, "000000098765"}, {72, 72, "3"}, {73, 73, "0"},
                             {74, 103, nome}, {104, 183, Pad("", 80)}, {184, 191, "00000042"},
                             {192, 199, "01032025"}, {200, 240, Pad("", 41)}},
                 "batch header");
    // 1-8 is bank 104, batch 0001 and record type 3. 9-13 numbers the records within the batch.
    // 86-100 is the document value in cents (123456 for 1234.56), 127-141 the interest (150) and
    // 181-195 another value of 1000 cents.
    ExpectFields(linhas[2], {{1, 8, "10400013"}, {9, 13, "00001"}, {14, 15, "P "}, {16, 17, "01"},
                             {18, 22, "01234"}, {23, 23, "5"}, {24, 35, "000000098765"}, {36, 36, "3"},
                             {37, 37, "0"}, {38, 46, Pad("", 9)}, {47, 57, "00012345678"}, {58, 60, "111"},
                             {61, 62, "22"}, {63, 73, "0000DOC-001"}, {74, 77, "    "}, {78, 85, "22022025"},
                             {86, 100, "000000000123456"}, {101, 106, "00000 "}, {107, 108, "02"},
                             {109, 109, "A"}, {110, 117, "10012025"}, {118, 118, "1"}, {119, 126, "00000000"},
                             {127, 141, "000000000000150"}, {142, 142, "0"}, {143, 165, std::string(23, '0')},
                             {166, 180, std::string(15, '0')}, {181, 195, "000000000001000"},
                             {196, 220, Pad("DOC-001", 25)}, {221, 223, "105"}, {224, 227, "2000"},
                             {228, 229, "09"}, {230, 240, Pad("", 11)}},
                 "segment P of title A");
    // The batch sequence goes on from A's P (00002): it counts segments, not titles. At 18 the
    // payer's registration kind is "1", as for tiPessoaFisica in the code table test.
    ExpectFields(linhas[3], {{1, 8, "10400013"}, {9, 13, "00002"}, {14, 15, "Q "}, {16, 17, "01"},
                             {18, 18, "1"}, {19, 33, "000012345678901"}, {34, 73, Pad("JOSE DA SILVA", 40)},
                             {74, 113, Pad("RUA DAS FLORES 100 APTO 5", 40)}, {114, 128, Pad("CENTRO", 15)},
                             {129, 136, "12345670"}, {137, 151, Pad("SAO PAULO", 15)}, {152, 153, "SP"},
                             {154, 169, std::string(16, '0')}, {170, 240, Pad("", 71)}},
                 "segment Q of title A");
    // B's P is the third record of the batch (00003); only its fields that differ from A's are
    // checked.
    ExpectFields(linhas[4], {{9, 13, "00003"}, {14, 14, "P"}, {16, 17, "02"}, {118, 141, "4" + std::string(23, '0')},
                             {142, 142, "1"}, {143, 150, "15022025"}, {151, 165, "000000000000500"},
                             {221, 223, "300"}, {224, 227, "1030"}},
                 "segment P of title B");
    ExpectFields(linhas[5], {{9, 13, "00004"}, {14, 14, "Q"}, {16, 17, "02"}}, "segment Q of title B");
    // 18-23 counts the batch's records: its header, four segments and this trailer, 6.
    ExpectFields(linhas[6], {{1, 8, "10400015"}, {9, 17, Pad("", 9)}, {18, 23, "000006"},
                             {24, 46, std::string(23, '0')}, {47, 69, Pad("", 23)}, {70, 92, std::string(23, '0')},
                             {93, 240, Pad("", 148)}},
                 "batch trailer");
    // 24-29 counts every line of the file, 8, the same as linhas.Count().
    ExpectFields(linhas[7], {{1, 8, "10499999"}, {9, 17, Pad("", 9)}, {18, 23, "000001"}, {24, 29, "000008"},
                             {30, 240, Pad("", 211)}},
                 "file trailer");
}

// Each segment P takes the account, agency and check digit of its own title, never those of the
// first title in the file.
TEST_F(RemittanceLayout, Caixa240EachTitleCarriesItsOwnAccountsCheckDigit) {
    // Title B is of another account, then title A's again, then title A's
    // account number at another agency (modulo 11 of "01235" +
    // "000000098765" is 5).
    Prepara("104");
    // Title A is appended twice, giving A, B, A, A, before the second and fourth are changed.
    cobranca.Titulos().Add(cobranca.Titulos().GetItem(0));
    cobranca.Titulos().Add(cobranca.Titulos().GetItem(0));
    cobranca.Titulos().GetItem(1).Cedente().ContaBancaria().NumeroConta = "98767";
    cobranca.Titulos().GetItem(3).Cedente().ContaBancaria().CodigoAgencia = "1235";
    cobranca.LayoutArquivo = laCNAB240;
    ASSERT_TRUE(TblBanco104().GerarRemessa(cobranca, linhas));
    // Four titles give 4 × 2 segments plus 2 headers and 2 trailers.
    ASSERT_EQ(linhas.Count(), 12);
    ExpectFields(linhas[2], {{24, 35, "000000098765"}, {37, 37, "0"}}, "segment P of title A");
    ExpectFields(linhas[4], {{24, 35, "000000098767"}, {37, 37, "7"}}, "segment P of title B");
    ExpectFields(linhas[6], {{24, 35, "000000098765"}, {37, 37, "0"}}, "segment P of title A again");
    ExpectFields(linhas[8], {{18, 22, "01235"}, {24, 35, "000000098765"}, {37, 37, "5"}},
                 "segment P at another agency");
}

// The Caixa 240 code tables: registration kinds (the headers' codes and the
// segments'), and the issue codes of segment P.
TEST_F(RemittanceLayout, Caixa240CodeTables) {
    // For tiOutro the headers write "3" but segment Q writes "9", so the two tables are checked
    // apart.
    struct Case {
        TTipoInscricao inscricao;
        TEmissaoBoleto emissao;
        const char* cabecalho;  // file and batch headers
        const char* segmento;   // segment Q
        const char* codigoEmissao;
    } cases[] = {
        {tiPessoaFisica, ebBancoEmite, "1", "1", "11"},
        {tiPessoaJuridica, ebClienteEmite, "2", "2", "22"},
        {tiOutro, ebBancoReemite, "3", "9", "41"},
        {tiOutro, ebBancoNaoReemite, "3", "9", "52"},
    };
    // Each case builds its own collection with one title, so out[0..3] are the file header, the
    // batch header, P and Q.
    for (const auto& c : cases) {
        TblCobranca cob;
        PreencheCobranca(cob);
        cob.LayoutArquivo = laCNAB240;
        TblTitulo t;
        PreencheTitulo(t, "104");
        t.Cedente().TipoInscricao = c.inscricao;
        t.Sacado().TipoInscricao = c.inscricao;
        t.EmissaoBoleto = c.emissao;
        cob.Titulos().Add(t);
        rtl::TStringList out;
        ASSERT_TRUE(TblBanco104().GerarRemessa(cob, out));
        ExpectFields(out[0], {{18, 18, c.cabecalho}}, "file header");
        ExpectFields(out[1], {{18, 18, c.cabecalho}}, "batch header");
        ExpectFields(out[2], {{61, 62, c.codigoEmissao}}, "segment P");
        ExpectFields(out[3], {{18, 18, c.segmento}}, "segment Q");
    }
}

// Caixa CNAB 400: the header, A's detail, and the sequence numbers of B's detail and the trailer.
TEST_F(RemittanceLayout, Caixa400FieldByField) {
    Prepara("104");
    // The Caixa 400 writer refuses any command other than registering (see the refusal cases), so
    // B is set back to it.
    cobranca.Titulos().GetItem(1).TipoOcorrencia = toRemessaRegistrar;
    cobranca.LayoutArquivo = laCNAB400;
    ASSERT_TRUE(TblBanco104().GerarRemessa(cobranca, linhas));
    // The header, one detail per title and the trailer.
    ASSERT_EQ(linhas.Count(), 4);
    // 390-394 is the file number in five digits and 395-400 the record sequence, which starts at 1
    // on the header.
    ExpectFields(linhas[0], {{1, 11, "01REMESSA01"}, {12, 26, Pad("COBRANCA", 15)}, {27, 30, "1234"},
                             {31, 41, "00000098765"}, {42, 42, "3"}, {43, 46, "    "},
                             {47, 76, Pad("TRANSPORTES ACAO LTDA", 30)}, {77, 79, "104"},
                             {80, 94, Pad("C ECON FEDERAL", 15)}, {95, 100, "010325"}, {101, 389, Pad("", 289)},
                             {390, 394, "00042"}, {395, 400, "000001"}},
                 "header");
    // The own number has 10 digits at 63-72 and its Caixa digit at 73. 127-139 is the document
    // value in 13 digits of cents.
    ExpectFields(linhas[1], {{1, 1, "1"}, {2, 3, "02"}, {4, 17, "12345678000195"}, {18, 21, "1234"},
                             {22, 32, "00000098765"}, {33, 33, "3"}, {34, 37, "  00"}, {38, 62, Pad("DOC-001", 25)},
                             {63, 72, "0012345678"}, {73, 73, "9"}, {74, 76, "   "},
                             {77, 106, Pad("NAO RECEBER APOS O VENCIMENTO", 30)}, {107, 108, "01"},
                             {109, 110, "01"}, {111, 120, Pad("DOC-001", 10)}, {121, 126, "220225"},
                             {127, 139, "0000000123456"}, {140, 142, "104"}, {143, 150, "0000009N"},
                             {151, 156, "100125"}, {157, 160, "    "}, {161, 218, std::string(58, '0')},
                             {219, 220, "01"}, {221, 234, "00012345678901"}, {235, 274, Pad("JOSE DA SILVA", 40)},
                             {275, 314, Pad("RUA DAS FLORES 100 APTO 5", 40)}, {315, 326, Pad("CENTRO", 12)},
                             {327, 334, "12345670"}, {335, 349, Pad("SAO PAULO", 15)}, {350, 351, "SP"},
                             {352, 367, std::string(16, '0')}, {368, 389, Pad("", 22)}, {390, 394, "00001"},
                             {395, 400, "000002"}},
                 "detail of title A");
    ExpectFields(linhas[2], {{395, 400, "000003"}}, "detail of title B");
    // The trailer carries only its type and its sequence number, which equals the line count of 4.
    ExpectFields(linhas[3], {{1, 1, "9"}, {2, 394, Pad("", 393)}, {395, 400, "000004"}}, "trailer");
}

// LayoutArquivo stays as Prepara leaves it; the Itaú writer is expected to give the same four
// 400-byte lines.
TEST_F(RemittanceLayout, Itau400FieldByField) {
    Prepara("341");
    ASSERT_TRUE(TblBanco341().GerarRemessa(cobranca, linhas));
    ASSERT_EQ(linhas.Count(), 4);
    // Unlike Caixa 400, the account is written as "00" plus five digits at 31-37, with the digit
    // at 38 and eight blanks after.
    ExpectFields(linhas[0], {{1, 11, "01REMESSA01"}, {12, 26, Pad("COBRANCA", 15)}, {27, 30, "1234"},
                             {31, 32, "00"}, {33, 37, "98765"}, {38, 38, "3"}, {39, 46, Pad("", 8)},
                             {47, 76, Pad("TRANSPORTES ACAO LTDA", 30)}, {77, 79, "341"},
                             {80, 94, "BANCO ITAU S.A."}, {95, 100, "010325"}, {101, 394, Pad("", 294)},
                             {395, 400, "000001"}},
                 "header");
    // 111-120 holds "NF123" from the title's other fixture field, not the DOC-001 written at
    // 38-62. 161-173 is A's interest in cents.
    ExpectFields(linhas[1], {{1, 1, "1"}, {2, 3, "02"}, {4, 17, "12345678000195"}, {18, 21, "1234"},
                             {22, 23, "00"}, {24, 28, "98765"}, {29, 29, "3"}, {30, 37, Pad("", 8)},
                             {38, 62, Pad("DOC-001", 25)}, {63, 70, "12345678"}, {71, 83, "0000000000000"},
                             {84, 86, "001"}, {87, 107, Pad("", 21)}, {108, 108, "I"}, {109, 110, "01"},
                             {111, 120, Pad("NF123", 10)}, {121, 126, "220225"}, {127, 139, "0000000123456"},
                             {140, 142, "341"}, {143, 147, "00000"}, {148, 149, "01"}, {150, 150, "A"},
                             {151, 156, "100125"}, {157, 160, "    "}, {161, 173, "0000000000150"},
                             {174, 179, "000000"}, {180, 192, "0000000000000"}, {193, 205, "0000000000000"},
                             {206, 218, "0000000001000"}, {219, 220, "01"}, {221, 234, "00012345678901"},
                             {235, 264, Pad("JOSE DA SILVA", 30)}, {265, 274, Pad("", 10)},
                             {275, 314, Pad("RUA DAS FLORES 100 APTO 5", 40)}, {315, 326, Pad("CENTRO", 12)},
                             {327, 334, "12345670"}, {335, 349, Pad("SAO PAULO", 15)}, {350, 351, "SP"},
                             {352, 394, Pad("", 43)}, {395, 400, "000002"}},
                 "detail of title A");
    // B's command is "02", its interest is zero, and its discount is written as DDMMYY at 174-179
    // with 500 cents at 180-192.
    ExpectFields(linhas[2], {{109, 110, "02"}, {161, 173, "0000000000000"}, {174, 179, "150225"},
                             {180, 192, "0000000000500"}, {395, 400, "000003"}},
                 "detail of title B");
    ExpectFields(linhas[3], {{1, 1, "9"}, {2, 394, Pad("", 393)}, {395, 400, "000004"}}, "trailer");
}

// Voiter reuses the Itaú layout, so only the bank code and the 15-character name are checked.
TEST_F(RemittanceLayout, VoiterDiffersOnlyInBankCodeAndName) {
    Prepara("653");
    ASSERT_TRUE(TblBanco653().GerarRemessa(cobranca, linhas));
    ExpectFields(linhas[0], {{77, 79, "653"}, {80, 94, "BANCO INDUSVAL "}}, "header");
    ExpectFields(linhas[1], {{140, 142, "653"}}, "detail");
}

// Overlong UTF-8 forms are broken bytes, not the digits and signs they would
// spell: an own number or a CPF of overlong digits is blanks, as any other
// broken byte is, and Caixa 400's own-number digit refuses it rather than
// work out a digit over "123".
TEST_F(RemittanceLayout, OverlongUtf8IsNoDigitNorSign) {
    // Six bytes that the writers must treat as broken, not as the characters they would form.
    const std::string overlong123 = "\xC0\xB1\xC0\xB2\xC0\xB3";
    // Prepara adds two titles on each call and this test calls it three times, so the list is
    // cleared first to keep exactly two. Registering is forced so the Caixa 400 writer reaches the
    // own-number digit instead of refusing the command.
    auto prepara = [&](const char* banco) {
        cobranca.Titulos().Clear();
        Prepara(banco);
        for (int i = 0; i < cobranca.Titulos().Count(); ++i) {
            TblTitulo& t = cobranca.Titulos().GetItem(i);
            t.TipoOcorrencia = toRemessaRegistrar;
            t.NossoNumero = overlong123;
            t.Sacado().NumeroCPFCGC = overlong123;
            // The literal is split so that B is not read as part of the hex escape: "\xAFB" would
            // be one escape.
            t.SeuNumero = "A\xC0\xAF" "B";
        }
    };
    prepara("104");
    cobranca.LayoutArquivo = laCNAB240;
    ASSERT_TRUE(TblBanco104().GerarRemessa(cobranca, linhas));
    // Each broken byte is one blank. The own number's 11 positions become 5 zeros of left fill and
    // 6 blanks, and "A", two blanks, "B" fills the document number.
    ExpectFields(linhas[2], {{47, 57, "00000      "}, {196, 220, Pad("A  B", 25)}}, "Caixa 240 segment P");
    ExpectFields(linhas[3], {{19, 33, "000000000      "}}, "Caixa 240 segment Q");

    prepara("341");
    ASSERT_TRUE(TblBanco341().GerarRemessa(cobranca, linhas));
    // The same rule at Itaú's widths: 8 positions give 2 zeros and 6 blanks, and 14 give 8 zeros
    // and 6 blanks.
    ExpectFields(linhas[1], {{38, 62, Pad("A  B", 25)}, {63, 70, "00      "}, {221, 234, "00000000      "}},
                 "Itaú detail");

    prepara("104");
    cobranca.LayoutArquivo = laCNAB400;
    // ADD_FAILURE runs only if GerarRemessa returns without throwing.
    try {
        TblBanco104().GerarRemessa(cobranca, linhas);
        ADD_FAILURE() << "Caixa 400: no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "' ' is not a valid integer value");
    }
}

// The refusals of the writers, each with the text the user reads.
TEST_F(RemittanceLayout, RefusalsNameTheTitleAndTheBank) {
    // linesKept is the count of lines the writer had already added when it threw. A refused
    // remittance still leaves those lines in `out`.
    struct Case {
        const char* name;
        const char* banco;       // bank of the titles
        TLayoutArquivo layout;
        TTipoOcorrencia segundo;  // command of the second title
        const char* segundoBanco;
        const char* message;
        int linesKept;
    } cases[] = {
        {"240, first title of another bank", "237", laCNAB240, toRemessaRegistrar, "237",
         "O título (Nosso Número: 12345678) não pertence ao banco 104 (Caixa Econ. Federal)", 0},
        {"240, second title of another bank", "104", laCNAB240, toRemessaRegistrar, "341",
         "O título (Nosso Número: 12345678) não pertence ao banco 104 (Caixa Econ. Federal)", 4},
        {"240, command without a code", "104", laCNAB240, toRemessaDebitarEmConta, "104",
         "Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: DOC-001", 4},
        {"400, title of another bank", "104", laCNAB400, toRemessaRegistrar, "001",
         "Titulo não pertence ao banco 104 - Caixa Econ. Federal", 2},
        {"400, command other than registering", "104", laCNAB400, toRemessaBaixar, "104",
         "Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: DOC-001", 2},
        {"Itaú, title of another bank", "341", laCNAB400, toRemessaRegistrar, "237",
         "Titulo não pertence ao banco 341 - Banco Itaú S.A.", 2},
        {"Itaú, command without a code", "341", laCNAB400, toRemessaDebitarEmConta, "341",
         "Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: DOC-001", 2},
        {"Voiter, title of another bank", "653", laCNAB400, toRemessaRegistrar, "341",
         "Titulo não pertence ao banco 653 - Banco Indusval S. A. - Voiter", 2},
    };
    // Each case gets its own collection: title A of `banco`, then title B of `segundoBanco` with
    // the command under test.
    for (const auto& c : cases) {
        TblCobranca cob;
        PreencheCobranca(cob);
        cob.LayoutArquivo = c.layout;
        TblTitulo a, b;
        PreencheTitulo(a, c.banco);
        PreencheTitulo(b, c.segundoBanco);
        b.TipoOcorrencia = c.segundo;
        cob.Titulos().Add(a);
        cob.Titulos().Add(b);
        rtl::TStringList out;
        try {
            std::string banco = c.banco;
            // Any bank other than 341 or 653 goes to the Caixa writer, including "237" in the
            // first case, whose own titles are then of another bank.
            if (banco == "341") TblBanco341().GerarRemessa(cob, out);
            else if (banco == "653") TblBanco653().GerarRemessa(cob, out);
            else TblBanco104().GerarRemessa(cob, out);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.name;
            // Caixa 240 refusing at the first title keeps 0 lines and at the second keeps 4 (two
            // headers and A's P and Q). The 400 writers keep 2 (the header and A's detail).
            EXPECT_EQ(out.Count(), c.linesKept) << c.name;
        }
    }
}

// The title's texts in a refusal are shown whole, their control bytes
// escaped, whichever writer refuses.
TEST_F(RemittanceLayout, RefusalsShowTheControlBytesOfTheTitle) {
    // Each case is a single title whose own number and document number hold control bytes. The
    // message shows them escaped as \x00, \x0D and \x0A.
    struct Case {
        const char* banco;
        TLayoutArquivo layout;
        TTipoOcorrencia ocorrencia;
        const char* message;
    } cases[] = {
        {"237", laCNAB240, toRemessaRegistrar,
         "O título (Nosso Número: 123\\x004) não pertence ao banco 104 (Caixa Econ. Federal)"},
        {"104", laCNAB240, toRemessaDebitarEmConta,
         "Ocorrência inválida em remessa - Nosso número: 123\\x004 / Seu número: DOC\\x0D\\x0A001"},
        {"104", laCNAB400, toRemessaBaixar,
         "Ocorrência inválida em remessa - Nosso número: 123\\x004 / Seu número: DOC\\x0D\\x0A001"},
        {"341", laCNAB400, toRemessaDebitarEmConta,
         "Ocorrência inválida em remessa - Nosso número: 123\\x004 / Seu número: DOC\\x0D\\x0A001"},
    };
    for (const auto& c : cases) {
        TblCobranca cob;
        PreencheCobranca(cob);
        cob.LayoutArquivo = c.layout;
        TblTitulo t;
        PreencheTitulo(t, c.banco);
        // The length 5 keeps the NUL and the 4; built from a plain C string, the text would end at
        // the NUL. The literal is split so that "4" is not read as an octal digit of the escape.
        t.NossoNumero = std::string("123\0" "4", 5);
        t.SeuNumero = "DOC\r\n001";
        t.TipoOcorrencia = c.ocorrencia;
        cob.Titulos().Add(t);
        rtl::TStringList out;
        try {
            // The 237 case uses the Caixa writer, which refuses the title as belonging to another
            // bank.
            if (std::string(c.banco) == "341") TblBanco341().GerarRemessa(cob, out);
            else TblBanco104().GerarRemessa(cob, out);
            ADD_FAILURE() << c.message << ": no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// The fixture's collection has no titles until Prepara runs, so the first call must throw.
TEST_F(RemittanceLayout, EmptyCollectionAndOtherLayout) {
    rtl::TStringList out;
    cobranca.LayoutArquivo = laCNAB240;
    try {
        TblBanco104().GerarRemessa(cobranca, out);
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Não há títulos para gerar remessa");
    }
    Prepara("104");
    // With a layout it does not write, the writer returns false and adds nothing to `out`.
    cobranca.LayoutArquivo = laOutro;
    EXPECT_FALSE(TblBanco104().GerarRemessa(cobranca, out));
    EXPECT_EQ(out.Count(), 0);
}

}  // namespace
}  // namespace boleto

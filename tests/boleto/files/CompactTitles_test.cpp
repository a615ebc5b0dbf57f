// The titles of a return file as compact records: each reader's title made
// from its record holds every property a reader sets and the defaults of a
// new title elsewhere; edits made through GetItem stay; the list's identity
// operations work on a list of made and unmade titles; and the quick field
// reader gives what CNABRecordReader gives, errors included.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "boleto/banks/BankClasses.h"
#include "boleto/files/ReturnRecord.h"
#include "boleto/TblTituloList.h"
#include "platform/rtl/Exceptions.h"
#include "tests/boleto/files/CNABReturnFiles.h"

namespace boleto {
namespace {

using namespace boleto::testing;

// Every property of a title that a reader sets or that a new title defaults,
// one "name=value" a line.
std::string Dump(const TblTitulo& t) {
    // Prints enumerations as their ordinals and every Currency as whole cents, so a change in any
    // one property, or in its rounding, changes the string; an empty text leaves nothing between
    // its separators.
    std::ostringstream o;
    const TblCedente& c = t.Cedente();
    const TblContaBancaria& k = c.ContaBancaria();
    const TblPessoa& s = t.Sacado();
    o << "ocorrencia=" << t.TipoOcorrencia << " motivo=" << t.MotivoRejeicaoComando << " nosso=" << t.NossoNumero
      << " seu=" << t.SeuNumero << " doc=" << t.NumeroDocumento << " carteira=" << t.Carteira
      << " especie=" << t.EspecieDocumento << " venc=" << t.DataVencimento << " credito=" << t.DataCredito
      << " docdata=" << t.DataDocumento << "\n";
    // The amounts go in a fixed order: document, collection expense, interest, discount, rebate,
    // IOF, other expenses, other credits and charged. Each is followed by a space, which is why
    // every expected amount line ends with "0 ".
    for (Currency v : {t.ValorDocumento, t.ValorDespesaCobranca, t.ValorMoraJuros, t.ValorDesconto,
                       t.ValorAbatimento, t.ValorIOF, t.ValorOutrasDespesas, t.ValorOutrosCreditos, t.ValorCobrado})
        o << v.Cents() << " ";
    o << "\nlocal=" << t.LocalPagamento << " instrucoes=" << t.Instrucoes.Count() << " parcela=" << t.Parcela
      << " registrada=" << t.CobrancaRegistrada << "\n";
    o << "cedente=" << c.TipoInscricao << "|" << c.NumeroCPFCGC << "|" << c.Nome << "|" << c.CodigoCedente << "|"
      << c.DigitoCodigoCedente << "|" << c.CodigoConvenio << "\n";
    o << "conta=" << k.Banco().Codigo() << "|" << k.CodigoAgencia << "|" << k.DigitoAgencia << "|" << k.NumeroConta
      << "|" << k.DigitoConta << "\n";
    o << "sacado=" << s.TipoInscricao << "|" << s.NumeroCPFCGC << "|" << s.Nome << "|" << s.Endereco().Rua << "|"
      << s.ContaBancaria().NumeroConta << "\n";
    o << "avalista=" << t.SacadoAvalista().Nome;
    return o.str();
}

// The fixtures' fields (CNABReturnFiles.h) where each layout puts them. The
// codes are the enumerations' ordinals: occurrence 17 toRetornoLiquidado
// (Caixa 240 "06", Caixa 400 "021", Itaú "06"), kind 27 edRecibo (a new
// title's) and 12 edDuplicataServico (Itaú "08"); registration 0 CPF, 1 CNPJ,
// 2 other. Dates are day numbers: 45710 is 22/02/2025, 45713 25/02/2025.
const std::string kLocal = "local=PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO instrucoes=0 parcela= registrada=1\n";

TEST(CompactTitles, EachReaderMakesTheTitleOfItsLines) {
    // Index 324 is position 325, where Caixa400Detalhe writes the payer; 13 ASCII bytes become 14,
    // so the line holds 400 characters in 401 bytes.
    std::string caixa400Acentos = Caixa400Detalhe();
    caixa400Acentos.replace(324, 13, "JOSÉ DA SILVA");  // one character, two bytes
    struct Row {
        const char* name;
        std::function<bool(TblCobranca&, const rtl::TStringList&)> read;
        rtl::TStringList lines;
        std::string expected;
    };
    // The expectations follow what each layout holds: only Caixa 240 has a due date (22022025, day
    // 45710) and other expenses (33), and the 400 rows expect 0 for both. The 400 rows also keep
    // the payer's name padded to its field, where 240 gives it trimmed.
    const Row rows[] = {
        {"Caixa 240", [](TblCobranca& c, const rtl::TStringList& l) { return TblBanco104().LerRetorno(c, l); },
         Caixa240({Caixa240T(), Caixa240U()}),
         "ocorrencia=17 motivo=MOTIVO0001 nosso=0012345678 seu=DOC-001     doc= carteira= especie=27 venc=45710 "
         "credito=45713 docdata=0\n123456 250 150 500 1000 12 33 44 0 \n" +
             kLocal +
             "cedente=1|12345678000195|TRANSPORTES ACAO LTDA|0000000000123456||\n"
             "conta=104|01234|5|000000098765|3\n"
             "sacado=0|000012345678901|JOSE DA SILVA||\n"
             "avalista="},
        {"Caixa 400", [](TblCobranca& c, const rtl::TStringList& l) { return TblBanco104().LerRetorno(c, l); },
         CNAB400(Caixa400Cabecalho(), {Caixa400Detalhe(), caixa400Acentos}),
         "ocorrencia=17 motivo=021 nosso=0012345678 seu=DOC-001                   doc= carteira=01 especie=27 "
         "venc=0 credito=45713 docdata=0\n123456 250 150 500 1000 12 0 44 0 \n" +
             kLocal +
             "cedente=1|12345678000195|TRANSPORTES ACAO LTDA|||\n"
             "conta=104|1234||00000098765|3\n"
             "sacado=0||JOSE DA SILVA                 ||\n"
             "avalista="},
        {"Itaú 400", [](TblCobranca& c, const rtl::TStringList& l) { return TblBanco341().LerRetorno(c, l); },
         CNAB400(Itau400Cabecalho(), {Itau400Detalhe()}),
         "ocorrencia=17 motivo= nosso=12345678 seu=DOC-001                   doc= carteira=109 especie=12 venc=0 "
         "credito=45713 docdata=0\n123456 250 150 500 1000 12 0 44 0 \n" +
             kLocal +
             "cedente=1|12345678000195|TRANSPORTES ACAO LTDA|98765|3|\n"
             "conta=341|1234||98765|3\n"
             "sacado=2||JOSE DA SILVA                 ||\n"
             "avalista="},
    };
    // Only the first title is compared here; the Caixa 400 row also holds a second, accented
    // detail, which is checked below.
    for (const Row& row : rows) {
        TblCobranca c;
        ASSERT_TRUE(row.read(c, row.lines)) << row.name;
        ASSERT_GE(c.Titulos().Count(), 1) << row.name;
        EXPECT_EQ(Dump(c.Titulos().GetItem(0)), row.expected) << row.name;
    }
    // The line that is not plain ASCII goes the long way and reads the same.
    TblCobranca c;
    // The read's result was already asserted in the loop; this read only reaches the second title,
    // whose name keeps its two-byte É and the field's trailing blanks.
    TblBanco104().LerRetorno(c, rows[1].lines);
    ASSERT_EQ(c.Titulos().Count(), 2);
    EXPECT_EQ(c.Titulos().GetItem(1).Sacado().Nome, "JOSÉ DA SILVA                 ");
    EXPECT_EQ(c.Titulos().GetItem(1).NossoNumero, "0012345678");
}

// GetItem on a read list makes the title once and hands back the same object afterwards, so edits
// to it, down to the nested bank, are seen again through a const view.
TEST(CompactTitles, AReadTitleIsMadeOnceAndKeepsItsEdits) {
    TblCobranca c;
    TblBanco341().LerRetorno(c, CNAB400(Itau400Cabecalho(), {Itau400Detalhe(), Itau400Detalhe("09")}));
    TblTituloList& titulos = c.Titulos();
    TblTitulo& primeiro = titulos.GetItem(0);
    primeiro.NossoNumero = "99999999";
    primeiro.Sacado().Endereco().Rua = "RUA DAS FLORES";
    primeiro.Cedente().ContaBancaria().Banco().SetCodigo("104");
    // A const reference to the same list, so the reads below go through the const GetItem.
    const TblTituloList& leitura = titulos;
    EXPECT_EQ(&leitura.GetItem(0), &primeiro);
    EXPECT_EQ(leitura.GetItem(0).NossoNumero, "99999999");
    EXPECT_EQ(leitura.GetItem(0).Sacado().Endereco().Rua, "RUA DAS FLORES");
    EXPECT_EQ(leitura.GetItem(0).Cedente().ContaBancaria().Banco().Codigo(), "104");
    // The other title has its own objects and the file's values.
    EXPECT_EQ(leitura.GetItem(1).NossoNumero, "12345678");
    // The second title was made from its own record: it keeps the file's bank code and has a
    // Cedente at another address.
    EXPECT_EQ(leitura.GetItem(1).Cedente().ContaBancaria().Banco().Codigo(), "341");
    EXPECT_NE(&leitura.GetItem(1).Cedente(), &primeiro.Cedente());
    // The inner catch checks the message, which names the bad index, and then rethrows so
    // EXPECT_THROW still sees the rtl::Exception.
    EXPECT_THROW(
        {
            try {
                leitura.GetItem(2);
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.Message(), "List index out of bounds (2)");
                throw;
            }
        },
        rtl::Exception);
}

// An empty subclass whose only role is to tell FindInstanceOf's exact match from a match that
// accepts derived classes.
class TituloDerivado : public TblTitulo {};

TEST(CompactTitles, IdentityOperationsOnMadeAndUnmadeTitles) {
    const rtl::TStringList arquivo =
        CNAB400(Itau400Cabecalho(), {Itau400Detalhe("02"), Itau400Detalhe("06"), Itau400Detalhe("09")});
    TblCobranca c, referencia;
    TblBanco341().LerRetorno(c, arquivo);
    TblBanco341().LerRetorno(referencia, arquivo);
    TblTituloList& titulos = c.Titulos();
    ASSERT_EQ(titulos.Count(), 3);
    // Asking for nullptr finds nothing, even though none of the read titles has been made yet.
    EXPECT_EQ(titulos.IndexOf(nullptr), -1);
    // The default matches the exact class only: once a TituloDerivado is inserted at 0, the same
    // call answers 1.
    EXPECT_EQ(titulos.FindInstanceOf<TblTitulo>(), 0);
    // With false a derived class matches too, so the first read title counts as a TComponent,
    // while no read title is a TituloDerivado.
    EXPECT_EQ(titulos.FindInstanceOf<rtl::TComponent>(false), 0);
    EXPECT_EQ(titulos.FindInstanceOf<TituloDerivado>(false), -1);

    TblTitulo* segundo = &titulos.GetItem(1);
    EXPECT_EQ(titulos.IndexOf(segundo), 1);
    TblTitulo copia;
    // Assign copies the values but not the identity. The list finds titles by address, so the copy
    // is neither found nor removed, and Remove answers -1.
    copia.Assign(*segundo);
    EXPECT_EQ(titulos.IndexOf(&copia), -1);
    EXPECT_EQ(titulos.Remove(&copia), -1);

    auto derivado = std::make_unique<TituloDerivado>();
    TblTitulo* novo = derivado.get();
    // Insert takes ownership and shifts the rest: the title made at 1 now sits at 2.
    titulos.Insert(0, std::move(derivado));
    EXPECT_EQ(titulos.IndexOf(novo), 0);
    EXPECT_EQ(titulos.IndexOf(segundo), 2);
    EXPECT_EQ(titulos.FindInstanceOf<TituloDerivado>(), 0);
    EXPECT_EQ(titulos.FindInstanceOf<TblTitulo>(), 1);

    // Removing shifts the unmade titles with their own records.
    EXPECT_EQ(titulos.Remove(segundo), 2);
    ASSERT_EQ(titulos.Count(), 3);
    EXPECT_EQ(Dump(titulos.GetItem(1)), Dump(referencia.Titulos().GetItem(0)));
    EXPECT_EQ(Dump(titulos.GetItem(2)), Dump(referencia.Titulos().GetItem(2)));
    EXPECT_NE(titulos.GetItem(1).TipoOcorrencia, titulos.GetItem(2).TipoOcorrencia);

    // SetItem over a title never made puts the new one in its place.
    TblBanco341().LerRetorno(c, CNAB400(Itau400Cabecalho(), {Itau400Detalhe(), Itau400Detalhe()}));
    // After the fresh read, SetItem replaces index 0 with an owned title, while index 1 still
    // shows the file's own number.
    auto substituto = std::make_unique<TblTitulo>();
    substituto->NossoNumero = "1";
    titulos.SetItem(0, std::move(substituto));
    EXPECT_EQ(titulos.GetItem(0).NossoNumero, "1");
    EXPECT_EQ(titulos.GetItem(1).NossoNumero, "12345678");
    // Add of a reference copies: the item at the index Add returns is another object with the same
    // Dump.
    int added = titulos.Add(titulos.GetItem(1));
    EXPECT_NE(&titulos.GetItem(added), &titulos.GetItem(1));
    EXPECT_EQ(Dump(titulos.GetItem(added)), Dump(titulos.GetItem(1)));
}

// CompactTitle is a working record: SetText fills it, Add stores a snapshot and returns the handle
// that operator[] and Make take, and the same record is reused for the next title.
TEST(CompactTitles, ATextEqualToThePreviousOneIsStoredOnce) {
    CompactTitles store;
    CompactTitle trabalho;
    store.SetText(trabalho, CampoTexto::CedenteNome, "TRANSPORTES ACAO LTDA");
    store.SetText(trabalho, CampoTexto::NossoNumero, "1");
    uint32_t a = store.Add(trabalho);
    store.SetText(trabalho, CampoTexto::CedenteNome, "TRANSPORTES ACAO LTDA");
    store.SetText(trabalho, CampoTexto::NossoNumero, "2");
    uint32_t b = store.Add(trabalho);
    // Both titles repeat the assignor's name, and the stored entries for it compare equal, so the
    // repeated text was not stored a second time.
    EXPECT_EQ(store[a].textos[int(CampoTexto::CedenteNome)], store[b].textos[int(CampoTexto::CedenteNome)]);
    EXPECT_EQ(store.Make(a)->NossoNumero, "1");
    EXPECT_EQ(store.Make(b)->NossoNumero, "2");
    EXPECT_EQ(store.Make(b)->Cedente().Nome, "TRANSPORTES ACAO LTDA");
    // An empty text is stored and comes back empty, rather than being taken for the previous text.
    store.SetText(trabalho, CampoTexto::NossoNumero, "");
    EXPECT_EQ(store.Make(store.Add(trabalho))->NossoNumero, "");
    // A text that differs from the one before it in a single byte, at its
    // start, middle or end, at every length the comparison takes in parts.
    for (size_t length = 1; length <= 24; ++length) {
        // For length 1 all three positions are 0; for length 10 the B lands at 0, 5 and 9. Each
        // pair must come back as two different texts, so a near-equal text is never taken for the
        // one before it.
        for (size_t at : {size_t{0}, length / 2, length - 1}) {
            std::string before(length, 'A'), after = before;
            after[at] = 'B';
            store.SetText(trabalho, CampoTexto::SeuNumero, before);
            uint32_t first = store.Add(trabalho);
            store.SetText(trabalho, CampoTexto::SeuNumero, after);
            uint32_t second = store.Add(trabalho);
            EXPECT_EQ(store.Make(first)->SeuNumero, before) << length << " at " << at;
            EXPECT_EQ(store.Make(second)->SeuNumero, after) << length << " at " << at;
        }
    }
}

// ReturnRecord gives CNABRecordReader's value or error for every field kind.
TEST(ReturnRecord, ReadsAsCNABRecordReader) {
    // Valid fields: cents over 15 and over 16 digits, an 8-digit and a 6-digit date, and all-zero
    // optional dates at 30 and 38.
    std::string digits = Linha(60, {{1, "000000000123456"}, {16, "25022025"}, {24, "250299"}, {30, "00000000"},
                                   {38, "000000"}, {44, "0123456789012345"}});
    // Each field is spoiled in another way: inner blanks, day 31 of February, month 13, a trailing
    // blank, and a sign.
    std::string blanks = Linha(60, {{1, "  12345 "}, {16, "31022025"}, {24, "311399"}, {30, "0000000 "}, {44, "-1"}});
    std::string letters = Linha(60, {{1, "00000000012345X"}, {16, "2502202A"}, {24, "ab0299"}, {44, "1,5"}});
    // A two-byte Ç comes first, so from the second character on, character and byte positions
    // differ by one.
    std::string accents = "Ç" + Linha(59, {{1, "00000000123456"}, {15, "25022025"}, {23, "250299"}});
    // Ten characters long, so most fields run past the end.
    std::string shortLine = "0000000001";
    // Control bytes count as blanks at both ends of a trimmed field.
    std::string controls = Linha(60, {{1, "\t\x01JOSE \x1F"}, {44, "\r\n"}});
    struct Field {
        const char* what;
        std::function<std::string(const CNABRecordReader&)> reference;
        std::function<std::string(const ReturnRecord&)> quick;
    };
    // Seventeen significant digits tell any two different doubles apart, so rounding in the output
    // cannot hide a mismatch.
    auto num = [](auto v) {
        std::ostringstream o;
        o.precision(17);
        o << v;
        return o.str();
    };
    const Field fields[] = {
        {"Text", [](const CNABRecordReader& r) { return r.Text(2, 16); },
         [](const ReturnRecord& r) { return std::string(r.Text(2, 16)); }},
        {"Text past the end", [](const CNABRecordReader& r) { return r.Text(55, 70); },
         [](const ReturnRecord& r) { return std::string(r.Text(55, 70)); }},
        {"Trimmed", [](const CNABRecordReader& r) { return r.Trimmed(1, 10); },
         [](const ReturnRecord& r) { return std::string(r.Trimmed(1, 10)); }},
        {"Trimmed to nothing", [](const CNABRecordReader& r) { return "[" + r.Trimmed(40, 50) + "]"; },
         [](const ReturnRecord& r) { return "[" + std::string(r.Trimmed(40, 50)) + "]"; }},
        {"Cents 15", [&](const CNABRecordReader& r) { return num(r.Cents(1, 15).Units()); },
         [&](const ReturnRecord& r) { return num(r.Cents(1, 15).Units()); }},
        {"Cents 8", [&](const CNABRecordReader& r) { return num(r.Cents(8, 15).Units()); },
         [&](const ReturnRecord& r) { return num(r.Cents(8, 15).Units()); }},
        {"Cents 16", [&](const CNABRecordReader& r) { return num(r.Cents(44, 59).Units()); },
         [&](const ReturnRecord& r) { return num(r.Cents(44, 59).Units()); }},
        {"Integer", [&](const CNABRecordReader& r) { return num(r.Integer(11, 15)); },
         [&](const ReturnRecord& r) { return num(r.Integer(11, 15)); }},
        {"Integer 10", [&](const CNABRecordReader& r) { return num(r.Integer(44, 53)); },
         [&](const ReturnRecord& r) { return num(r.Integer(44, 53)); }},
        {"Date8", [&](const CNABRecordReader& r) { return num(r.Date8(16)); },
         [&](const ReturnRecord& r) { return num(r.Date8(16)); }},
        {"Date6", [&](const CNABRecordReader& r) { return num(r.Date6(24)); },
         [&](const ReturnRecord& r) { return num(r.Date6(24)); }},
        {"OptionalDate8", [&](const CNABRecordReader& r) { return num(r.OptionalDate8(30)); },
         [&](const ReturnRecord& r) { return num(r.OptionalDate8(30)); }},
        {"OptionalDate6", [&](const CNABRecordReader& r) { return num(r.OptionalDate6(38)); },
         [&](const ReturnRecord& r) { return num(r.OptionalDate6(38)); }},
        {"OptionalDate6 with a date", [&](const CNABRecordReader& r) { return num(r.OptionalDate6(24)); },
         [&](const ReturnRecord& r) { return num(r.OptionalDate6(24)); }},
    };
    // Turns an error into its message, so the two readers must agree on the error text as well,
    // not only on throwing.
    auto outcome = [](const std::function<std::string()>& f) {
        try {
            return f();
        } catch (const rtl::Exception& e) {
            return "error: " + e.Message();
        }
    };
    // Each line is read both with and without the ASCII flag, and both readers get the same 7, so
    // any difference comes from the reading alone.
    for (const std::string& line : {digits, blanks, letters, accents, shortLine, controls}) {
        for (bool asciiFile : {false, true}) {
            // The accented line is only read with asciiFile off.
            if (asciiFile && line == accents) continue;
            CNABRecordReader reference(line, 7);
            ReturnRecord quick(line, 7, asciiFile);
            EXPECT_EQ(quick.Length(), reference.Length()) << line;
            for (const Field& f : fields)
                EXPECT_EQ(outcome([&] { return f.quick(quick); }), outcome([&] { return f.reference(reference); }))
                    << f.what << " of \"" << line << "\"";
        }
    }
    std::string wrongWidth(399, ' ');
    // RequireWidth compares the record's length with the width: 399 blanks fail 400 and pass 399.
    EXPECT_THROW(ReturnRecord(wrongWidth, 3).RequireWidth(400), rtl::Exception);
    EXPECT_NO_THROW(ReturnRecord(wrongWidth, 3).RequireWidth(399));
}

}  // namespace
}  // namespace boleto

namespace boleto {
namespace {

// Texts of every size come back whole, each beside the others: lengths that
// take one, two and three bytes to hold (up to 127, 16383, and more).
TEST(CompactTitles, TextsOfEveryLengthComeBackWhole) {
    // Lengths sit on each side of 127/128 and 16383/16384. Each text is one letter picked by
    // length % 26, so 300 gives 'o' and 127 gives 'x', and a text read back from another's place
    // would show.
    CompactTitles store;
    CompactTitle trabalho;
    const size_t lengths[] = {1, 127, 128, 300, 16383, 16384, 70000};
    std::vector<uint32_t> added;
    for (size_t length : lengths) {
        store.SetText(trabalho, CampoTexto::SacadoNome, std::string(length, static_cast<char>('a' + length % 26)));
        store.SetText(trabalho, CampoTexto::NossoNumero, std::to_string(length));
        added.push_back(store.Add(trabalho));
    }
    // A text given from the store's own buffer (another field's) is kept
    // whole, also when the buffer is full (each text here more than doubles it).
    CompactTitles proprio;
    CompactTitle outro;
    for (size_t length : {10, 100, 1000, 10000, 100000}) {
        proprio.SetText(outro, CampoTexto::SacadoNome, std::string(length, 'z'));
        proprio.SetText(outro, CampoTexto::SeuNumero, proprio.Text(outro, CampoTexto::SacadoNome));
        EXPECT_EQ(proprio.Text(outro, CampoTexto::SeuNumero), std::string(length, 'z')) << length;
    }
    // Titles are made only after every Add, so the first texts must survive all the later growth
    // of the store.
    for (size_t i = 0; i < added.size(); ++i) {
        std::unique_ptr<TblTitulo> titulo = store.Make(added[i]);
        EXPECT_EQ(titulo->Sacado().Nome, std::string(lengths[i], static_cast<char>('a' + lengths[i] % 26))) << lengths[i];
        EXPECT_EQ(titulo->NossoNumero, std::to_string(lengths[i])) << lengths[i];
    }
}

}  // namespace
}  // namespace boleto

namespace boleto {
namespace {

// Whatever the list is first asked to do after a read, the read titles are
// where they were, in order, beside the titles the list was then given.
TEST(CompactTitles, TheFirstUseAfterAReadFindsEveryReadTitleInPlace) {
    // Each row reads the same three details into a fresh collection, does one thing to the list
    // first, and then compares every item by Dump with a separate read of the same file.
    const rtl::TStringList arquivo =
        CNAB400(Itau400Cabecalho(), {Itau400Detalhe("02"), Itau400Detalhe("06"), Itau400Detalhe("09")});
    TblCobranca referencia;
    TblBanco341().LerRetorno(referencia, arquivo);
    auto lido = [&](int i) { return Dump(referencia.Titulos().GetItem(i)); };
    TblTitulo outro;
    outro.NossoNumero = "99";
    const std::string dumpOutro = Dump(outro);
    struct Row {
        const char* name;
        std::function<void(TblTituloList&)> first;
        std::vector<std::string> expected;
    } rows[] = {
        {"count", [](TblTituloList&) {}, {lido(0), lido(1), lido(2)}},
        {"add a copy", [&](TblTituloList& l) { EXPECT_EQ(l.Add(outro), 3); }, {lido(0), lido(1), lido(2), dumpOutro}},
        {"insert", [&](TblTituloList& l) {
             auto t = std::make_unique<TblTitulo>();
             t->Assign(outro);
             // Insert at 1 puts the copy between read titles 0 and 1, which move up to 2 and 3.
             l.Insert(1, std::move(t));
         }, {lido(0), dumpOutro, lido(1), lido(2)}},
        {"set item", [&](TblTituloList& l) {
             auto t = std::make_unique<TblTitulo>();
             t->Assign(outro);
             // SetItem replaces the third read title; the first two stay as read.
             l.SetItem(2, std::move(t));
         }, {lido(0), lido(1), dumpOutro}},
        {"remove a stranger", [&](TblTituloList& l) { EXPECT_EQ(l.Remove(&outro), -1); }, {lido(0), lido(1), lido(2)}},
        {"index of a stranger", [&](TblTituloList& l) { EXPECT_EQ(l.IndexOf(&outro), -1); }, {lido(0), lido(1), lido(2)}},
        {"find", [](TblTituloList& l) { EXPECT_EQ(l.FindInstanceOf<TblTitulo>(true, 2), 2); }, {lido(0), lido(1), lido(2)}},
        {"add a copy, then a read title", [&](TblTituloList& l) {
             l.Add(outro);
             CompactTitle r;
             // Lidos gives the list's own store, so a record filled there can be added straight to
             // the list. It lands at 4, after the made copy at 3.
             l.Lidos().SetText(r, CampoTexto::NossoNumero, "77");
             EXPECT_EQ(l.Add(r), 4);
         }, {lido(0), lido(1), lido(2), dumpOutro, ""}},
    };
    for (const Row& row : rows) {
        TblCobranca c;
        TblBanco341().LerRetorno(c, arquivo);
        TblTituloList& titulos = c.Titulos();
        ASSERT_EQ(titulos.Count(), 3) << row.name;
        row.first(titulos);
        ASSERT_EQ(titulos.Count(), static_cast<int>(row.expected.size())) << row.name;
        for (int i = 0; i < titulos.Count(); ++i) {
            // An empty expectation marks the added read record, which is checked by its number
            // alone, since the rest of it is whatever an empty CompactTitle gives.
            if (row.expected[static_cast<size_t>(i)].empty())
                EXPECT_EQ(titulos.GetItem(i).NossoNumero, "77") << row.name << " " << i;
            else
                EXPECT_EQ(Dump(titulos.GetItem(i)), row.expected[static_cast<size_t>(i)]) << row.name << " " << i;
        }
    }
}

}  // namespace
}  // namespace boleto

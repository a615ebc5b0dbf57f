// The texts of the four slip layouts as a reader finds them, box by box in
// the PDF: the layouts' fixed texts whole, a value too long for its box as
// "###" and never a part of its digits, a free text too long for its box as
// its beginning ending in "…", at every alignment; and every text of every
// layout checked so, over titles whose texts and values overflow.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SlipTitles.h"
#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiller.h"
#include "platform/reports/PreparedPages.h"
#include "tests/support/PdfTools.h"
#include "tests/support/PrintedTexts.h"
#include "tests/support/TempFolder.h"

namespace boleto::testing {
namespace {

// A filled layout prepared, and its PDF read back.
struct PrintedSlip {
    PrintedSlip(TblTitulo& t, const std::string& pdf) : layout(EscolherLayout(t)) {
        PreencherLayout(t, layout);
        report = RelatorioDoLayout(layout);
        pages = report->Prepare();
        reports::WriteFileBytes(pdf, report->Pages().RenderPdf());
        for (int p = 1; p <= pages; ++p) words.push_back(reportstest::PdfWords(pdf, p));
    }
    // What a reader finds in a component's box (half a unit of slack around it).
    std::string In(const std::string& name) const {
        const SlipComponent& c = layout.Component(name);
        for (const SlipBand& band : layout.Bands())
            for (const SlipComponent& k : band.components)
                if (&k == &c) {
                    const LugarDaFaixa place = OndeImprimiu(*report, band.name);
                    if (place.pagina < 0) return "(band not printed)";
                    const double x = place.x + reports::PxToPt(c.x), y = place.y + reports::PxToPt(c.y);
                    return reportstest::WordsIn(words[static_cast<size_t>(place.pagina)], x - 0.5, y - 0.5,
                                                x + reports::PxToPt(c.w) + 0.5, y + reports::PxToPt(c.h) + 0.5);
                }
        return "(no such component)";
    }
    SlipLayout layout;
    std::unique_ptr<reports::TQuickRep> report;
    int pages = 0;
    std::vector<std::vector<reportstest::PdfWord>> words;
};

class SlipTexts : public SlipTest {
protected:
    testsupport::TempFolder dir_{"kelvo-report"};
};

std::unique_ptr<TblTitulo> TitleOf(const std::string& bank) {
    auto t = SlipTitle(bank.substr(0, 3).c_str(), SlipBankOf(bank.substr(0, 3)).fill);
    if (bank.size() > 3) FillHsbcSemRegistro(*t);
    return t;
}

bool Marks(const std::string& shown) { return !shown.empty() && shown.find_first_not_of('#') == std::string::npos; }

// The fixed texts our font measures a little wider than their boxes print
// whole: the receipt's cheque line (233 units) in every layout, and the
// unregistered HSBC receipt's right-aligned title.
TEST_F(SlipTexts, FixedTextsPrintWholeWhereTheFontRunsPastTheirBox) {
    const struct {
        const char* bank;  // "399u": the unregistered HSBC layout
        const char* component;
        const char* shown;
    } rows[] = {
        {"341", "lblRecebidoComCheque", "Recebimento através do cheque núm. do banco"},
        {"104", "lblRecebidoComCheque", "Recebimento através do cheque núm. do banco"},
        {"021", "lblRecebidoComCheque", "Recebimento através do cheque núm. do banco"},
        {"399u", "lblRecebidoComCheque", "Recebimento através do cheque núm. do banco"},
        {"399u", "QRLabel5", "CNR - COBRANÇA NÃO REGISTRADA"},
        {"399u", "lblRecebidoComChequeC", "banco sacado."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.bank) + " " + r.component);
        auto t = TitleOf(r.bank);
        PrintedSlip slip(*t, dir_.File(std::string(r.bank) + ".pdf"));
        EXPECT_EQ(slip.In(r.component), r.shown);
    }
}

// Data too long for their boxes, at each alignment of the layouts: a value
// prints "###" (the centred CIP of 25 units, the right-aligned agency and
// payee code), a text its beginning ending in "…" (the centred document
// number kept the middle of its text before, the left-aligned payer's
// name its start). On the sheet and the receipt alike.
TEST_F(SlipTexts, DataTooLongForTheirBoxesAreMarkedAtEveryAlignment) {
    auto t = TitleOf("237");
    t->NumeroDocumento = "NF-123456789012345678";
    t->Sacado().Nome = "Cooperativa Agroindustrial dos Produtores Rurais do Vale do Rio Doce e Região Ltda";
    t->Cedente().ContaBancaria().CIP = "123456789";
    t->Cedente().CodigoCedente = std::string(40, '7');
    PrintedSlip slip(*t, dir_.File("237.pdf"));
    slip.report->Pages().SavePagePng(0, reportstest::KeptPicture("dados-longos-237.png"), 96);
    const std::string ellipsis = "\xE2\x80\xA6";
    for (const char* suffix : {"", "3"}) {
        SCOPED_TRACE(*suffix ? "sheet" : "receipt");
        auto in = [&](const char* name) { return slip.In(std::string(name) + suffix); };
        EXPECT_EQ(in("txtNumeroDocumento"), "NF-123456789012" + ellipsis);
        EXPECT_EQ(in("txtSacadoNome"), "COOPERATIVA AGROINDUSTRIAL DOS PRODUTORES RURAIS DO VALE DO RIO DOCE E R" + ellipsis);
        for (const char* value : {"txtCIP", "txtAgenciaCodigoCedente"}) {
            const std::string shown = in(value);
            EXPECT_TRUE(Marks(shown)) << value << ": " << shown;
        }
    }
}

// A payee name of the length its field holds (about 60 characters) or as
// wide as 40 W's: on every layout and band whose name line carries the payee's CNPJ
// or the 707 note, the reader finds the name's beginning, cut and ending in
// "…", then the CNPJ or the note whole (the long name pushed them off the
// line, cutting through the number).
TEST_F(SlipTexts, PayeeCnpjAndNotePrintWholeAfterALongName) {
    const std::string cnpj = "CNPJ: 12345678000195", daycoval = "/ BANCO DAYCOVAL S.A";
    const std::vector<std::string> names = {"DISTRIBUIDORA DE MATERIAIS DE CONSTRUÇÃO IRMÃOS FERREIRA LTDA",
                                            std::string(40, 'W')};
    const struct Row {
        const char* bank;  // "399u": the unregistered HSBC layout
        const char* correspondent;
        const char* entrega;
        const char* recibo;
        const char* ficha;
        const char* compensacao;
    } rows[] = {
        // What ends the name line of each band: "c" the CNPJ, "d" the 707
        // note, "" the name alone.
        {"399u", "", "", "c", "c", "c"},
        {"399u", "707", "d", "d", "d", "d"},
        {"237", "637", "", "c", "c", "c"},
        {"237", "707", "d", "d", "d", "d"},
        {"104", "637", "", "c", "c", "c"},
        {"104", "707", "d", "d", "d", "d"},
        {"021", "637", "", "", "c", ""},
        {"021", "707", "", "", "d", ""},
    };
    const std::string ellipsis = "\xE2\x80\xA6";
    for (const Row& r : rows)
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(r.bank) + ", correspondent " + r.correspondent + ", " + name);
            auto t = TitleOf(r.bank);
            t->ImprimeComprovanteEntrega = aSim;
            t->ImprimeFichaRegistro = tSim;
            t->Cedente().Nome = name;
            t->Cedente().ContaBancaria().BancoCorrespondente = r.correspondent;
            PrintedSlip slip(*t, dir_.File(std::string(r.bank) + "-" + r.correspondent + ".pdf"));
            const std::pair<const char*, const char*> bands[] = {{"txtNomeCedenteEntrega", r.entrega},
                                                                 {"txtNomeCedente", r.recibo},
                                                                 {"txtNomeCedente2", r.ficha},
                                                                 {"txtNomeCedente3", r.compensacao}};
            for (const auto& [label, after] : bands) {
                if (!*after) continue;  // the name alone, cut as any text
                const std::string shown = slip.In(label);
                const std::string end = *after == 'c' ? cnpj : daycoval;
                const size_t cut = shown.rfind(ellipsis);
                ASSERT_NE(cut, std::string::npos) << label << ": " << shown;
                EXPECT_EQ(shown.substr(cut + ellipsis.size()), " " + end) << label;
                EXPECT_EQ(name.rfind(shown.substr(0, cut), 0), 0u) << label << ": " << shown;
                EXPECT_GT(cut, 10u) << label << ": " << shown;
            }
        }
}

// With correspondent 320 the memos end in the assignment notice: whom the
// payer must not pay, the assignee's CNPJ and its address. However many
// lines of its own the title has, the notice prints whole at the foot of
// every memo; the title's lines before it, in their order, as many as fit,
// the last one shown ending in "…" (with 13 of them, four pushed out the
// CNPJ and address lines and five the notice itself).
TEST_F(SlipTexts, AssignmentNoticePrintsWholeUnderTheTitlesInstructions) {
    const std::string cedido = "Titulo cedido fiduciariamente, não pagar diretamente a Kelvo Fomento S.A.";
    const std::string cnpj = "Kelvo Fomento S.A. CNPJ: 12345678000195";
    const std::string endereco = "Av. Central, 9 - 29000000 Praia Serra ES";
    const std::string ellipsis = "\xE2\x80\xA6";
    const struct Row {
        const char* bank;
        int own;  // the title's own instruction lines
        bool cut;
    } rows[] = {
        {"237", 13, true}, {"104", 13, true}, {"399u", 13, true},
        {"237", 2, false}, {"104", 2, false}, {"399u", 2, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.bank) + ", " + std::to_string(r.own) + " lines of the title's own");
        auto t = TitleOf(r.bank);
        t->ImprimeFichaRegistro = tSim;
        t->GeraObsevacaoPadraoVariaveis = 1;
        t->DataProtesto = rtl::EncodeDate(2024, 4, 1);
        t->ValorMoraJuros = 0.41;
        std::string before = "Protestar em 01/04/2024 Cobrar juros de R$ 0,41 por dia de atraso";
        for (int i = 1; i <= r.own; ++i) {
            const std::string line = "Instrução " + std::to_string(i) + " do título: não receber após o vencimento";
            t->Instrucoes.Add(line);
            before += " " + line;
        }
        t->Cedente().ContaBancaria().BancoCorrespondente = "320";
        t->Cedente().RazaoSocial = "Kelvo Fomento S.A.";
        t->Cedente().Endereco().Rua = "Av. Central";
        t->Cedente().Endereco().Numero = "9";
        t->Cedente().Endereco().SetCEP("29000000");
        t->Cedente().Endereco().Bairro = "Praia";
        t->Cedente().Endereco().Cidade = "Serra";
        t->Cedente().Endereco().SetEstado("ES");
        const bool semRegistro = std::string(r.bank) == "399u";
        const std::string notice = (semRegistro ? "" : cedido + " ") + cnpj + " " + endereco;
        PrintedSlip slip(*t, dir_.File(std::string(r.bank) + "-320.pdf"));
        for (const char* memo : {"txtInstrucoes", "txtInstrucoes2", "txtInstrucoes3"}) {
            const std::string shown = slip.In(memo);
            if (!r.cut) {
                EXPECT_EQ(shown, before + " " + notice) << memo;
                continue;
            }
            ASSERT_GE(shown.size(), notice.size()) << memo << ": " << shown;
            EXPECT_EQ(shown.substr(shown.size() - notice.size()), notice) << memo << ": " << shown;
            const std::string own = shown.substr(0, shown.size() - notice.size());
            ASSERT_GE(own.size(), ellipsis.size() + 1) << memo << ": " << shown;
            EXPECT_EQ(own.substr(own.size() - ellipsis.size() - 1), ellipsis + " ") << memo << ": " << shown;
            const std::string start = own.substr(0, own.size() - ellipsis.size() - 1);
            EXPECT_EQ(before.rfind(start, 0), 0u) << memo << ": " << shown;
            EXPECT_NE(start.find("Instrução 3 do título"), std::string::npos) << memo << ": " << shown;
        }
    }
}

// Every text of every layout, for a title of every bank and the
// unregistered HSBC one with all four bands printed and texts and values too
// long for their boxes: the layout's fixed texts (its labels named lbl... and
// QRLabel...) are captions and print whole, narrowed by 5 % at most; a value
// prints whole or as "###" (whole, for a title's ordinary data); a text
// whole or as its beginning and "…"; and a data label whose text reads as a
// number is a value.
TEST_F(SlipTexts, EveryTextOfEveryLayoutPrintsWholeOrMarked) {
    std::vector<std::string> banks;
    for (const SlipBank& b : kSlipBanks) banks.push_back(b.bank);
    banks.push_back("399u");
    for (bool stressed : {false, true})
        for (const std::string& bank : banks) {
            SCOPED_TRACE(bank + (stressed ? " with long texts" : ""));
            auto t = TitleOf(bank);
            t->ImprimeComprovanteEntrega = aSim;
            t->ImprimeFichaRegistro = tSim;
            if (stressed) {
                t->NumeroDocumento = "NF-123456789012345678";
                t->Cedente().Nome = "Transportadora e Distribuidora de Cargas Irmãos Ferreira e Filhos Limitada";
                t->Cedente().EnderecoCedente = std::string(120, 'E');
                t->Sacado().Nome = "Cooperativa Agroindustrial dos Produtores Rurais do Vale do Rio Doce e Região Ltda";
                t->Sacado().Endereco().Rua = "Avenida Presidente Juscelino Kubitschek de Oliveira, Quadra 14";
                t->Sacado().Endereco().Bairro = "Jardim das Acácias do Planalto Central";
                t->Cedente().ContaBancaria().CIP = "123456789";
                t->Instrucoes.Add(std::string(200, 'I'));
            }
            SlipLayout layout(EscolherLayout(*t));
            PreencherLayout(*t, layout);
            reportstest::PrintedTexts printed;
            auto report = RelatorioDoLayout(layout);
            ASSERT_GT(report->Prepare(), 0);
            EXPECT_EQ(reportstest::Misprints(printed.All()), std::vector<std::string>{});
            // A title's ordinary values (the digitable line, codes, dates,
            // amounts) fit their boxes in every layout.
            if (!stressed)
                for (const text::TPrintedText& p : printed.All())
                    if (p.kind == text::TTextKind::Value) {
                        EXPECT_EQ(p.shown, p.text);
                    }
            for (const SlipBand& band : layout.Bands())
                for (const SlipComponent& c : band.components) {
                    if (c.kind != SlipComponentKind::Label && c.kind != SlipComponentKind::Memo) continue;
                    const bool fixed = c.name.rfind("txt", 0) != 0;
                    EXPECT_EQ(c.textKind == SlipTextKind::Caption, fixed) << c.name;
                    if (!c.visible || !band.enabled) continue;
                    const std::string text = c.kind == SlipComponentKind::Memo ? c.lines.Join("\n") : c.text;
                    if (c.kind == SlipComponentKind::Label && !stressed && !fixed && reportstest::ReadsAsAValue(text)) {
                        EXPECT_EQ(c.textKind, SlipTextKind::Value) << c.name << " holds " << text;
                    }
                    if (!fixed || text.empty()) continue;
                    if (c.kind == SlipComponentKind::Label) {
                        bool whole = false;
                        for (const text::TPrintedText& p : printed.Of(text))
                            whole = whole || (p.kind == text::TTextKind::Caption && p.shown == text);
                        EXPECT_TRUE(whole) << c.name << ": " << text;
                    } else {
                        // A fixed memo's lines stand whole inside its box.
                        const text::TReportFont font{"Arial", c.fontSize, 0, c.bold};
                        cairo_t* cr = text::MeasuringContext();
                        for (const std::string& line : c.lines.Lines())
                            EXPECT_LE(text::TextWidth(cr, line, font), reports::PxToPt(c.w)) << c.name << ": " << line;
                        EXPECT_LE(text::TextHeight(cr, text, font, reports::PxToPt(c.w), text::TWrap::Word),
                                  reports::PxToPt(c.h))
                            << c.name;
                    }
                }
        }
}

}  // namespace
}  // namespace boleto::testing

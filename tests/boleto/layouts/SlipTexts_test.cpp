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

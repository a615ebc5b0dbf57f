// The four layouts as their definition files build them: bands and heights,
// fixed texts, placeholders, logos and their z-order, and the lookups.
#include <gtest/gtest.h>

#include <set>

#include "boleto/layouts/SlipLayout.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {
namespace {

// Returns the component's position in the band's list, which is its z-order: a lower index lies
// under a higher one. A missing name gives components.size(), so it sorts after every present
// component; for a band of 3 components that is 3.
size_t IndexOf(const SlipBand& band, const std::string& name) {
    for (size_t i = 0; i < band.components.size(); ++i)
        if (band.components[i].name == name) return i;
    return band.components.size();
}

// Each of the four layouts is checked to have the same four bands, with the same names and kinds
// in the same order. Only the heights differ: the second band is 367 by default, 390 for
// TBoleto104 and 388 for TBoletoSemRegistro.
TEST(SlipLayout, BandsAndHeightsOfEachLayout) {
    struct Row {
        SlipLayoutKind kind;
        int heights[4];
    } rows[] = {
        {SlipLayoutKind::TBoleto, {187, 367, 339, 378}},
        {SlipLayoutKind::TBoleto021, {187, 367, 339, 378}},
        {SlipLayoutKind::TBoleto104, {187, 390, 339, 380}},
        {SlipLayoutKind::TBoletoSemRegistro, {187, 388, 339, 378}},
    };
    // Band names and kinds are indexed in step with each row's heights array.
    const char* names[] = {"QRBandComprovanteEntrega", "QRSubDetail1", "QRFichaRegistro", "bandDetalhe"};
    const SlipBandKind kinds[] = {SlipBandKind::Title, SlipBandKind::SubDetail, SlipBandKind::SubDetail,
                                  SlipBandKind::Summary};
    for (const Row& r : rows) {
        SlipLayout layout(r.kind);
        SCOPED_TRACE(layout.ClassName());
        // ASSERT rather than EXPECT, so the loop over four indexes never reads past a shorter band
        // list.
        ASSERT_EQ(layout.Bands().size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(layout.Bands()[i].name, names[i]);
            EXPECT_EQ(layout.Bands()[i].kind, kinds[i]);
            EXPECT_EQ(layout.Bands()[i].height, r.heights[i]);
        }
        // Every stored logo decodes and every component name is unique.
        std::set<std::string> seen;
        for (const auto& band : layout.Bands())
            for (const auto& c : band.components) {
                // Only pictures that name a logo need a decoded design; a picture with
                // SlipLogoId::None may have none.
                if (c.kind == SlipComponentKind::Picture && c.logo != SlipLogoId::None) {
                    EXPECT_TRUE(c.design) << c.name;
                }
                // Nameless components are skipped, so several may exist. The set spans all bands
                // of one layout, so a name repeated in another band also fails, since
                // insert().second is false on a repeat.
                if (!c.name.empty()) {
                    EXPECT_TRUE(seen.insert(c.name).second) << c.name;
                }
            }
    }
}

TEST(SlipLayout, FixedTextsAndPlaceholders) {
    SlipLayout boleto(SlipLayoutKind::TBoleto);
    EXPECT_EQ(boleto.Component("txtDataVencimento3").text, "Data Vencimento");
    EXPECT_EQ(boleto.Component("txtCodigoBanco3").text, "000-0");
    // This placeholder's stored text is its own name, left for the filler to replace.
    EXPECT_EQ(boleto.Component("txtNomeBanco").text, "txtNomeBanco");
    EXPECT_EQ(boleto.Component("txtInstrucoes3").lines.Count(), 9);
    // The two labels differ only by the accent on the last word, and both spellings are pinned as
    // stored.
    EXPECT_EQ(boleto.Component("lblAgenciaCodigoCedente").text, "Agência/Código Beneficiario");
    EXPECT_EQ(boleto.Component("lblAgenciaCodigoCedente3").text, "Agência/Código Beneficiário");
    EXPECT_EQ(boleto.Component("lblAutenticacaoMecanica3").text, "Autenticação mecânica - Ficha de Compensação");
    const SlipComponent& bars = boleto.Component("imgCodigoBarras3");
    EXPECT_EQ(bars.kind, SlipComponentKind::BarCode);
    EXPECT_EQ(bars.x, 0);
    EXPECT_EQ(bars.y, 316);
    EXPECT_EQ(bars.w, 415);
    EXPECT_EQ(bars.h, 49);

    SlipLayout caixa(SlipLayoutKind::TBoleto104);
    // The trailing space belongs to the stored text.
    EXPECT_EQ(caixa.Component("lblQuantidadeMoeda3").text, "Quantidade Moeda ");
    EXPECT_EQ(caixa.Component("lblValorMoeda").text, "xValor");
    EXPECT_FALSE(caixa.Has("txtCIP"));
    EXPECT_FALSE(caixa.Has("txtLinhaDigitavel"));
    EXPECT_FALSE(caixa.Component("imgNomeBancox3").visible);
    EXPECT_EQ(caixa.Component("QRMemo1").lines[0],
              "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)");

    SlipLayout hsbc(SlipLayoutKind::TBoletoSemRegistro);
    EXPECT_EQ(hsbc.Component("QRLabel5").text, "CNR - COBRANÇA NÃO REGISTRADA");
    EXPECT_EQ(hsbc.Component("lblReciboSacado").text, "Recibo do Sacado");
    EXPECT_EQ(hsbc.Component("lblSacado3").text, "Sacado");
    EXPECT_EQ(hsbc.Component("QRLabel3").text, "(-) Outras Deduções");
    EXPECT_FALSE(hsbc.Has("txtEnderecoCedente3"));
    EXPECT_EQ(hsbc.Component("txtSacadoNome").y, 286);  // 30 units below the default layout's

    SlipLayout banestes(SlipLayoutKind::TBoleto021);
    EXPECT_FALSE(banestes.Has("txtNomeBanco"));
    EXPECT_EQ(banestes.Component("txtInstrucoes3").h, 95);
    EXPECT_TRUE(banestes.Has("imgNomebancoFibra2"));
}

// Z-order is judged by list position through IndexOf, not by coordinates.
TEST(SlipLayout, LogoZOrderAroundTheNameLabel) {
    SlipLayout boleto(SlipLayoutKind::TBoleto);
    const SlipBand& entrega = boleto.Band("QRBandComprovanteEntrega");
    const SlipBand& recibo = boleto.Band("QRSubDetail1");
    // The default picture lies under the name label on the delivery proof and
    // over it on the receipt; the Sicredi picture lies under it on both.
    EXPECT_LT(IndexOf(entrega, "imgNomeBancoEntrega"), IndexOf(entrega, "txtNomeBancoEntrega"));
    EXPECT_GT(IndexOf(recibo, "imgNomeBanco"), IndexOf(recibo, "txtNomeBanco"));
    EXPECT_LT(IndexOf(recibo, "imgNomeBancoSicredi"), IndexOf(recibo, "txtNomeBanco"));
    // These two logos are drawn at their own size, and the design of the first is 108 by 27.
    EXPECT_FALSE(boleto.Component("imgNomeBanco03").stretch);
    EXPECT_FALSE(boleto.Component("imgNomeBancoItau3").stretch);
    EXPECT_EQ(boleto.Component("imgNomeBanco03").design->Width(), 108);
    EXPECT_EQ(boleto.Component("imgNomeBanco03").design->Height(), 27);
}

// Every picture with a design in all four layouts is visited and counted.
TEST(SlipLayout, EveryLogoFitsItsBox) {
    // A picture drawn at its own size is cut at its box's edges; one stretched
    // to the box always fits. Every logo of every layout shows whole.
    size_t logos = 0;
    for (SlipLayoutKind kind : {SlipLayoutKind::TBoleto, SlipLayoutKind::TBoleto104, SlipLayoutKind::TBoleto021,
                                SlipLayoutKind::TBoletoSemRegistro}) {
        SlipLayout layout(kind);
        for (const SlipBand& band : layout.Bands())
            for (const SlipComponent& c : band.components) {
                if (c.kind != SlipComponentKind::Picture || !c.design) continue;
                SCOPED_TRACE(std::string(layout.ClassName()) + "." + c.name);
                ++logos;
                // Stretched logos still count toward the total of 80 but skip the size check,
                // since they take their box's size.
                if (c.stretch) continue;
                EXPECT_LE(c.design->Width(), c.w);
                EXPECT_LE(c.design->Height(), c.h);
            }
    }
    // The total guards against a logo dropping out of a layout unnoticed.
    EXPECT_EQ(logos, 80u);
}

// Component with an unknown name throws rtl::Exception, and its message names both the component
// and the layout's class.
TEST(SlipLayout, LookupsAndZOrderMoves) {
    SlipLayout boleto(SlipLayoutKind::TBoleto);
    try {
        // ADD_FAILURE is reached only if the lookup returns instead of throwing.
        boleto.Component("txtNaoExiste");
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "O componente txtNaoExiste não existe no layout TBoleto");
    }
    // BringToFront moves the component to the end of its band's list, and SendToBack moves it to
    // the start. txtNomeBanco3 belongs to bandDetalhe.
    boleto.BringToFront("txtNomeBanco3");
    EXPECT_EQ(boleto.Band("bandDetalhe").components.back().name, "txtNomeBanco3");
    boleto.SendToBack("txtNomeBanco3");
    EXPECT_EQ(boleto.Band("bandDetalhe").components.front().name, "txtNomeBanco3");
    // A filled copy changes nothing of a new one.
    boleto.Component("txtDataVencimento3").text = "x";
    // A fresh layout is rebuilt from its definition, so the edit above does not carry over to it.
    EXPECT_EQ(SlipLayout(SlipLayoutKind::TBoleto).Component("txtDataVencimento3").text, "Data Vencimento");
}

}  // namespace
}  // namespace boleto

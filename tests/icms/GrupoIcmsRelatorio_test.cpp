// The ICMS group conference report, printed from the group detail window
// through the preview window and read back from its pages.
#include "icms/U_Grupo_Icms_Relatorio.h"

#include <gtest/gtest.h>

#include "forms/U_Preview.h"
#include "platform/db/TQuery.h"
#include "platform/ui/FormPainter.h"
#include "tests/icms/GrupoIcmsFixture.h"
#include "tests/platform/reports/PdfTools.h"

namespace {

using icms::TF_Grupo_Icms_Detalhe;
using ui::TForm;
namespace user = ui::user;

// A 2 x 2 bottom-up 24-bit bitmap, as the database keeps company logos.
const char* kLogoHex =
    "424D46000000000000003600000028000000020000000200000001001800000000001000000000000000000000000000000000000000"
    "FF00000000FF0000FFFFFF0000000000";

class GrupoIcmsRelatorio : public icmstest::GrupoIcmsFixture {
protected:
    // The session's current company, whose logo the report shows.
    static void SetCompany(int code) {
        db::TQuery session;
        session.SetDatabaseName("Data_Base");
        session.SQL().Add("BEGIN KELVO.PKG_KELVO.SET_EMPRESA(" + std::to_string(code) + "); END;");
        session.ExecSQL();
    }
    struct Printed {
        std::string text;  // every page
        int pages = 0;
        std::vector<double> detailHeights;  // ppDetailBand1's height as each rule set it, mm
        bool executed = false;
        bool hasPicture = false;
    };
    // Opens the group at the list's row, prints its report (by the button,
    // or Ctrl+P) and closes both windows.
    Printed Print(int row, bool shortcut = false, int times = 1) {
        Printed printed;
        OpenList();
        AlterGroup(row, [&](TF_Grupo_Icms_Detalhe& detail) {
            icms::TGrupoIcmsRelatorio& rel = *detail.Relatorio;
            auto setHeight = rel.ppDetailBand1->BeforePrint;
            rel.ppDetailBand1->BeforePrint = [&, setHeight](reports::TppBand* band) {
                setHeight(band);
                printed.detailHeights.push_back(band->Height());
            };
            for (int i = 0; i < times; ++i) {
                printed.detailHeights.clear();
                user_.Play([&](TForm& form) {
                    auto& preview = dynamic_cast<forms::TF_Preview&>(form);
                    EXPECT_EQ(forms::F_Preview, &preview);
                    printed.executed = preview.Executed();
                    printed.pages = preview.ppViewer1->PageCount();
                    reportstest::TempFolder dir;
                    preview.ppViewer1->Pages()->SaveToPdf(dir.File("c.pdf"));
                    printed.text = reportstest::PdfText(dir.File("c.pdf"));
                    if (!picture_.empty()) {
                        preview.ppViewer1->Pages()->SavePagePng(0, reportstest::KeptPicture(picture_ + ".png"), 96);
                        ui::SaveFormPng(preview, reportstest::KeptPicture(picture_ + "-preview.png"));
                    }
                    user::Press(preview, ui::VK_ESCAPE);
                });
                if (shortcut) user::Press(detail, 'P', ui::ssCtrl);
                else user::Click(*detail.SpeedButton1);
                printed.hasPicture = !rel.ppImage1->Picture().Empty();
            }
            EXPECT_EQ(forms::F_Preview, nullptr);  // released after the print
            user::Press(detail, ui::VK_ESCAPE);
        });
        EXPECT_TRUE(user_.Done());
        EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_.front());
        return printed;
    }
    std::string picture_;  // keeps a picture of the page and the window under this name
};

TEST_F(GrupoIcmsRelatorio, PrintsEveryRuleByDestinationWithItsAddedTaxes) {
    picture_ = "conferencia-grupo";
    Printed p = Print(0);
    EXPECT_TRUE(p.executed);
    EXPECT_EQ(p.pages, 1);
    for (const char* expected :
         {"Grupo ICMS", "Grupo ICMS:", "Carnes bovinas resfriadas", "Destino:", "Categoria", "CFOP", "S.Tribut.",
          "Observação", "Base de cálculo reduzida", "Bonificação isenta.", "Impostos Agregados", "Ordem",
          "Tipo Imposto", "Kelvo - Sistemas Corporativos", "Usuário: TESTER", "Página 1 de 1", "12,00 %", "41,67 %"})
        EXPECT_NE(p.text.find(expected), std::string::npos) << expected;
    // Destinations in order, each once; the added taxes only under the SP rule.
    size_t de = p.text.find("Destino: DE"), mt = p.text.find("Destino: MT"), sp = p.text.find("Destino: SP");
    ASSERT_NE(de, std::string::npos) << p.text;
    EXPECT_LT(de, mt);
    EXPECT_LT(mt, sp);
    EXPECT_EQ(reportstest::Count(p.text, "Impostos Agregados"), 1);
    EXPECT_GT(p.text.find("Impostos Agregados"), sp);
    // A rule with added taxes gets 0.4375 inch, the others 0.3333 inch.
    ASSERT_EQ(p.detailHeights.size(), 5u);
    int withTaxes = 0;
    for (double h : p.detailHeights) {
        if (std::abs(h - 11.1125) < 0.01) ++withTaxes;
        else EXPECT_NEAR(h, 8.466, 0.01);
    }
    EXPECT_EQ(withTaxes, 1);
}

TEST_F(GrupoIcmsRelatorio, AddedTaxesInTheirOrder) {
    Engine("UPDATE KELVO_VEN.ITEM_GRUPO_ICMS_IMPOSTO SET ORDEM = 3 - ORDEM WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 3");
    std::string first = hostschema::QueryValue(connection_->Raw(),
        "SELECT T.DESCRICAO FROM KELVO_VEN.ITEM_GRUPO_ICMS_IMPOSTO I JOIN KELVO_FIS.TIPO_IMPOSTO T "
        "ON T.CODIGO_TIPO_IMPOSTO = I.CODIGO_TIPO_IMPOSTO WHERE I.SEQUENCIAL_ITEM_GRUPO_ICMS = 3 AND I.ORDEM = 1").AsString();
    std::string second = hostschema::QueryValue(connection_->Raw(),
        "SELECT T.DESCRICAO FROM KELVO_VEN.ITEM_GRUPO_ICMS_IMPOSTO I JOIN KELVO_FIS.TIPO_IMPOSTO T "
        "ON T.CODIGO_TIPO_IMPOSTO = I.CODIGO_TIPO_IMPOSTO WHERE I.SEQUENCIAL_ITEM_GRUPO_ICMS = 3 AND I.ORDEM = 2").AsString();
    Printed p = Print(0, true);  // Ctrl+P
    ASSERT_NE(p.text.find(first), std::string::npos) << first;
    EXPECT_LT(p.text.find(first), p.text.find(second));
}

TEST_F(GrupoIcmsRelatorio, ANoteLongerThan255CharactersPrintsItsFirst255) {
    Engine("UPDATE KELVO_VEN.ITEM_GRUPO_ICMS SET OBSERVACAO = printf('%.250c', 'x') || 'FIM55DEPOIS' "
           "WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 1");
    Printed p = Print(0);
    std::string joined;  // the note wraps at any character: join its lines
    for (char c : p.text)
        if (c == 'x' || c == 'F' || c == 'I' || c == 'M' || c == '5' || c == 'D' || c == 'E' || c == 'P' ||
            c == 'O' || c == 'S')
            joined += c;
    EXPECT_NE(joined.find(std::string(250, 'x') + "FIM55"), std::string::npos);
    EXPECT_EQ(p.text.find("DEPOIS"), std::string::npos);
}

TEST_F(GrupoIcmsRelatorio, TheLogoIsLoadedOnceAndKeptForTheNextPrint) {
    Engine(std::string("UPDATE KELVO_FIS.EMPRESA SET LOGOTIPO = x'") + kLogoHex + "'");
    SetCompany(1);
    Printed first = Print(0);
    EXPECT_TRUE(first.hasPicture);
    icms::F_Grupo_Icms->Free();
    icms::F_Grupo_Icms = nullptr;
    // A new detail window loads it again; within one window the second print
    // does not read it (it is gone from the server by then).
    OpenList();
    AlterGroup(0, [&](TF_Grupo_Icms_Detalhe& detail) {
        for (int i = 0; i < 2; ++i) {
            user_.Play([](TForm& form) { user::Press(form, ui::VK_ESCAPE); });
            user::Click(*detail.SpeedButton1);
            EXPECT_FALSE(detail.Relatorio->ppImage1->Picture().Empty()) << i;
            EXPECT_EQ(detail.Relatorio->ppImage1->Tag(), 1);
            Engine("UPDATE KELVO_FIS.EMPRESA SET LOGOTIPO = NULL");
        }
        user::Press(detail, ui::VK_ESCAPE);
    });
    EXPECT_TRUE(user_.Done());
}

TEST_F(GrupoIcmsRelatorio, ALogoThatIsNotAPicturePrintsNoPictureAndNoError) {
    Engine("UPDATE KELVO_FIS.EMPRESA SET LOGOTIPO = CAST('not a picture' AS BLOB)");
    SetCompany(1);
    Printed p = Print(0);
    EXPECT_FALSE(p.hasPicture);
    EXPECT_EQ(p.pages, 1);
}

TEST_F(GrupoIcmsRelatorio, AGroupWithoutRulesPrintsAnEmptyReport) {
    Engine("INSERT INTO KELVO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS, DESCRICAO) VALUES (40, 5, 'Vazio')");
    Printed p = Print(0);  // code 5 sorts first
    EXPECT_EQ(p.pages, 1);
    EXPECT_TRUE(p.detailHeights.empty());
    EXPECT_NE(p.text.find("Grupo ICMS"), std::string::npos);
    EXPECT_EQ(p.text.find("Destino:"), std::string::npos);
    EXPECT_NE(p.text.find("Página 1 de 1"), std::string::npos);
}

}  // namespace

// The rule copy window driven from the group detail window: a copy to a new
// destination, and the two refusals (an inactive category, a destination and
// category the group has), with the source's rate kept to its last decimal
// unless the user types another (the edit has two places).
#include "icms/U_Grupo_Icms_Detalhe_Copiar.h"

#include "icms/U_Grupo_Icms_Detalhe.h"
#include "platform/ui/DBGrids.h"
#include "tests/icms/GrupoIcmsFixture.h"

namespace {

using icms::TF_Grupo_Icms_Detalhe;
using icms::TF_Grupo_Icms_Detalhe_Copiar;
using namespace ui;

class GrupoIcmsCopiar : public icmstest::GrupoIcmsFixture {
protected:
    // Opens the copy window on rule 8 of group 30 (DE, category 1, nature
    // 5,102, CST 015, rate 1,3721) and plays it.
    void CopyFuelRule(std::function<void(TF_Grupo_Icms_Detalhe_Copiar&)> player) {
        OpenList();
        AlterGroup(2, [this, player](TF_Grupo_Icms_Detalhe& detail) {
            detail.DBGrid1->ClickRow(0);
            user_.Play([player](TForm& form) { player(dynamic_cast<TF_Grupo_Icms_Detalhe_Copiar&>(form)); });
            user::Click(*detail.SpeedButton2);
            rowsAfterCopy = detail.DBGrid1->RowCount();
            user::Press(detail, VK_ESCAPE);
        });
    }
    static void Replace(TF_Grupo_Icms_Detalhe_Copiar& window, TWinControl& edit, const std::string& text) {
        user::Focus(edit);  // the whole text is selected on entry
        user::Type(window, text);
    }
    int rowsAfterCopy = 0;
};

TEST_F(GrupoIcmsCopiar, StartsFromTheSourceRule) {
    CopyFuelRule([](TF_Grupo_Icms_Detalhe_Copiar& window) {
        EXPECT_EQ(window.Caption(), "Copiar Item Grupo ICMS");
        EXPECT_EQ(window.Edit1->Text(), "DE");
        EXPECT_EQ(window.Label14->Caption(), "Dentro do Estado");
        EXPECT_EQ(window.nEdit2->Value(), 1);
        EXPECT_EQ(window.nEdit3->Text(), "5,102");
        EXPECT_EQ(window.Label16->Caption(), "Venda de mercadoria adquirida de terceiros");
        EXPECT_EQ(window.Edit2->Text(), "015");
        EXPECT_EQ(window.nEdit5->Text(), "1,37");
        EXPECT_EQ(window.DBText10->Caption(), "1,3721");
        // A typed full stop in the nature becomes a comma.
        Replace(window, *window.nEdit3, "6.102");
        EXPECT_EQ(window.nEdit3->Text(), "6,102");
        user::Press(window, VK_ESCAPE);
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// F3 in the destination opens the destination lookup; the chosen code and
// its description fill the row.
TEST_F(GrupoIcmsCopiar, TheDestinationComesFromItsLookup) {
    CopyFuelRule([this](TF_Grupo_Icms_Detalhe_Copiar& window) {
        user_.Play([](TForm& lookup) {
            auto& grid = dynamic_cast<TDBGrid&>(*lookup.FindComponent("DBGrid1"));
            for (int row = 0; row < grid.RowCount(); ++row)
                if (grid.CellText(row, 1) == "MS") grid.ClickRow(row);
            user::Click(dynamic_cast<TControl&>(*lookup.FindComponent("B_OK")));
        });
        user::Focus(*window.Edit1);
        user::Press(window, VK_F3);
        EXPECT_EQ(window.Edit1->Text(), "MS");
        EXPECT_EQ(window.Label14->Caption(), "Mato Grosso do Sul");
        user::Press(window, VK_ESCAPE);
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(user_.Done());
}

// Each row: what the user types over the source's destination and category,
// what the window says, whether it closes, and whether a rule is added.
TEST_F(GrupoIcmsCopiar, CopiesOrRefuses) {
    struct Case {
        const char* name;
        const char* destination;
        const char* category;
        const char* message;  // nullptr: none
        bool copied;
    } cases[] = {
        {"a new destination", "MS", "1", nullptr, true},
        {"an inactive category", "MS", "2", "Atenção! Esta categoria está desativada!", false},
        {"a destination and category the group has, another nature", "DE", "1",
         "Item Grupo ICMS já existe! Por favor, verifique!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        const long long before = Count("SEQUENCIAL_GRUPO_ICMS = 3");
        bool stayedOpen = false;
        TWinControl* focused = nullptr;
        forms::TNumEdit* categoryEdit = nullptr;
        CopyFuelRule([&](TF_Grupo_Icms_Detalhe_Copiar& window) {
            categoryEdit = window.nEdit2;
            Replace(window, *window.Edit1, c.destination);
            Replace(window, *window.nEdit2, c.category);
            Replace(window, *window.nEdit3, "5.405");
            if (c.message) user_.Answer(mrOk);
            user::Click(*window.SpeedButton5);
            stayedOpen = window.Showing();
            focused = window.ActiveControl();
            if (stayedOpen) user::Press(window, VK_ESCAPE);
        });
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        EXPECT_EQ(stayedOpen, !c.copied);
        EXPECT_EQ(Count("SEQUENCIAL_GRUPO_ICMS = 3") - before, c.copied ? 1 : 0);
        if (c.message) {
            ASSERT_FALSE(Dialogs().empty());
            EXPECT_EQ(Dialogs().back(), c.message);
        }
        if (c.category == std::string("2")) {
            EXPECT_EQ(focused, categoryEdit);
        }
        icms::F_Grupo_Icms->Free();
    }
}

TEST_F(GrupoIcmsCopiar, TheCopyKeepsTheSourcesRateAndBasicColumns) {
    Engine("UPDATE KELVO_VEN.ITEM_GRUPO_ICMS SET ALIQUOTA = 1.3721456789, MARGEM_LUCRO = NULL "
           "WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 8");
    CopyFuelRule([&](TF_Grupo_Icms_Detalhe_Copiar& window) {
        Replace(window, *window.Edit1, "MS");
        user::Click(*window.SpeedButton5);
        EXPECT_FALSE(window.Showing());
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(rowsAfterCopy, 3);  // the new rule is listed at once
    auto copied = [this](const char* column) {
        return Stored(std::string("SELECT ") + column +
                      " FROM KELVO_VEN.ITEM_GRUPO_ICMS WHERE SEQUENCIAL_GRUPO_ICMS = 3 AND DESTINO = 'MS'");
    };
    EXPECT_DOUBLE_EQ(copied("ALIQUOTA").AsFloat(), 1.3721456789);
    EXPECT_DOUBLE_EQ(copied("CODIGO_NATUREZA_OPERACAO").AsFloat(), 5.102);
    EXPECT_EQ(copied("CODIGO_SITUACAO_TRIBUTARIA").AsString(), "015");
    EXPECT_EQ(copied("MARGEM_LUCRO").AsString(), "0");  // empty in the source
    EXPECT_EQ(copied("OBSERVACAO").AsString(), "ICMS monofásico ad rem por litro.");
    EXPECT_GE(copied("SEQUENCIAL_ITEM_GRUPO_ICMS").AsInteger(), 1000);
}

// The rate edit has two decimal places: a rate the user types is copied as
// typed, to its two places.
TEST_F(GrupoIcmsCopiar, ATypedRateIsCopiedWithTwoDecimals) {
    CopyFuelRule([&](TF_Grupo_Icms_Detalhe_Copiar& window) {
        EXPECT_EQ(window.nEdit5->Decimals(), 2);
        Replace(window, *window.Edit1, "MS");
        Replace(window, *window.nEdit5, "2,5");
        user::Click(*window.SpeedButton5);
        EXPECT_FALSE(window.Showing());
    });
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_DOUBLE_EQ(Stored("SELECT ALIQUOTA FROM KELVO_VEN.ITEM_GRUPO_ICMS WHERE SEQUENCIAL_GRUPO_ICMS = 3 AND DESTINO = 'MS'")
                         .AsFloat(),
                     2.5);
}

}  // namespace

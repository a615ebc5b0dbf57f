// The control builder: controls made in order, in place, with the sizes
// their makers promise.
#include "platform/ui/ControlBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/db/TDataSource.h"
#include "platform/ui/FormPainter.h"

namespace {

using namespace ui;

// Each test starts with a form that owns one component, this panel, at index 0, so the controls a
// test makes are counted from 1 and the form holds three after two of them.
struct ControlBuilderTest : ::testing::Test {
    TForm form{nullptr};
    TPanel* panel = MakeControl<TPanel>(&form, "Panel1", &form);
};

// A label that sizes itself is expected to be this wide: the text measured in the default font and
// rounded up to whole pixels.
int TextWidth(const char* text) { return int(std::ceil(TextWidthPx(text, TFont{}))); }

// The four values in the order Bounds is written in the rows (left, top, width, height), so the
// made bounds compare with one ==.
Bounds BoundsOf(const TControl& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

TEST_F(ControlBuilderTest, MakesControlsOwnedByTheFormInTheParentInCallOrder) {
    // The first argument owns what the builder makes and the second is its parent; In(&form) sends
    // the next control to the form instead, while the form still owns it.
    ControlBuilder b(&form, panel);
    TLabel* label = b.Label("Label1", "Código", {.left = 8, .top = 4});
    TSpeedButton* button = b.In(&form).SpeedButton("B_OK", "&OK", {.left = 0, .top = 0});
    // The panel, then the label and the button in the order they were asked for.
    ASSERT_EQ(form.ComponentCount(), 3);
    EXPECT_EQ(form.Components(1), label);
    EXPECT_EQ(form.Components(2), button);
    EXPECT_EQ(label->Name(), "Label1");
    EXPECT_EQ(label->Parent(), panel);
    EXPECT_EQ(button->Parent(), &form);
    EXPECT_EQ(button->Caption(), "&OK");
}

TEST_F(ControlBuilderTest, LabelIsAsWideAsItsCaptionUnlessGivenAWidth) {
    // Rows: caption, bounds asked -> bounds made. A label sized by itself is
    // as wide as its text, accelerator marks dropped, rounded up.
    struct Row { const char* caption; Bounds at; Bounds made; } rows[] = {
        {"Destino", {8, 30}, {8, 30, TextWidth("Destino"), 13}},
        {"&Sair", {0, 0}, {0, 0, TextWidth("Sair"), 13}},
        {"Alíquota", {8, 48, 0, 17}, {8, 48, TextWidth("Alíquota"), 17}},
        {"%", {82, 109, 12}, {82, 109, 12, 13}},
        {"", {289, 123}, {289, 123, 0, 13}},
        {"Grupo Icms", {8, 6, 60, 13}, {8, 6, 60, 13}},
    };
    ControlBuilder b(&form, panel);
    for (const Row& row : rows) {
        // Read across the rows: a width of 0 or none means as wide as the caption, a height
        // missing means 13, a given width stays even if narrower than the text, and an empty
        // caption makes a label 0 wide.
        TLabel* label = b.Label("", row.caption, row.at);
        EXPECT_EQ(label->Caption(), row.caption);
        EXPECT_TRUE(BoundsOf(*label) == row.made) << row.caption;
    }
    // Keeps the rows meaningful: if every text measured the same, widths that follow the caption
    // would prove nothing.
    EXPECT_GT(TextWidth("Destino"), TextWidth("%"));
}

TEST_F(ControlBuilderTest, SpeedButtonTakesOnlyTheLookItIsGiven) {
    ControlBuilder b(&form, panel);
    // Given only a place, a speed button is 23 by 22 and takes none of the look below: no hint,
    // not flat, glyph left, the default font.
    TSpeedButton* plain = b.SpeedButton("B_Pesquisa", "...", {.left = 187, .top = 2});
    EXPECT_TRUE(BoundsOf(*plain) == (Bounds{187, 2, 23, 22}));
    EXPECT_EQ(plain->Hint(), "");
    EXPECT_FALSE(plain->ShowHint());
    EXPECT_FALSE(plain->Flat());
    EXPECT_EQ(plain->Layout(), TButtonLayout::GlyphLeft);
    EXPECT_EQ(plain->Font(), TFont{});

    const TFont bold{.color = clNavy, .bold = true};
    TSpeedButton* tool = b.SpeedButton("B_Sair", "&Sair", {0, 0, 65, 26},
                                       {.hint = "Fechar a tela", .flat = true,
                                        .layout = TButtonLayout::GlyphTop, .font = bold});
    EXPECT_TRUE(BoundsOf(*tool) == (Bounds{0, 0, 65, 26}));
    EXPECT_EQ(tool->Hint(), "Fechar a tela");
    EXPECT_TRUE(tool->ShowHint());
    EXPECT_TRUE(tool->Flat());
    EXPECT_EQ(tool->Layout(), TButtonLayout::GlyphTop);
    EXPECT_EQ(tool->Font(), bold);

    // A lookup button is the flat "..." kind of the same 23 by 22.
    TSpeedButton* lookup = b.LookupButton("b_destino", {187, 26});
    EXPECT_EQ(lookup->Caption(), "...");
    EXPECT_TRUE(lookup->Flat());
    EXPECT_TRUE(BoundsOf(*lookup) == (Bounds{187, 26, 23, 22}));
}

TEST_F(ControlBuilderTest, DataControlsReadTheBuildersSourceWhenItHasOne) {
    auto* source = new db::TDataSource(&form);
    // The third argument is the data source that data controls from this builder take; In(&form)
    // changes the parent but keeps the source.
    ControlBuilder bound(&form, panel, source);
    TDBEdit* edit = bound.DBEdit("DBEdit1", "CODIGO", {.left = 8, .top = 19, .width = 60});
    TDBText* text = bound.In(&form).DBText("DBText1", "NOME", {98, 22, 400, 17});
    EXPECT_EQ(edit->DataSource(), source);
    EXPECT_EQ(edit->DataField(), "CODIGO");
    // A data edit given only its width comes out 21 high.
    EXPECT_TRUE(BoundsOf(*edit) == (Bounds{8, 19, 60, 21}));
    EXPECT_TRUE(edit->TabStop());
    EXPECT_EQ(text->DataSource(), source);
    EXPECT_EQ(text->Parent(), &form);

    // A builder made without a source leaves the data edit with no source but still sets its
    // field, and an edit given no width is 121 wide.
    TDBEdit* later = ControlBuilder(&form, panel).DBEdit("DBEdit2", "DESTINO", {.left = 120, .top = 27});
    EXPECT_EQ(later->DataSource(), nullptr);
    EXPECT_EQ(later->DataField(), "DESTINO");
    EXPECT_EQ(later->Width(), 121);
}

// An edit of the kind asked for (a plain TEdit when none), white and in the
// tab order like a data edit, sized as asked or as an edit is made.
TEST_F(ControlBuilderTest, EditIsOfTheKindAskedForWhiteAndInTheTabOrder) {
    ControlBuilder b(&form, panel);
    TEdit* edit = b.Edit("Edit1", {.left = 130, .top = 18, .width = 90});
    // The template argument picks the class made; TMemo gets the same setup as a plain edit.
    TMemo* memo = b.Edit<TMemo>("Memo1", {8, 50, 200, 60});
    ASSERT_EQ(form.ComponentCount(), 3);
    EXPECT_EQ(form.Components(1), edit);
    EXPECT_EQ(form.Components(2), memo);
    for (TCustomEdit* e : {static_cast<TCustomEdit*>(edit), static_cast<TCustomEdit*>(memo)}) {
        EXPECT_EQ(e->Parent(), panel) << e->Name();
        EXPECT_TRUE(e->TabStop()) << e->Name();
        EXPECT_EQ(e->Color(), clWindow) << e->Name();
    }
    EXPECT_EQ(edit->Name(), "Edit1");
    EXPECT_TRUE(BoundsOf(*edit) == (Bounds{130, 18, 90, 21}));
    EXPECT_TRUE(BoundsOf(*memo) == (Bounds{8, 50, 200, 60}));
}

}  // namespace

// Layouts kept as their settings and text lay out again as they were: a
// layout that differs from another in any one setting is never laid out with
// the other's, and the lines of one layout share what is kept of it.
#include "platform/text/KeptLayout.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using text::TKeptLayout;

// Every glyph of the layout where it stands (Pango units): what a picture
// of it is drawn from.
std::string GlyphsOf(PangoLayout* layout) {
    std::string glyphs;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoGlyphItem* run = pango_layout_iter_get_run_readonly(iter);
        if (!run) continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        glyphs += "run " + std::to_string(logical.x) + "," + std::to_string(pango_layout_iter_get_baseline(iter)) + ":";
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& g = run->glyphs->glyphs[i];
            glyphs += " " + std::to_string(g.glyph) + "/" + std::to_string(g.geometry.width) + "/" +
                      std::to_string(g.geometry.x_offset) + "/" + std::to_string(g.geometry.y_offset);
        }
        glyphs += "\n";
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return glyphs;
}

class KeptLayout : public ::testing::Test {
protected:
    void SetUp() override {
        map_ = pango_cairo_font_map_new();
        context_ = pango_font_map_create_context(map_);
        font_ = pango_font_description_from_string("Liberation Sans 10");
    }
    void TearDown() override {
        TKeptLayout::Release();
        pango_font_description_free(font_);
        g_object_unref(context_);
        g_object_unref(map_);
    }
    // A layout of two paragraphs, wide enough to wrap, then set as `change`
    // sets it.
    PangoLayout* Layout(const std::function<void(PangoLayout*)>& change) const {
        PangoLayout* layout = pango_layout_new(context_);
        pango_layout_set_font_description(layout, font_);
        pango_layout_set_width(layout, 120 * PANGO_SCALE);
        pango_layout_set_text(layout, "Alíquota interna aplicada às operações\ncom redução da base de cálculo", -1);
        change(layout);
        return layout;
    }
    PangoFontMap* map_ = nullptr;
    PangoContext* context_ = nullptr;
    PangoFontDescription* font_ = nullptr;
};

TEST_F(KeptLayout, ALayoutDifferingInAnyOneSettingLaysOutAsItself) {
    const struct {
        const char* row;
        std::function<void(PangoLayout*)> change;
    } rows[] = {
        {"as it is", [](PangoLayout*) {}},
        {"width", [](PangoLayout* l) { pango_layout_set_width(l, 90 * PANGO_SCALE); }},
        {"wrap", [](PangoLayout* l) { pango_layout_set_wrap(l, PANGO_WRAP_CHAR); }},
        {"alignment", [](PangoLayout* l) { pango_layout_set_alignment(l, PANGO_ALIGN_RIGHT); }},
        {"indent", [](PangoLayout* l) { pango_layout_set_indent(l, 9 * PANGO_SCALE); }},
        {"spacing", [](PangoLayout* l) { pango_layout_set_spacing(l, 3 * PANGO_SCALE); }},
        {"line spacing", [](PangoLayout* l) { pango_layout_set_line_spacing(l, 1.5f); }},
        {"justified", [](PangoLayout* l) { pango_layout_set_justify(l, TRUE); }},
        {"ellipsized", [](PangoLayout* l) { pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END); }},
        {"one paragraph", [](PangoLayout* l) { pango_layout_set_single_paragraph_mode(l, TRUE); }},
        {"font",
         [](PangoLayout* l) {
             PangoFontDescription* bold = pango_font_description_from_string("Liberation Sans Bold 10");
             pango_layout_set_font_description(l, bold);
             pango_font_description_free(bold);
         }},
        {"attributes",
         [](PangoLayout* l) {
             PangoAttrList* attributes = pango_attr_list_new();
             pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(2 * PANGO_SCALE));
             pango_layout_set_attributes(l, attributes);
             pango_attr_list_unref(attributes);
         }},
    };
    PangoLayout* plain = Layout([](PangoLayout*) {});
    const std::string plainGlyphs = GlyphsOf(plain);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        // Kept right after the plain one, whose settings are kept too.
        TKeptLayout kept(plain);
        PangoLayout* layout = Layout(r.change);
        const std::string glyphs = GlyphsOf(layout);
        if (std::string(r.row) != "as it is") {
            EXPECT_NE(glyphs, plainGlyphs) << "the row changes nothing";
        }
        TKeptLayout again(layout);
        g_object_unref(layout);
        EXPECT_EQ(GlyphsOf(again.LaidOut()), glyphs);
        EXPECT_EQ(GlyphsOf(kept.LaidOut()), plainGlyphs);
    }
    g_object_unref(plain);
}

TEST_F(KeptLayout, LinesOfOneLayoutShareWhatIsKeptOfIt) {
    PangoLayout* layout = Layout([](PangoLayout*) {});
    const int lines = pango_layout_get_line_count(layout);
    ASSERT_GE(lines, 3);
    std::vector<std::shared_ptr<const TKeptLayout>> kept;
    for (int i = 0; i < lines; ++i) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
        EXPECT_EQ(TKeptLayout::IndexOf(line), i);
        kept.push_back(TKeptLayout::Shared(layout));
    }
    for (const auto& k : kept) EXPECT_EQ(k, kept.front());
    // Laid out again once for all of them, with the same lines.
    PangoLayout* again = kept.front()->LaidOut();
    EXPECT_EQ(kept.back()->LaidOut(), again);
    EXPECT_EQ(pango_layout_get_line_count(again), lines);
    EXPECT_EQ(GlyphsOf(again), GlyphsOf(layout));
    // Another text is kept apart.
    pango_layout_set_text(layout, "Outro texto", -1);
    EXPECT_NE(TKeptLayout::Shared(layout), kept.front());
    g_object_unref(layout);
}

}  // namespace

// The placement of children and the overlap and cut-caption checks on small
// hand-built windows: each case has one fault or none.
#include "platform/ui/Layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FormPainter.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

using namespace ui;

// Add creates a control owned by the form, which frees it, and names it; it sets its parent, which
// can be a group box or a page rather than the form, and then its bounds. It returns the control
// so that a case can set it up further.
template <class T>
T* Add(TForm& form, TWinControl* parent, const char* name, int left, int top, int width, int height) {
    T* c = new T(&form);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}

// On a 400x300 client area the Top strip keeps its height 37 across the full width; Bottom takes
// its 20 from the foot at top 300-20=280; Client gets what is left, top 37 and height
// 300-37-20=243. The width of 10 given at creation is ignored for all three.
TEST(Layout, AlignedStripsTakeTheFreeAreaInTurn) {
    TForm form(nullptr);
    form.SetClientSize(400, 300);
    auto* top = Add<TPanel>(form, &form, "Top", 0, 0, 10, 37);
    top->SetAlign(TAlign::Top);
    auto* bottom = Add<TPanel>(form, &form, "Bottom", 0, 0, 10, 20);
    bottom->SetAlign(TAlign::Bottom);
    auto* client = Add<TPanel>(form, &form, "Client", 0, 0, 10, 10);
    client->SetAlign(TAlign::Client);
    // The placements come back in the order the children were added, which the indices below rely
    // on.
    std::vector<TPlacedControl> placed = PlaceChildren(form, TRect{0, 0, 400, 300});
    ASSERT_EQ(placed.size(), 3u);
    // TRect is compared field by field here.
    auto same = [](const TRect& a, const TRect& b) {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    };
    EXPECT_TRUE(same(placed[0].bounds, TRect{0, 0, 400, 37}));
    EXPECT_TRUE(same(placed[1].bounds, TRect{0, 280, 400, 20}));
    EXPECT_TRUE(same(placed[2].bounds, TRect{0, 37, 400, 243}));
    // Strips that only touch at an edge are not reported, so the report is empty.
    EXPECT_EQ(DescribeOverlaps(form), "");
}

// Each case builds on a fresh form named F with a 400x300 client area; a report line reads
// "parent: first (left,top WxH) overlaps second (left,top WxH)".
TEST(Layout, FindsOverlappingSiblingsAtEveryDepth) {
    struct Case {
        const char* name;
        std::function<void(TForm&)> build;
        const char* expected;
    } cases[] = {
        {"buttons wider than their spacing",
         [](TForm& f) {
             auto* box = Add<TGroupBox>(f, &f, "Operadores", 10, 10, 300, 100);
             Add<TButton>(f, box, "B1", 8, 20, 75, 25);
             // B1 spans x 8 to 83 and B2 starts at 48, so the two share 35 pixels.
             Add<TButton>(f, box, "B2", 48, 20, 75, 25);
         },
         "Operadores: B1 (8,20 75x25) overlaps B2 (48,20 75x25)\n"},
        {"side by side, touching", [](TForm& f) {
             Add<TButton>(f, &f, "B1", 0, 0, 75, 25);
             // B1 ends at x 75, where B2 begins; edges that touch share no area.
             Add<TButton>(f, &f, "B2", 75, 0, 75, 25);
         }, ""},
        {"everything at the origin", [](TForm& f) {
             Add<TLabel>(f, &f, "Label1", 0, 0, 60, 13);
             Add<TEdit>(f, &f, "Edit1", 0, 0, 120, 21);
         }, "F: Label1 (0,0 60x13) overlaps Edit1 (0,0 120x21)\n"},
        {"a hidden control overlaps nothing", [](TForm& f) {
             Add<TEdit>(f, &f, "Edit1", 0, 0, 120, 21);
             // Hide takes Edit2 out of the check even though its bounds cross Edit1.
             Add<TEdit>(f, &f, "Edit2", 10, 10, 120, 21)->Hide();
         }, ""},
        {"a control without area overlaps nothing", [](TForm& f) {
             Add<TEdit>(f, &f, "Edit1", 0, 0, 120, 21);
             // A width of 0 gives Edit2 no area, so it overlaps nothing.
             Add<TEdit>(f, &f, "Edit2", 10, 10, 0, 21);
         }, ""},
        {"a control over an aligned strip", [](TForm& f) {
             // The strip is reported at its placed size, 400x37, not at the 10 given at creation,
             // and the edit's top at 30 lies inside its 37 rows.
             Add<TPanel>(f, &f, "Panel_ToolBar", 0, 0, 10, 37)->SetAlign(TAlign::Top);
             Add<TEdit>(f, &f, "Edit1", 8, 30, 120, 21);
         }, "F: Panel_ToolBar (0,0 400x37) overlaps Edit1 (8,30 120x21)\n"},
        {"a bevel along a strip and a background picture", [](TForm& f) {
             Add<TBevel>(f, &f, "Bevel1", 0, 0, 400, 3);
             Add<TImage>(f, &f, "Image1", 0, 0, 400, 300);
             // Neither the 3-pixel bevel nor the picture covering the whole 400x300 area is
             // reported against the edit.
             Add<TEdit>(f, &f, "Edit1", 0, 0, 120, 21);
         }, ""},
        {"a picture that does not fill its container", [](TForm& f) {
             // A 32x32 picture is checked like any other control: the edit starting at 16,16 lies
             // partly under it.
             Add<TImage>(f, &f, "Image2", 0, 0, 32, 32);
             Add<TEdit>(f, &f, "Edit1", 16, 16, 120, 21);
         }, "F: Image2 (0,0 32x32) overlaps Edit1 (16,16 120x21)\n"},
        // Every page is checked, the one shown or not, its tab shown or not;
        // the pages themselves lie one on the other.
        {"inside every page of a page control", [](TForm& f) {
             auto* pages = Add<TPageControl>(f, &f, "Pages", 0, 0, 300, 200);
             auto* first = Add<TTabSheet>(f, pages, "Page1", 0, 20, 300, 180);
             first->SetPageControl(pages);
             auto* second = Add<TTabSheet>(f, pages, "Page2", 0, 20, 300, 180);
             second->SetPageControl(pages);
             auto* third = Add<TTabSheet>(f, pages, "Page3", 0, 20, 300, 180);
             third->SetPageControl(pages);
             // Hiding the third tab does not exclude its page: Edit5 and Edit6 are still reported.
             third->SetTabVisible(false);
             // Only Page1 is shown, yet Page2 and Page3 are checked as well, and the three pages
             // at the same bounds are not reported against each other.
             pages->SetActivePage(first);
             Add<TEdit>(f, first, "Edit1", 0, 0, 120, 21);
             Add<TEdit>(f, first, "Edit2", 100, 0, 120, 21);
             Add<TEdit>(f, second, "Edit3", 0, 0, 120, 21);
             Add<TEdit>(f, second, "Edit4", 0, 0, 120, 21);
             Add<TEdit>(f, third, "Edit5", 0, 0, 120, 21);
             Add<TEdit>(f, third, "Edit6", 0, 10, 120, 21);
         }, "Page1: Edit1 (0,0 120x21) overlaps Edit2 (100,0 120x21)\n"
            "Page2: Edit3 (0,0 120x21) overlaps Edit4 (0,0 120x21)\n"
            "Page3: Edit5 (0,0 120x21) overlaps Edit6 (0,10 120x21)\n"},
        // A page is as large as its page control shows it, whatever its own
        // size: a strip aligned to its foot lies under a control placed there.
        {"an aligned strip on a page that is not shown", [](TForm& f) {
             auto* pages = Add<TPageControl>(f, &f, "Pages", 0, 0, 300, 200);
             // The pages are given 75x25, but the report places the strip at 292 wide and its top
             // at 142, so the page is taken at 292x172 (142+30), the page control's shown area.
             auto* first = Add<TTabSheet>(f, pages, "Page1", 0, 0, 75, 25);
             first->SetPageControl(pages);
             auto* second = Add<TTabSheet>(f, pages, "Page2", 0, 0, 75, 25);
             second->SetPageControl(pages);
             Add<TPanel>(f, second, "Panel_Botoes", 0, 0, 10, 30)->SetAlign(TAlign::Bottom);
             // Edit1 spans rows 150 to 171, inside the strip's rows 142 to 172.
             Add<TEdit>(f, second, "Edit1", 8, 150, 120, 21);
         }, "Page2: Panel_Botoes (0,142 292x30) overlaps Edit1 (8,150 120x21)\n"},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        // The form's name becomes the parent named in report lines for controls placed straight on
        // it.
        form.SetName("F");
        form.SetClientSize(400, 300);
        c.build(form);
        EXPECT_EQ(DescribeOverlaps(form), c.expected) << c.name;
    }
}

// What each caption needs comes from the pictures' own measuring, so the
// sizes here are built from it: a text's width and height, and a box one
// pixel short of either.
TEST(Layout, FindsCaptionsCutByTheirOwnControl) {
    // Heights and widths are rounded up, so a box of exactly these sizes is just enough and one
    // pixel less cuts the text.
    const TFont font;
    const int line = int(std::ceil(TextHeightPx(font)));
    auto width = [&font](const char* text) { return int(std::ceil(TextWidthPx(text, font))); };
    // base is the width the long caption needs; every width below is derived from it.
    const int base = width("Base Única (Por Fora)");
    // needs is the common middle of each report line, "WxH, has ", with the size the caption
    // needs.
    const std::string needs =
        std::to_string(base) + "x" + std::to_string(line) + ", has ";
    struct Case {
        const char* name;
        std::function<void(TForm&)> build;
        std::string expected;
    } cases[] = {
        // A radio group's frame takes 16 pixels of its height, so a row needs
        // the text's height and those 16.
        {"a radio group too low for its one row", [&](TForm& f) {
             // The height is one short of 16 plus a text line. The width reported, 267, is 300
             // less the 16 of the frame and the 17 of the button.
             auto* group = Add<TRadioGroup>(f, &f, "rgForma", 0, 0, 300, 16 + line - 1);
             group->Items().Add("Base Única (Por Fora)");
         }, "rgForma: item \"Base Única (Por Fora)\" needs " + needs + "267x" + std::to_string(line - 1) + "\n"},
        {"a radio group just high enough", [&](TForm& f) {
             Add<TRadioGroup>(f, &f, "rgForma", 0, 0, 300, 16 + line)->Items().Add("Base Única (Por Fora)");
         }, ""},
        // Columns share the width; the button takes 17 pixels of each.
        {"a radio column too narrow", [&](TForm& f) {
             // With 2 columns, (W-16)/2 = 17+base-1 per column, and less the 17 of the button that
             // leaves base-1 for the text. The height left is 40-16=24, as reported.
             auto* group = Add<TRadioGroup>(f, &f, "rgForma", 0, 0, 16 + 2 * (17 + base) - 2, 40);
             group->SetColumns(2);
             group->Items().Add("Não Calcular");
             group->Items().Add("Base Única (Por Fora)");
         }, "rgForma: item \"Base Única (Por Fora)\" needs " + needs + std::to_string(base - 1) + "x24\n"},
        {"a check box narrower than its caption", [&](TForm& f) {
             // The box's 17 for the check mark leaves base-1 for the caption; its height of 17 is
             // reported as it is.
             Add<TCheckBox>(f, &f, "ckGera", 0, 0, 17 + base - 1, 17)->SetCaption("Base Única (Por Fora)");
         }, "ckGera: caption \"Base Única (Por Fora)\" needs " + needs + std::to_string(base - 1) + "x17\n"},
        {"a radio button lower than its caption", [&](TForm& f) {
             // The width is exactly enough; only the height, one short of a line, cuts the
             // caption.
             Add<TRadioButton>(f, &f, "rbBase", 0, 0, 17 + base, line - 1)->SetCaption("Base Única (Por Fora)");
         }, "rbBase: caption \"Base Única (Por Fora)\" needs " + needs + std::to_string(base) + "x" +
                std::to_string(line - 1) + "\n"},
        // The accelerator mark takes no room; blanks after the text show
        // nothing, and a caption of blanks has nothing to cut.
        {"marks and blanks", [&](TForm& f) {
             // The label is exactly base wide: the "&" and the three trailing blanks ask for no
             // room.
             Add<TLabel>(f, &f, "Label1", 0, 0, base, 13)->SetCaption("&Base Única (Por Fora)   ");
             // A caption of blanks alone is never reported, however narrow the box.
             Add<TCheckBox>(f, &f, "ckExcecao", 0, 20, 20, 17)->SetCaption("    ");
         }, ""},
        {"a label narrower than its caption, on a page not shown", [&](TForm& f) {
             auto* pages = Add<TPageControl>(f, &f, "Pages", 0, 0, 300, 200);
             Add<TTabSheet>(f, pages, "Page1", 0, 0, 300, 180)->SetPageControl(pages);
             auto* second = Add<TTabSheet>(f, pages, "Page2", 0, 0, 300, 180);
             second->SetPageControl(pages);
             // Label1 sits on Page2, which is not shown, and is still checked.
             Add<TLabel>(f, second, "Label1", 0, 0, base - 1, 13)->SetCaption("Base Única (Por Fora)");
         }, "Label1: caption \"Base Única (Por Fora)\" needs " + needs + std::to_string(base - 1) + "x13\n"},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.SetName("F");
        form.SetClientSize(400, 300);
        c.build(form);
        EXPECT_EQ(DescribeCutCaptions(form), c.expected) << c.name;
    }
}

}  // namespace

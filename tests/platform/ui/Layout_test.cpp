// The placement of children and the overlap check on small hand-built
// windows: each case has one fault or none.
#include "platform/ui/Layout.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

using namespace ui;

template <class T>
T* Add(TForm& form, TWinControl* parent, const char* name, int left, int top, int width, int height) {
    T* c = new T(&form);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}

TEST(Layout, AlignedStripsTakeTheFreeAreaInTurn) {
    TForm form(nullptr);
    form.SetClientSize(400, 300);
    auto* top = Add<TPanel>(form, &form, "Top", 0, 0, 10, 37);
    top->SetAlign(TAlign::Top);
    auto* bottom = Add<TPanel>(form, &form, "Bottom", 0, 0, 10, 20);
    bottom->SetAlign(TAlign::Bottom);
    auto* client = Add<TPanel>(form, &form, "Client", 0, 0, 10, 10);
    client->SetAlign(TAlign::Client);
    std::vector<TPlacedControl> placed = PlaceChildren(form, TRect{0, 0, 400, 300});
    ASSERT_EQ(placed.size(), 3u);
    auto same = [](const TRect& a, const TRect& b) {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    };
    EXPECT_TRUE(same(placed[0].bounds, TRect{0, 0, 400, 37}));
    EXPECT_TRUE(same(placed[1].bounds, TRect{0, 280, 400, 20}));
    EXPECT_TRUE(same(placed[2].bounds, TRect{0, 37, 400, 243}));
    EXPECT_EQ(DescribeOverlaps(form), "");
}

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
             Add<TButton>(f, box, "B2", 48, 20, 75, 25);
         },
         "Operadores: B1 (8,20 75x25) overlaps B2 (48,20 75x25)\n"},
        {"side by side, touching", [](TForm& f) {
             Add<TButton>(f, &f, "B1", 0, 0, 75, 25);
             Add<TButton>(f, &f, "B2", 75, 0, 75, 25);
         }, ""},
        {"everything at the origin", [](TForm& f) {
             Add<TLabel>(f, &f, "Label1", 0, 0, 60, 13);
             Add<TEdit>(f, &f, "Edit1", 0, 0, 120, 21);
         }, "F: Label1 (0,0 60x13) overlaps Edit1 (0,0 120x21)\n"},
        {"a hidden control overlaps nothing", [](TForm& f) {
             Add<TEdit>(f, &f, "Edit1", 0, 0, 120, 21);
             Add<TEdit>(f, &f, "Edit2", 10, 10, 120, 21)->Hide();
         }, ""},
        {"a control without area overlaps nothing", [](TForm& f) {
             Add<TEdit>(f, &f, "Edit1", 0, 0, 120, 21);
             Add<TEdit>(f, &f, "Edit2", 10, 10, 0, 21);
         }, ""},
        {"a control over an aligned strip", [](TForm& f) {
             Add<TPanel>(f, &f, "Panel_ToolBar", 0, 0, 10, 37)->SetAlign(TAlign::Top);
             Add<TEdit>(f, &f, "Edit1", 8, 30, 120, 21);
         }, "F: Panel_ToolBar (0,0 400x37) overlaps Edit1 (8,30 120x21)\n"},
        {"a bevel along a strip and a background picture", [](TForm& f) {
             Add<TBevel>(f, &f, "Bevel1", 0, 0, 400, 3);
             Add<TImage>(f, &f, "Image1", 0, 0, 400, 300);
             Add<TEdit>(f, &f, "Edit1", 0, 0, 120, 21);
         }, ""},
        {"a picture that does not fill its container", [](TForm& f) {
             Add<TImage>(f, &f, "Image2", 0, 0, 32, 32);
             Add<TEdit>(f, &f, "Edit1", 16, 16, 120, 21);
         }, "F: Image2 (0,0 32x32) overlaps Edit1 (16,16 120x21)\n"},
        {"the pages of a page control, and inside the one shown", [](TForm& f) {
             auto* pages = Add<TPageControl>(f, &f, "Pages", 0, 0, 300, 200);
             auto* first = Add<TTabSheet>(f, pages, "Page1", 0, 20, 300, 180);
             first->SetPageControl(pages);
             auto* second = Add<TTabSheet>(f, pages, "Page2", 0, 20, 300, 180);
             second->SetPageControl(pages);
             pages->SetActivePage(first);
             Add<TEdit>(f, first, "Edit1", 0, 0, 120, 21);
             Add<TEdit>(f, first, "Edit2", 100, 0, 120, 21);
             Add<TEdit>(f, second, "Edit3", 0, 0, 120, 21);
             Add<TEdit>(f, second, "Edit4", 0, 0, 120, 21);
         }, "Page1: Edit1 (0,0 120x21) overlaps Edit2 (100,0 120x21)\n"},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.SetName("F");
        form.SetClientSize(400, 300);
        c.build(form);
        EXPECT_EQ(DescribeOverlaps(form), c.expected) << c.name;
    }
}

}  // namespace

// ControlBuilder: makes a window's controls.
//
// A window's construction is a long run of "make a control of this kind,
// name it, put it in that parent, place it, caption it". The builder is bound
// to the owner form and the parent the controls go in (and, for data
// controls, the source they read), so that a window says only what differs
// from one control to the next, and says it by name; sizes a window leaves
// out, and a label's width above all, follow one rule for every window.
//
//   ui::ControlBuilder panel(this, Panel3);
//   Label1 = panel.Label("Label1", "Natureza Operação", {.left = 8, .top = 6});
//   B_Pesquisa = panel.LookupButton("B_Pesquisa", {187, 2});
//   B_Sair = panel.SpeedButton("B_Sair", "&Sair", {0, 0, 65, 26}, {.hint = "Fechar a tela", .flat = true});
//   DBEdit2 = panel.DBEdit("DBEdit2", "CODIGO_NATUREZA_OPERACAO", {120, 3, 65});
//   Edit1 = panel.Edit("Edit1", {120, 30, 90});
//
// Controls are made in call order, which is the window's component order.
#pragma once

#include <optional>

#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace db {
class TDataSource;
}

namespace ui {

// A component of the form, named, in the parent (none when parent is null).
template <class T>
T* MakeControl(TForm* form, const char* name, TWinControl* parent) {
    T* c = new T(form);
    c->SetName(name);
    if (parent) c->SetParent(parent);
    return c;
}

// Where a control goes, in its parent's client area. A width or height left
// 0 keeps the size the control is made with (a label's width excepted).
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Bounds&) const = default;
};

// How a speed button looks besides its caption and place.
struct SpeedButtonLook {
    const char* hint = nullptr;  // when given, also shown (ShowHint)
    bool flat = false;
    TButtonLayout layout = TButtonLayout::GlyphLeft;
    std::optional<TFont> font = std::nullopt;  // the toolkit's default font when not given
};

class ControlBuilder {
public:
    // Controls owned by `owner`, in `parent`, data controls reading `source`
    // (none: bound later).
    ControlBuilder(TForm* owner, TWinControl* parent, db::TDataSource* source = nullptr)
        : owner_(owner), parent_(parent), source_(source) {}

    // The same owner and source, another parent.
    ControlBuilder In(TWinControl* parent) const { return ControlBuilder(owner_, parent, source_); }

    // A control of kind T, named, in the builder's parent.
    template <class T>
    T* Make(const char* name) const {
        return MakeControl<T>(owner_, name, parent_);
    }

    // A label (13 high when the height is 0). Width 0 sizes it as the class
    // library sizes a label by itself: as wide as its caption's text
    // (accelerator marks dropped) in its font, rounded up to the pixel. A
    // window that gives its label a width of its own says it in `at`.
    TLabel* Label(const char* name, const char* caption, Bounds at) const;

    // A speed button (23 x 22, a lookup button's size, when not given).
    TSpeedButton* SpeedButton(const char* name, const char* caption, Bounds at,
                              const SpeedButtonLook& look = {}) const;

    // The flat "..." button beside a code edit that opens its lookup (23 x 22
    // when not given).
    TSpeedButton* LookupButton(const char* name, Bounds at) const;

    // An edit of `field` (121 x 21 when not given), white, in the tab order.
    TDBEdit* DBEdit(const char* name, const char* field, Bounds at) const;

    // An edit of kind T, a TCustomEdit (121 x 21 when not given), white, in
    // the tab order: a plain TEdit unless the window asks for another kind
    // (a memo, a number edit).
    template <class T = TEdit>
    T* Edit(const char* name, Bounds at) const {
        T* edit = Make<T>(name);
        PlaceEdit(*edit, at);
        return edit;
    }

    // A text showing `field` (65 x 13 when not given).
    TDBText* DBText(const char* name, const char* field, Bounds at) const;

private:
    // Places an edit, white, in the tab order.
    static void PlaceEdit(TCustomEdit& edit, Bounds at);
    // Binds a data control to the builder's source (when it has one) and
    // to its field.
    void Bind(TDataControl& control, const char* field) const;

    TForm* owner_;
    TWinControl* parent_;
    db::TDataSource* source_;
};

}  // namespace ui

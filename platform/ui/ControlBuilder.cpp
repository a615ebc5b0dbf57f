// The control builder's makers.
#include "platform/ui/ControlBuilder.h"

#include <cmath>

#include "platform/ui/FormPainter.h"

namespace ui {

namespace {

// Places a control, a zero width or height keeping the one it was made with.
void Place(TControl& control, Bounds at) {
    // A zero width or height keeps the size the control was made with. For example, {187, 2}
    // leaves a speed button at its made size.
    control.SetBounds(at.left, at.top, at.width ? at.width : control.Width(), at.height ? at.height : control.Height());
}

}  // namespace

// The caption is set before measuring. A width of 0 becomes the caption text's width rounded up:
// 40.2 becomes 41.
TLabel* ControlBuilder::Label(const char* name, const char* caption, Bounds at) const {
    auto* label = Make<TLabel>(name);
    label->SetCaption(caption);
    // Sized by itself, a label without a caption is 0 wide.
    const int width = at.width ? at.width : int(std::ceil(TextWidthPx(CaptionText(caption), label->Font())));
    label->SetBounds(at.left, at.top, width, at.height ? at.height : label->Height());
    return label;
}

TSpeedButton* ControlBuilder::SpeedButton(const char* name, const char* caption, Bounds at,
                                          const SpeedButtonLook& look) const {
    auto* button = Make<TSpeedButton>(name);
    Place(*button, at);
    button->SetCaption(caption);
    // A hint also turns ShowHint on. A null hint leaves both as the button was made.
    if (look.hint) {
        button->SetHint(look.hint);
        button->SetShowHint(true);
    }
    button->SetFlat(look.flat);
    button->SetLayout(look.layout);
    // The font is replaced only when the look gives one.
    if (look.font) button->Font() = *look.font;
    return button;
}

TSpeedButton* ControlBuilder::LookupButton(const char* name, Bounds at) const {
    // The "..." button has no hint, and its size comes from `at` or from the button as made.
    return SpeedButton(name, "...", at, {.flat = true});
}

TDBEdit* ControlBuilder::DBEdit(const char* name, const char* field, Bounds at) const {
    auto* edit = Make<TDBEdit>(name);
    // The field is bound before the edit is placed.
    Bind(*edit, field);
    PlaceEdit(*edit, at);
    return edit;
}

void ControlBuilder::PlaceEdit(TCustomEdit& edit, Bounds at) {
    Place(edit, at);
    edit.SetColor(clWindow);
    edit.SetTabStop(true);
}

TDBText* ControlBuilder::DBText(const char* name, const char* field, Bounds at) const {
    auto* text = Make<TDBText>(name);
    Bind(*text, field);
    Place(*text, at);
    return text;
}

// Without a source, the control's data source is left as it is, but the field is still set, so a
// source can be bound later.
void ControlBuilder::Bind(TDataControl& control, const char* field) const {
    if (source_) control.SetDataSource(source_);
    control.SetDataField(field);
}

}  // namespace ui

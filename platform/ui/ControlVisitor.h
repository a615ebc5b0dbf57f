// ControlVisitor: a control's kind, told by the control itself.
//
// What treats each kind of control in its own way (the window pictures draw
// an edit, a grid, a check box each as it looks) visits the control instead
// of asking it in turn whether it is this kind or that: the control calls
// the overload of its own class, and a class that has none inherits the
// call of the nearest class above it that has one (a TDBText is drawn as
// the TLabel it is, a TForm inside a window as a TWinControl). So no list of
// kinds is tried in order, and no order can matter.
//
//   struct Namer : ui::ControlVisitor {
//       void Visit(ui::TLabel&) override { kind = "label"; }
//       ...
//   };
//   control.Accept(namer);
#pragma once

namespace ui {

class TControl;
class TWinControl;
class TLabel;
class TCustomEdit;
class TButton;
class TCheckBox;
class TRadioButton;
class TGroupBox;
class TRadioGroup;
class TCustomComboBox;
class TListBox;
class TPanel;
class TBevel;
class TImage;
class TToolButton;
class TSpeedButton;
class TPageControl;
class TDBLookupComboBox;
class TDBCheckBox;
class TDBGrid;
class TcxCustomEdit;
class TcxGrid;

class ControlVisitor {
public:
    virtual ~ControlVisitor() = default;

    virtual void Visit(TControl& control) = 0;
    virtual void Visit(TWinControl& control) = 0;
    virtual void Visit(TLabel& label) = 0;
    virtual void Visit(TCustomEdit& edit) = 0;
    virtual void Visit(TButton& button) = 0;
    virtual void Visit(TCheckBox& check) = 0;
    virtual void Visit(TRadioButton& radio) = 0;
    virtual void Visit(TGroupBox& box) = 0;
    virtual void Visit(TRadioGroup& group) = 0;
    virtual void Visit(TCustomComboBox& combo) = 0;
    virtual void Visit(TListBox& list) = 0;
    virtual void Visit(TPanel& panel) = 0;
    virtual void Visit(TBevel& bevel) = 0;
    virtual void Visit(TImage& image) = 0;
    virtual void Visit(TToolButton& button) = 0;
    virtual void Visit(TSpeedButton& button) = 0;
    virtual void Visit(TPageControl& pages) = 0;
    virtual void Visit(TDBLookupComboBox& lookup) = 0;
    virtual void Visit(TDBCheckBox& check) = 0;
    virtual void Visit(TDBGrid& grid) = 0;
    virtual void Visit(TcxCustomEdit& edit) = 0;
    virtual void Visit(TcxGrid& grid) = 0;
};

}  // namespace ui

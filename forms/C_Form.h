// TF_Single_Form and TF_Single_Form5: the single-record window bases, with a
// close button, Esc to close (through the pop-up menu's shortcut) and Enter
// to move on.
//
// A derived window specialises them by its own components and by overriding
// the handlers below (FormShow, FormCreate...), calling the base handler
// itself, first. Both have key preview on, so FormKeyPress sees every key
// before the focused control.
#pragma once

#include "forms/C_Global_Form.h"
#include "platform/ui/Menus.h"

namespace forms {

class TF_Single_Form : public TF_Global_Form {
public:
    explicit TF_Single_Form(rtl::TComponent* owner);
    ~TF_Single_Form() override;

    ui::TSpeedButton* B_Sair;
    ui::TPopupMenu* PopupMenu3;
    ui::TMenuItem* Sair1;

    void B_SairClick(rtl::TComponent* sender) override;
    virtual void Sair1Click(rtl::TComponent* sender);
    // Lets the application process its pending messages.
    virtual void FormCreate(rtl::TComponent* sender);
    // Enter moves to the next control (a data grid selects its next column).
    virtual void FormKeyPress(rtl::TComponent* sender, char32_t& key);
    virtual void FormShow(rtl::TComponent* sender);
    virtual void FormDestroy(rtl::TComponent* sender);
};

class TF_Single_Form5 : public TF_Global_Form5 {
public:
    explicit TF_Single_Form5(rtl::TComponent* owner);
    ~TF_Single_Form5() override;

    ui::TSpeedButton* B_Sair;
    ui::TPopupMenu* PopupMenu3;
    ui::TMenuItem* Sair1;

    virtual void B_SairClick(rtl::TComponent* sender);
    virtual void Sair1Click(rtl::TComponent* sender);
    virtual void FormCreate(rtl::TComponent* sender);
    // As TF_Single_Form's, but Enter in a memo breaks the line.
    virtual void FormKeyPress(rtl::TComponent* sender, char32_t& key);
    virtual void FormShow(rtl::TComponent* sender);
    virtual void FormDestroy(rtl::TComponent* sender);
};

}  // namespace forms

// The rule item window on the ICMS plug-in fixture (IcmsPluginFixture.h),
// reached as the user reaches it: the group list, the group's detail window
// and its "M&odifica" (on a rule) or "A&diciona" button.
//
// Demo rules used here (group 1 "Carnes bovinas resfriadas"): rule 1 DE,
// category 1, nature 5.102, CST 020, 12% with 41.667% reduction; rule 2 MT,
// category 1, nature 6.102, CST 000, 12%, DIFAL 17%, final-consumer CST 000;
// rule 3 SP with a Simples Nacional exception (CST 101). Group 3 holds the
// fuel rules 8 (CST 015) and 9 (CST 061). The configuration uses Fundersul
// and presumed credit, not the unified chart of accounts nor anticipated
// substitution; company 1 is a Brazilian distributor ("DIST").
#pragma once

#include <functional>
#include <string>

#include "host/Application.h"
#include "icms/U_Grupo_Icms.h"
#include "icms/U_Grupo_Icms_Detalhe.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "platform/db/TQuery.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"
#include "tests/icms/IcmsPluginFixture.h"

namespace icmstest {

class ItemFixture : public IcmsPluginFixture {
protected:
    using ItemPlayer = std::function<void(icms::TF_Grupo_Icms_Item&)>;

    // The session works for company 1.
    void SetUp() override {
        IcmsPluginFixture::SetUp();
        db::TQuery session;
        session.SetDatabaseName("Data_Base");
        session.SQL().Add("BEGIN KELVO.PKG_KELVO.SET_EMPRESA(1); END;");
        session.ExecSQL();
    }

    // Opens the group's detail window from the group list, positions its
    // rules on the rule (by key; 0 for a new rule), plays the item window
    // with player (closing it unsaved when the player leaves it open), then
    // closes the detail window.
    void OnRule(int grupo, int regra, ItemPlayer player) {
        icms::TF_Grupo_Icms& list = OpenList();
        ASSERT_TRUE(list.Q_Grupo_Icms->Locate("SEQUENCIAL_GRUPO_ICMS", rtl::Variant(grupo)));
        user_.Play([this, regra, player](ui::TForm& form) {
            auto& detail = dynamic_cast<icms::TF_Grupo_Icms_Detalhe&>(form);
            if (regra != 0) {
                ASSERT_TRUE(detail.Q_Item_Grupo_Icms->Locate("SEQUENCIAL_ITEM_GRUPO_ICMS", rtl::Variant(regra)));
            }
            user_.Play([player](ui::TForm& itemForm) {
                auto& item = dynamic_cast<icms::TF_Grupo_Icms_Item&>(itemForm);
                EXPECT_EQ(icms::F_Grupo_Icms_Item, &item);
                player(item);
                if (item.Showing()) Discard(item);
            });
            ui::user::Click(regra != 0 ? *detail.b_modifica : *detail.b_adiciona);
            rulesShown_ = detail.DBGrid1->RowCount();
            if (detail.Showing()) ui::user::Click(*detail.B_Sair);
        });
        ui::user::Click(*list.B_Altera);
    }

    // The group list, shown as the export shows it without waiting.
    icms::TF_Grupo_Icms& OpenList() {
        if (!icms::F_Grupo_Icms) {
            icms::F_Grupo_Icms = ui::CreateForm<icms::TF_Grupo_Icms>(host::Application());
            icms::F_Grupo_Icms->ShowForm();
        }
        return *icms::F_Grupo_Icms;
    }

    // Closes the window with Esc, answering No to the question whether to
    // save (when it is asked).
    static void Discard(icms::TF_Grupo_Icms_Item& item) {
        ui::ScriptedResponder closer;
        closer.Answer(ui::mrNo);
        ui::ScopedResponder scope(closer);
        ui::user::Press(item, ui::VK_ESCAPE);
    }

    // Clicks into an edit, selects its whole text and types over it (an
    // empty text deletes it).
    static void TypeInto(icms::TF_Grupo_Icms_Item& item, ui::TCustomEdit& edit, const std::string& text) {
        ui::user::Focus(edit);
        edit.SelectAll();
        if (text.empty()) ui::user::Press(item, ui::VK_DELETE);
        else ui::user::Type(item, text);
    }
    static void Leave(icms::TF_Grupo_Icms_Item& item) { ui::user::Press(item, ui::VK_TAB); }

    // A field of the rule row the item window edits.
    static db::TField& Field(icms::TF_Grupo_Icms_Item& item, const char* name) {
        return *item.MainTable->FieldByName(name);
    }

    // The rows of the detail window's rules grid when the item window closed.
    int rulesShown_ = -1;
};

}  // namespace icmstest

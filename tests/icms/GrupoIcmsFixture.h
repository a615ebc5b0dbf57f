// The group windows on the ICMS plug-in fixture (IcmsPluginFixture.h).
//
// The demo groups: sequence 1 code 10 "Carnes bovinas resfriadas" (rules 1
// to 5), 2 code 20 (rules 6, 7), 3 code 30 "Combustíveis" (rule 8: DE,
// category 1, nature 5.102, CST 015, rate 1.3721; rule 9). Category 2 is
// inactive.
#pragma once

#include <functional>

#include "host/Application.h"
#include "icms/U_Grupo_Icms.h"
#include "icms/U_Grupo_Icms_Detalhe.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"
#include "tests/icms/IcmsPluginFixture.h"

namespace icmstest {

class GrupoIcmsFixture : public IcmsPluginFixture {
protected:
    // The group list, shown as the export shows it without waiting.
    icms::TF_Grupo_Icms& OpenList() {
        icms::F_Grupo_Icms = ui::CreateForm<icms::TF_Grupo_Icms>(host::Application());
        icms::F_Grupo_Icms->ShowForm();
        return *icms::F_Grupo_Icms;
    }
    // Opens the detail window on the list's row (0-based) and plays it.
    void AlterGroup(int row, std::function<void(icms::TF_Grupo_Icms_Detalhe&)> player) {
        icms::TF_Grupo_Icms& list = *icms::F_Grupo_Icms;
        list.DBGrid1->ClickRow(row);
        user_.Play([player](ui::TForm& form) { player(dynamic_cast<icms::TF_Grupo_Icms_Detalhe&>(form)); });
        ui::user::Click(*list.B_Altera);
    }
};

}  // namespace icmstest

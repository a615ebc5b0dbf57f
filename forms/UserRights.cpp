#include "forms/UserRights.h"

#include <string>

#include "platform/db/TQuery.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

namespace forms {

namespace {

// 1 denies the right; anything else grants it, as a missing right does. A
// value that is no number (a text where the server's package answers a
// number) cannot be read as a denial: it grants the right too, and the user
// is told which right it was, so that someone can mend the row.
bool Denied(db::TQuery& query, const char* right) {
    const db::TField* field = query.FieldByName(right);
    try {
        return field->AsFloat() == 1;
    } catch (const rtl::EVariantTypeCastError&) {
        ui::MessageDlg("Não foi possível ler o direito " + std::string(right) + " do usuário: o valor \"" +
                           field->AsString() +
                           "\" não é um número. Ele vale como não definido, isto é, o acesso é permitido. "
                           "Peça ao administrador do sistema que corrija os direitos do usuário.",
                       ui::mtWarning, {ui::mbOK});
        return false;
    }
}

}  // namespace

TUserRights ReadUserRights() {
    db::TQuery query(nullptr);
    query.SetDatabaseName("Data_Base");
    query.SQL().Add(
        "SELECT NVL(kelvo.pkg_kelvo.get_NO_INSERT,0) NO_INSERT, NVL(kelvo.pkg_kelvo.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(kelvo.pkg_kelvo.get_NO_DELETE,0) NO_DELETE from DUAL");
    query.Open();
    const bool noInsert = Denied(query, "NO_INSERT");
    const bool noUpdate = Denied(query, "NO_UPDATE");
    const bool noDelete = Denied(query, "NO_DELETE");
    return {noInsert, noUpdate, noDelete};
}

}  // namespace forms

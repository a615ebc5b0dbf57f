#include "forms/UserRights.h"

#include "platform/db/TQuery.h"

namespace forms {

TUserRights ReadUserRights() {
    db::TQuery query(nullptr);
    query.SetDatabaseName("Data_Base");
    query.SQL().Add(
        "SELECT NVL(kelvo.pkg_kelvo.get_NO_INSERT,0) NO_INSERT, NVL(kelvo.pkg_kelvo.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(kelvo.pkg_kelvo.get_NO_DELETE,0) NO_DELETE from DUAL");
    query.Open();
    auto denied = [&](const char* column) { return query.FieldByName(column)->AsFloat() == 1; };
    return {denied("NO_INSERT"), denied("NO_UPDATE"), denied("NO_DELETE")};
}

}  // namespace forms

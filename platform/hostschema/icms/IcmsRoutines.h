// The server objects of the ICMS share that live outside its tables: the
// sequences of its keys, the rules view (kept per connection), the benefit
// package's formula and note-variable functions and the accounts package's
// sub-account test.
//
//   KELVO_VEN.PKG_GRUPO_ICMS_BENEFICIOFISCAL.FORMULA_BENEFICIO(kind, uf [, flag])
//       the formula text of the benefit kind for the state; Null when none
//   TABLE(KELVO_VEN.PKG_GRUPO_ICMS_BENEFICIOFISCAL.PPL_VARIAVEIS_DADOS_INF_EFD)
//       rows BENEFICIO_FISCAL, CAMPO, SIGNIFICADO: what a benefit's note may use
//   KELVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(codigo_conta_contabil)
//       1 when the account has sub-accounts, else 0
//   KELVO_VEN.V_ITEM_GRUPO_ICMS
//       every column of KELVO_VEN.ITEM_GRUPO_ICMS and the descriptions the
//       windows show (names, descriptions, account number, species code)
#pragma once

#include <string_view>

namespace db {
class Connection;
}

namespace hostschema {

// The temp-schema relation the dialect reads KELVO_VEN.V_ITEM_GRUPO_ICMS as,
// for plain engine statements of tests: temp."KELVO_VEN.V_ITEM_GRUPO_ICMS".
extern const std::string_view kItemViewEngineName;

// The sequences of the share's keys. They start at 1000, above the keys of
// the demo rows.
void InstallIcmsObjects(db::Connection& connection);

// Creates the rules view in the connection's temp schema, maps it and the
// table function in the dialect, and registers the two package functions.
void RegisterIcmsRoutines(db::Connection& connection);

}  // namespace hostschema

// The server routines of the host's schema, as the adapter's tests know them.
#pragma once

#include "platform/sql/OracleDialect.h"

namespace sqltest {

// Passes eleven entries to RegisterRoutine in order, each an uppercase name qualified by schema
// (and package, where there is one), followed by two integers and a flag. ServerRelations_test
// registers them before mapping relations and translating.
inline void RegisterTestRoutines(sql::OracleDialect& dialect) {
    const sql::ServerRoutine routines[] = {
        {"KELVO.PKG_KELVO.GET_EMPRESA", 0, 0, false},
        {"KELVO.PKG_KELVO.SET_EMPRESA", 1, 1, true},
        {"KELVO.PKG_KELVO.GET_NO_INSERT", 0, 0, false},
        {"KELVO.PKG_KELVO.GET_NO_UPDATE", 0, 0, false},
        {"KELVO.PKG_KELVO.GET_NO_DELETE", 0, 0, false},
        {"KELVO.SET_NLS_PARAMETERS", 0, 0, true},
        {"KELVO.PKG_ERRO.MENSAGEM_ERRO", 1, 1, false},
        {"KELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, 0, true},
        {"KELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, 0, true},
        {"KELVO_VEN.PKG_GRUPO_ICMS_BENEFICIOFISCAL.FORMULA_BENEFICIO", 2, 3, false},
        {"KELVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", 1, 1, false},
    };
    for (const auto& r : routines) dialect.RegisterRoutine(r);
}

}  // namespace sqltest

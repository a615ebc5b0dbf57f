// U_KELVO: the shared database functions every window of the system uses to
// ask the server one question, to read the host's connection parameters, and
// to switch data-entry controls between editable and read-only.
//
// Each function that reads the database runs one statement on a fresh query
// bound to "Data_Base" and frees it; nothing is cached. Keys travel as bound
// parameters, numbers as numbers. Server errors reach the caller as
// db::EDBEngineError unless a function says otherwise.
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"

namespace db {
class TDataSet;
}
namespace rtl {
class TComponent;
}

namespace host {

class TBitmap;

// "<Todas>" for a code of 0 or less (no query); else the company's
// RAZAO_SOCIAL with a to z raised (accented letters stay); empty when unknown.
std::string NomeDaEmpresa(double codigo);
// The current company's logo as a new bitmap, or nullptr when it has none,
// when it is no valid bitmap or when anything on the way fails.
std::unique_ptr<TBitmap> LogotipoEmpresa();
// The connected database user.
std::string UsuarioBanco();
// result := the column of the row whose key column equals the key (with the
// extra condition when not empty), or Null when none. A Null key matches
// nothing. Table, column, key column and condition are the program's own
// fixed texts and go into the statement as they are.
void BuscaValor(const std::string& tabela, const std::string& coluna, const std::string& chave,
                const std::string& condicao, const rtl::Variant& valor, rtl::Variant& resultado);
// The column of the configuration table's first row; Null when it has none.
rtl::Variant ValorConfiguracao(const std::string& coluna);
// The session's current company as an integer variant (a Null reads as 0).
rtl::Variant EmpresaAtual();
// The next value of the sequence (name trimmed). Any failure raises
// rtl::Exception "Sequence <name> não existe!".
double ProximoSequencial(const std::string& nome);
// The server's SYSDATE.
rtl::TDateTime DataServidor();
// True when the connected user holds the role (data dictionary).
bool PossuiRole(const std::string& role);
// The company's RAMO_ATIVIDADE; empty when unknown.
std::string RamoAtividade(double codigo);
// True for category 0 (none chosen, no query) and for an active category;
// an unknown or inactive one shows a message box captioned "Atenção" and
// gives false.
bool CategoriaPedidoAtiva(double categoria);
// The host's connection parameters, one "NAME=value" line per "*BDE*" session
// row in n_value order; deletes those rows (no commit: the host's
// transaction decides). Each row is one line of the list whatever its value
// holds: a value with line breaks stays one parameter, so that it can add
// no parameter of its own ("USER NAME" = "A\nPASSWORD=x" sets no PASSWORD).
rtl::TStringList LeParametrosSessao();
// True when the table marks the CST as monophasic and it ends in 02, 15, 53 or 61.
bool CSTMonofasico(const std::string& cst);
// True when the data set's current record shows a change (see the rules in the source).
bool RegistroAlterado(db::TDataSet* dataSet);

// Controls (exact classes only; a subclass is left as it is).
// Mode 0 makes the control read-only, any other value editable.
void HabilitaControle(rtl::TComponent* control, int modo);
void HabilitaCampo(rtl::TComponent* control, bool editavel);
// Flag 1 enables the data-bound edit (white); any other disables it, writes 0
// into its field and gives it the menu colour; -1 with a CST looks the
// deferral up first (a CST without one raises EVariantTypeCastError).
void HabilitaDiferimento(const std::string& cst, rtl::TComponent* control, int flag);

}  // namespace host

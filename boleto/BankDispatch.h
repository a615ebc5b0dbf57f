// Finding a bank class by bank code and calling one of its operations, with
// the failure texts the caller names.
//
// The class is the one registered as "TblBanco" followed by the three-digit
// code; the operation is one of the interfaces of BankTitleOperations.h or,
// for a collection's files, of banks/BankOperations.h.
//
//   std::string nome = ChamarBanco<GetNomeBancoOperation>("341", "341",
//       "O banco %s não está disponível", "O nome do banco %s não está disponível",
//       [](const GetNomeBancoOperation& op) { return op.GetNomeBanco(); });
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "boleto/BankTitleOperations.h"
#include "boleto/Formata.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {

// A bank code as every lookup fits it: three characters, right-aligned,
// zero-filled, the last three kept ("41" gives "041", "0341" gives "341").
std::string CodigoBancoAjustado(std::string_view codigo);

// The class name of a bank code: "TblBanco" + code.
std::string NomeClasseBanco(std::string_view codigo);

// A new instance of the bank class of a (fitted) code; nullptr when none.
std::unique_ptr<rtl::TPersistent> CriarBanco(std::string_view codigo);

// The five slip texts from the bank class of the title's bank code, as the
// slip fillers ask for them. No class for the code, or a class that does not
// format, raises nothing: the outputs keep the caller's values. Errors of the
// bank's own rule pass unchanged.
void FormatarBoletoDoBanco(const TblTitulo& titulo, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                           std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco);

// Creates the bank class of `lookupCode`, finds its operation `Operation` and
// returns `call(operation)`. The instance is freed afterwards, also when the
// call raises; the call's errors pass unchanged. Raises rtl::Exception with
// `classMissing` when no class serves the code and with `operationMissing`
// when the class lacks the operation, both filled with `messageCode`.
template <class Operation, class Call>
decltype(auto) ChamarBanco(std::string_view lookupCode, std::string_view messageCode,
                           std::string_view classMissing, std::string_view operationMissing, Call&& call) {
    std::unique_ptr<rtl::TPersistent> bank = CriarBanco(lookupCode);
    if (!bank) throw rtl::Exception(Formata(classMissing, {messageCode}));
    const auto* operation = dynamic_cast<const Operation*>(bank.get());
    if (operation == nullptr) throw rtl::Exception(Formata(operationMissing, {messageCode}));
    return call(*operation);
}

}  // namespace boleto

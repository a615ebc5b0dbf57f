// TblBanco: the code setter, the bank's digit, and its name from the bank class.
#include "boleto/TblBanco.h"

#include "boleto/BankDispatch.h"
#include "boleto/CheckDigits.h"

namespace boleto {

void TblBanco::SetCodigo(std::string_view value) {
    std::string fitted = CodigoBancoAjustado(value);
    codigo_ = fitted == "000" ? std::string() : fitted;
}

std::string TblBanco::Digito() const {
    if (codigo_.empty()) return {};
    return DigitoModulo11(codigo_, 9, false);
}

std::string TblBanco::Nome() const {
    std::string code = CodigoBancoAjustado(codigo_);
    return ChamarBanco<GetNomeBancoOperation>(code, code, "O banco %s não está disponível",
                                              "O nome do banco %s não está disponível",
                                              [](const GetNomeBancoOperation& op) { return op.GetNomeBanco(); });
}

}  // namespace boleto

// The lookup of bank classes by code.
#include "boleto/BankDispatch.h"

#include "boleto/FieldText.h"

namespace boleto {

std::string CodigoBancoAjustado(std::string_view codigo) { return AjustaCampo(codigo, 3, false, '0'); }

std::string NomeClasseBanco(std::string_view codigo) {
    std::string name = "TblBanco";
    name += codigo;
    return name;
}

std::unique_ptr<rtl::TPersistent> CriarBanco(std::string_view codigo) {
    return rtl::CreateRegisteredObject(NomeClasseBanco(codigo));
}

}  // namespace boleto

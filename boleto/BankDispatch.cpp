// The lookup of bank classes by code.
#include "boleto/BankDispatch.h"

#include "boleto/FieldText.h"
#include "boleto/TblTitulo.h"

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

void FormatarBoletoDoBanco(const TblTitulo& titulo, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                           std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) {
    std::unique_ptr<rtl::TPersistent> bank = CriarBanco(CodigoBancoAjustado(titulo.Cedente().ContaBancaria().Banco().Codigo()));
    const auto* operation = dynamic_cast<const FormatarBoletoOperation*>(bank.get());
    if (operation == nullptr) return;
    operation->FormatarBoleto(titulo, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento, AUsoBanco);
}

}  // namespace boleto

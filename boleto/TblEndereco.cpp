// TblEndereco: an address; the state and postal code hold fixed widths.
#include "boleto/TblEndereco.h"

#include "boleto/FieldText.h"

namespace boleto {

void TblEndereco::SetEstado(std::string_view value) { estado_ = Copy(value, 1, 2); }

void TblEndereco::SetCEP(std::string_view value) { cep_ = Copy(value, 1, 8); }

void TblEndereco::Assign(const TblEndereco& source) {
    Rua = source.Rua;
    Numero = source.Numero;
    Complemento = source.Complemento;
    Bairro = source.Bairro;
    Cidade = source.Cidade;
    estado_ = source.estado_;
    cep_ = source.cep_;
    EMail = source.EMail;
}

}  // namespace boleto

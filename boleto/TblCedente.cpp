// TblCedente: the payee and what its Assign copies.
#include "boleto/TblCedente.h"

namespace boleto {

void TblCedente::Assign(const TblCedente& source) {
    TblPessoa::Assign(source);
    CodigoConvenio = source.CodigoConvenio;
    CodigoCedente = source.CodigoCedente;
    DigitoCodigoCedente = source.DigitoCodigoCedente;
    LinhaDigitavelRecibPagador = source.LinhaDigitavelRecibPagador;
    Cedente7posicoes = source.Cedente7posicoes;
}

}  // namespace boleto

// TblCedente: the payee (beneficiary) of a bank slip, with its agreement and
// codes at the bank.
#pragma once

#include <string>

#include "boleto/TblPessoa.h"

namespace boleto {

class TblCedente : public TblPessoa {
public:
    std::string CodigoConvenio;
    std::string IdentificacaoEmpresa;
    std::string CodigoEmpresaBanco;
    std::string CodigoCedente;
    std::string DigitoCodigoCedente;
    // "1": the fillers put the digitable line on the payer's receipt.
    std::string LinhaDigitavelRecibPagador;
    // The payee code has seven positions (read by the bank classes).
    bool Cedente7posicoes = false;

    // The person's Assign, then the agreement, payee code and its digit, the
    // receipt switch and Cedente7posicoes. IdentificacaoEmpresa and
    // CodigoEmpresaBanco keep their values.
    void Assign(const TblCedente& source);
    using TblPessoa::Assign;
};

}  // namespace boleto
